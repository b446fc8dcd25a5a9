#pragma once
// The in-game screen on which every board is played, from the slide-in of its cells to the
// level-complete or penalty dialog. It owns the chip field, the background and frame, the
// HUD (goal labels, rating bars, level timer), the animators and the effect lists drawn in
// layers over the board, and is paused (dimmed) by Space, by the in-game menu and when the
// window loses the focus.
//
// Time is counted in logic updates (ticks, 100 a second). Keys act at release; beyond
// Escape, Space and the developer toggle (F12, only while the framework's debug keys are
// on) every key needs the developer keys. Layout "UI/board.txt": widgets "Menu", "EyeLbl",
// "StuffLbl", "FoodLbl", "DrinkLbl", "MoneyLbl", "LevelLbl"; points "Timer", "Bonuses",
// "PlashkaTop", "PlaceStuff", "PlaceFood", "PlaceDrink", "RewardXY", "StuffValues",
// "RemoveItems", "X2Start", "X2End", "BonusIndex", "RoomValue", "MenuValue", "RatingBack";
// button id 1 opens the menu, id 77 peeks at the restaurant behind the board.
//
// The application makes one on the loading thread and owns it; everything else runs on the
// main thread.

#include "game/board/BoardBackground.h"
#include "game/board/BoardFrame.h"
#include "game/board/ShadeOverlay.h"
#include "game/effects/FadingImage.h"
#include "game/effects/Sprite.h"
#include "game/shell/GameDialog.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Mivo {

class UILayout;
class Widget;

enum BoardState : int32_t {
    BOARD_APPEARING = 0,
    BOARD_AWAY = 2,
    BOARD_PLAYING = 3,
    BOARD_SHOWING = 4,
    BOARD_CLEARED = 8,
    BOARD_NEXT_BOARD = 9,
    BOARD_LAST_STAGE_DONE = 10,
    BOARD_STAGE_PASSED = 11,
    BOARD_TIME_UP = 12,
    BOARD_PEEK = 14,
};

class BoardScreen : public GameDialog, public SlideListener {
public:
    static constexpr int kDialogId = 1;
    static constexpr int kMenuButton = 1;
    static constexpr int kPeekButton = 77;
    static constexpr int kDeveloperToggleKey = 0x7B; // F12
    static constexpr float kPeekStep = 5.1f;         // 255 over 50 ticks

    // Reads "UI/board.txt" (a missing name is a content miss naming it) and places the
    // field and background at (177, 103).
    BoardScreen();
    ~BoardScreen() override;

    // Counted dimming: true dims a board that is not dimmed yet; false releases one
    // request (the veil fades out). Returns the requests in force.
    int SetShaded(bool on);
    // The next track of the board's playlist; nothing without one.
    void PlayNextMusic();

    void OnShow() override;
    void OnHide() override;
    void Update() override;
    void DrawOverlay(Graphics* g) override;
    void KeyUp(int keyCode) override;
    void MouseDown(int x, int y, int clickCount) override;
    using GameDialog::MouseDown;
    void OnButtonClicked(int id) override;
    void OnButtonHover(int id) override;

    // The HUD's alpha: the four HUD images fade together; the top plate's, truncated.
    int HudAlpha() const { return int(mTopPlate.mAlpha); }

    BoardState mState = BOARD_AWAY;
    int32_t mShadeCount = 0;
    int32_t mTick = 0;
    int32_t mTickStep = 1;
    int32_t mTipCountdown = 0;
    int32_t mRemainingTicks = 30000;
    std::unique_ptr<UILayout> mLayout;
    std::unique_ptr<ShadeOverlay> mShade;
    BoardBackground mBackgroundCells;
    BoardFrame mFrame;
    FadingImage mTopPlate;
    std::array<FadingImage, 3> mCategoryIcons;
    Widget* mMenuButton = nullptr;
    Widget* mEyeLabel = nullptr;
    std::array<Widget*, 5> mGoalLabels{};
    Sprite mPausedSprite;
    bool mDeveloperKeys = false;
    int32_t mHintInterval = 500;
    int32_t mFeaturedItemId = -1;

protected:
    // The menu button or Escape: the board dims and the in-game menu opens over it.
    void OpenMenu();
    // Button 77: the HUD and frame fade out so the restaurant shows; again to come back.
    void EnterPeek();
    void LeavePeek();
    // The four HUD images restart from `from` toward `to` by `step` per tick.
    void FadeHud(float from, float to, float step);
    // A new veil of that maximum replaces the old one.
    void NewShade(float maximum);
};

} // namespace Mivo
