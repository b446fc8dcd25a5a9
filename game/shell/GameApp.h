#pragma once
// The game's application object: the one `MivoAppBase` of the process, made by the entry
// function, which then calls `Init`, `Start` and deletes it.
//
// It fixes the game's display, naming and volume defaults, owns every screen (created once
// during loading, never destroyed before exit), the ten reward counters, the game's image
// cache (`GameResourceManager`), the trajectories and the two disk storages of the sound
// library, and offers the screens their shared services: sounds by name, the music
// fade-out, the screen switch (`SwitchScreen`, GameAppSwitch.cpp) and the reward counters
// (GameAppRewards.cpp). It comes up in four steps (GameAppLoading.cpp): the logos screen at
// the end of `Init`, the base data and the title screen once the logos are over, the rest
// on the loading thread, the sound library and the counters when that thread has ended.
//
// Ownership: screen slots hold owned pointers, deleted by the destructor in a fixed order;
// the switch pair and `gGameApp` only look. Threads: main thread, except the loading tasks,
// which fill the screen slots before the main thread touches them.

#include "framework/app/MivoAppBase.h"
#include "game/shell/ListenerBase.h"
#include "game/shell/RewardCounter.h"
#include "game/shell/ScreenSwitch.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>

class Stg_t;

namespace Mivo {

class BoardScreen;
class EditDialog;
class GameDialog;
class GameResourceManager;
class ImageSheet;
class MapScreen;
class RewardDialog;
class TipWindow;
class TrajectorySet;

// Stages 0-4 belong to restaurant 0, 5-9 to 1, 10-14 to 2; any other value is returned
// as it is.
int StageToRestaurant(int stage);

class GameApp : public MivoAppBase, public ListenerBase {
public:
    static constexpr int kRewardCount = 10;
    // The message box that tells the player progress is not being saved.
    static constexpr int kProgressNotSavedBox = 10;
    // The message box that tells the player the player list was damaged.
    static constexpr int kDamagedListBox = 11;

    GameApp();
    ~GameApp() override;

    // -- Hooks of the application object --
    // The music nudge step, the message boxes of the players' files (once loading has
    // ended), then the base's update.
    void RunUpdates() override;
    // -- The start-up sequence (GameAppLoading.cpp) --
    // Step 1, at the end of `Init`: vertical sync as the mode asks, the dictionary, widgets
    // below a modal layer stop updating, and the logos screen is added.
    void OnInitDone() override;
    // Step 2, when the logos are over: the manifest, the groups "Init" and "TitleScreen"
    // (a failure of any is fatal), the cursors, the base data files, the title screen, the
    // loading total, the players' folder, the item sheet, then the loading thread starts.
    void InitAfterLogos();
    // Step 3, the loading thread: the groups "Game", "Bonuses" and the image cache counted
    // into the title's progress, the catalogues, every screen once, the player list. A
    // shut-down request ends it after the resource in progress; a failed group reports its
    // error, marks loading as failed and asks for shut-down.
    void RunLoadingTasks() override;
    // Step 4, on the main thread once the loading thread has ended: unless loading failed,
    // the sound library starts (never after shut-down began), the reward counters are
    // built and the title screen lets the player go on.
    void OnLoadingDone() override;
    // Called before each step of the sequence that opens or makes a file, on the thread
    // running it: the file's path, "group <name>" for a resource group, "mkdir <path>" for
    // each creation call of the players' folder. Nothing here; tests follow the order.
    virtual void OnLoadingStep(const std::string& step) { (void)step; }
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
    // 3 delete user, 5 and 6 not supported, 7 no windowed mode, 8 no new game (the game's data
    // cannot carry one), 9 no new game (no current player), 10 progress not saved. True when
    // the player chose Ok; false for Cancel and for any other type, which shows nothing.
    bool ShowMessageBox(int type);
    // Opens the new-player window ("UI/NewUser.txt", EditDialog.h) as a dialog reporting to
    // `listener`, which reads `tag` back from it (FlyWindow::mTag) when it reports. The
    // window, owned by the application's dialogs.
    EditDialog* ShowNewUserDialog(DialogListener* listener, int tag);
    // Opens the dictionary text "SponsorLink" as a link (the logos and the main menu offer
    // it); an empty text opens nothing.
    void OpenSponsorLink();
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

    // The paths of "data/Trajectories.dat"; null before the logos are over.
    std::unique_ptr<TrajectorySet> mTrajectories;
    // The sheets of "data/backs.spr" by section name (sheets owned by the sheet cache).
    std::map<std::string, ImageSheet*> mSpriteMap;
    // Set on the loading thread when a resource group failed; step 4 then does nothing.
    std::atomic<bool> mLoadingFailed{false};

    // The sound library's storages: descriptions and waves below the program's folder.
    // Owned (one hold each); null when the folder could not be made.
    Stg_t* mSoundDescrStorage = nullptr;
    Stg_t* mSoundWaveStorage = nullptr;

private:
    // A tip window closes on `CloseTipWindow(true)` only after this many updates.
    static constexpr int kTipMinimumUpdates = 300;

    // Step 2's pieces.
    bool LoadStartGroup(const std::string& group, bool (*extract)(ResourceManager*));
    void SetCustomCursors();
    void LoadBaseData();
    void MakeUsersFolder();
    // Step 3's pieces; false once shut-down was asked for or a group failed.
    bool LoadCountedGroup(ResourceManager* manager, const std::string& group);
    bool LoadCheckedGroup(const std::string& group, bool (*extract)(ResourceManager*));
    void LoadCatalogues();
    void CreateScreens();
    void StartSoundLibrary();
    bool IsShuttingDown() const { return mShutdown || mShutdownRequested; }

    TipWindow* FindTipWindow();
    // Shows the damaged-list box when the player list was found damaged, and the
    // progress-not-saved box when the players' saves have started to fail.
    void TellProfileTroubles();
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
