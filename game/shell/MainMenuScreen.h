#pragma once
// The main menu, the hub between levels: the menu layout ("ui/main.txt") with the current
// player's name in "NameLbl", the menu music, a particle shine over "Play" every 500
// updates, and buttons that lead to the other screens (through the screen switch) or open
// the game's windows: game selection, help, options, players and the quit box. On the
// first showing with no player at all it asks for a name by itself, once.
//
// Button ids (from the layout): 1 Play, 3 Map, 4 Help, 5 Options, 6 Reward, 7 Exit,
// 33 change player, 777 sponsor link. Escape is Exit and F1 is Help. The windows it
// listens to: 101 the new-player window, 303 the game selection.
//
// Made once on the loading thread, shown by the screen switch, owned by the application.
// Main thread once shown.

#include "game/effects/EffectList.h"
#include "game/shell/GameDialog.h"

#include "framework/graphics/Rect.h"

#include <memory>

namespace Mivo {

class GameApp;
class UILayout;

class MainMenuScreen : public GameDialog {
public:
    enum ButtonId { kPlay = 1, kMap = 3, kHelp = 4, kOptions = 5, kReward = 6, kExit = 7, kChangeUser = 33, kSponsor = 777 };
    static constexpr int kNewUserDialogId = 101;
    static constexpr int kSelectGameDialogId = 303;
    // The shine runs when the counter is a multiple of this; showing sets the counter to
    // `kShineFirst`, so the first comes 100 updates after showing.
    static constexpr int kShinePeriod = 500;
    static constexpr int kShineFirst = 400;

    explicit MainMenuScreen(GameApp* app);
    ~MainMenuScreen() override;

    // The shine schedule restarts and the menu music fades in.
    void OnShow() override;
    // The music fades out unless the menu leaves for the map or the rewards.
    void OnHide() override;

    void Update() override;
    // The player's name, and the new-player window once when there is no player.
    void UpdateSmooth(float elapsed) override;
    void Draw(Graphics* g) override;
    // The shine, over the buttons.
    void DrawOverlay(Graphics* g) override;
    using GameDialog::DrawOverlay;
    void KeyUp(int keyCode) override;

    void OnButtonClicked(int id) override;
    void OnDialogButtonClicked(int dialogId, int buttonId) override;

    UILayout* GetLayout() { return mLayout.get(); }

    // The rectangle the five lower buttons are stacked in.
    Rect mButtonArea;
    EffectList mEffects{true};
    int mShineCounter = 0;
    bool mFadeMusic = true;
    bool mFirstUserCheck = true;

private:
    void StackButtons();
    void StartShine();
    void Play();
    // Starts a new game; when the game data cannot carry one, says so in a message box.
    bool StartNewGame();
    // A player named in the new-player window; Play follows when its tag asks for it. False
    // when the name is refused and a new window asks again, which the caller must not close.
    bool AddNamedUser();

    GameApp* mApp;
    std::unique_ptr<UILayout> mLayout;
    Widget* mNameLabel = nullptr;
    Widget* mRewardButton = nullptr;
    Widget* mMapButton = nullptr;
    Widget* mPlayButton = nullptr;
};

} // namespace Mivo
