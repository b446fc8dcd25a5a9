#pragma once
// The game's application object: the one `MivoAppBase` of the process, made by the entry
// function, which then calls `Init`, `Start` and deletes it.
//
// It fixes the game's display, naming and volume defaults, owns every screen (created once
// during loading, never destroyed before exit), the ten reward counters, the game's image
// cache (`GameResourceManager`) and the two disk storages of the sound library, and offers
// the screens their shared services: sounds by name, the music fade-out, the screen switch
// (`SwitchScreen`, GameAppSwitch.cpp) and the reward counters (GameAppRewards.cpp).
//
// Ownership: screen slots hold owned pointers, deleted by the destructor in a fixed order;
// the switch pair and `gGameApp` only look. Threads: main thread, except the loading tasks,
// which fill the screen slots before the main thread touches them.

#include "framework/app/MivoAppBase.h"
#include "game/shell/ListenerBase.h"
#include "game/shell/RewardCounter.h"

#include <array>
#include <memory>
#include <string>

class Stg_t;

namespace Mivo {

class BoardScreen;
class GameDialog;
class GameResourceManager;
class MapScreen;
class RewardDialog;
class TipWindow;

// Stages 0-4 belong to restaurant 0, 5-9 to 1, 10-14 to 2; any other value is returned
// as it is.
int StageToRestaurant(int stage);

class GameApp : public MivoAppBase, public ListenerBase {
public:
    static constexpr int kRewardCount = 10;

    GameApp();
    ~GameApp() override;

    // -- Hooks of the application object --
    // The music nudge step, then the base's update.
    void RunUpdates() override;
    // Shows the display check picture until the start-up sequence takes this over.
    void OnInitDone() override;
    // Closes an open tip (marking it seen), stops the sound library and takes every
    // top-level widget out of the widget manager without deleting it.
    void OnShutdown() override;
    // A framework dialog in the game's look: "IMAGE_DIALOG_BOX" frame, "IMAGE_DIALOG_BUTTON"
    // buttons, "FONT_DEFAULT" text in black, at 100, 100, 300 x 250.
    Dialog* MakeDialog(int dialogId, bool isModal, const std::wstring& header, const std::wstring& lines,
                       const std::wstring& footer, int buttonMode) override;
    // A manifest sound asked for by id alone stays silent.
    using MivoAppBase::PlaySoundId;
    void PlaySoundId(int id) override;
    // A window is refused while full screen is forced; refresh-rate updates and vertical
    // sync follow full screen.
    using MivoAppBase::ChangeDisplayMode;
    void ChangeDisplayMode(bool windowed, bool is3D, bool force) override;
    // With the sound library running: effects level from the effects volume, and the music
    // nudge starts (see RunUpdates).
    void OnActivated() override;
    // Dims the board when it is showing.
    void OnDeactivated() override;
    // A dialog reporting a button is closed; buttons are not turned into button events.
    void OnDialogButtonClicked(int dialogId, int buttonId) override;

    // -- Services for the screens; main thread --
    // Plays the sound description `name`, or with `useBase` the description "base" with its
    // wave replaced by `name` ("" keeps its own). The sound's handle; 0 when nothing plays
    // (also while the sound library is not running).
    int PlaySoundByName(const std::string& name, bool useBase);
    // Fades song 0 out by 0.02 per update and stops it when silent.
    void FadeOutMusic();
    // Frees the resource group "TitleScreen" of the application's resource manager.
    void FreeTitleScreenResources();
    // Shows message box `type` and waits for it (GameAppDialogs.cpp): 1 quit, 2 wrong name,
    // 3 delete user, 5 and 6 not supported, 7 no windowed mode. True when the player chose
    // Ok; false for Cancel and for any other type, which shows nothing.
    bool ShowMessageBox(int type);
    // Closes the open tip window (TipWindow.h) and marks its tip seen in the current
    // player's progress. False, with nothing closed, when none is open or, with
    // `onlyIfOld`, while it has been open for 300 updates or fewer.
    bool CloseTipWindow(bool onlyIfOld);
    bool IsTipWindowOpen();
    // The open tip window's tip, `TIP_FLAG_COUNT` (32) when none is open.
    int GetOpenTipId();
    // The restaurant of the current player's stage (see `StageToRestaurant`); 0 without a
    // current player.
    int GetCurrentRestaurant();
    // Shows the screen that transition `id` names and takes away the one it leaves; see
    // GameAppSwitch.cpp for the table. Does nothing while the screen to show does not exist.
    void SwitchScreen(int id);

    // -- Reward counters (GameAppRewards.cpp) --
    // Makes the ten counters and reads their thresholds from the section "Rewards" of the
    // settings file; counters made before are replaced.
    void SetupRewards();
    // Thresholds of counter `index` from the lists under `key` and `activateKey`.
    void ReadRewardThresholds(int index, const std::string& key, const std::string& activateKey);
    // Counter `index` (0..9); null before `SetupRewards` or for another index.
    RewardCounter* GetRewardCounter(int index);

    GameResourceManager* GetGameResourceManager() { return mGameResourceManager; }

    // -- Screens: owned, null until created --
    GameDialog* mTitleScreen = nullptr;
    GameDialog* mComixScreen = nullptr;
    GameDialog* mComix2Screen = nullptr;
    GameDialog* mComix3Screen = nullptr;
    MapScreen* mMapScreen = nullptr;
    BoardScreen* mBoardScreen = nullptr;
    GameDialog* mMainMenuScreen = nullptr;
    GameDialog* mGameOverDialog = nullptr;
    GameDialog* mRoomDialog = nullptr;
    GameDialog* mLogosScreen = nullptr;
    RewardDialog* mRewardDialog = nullptr;

    // The last switch: the screen shown and the screen left; null before the first.
    GameDialog* mNewScreen = nullptr;
    GameDialog* mOldScreen = nullptr;

    std::array<std::unique_ptr<RewardCounter>, kRewardCount> mRewardCounters;

    // The sound library's storages: descriptions and waves below the program's folder.
    // Owned (one hold each); null when the folder could not be made.
    Stg_t* mSoundDescrStorage = nullptr;
    Stg_t* mSoundWaveStorage = nullptr;

private:
    // A tip window closes on `CloseTipWindow(true)` only after this many updates.
    static constexpr int kTipMinimumUpdates = 300;

    TipWindow* FindTipWindow();
    // Every 25 updates while a nudge runs: the music level one up, then back.
    void StepMusicNudge();
    void ReleaseSoundStorages();

    GameResourceManager* mGameResourceManager = nullptr;
    int mNudgeStep = 1;
    int mNudgeCountdown = 0; // 0 when no nudge runs
    int mSavedMusicLevel = 0;
};

// The application as the game; null before construction and after destruction.
extern GameApp* gGameApp;

} // namespace Mivo
