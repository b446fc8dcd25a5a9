#pragma once
// The in-game screen on which every board is played, from the slide-in of its cells to the
// level-complete or penalty dialog. It owns the chip field, the background and frame, the
// HUD (goal labels, rating bars, level timer), the animators and the effect lists drawn in
// layers over the board, and is paused (dimmed) by Space, by the in-game menu and when the
// window loses the focus; it stands still under the window that introduces a bonus. It
// hears the field, the timer, the slide-in, the reshuffle wave, the clearing fade, its own
// effects and every dialog it opens, and scores the runs into the player's totals.
//
// Time is counted in logic updates (ticks, 100 a second). Keys act at release; beyond
// Escape, Space and the developer toggle (F12, only while the framework's debug keys are
// on) every key needs the developer keys. Layout "UI/board.txt": widgets "Menu", "EyeLbl",
// "StuffLbl", "FoodLbl", "DrinkLbl", "MoneyLbl", "LevelLbl"; points "Timer", "Bonuses",
// "PlashkaTop", "PlaceStuff", "PlaceFood", "PlaceDrink", "RewardXY", "StuffValues",
// "RemoveItems", "X2Start", "X2End", "BonusIndex", "RoomValue", "MenuValue", "RatingBack";
// button id 1 opens the menu, id 77 peeks at the restaurant behind the board.
//
// The board stores its field with the player (it is the profile's `SavedBoardHost` from its
// construction). The bonus panel hooks in through the operations grouped under "Bonuses"
// (BoardScreenBonuses.cpp).
//
// Implementation: BoardScreen.cpp (construction, start of a board, update, drawing, input),
// BoardScreenEvents.cpp (the field's, timer's and animators' reports, scoring, tips),
// BoardScreenDialogs.cpp (dialog results, rewards, developer keys), BoardScreenBonuses.cpp.
//
// The application makes one on the loading thread and owns it; everything else runs on the
// main thread.

#include "game/board/BarSegment.h"
#include "game/board/BoardBackground.h"
#include "game/board/BonusListener.h"
#include "game/board/TimerHold.h"
#include "game/effects/Effect.h"
#include "game/board/BoardCellMover.h"
#include "game/board/BoardDialogs.h"
#include "game/board/BoardFrame.h"
#include "game/board/ChipAppearWave.h"
#include "game/board/ChipEffectField.h"
#include "game/board/ChipField.h"
#include "game/board/ChipVanishEffect.h"
#include "game/board/HintArrow.h"
#include "game/board/LevelTimer.h"
#include "game/board/SegmentBar.h"
#include "game/board/ShadeOverlay.h"
#include "game/board/TipArrow.h"
#include "game/effects/EffectList.h"
#include "game/effects/EffectFreezeTime.h"
#include "game/effects/EffectHintArrows.h"
#include "game/effects/EffectListener.h"
#include "game/effects/EffectX2.h"
#include "game/effects/FadingImage.h"
#include "game/effects/Sprite.h"
#include "game/meta/SavedBoardHost.h"
#include "game/shell/GameDialog.h"
#include "game/shell/StageCompleteDialog.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Mivo {

class Bonus;
class Font;
class UILayout;
class Widget;
struct SecretMapInfo;
struct StageInfo;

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

// One cell of a scored run: its category, points, then the cell's column and row.
struct ScoredCell {
    int32_t category = 0;
    int32_t points = 0;
    int32_t x = 0;
    int32_t y = 0;
};

class BoardScreen : public GameDialog,
                    public FieldListener,
                    public SlideListener,
                    public TimerListener,
                    public WaveListener,
                    public VanishListener,
                    public SavedBoardHost,
                    public BonusListener,
                    public TimerHold {
public:
    static constexpr int kDialogId = 1;
    static constexpr int kMenuButton = 1;
    static constexpr int kPeekButton = 77;
    static constexpr int kDeveloperToggleKey = 0x7B; // F12
    static constexpr float kPeekStep = 5.1f;         // 255 over 50 ticks
    static constexpr int kRewindTicks = 200;         // the dial runs back before play
    static constexpr int kRemovalTicks = 30;         // the pause between a run and the fall
    static constexpr int kQuickWindow = 300;
    static constexpr int kTipWait = 1500;            // after a tip closed, before the next

    // Reads "UI/board.txt" (a missing name is a content miss naming it), places the field
    // and background at (177, 103) and registers with the profiles as their board.
    BoardScreen();
    ~BoardScreen() override;

    // Starts the next board (`newBoard`) or resumes the one stored with the player; a new
    // board slides its cells in with `slideIn`. Without a current player, a stage or a board
    // layout, or when the field cannot be set up, it says so and goes back to the main menu.
    void StartBoard(bool newBoard, bool slideIn);
    // Counted dimming: true dims a board that is not dimmed yet; false releases one
    // request (the veil fades out). Returns the requests in force.
    int SetShaded(bool on);
    // The next track of the board's playlist; nothing without one.
    void PlayNextMusic();

    void OnShow() override;
    void OnHide() override;
    void Update() override;
    void UpdateSmooth(float frameTime) override;
    void Draw(Graphics* g) override;
    void DrawOverlay(Graphics* g) override;
    void KeyUp(int keyCode) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int clickCount) override;
    void MouseDrag(int x, int y) override;
    using GameDialog::MouseDown;
    using GameDialog::MouseUp;
    void OnButtonClicked(int id) override;
    void OnButtonHover(int id) override;
    void OnDialogButtonClicked(int dialogId, int buttonId) override;

    // The field's reports (BoardScreenEvents.cpp).
    void OnMatches(bool afterPlayerMove) override;
    void OnWrongMove() override;
    void OnSelect() override;
    void OnMove() override;
    void OnNoMoreMoves() override;
    void OnBoardCleared(bool checkGoals) override;
    void OnSecretFound(float x, float y) override;
    // Play starts: "GO", the timer up from 0, the board stored with the player.
    void OnFieldReady() override;
    void OnDroppedOut() override;
    void OnUnlock(ChipCell* cell) override;
    void OnMovesChanged() override;
    // The timer's reports; only while it counts up in play.
    void OnTimeWarning() override {}
    void OnTimeUp() override;
    void OnTimerTick(float fraction) override;
    // The slide-in has ended (also after a penalty): the dial rewinds, the chips grow in.
    void OnSlideInFinished() override;
    void OnWaveFinished() override;
    void OnWaveFadedOut() override;
    void OnVanishFinished() override;
    // The stored block of the field, and the bonuses' blocks (kept as read until the bonus
    // panel stores its own).
    void SaveField(Buffer& buffer) override;
    bool LoadField(Buffer& buffer) override;
    void SaveBonuses(Buffer& buffer) override;
    void LoadBonuses(Buffer& buffer) override;
    void ResetBonusesForNewGame() override;

    // A tip window for `tipId` beside (x, y), when tips are on and it was not shown yet;
    // the timer is held while it shows. A tip never covers another window with text (the
    // bonus unlock, the secret piece, a reward): while one is open the tip waits, and opens
    // once the last of them closed; a second tip asked for meanwhile is dropped. True when
    // the tip opened or waits.
    bool ShowTip(int tipId, int x, int y, bool arrowFlag, bool closeFlag);
    // Feeds the application's reward counters; opens the reward dialog (and returns true)
    // when one reached a new level. Counters 5 to 8 count only for a cleared board.
    bool CheckRewards();
    // The rating bonus of one scored run of `category`.
    void AddRatingBonus(int category);
    // The background cells show how many field layers each cell has left.
    void MirrorFieldToBackground();
    // A burst of sparks in one of the eight match colours at the cell's centre ("particles/
    // itemdonebonus.ini" for the featured item, else "particles/doneitem.ini").
    void SpawnMatchScene(int col, int row, bool featured);
    // Dust over every locked cell and over the first cell hiding a secret item, with
    // "chainappear" once when there is any.
    void SpawnChainDust();
    // The display draws through the 3D device: only then the board has its decorations and
    // the player's runs their sparks.
    static bool DrawsThroughHardware();
    // The middle of the active area, where banners are shown.
    Point ActiveMiddle() const;
    // The timer held (stopped) or running again; holds are not counted.
    void HoldTimer(bool hold);
    // Whether the board's own flags add the update bit. They do, so that the board plays on
    // under the windows it opens over play (the secret piece, the menu's veil, the level's
    // end); without the bit, the modal layer of a window over it (whose flags drop updates
    // below it) holds the whole board still: its clock, its effects, its bonuses.
    void UpdateUnderModalLayers(bool update);

    // Bonuses (BoardScreenBonuses.cpp): the program-wide bonus list placed on the panel
    // (once, by the constructor) and what the board asks of it.
    void SetUpBonuses();
    // Points 0, 1 and 2 charge every offered bonus; other categories charge nothing.
    void ChargeBonuses(int category, float amount);
    void ChooseBonuses();
    void StartChargingBonuses();
    void UnlockBonusesUpTo(int stageIndex);
    void PresentStageBonus();
    void CancelArmedBonuses();
    bool AnyBonusRunning() const;
    void UpdateBonuses();
    void UpdateSmoothBonuses(float frameTime);
    void DrawBonuses(Graphics& g);
    // The freeze, double-score and hint-arrow effects: every tick and frame in every state,
    // each deleted once done; the first two drawn over the HUD, the arrows under the chips.
    void UpdateBonusEffects();
    void UpdateSmoothBonusEffects(float frameTime);
    void DrawBonusEffects(Graphics& g, int alpha);
    void DrawHintArrows(Graphics& g, int alpha);
    // The hint arrows, when shown, follow the field's new possible moves.
    void RefreshHintArrows();
    void BonusMouseMove(int x, int y);
    void BonusMouseDown(int x, int y);
    void BonusMouseUp(int x, int y);
    // The bonuses' reports (BonusListener.h). A cancel (kind -1: by the board) gives the
    // field its input back.
    void OnBonusUsed(int kind, int x, int y) override;
    void OnBonusApplied(int kind) override;
    void OnBonusArmed(int kind, Image* cursor) override;
    void OnBonusCancelled(int kind) override;
    void OnBonusCharged(int kind) override;
    void CanApplyBonusAt(int kind, bool& ok, int x, int y) override;
    void SetBonusCursor(int kind, Image* cursor, int variant) override;
    // The freeze effect's hold on the level timer.
    void ReleaseTimer() override;
    int HoldTimer() override;
    // Developer key "B": every bonus offered and unlocked.
    void UnlockAllBonuses();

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
    std::unique_ptr<BoardCellMover> mCellMover;
    const StageInfo* mStage = nullptr;
    Sprite mBackground;
    LevelTimer mTimer;
    Sprite mPanel;
    FadingImage mTopPlate;
    std::array<FadingImage, 3> mCategoryIcons;
    // Out of the widget tree: the board draws them itself, at the HUD's alpha.
    std::array<Widget*, 5> mGoalLabels{};
    // The resource font each goal label was last given a copy of.
    std::array<Font*, 3> mGoalLabelFonts{};
    BarSegment mRoomBar;
    BarSegment mMenuBar;
    Sprite mRatingBack;
    EffectList mHighlightList{true};
    EffectList mUnderChips{true};
    EffectList mOverChips{true};
    EffectList mOverHud{true};
    ChipField mField;
    // The field as the effects that walk its cells read it.
    ChipEffectField mFieldView{mField};
    BoardBackground mBackgroundCells;
    ActiveArea mActiveBounds;
    Sprite mFeaturedSprite;
    int32_t mFeaturedItemId = -1;
    std::unique_ptr<TipArrow> mTipArrow;
    // The tip that waits for other windows to close, with the arrow that comes with it.
    struct WaitingTip {
        int tipId = 0;
        int x = 0;
        int y = 0;
        bool arrowFlag = true;
        bool closeFlag = true;
        std::unique_ptr<TipArrow> arrow;
    };
    std::optional<WaitingTip> mWaitingTip;
    std::unique_ptr<ChipAppearWave> mAppearWave;
    std::unique_ptr<ChipVanishEffect> mVanishEffect;
    // Animators that reported their end from inside their own update, kept alive until the
    // next one ends.
    std::unique_ptr<ChipAppearWave> mRetiredWave;
    std::unique_ptr<ChipVanishEffect> mRetiredVanish;
    bool mRemovalPending = false;
    int32_t mRemovalDelay = 0;
    std::unique_ptr<HintArrow> mHintArrow;
    int32_t mHintIdle = 0;
    int32_t mHintInterval = 500;
    Point mRemoveItemsPoint, mX2Start, mX2End, mRewardPoint;
    SegmentBar mGoalBars;
    int32_t mX2Ticks = 0;
    bool mDropPending = false;
    Widget* mEyeLabel = nullptr;
    int32_t mNextBlink = 0;
    int32_t mNextShine = 0;
    BoardFrame mFrame;
    int32_t mStageResult = 0;
    Widget* mMenuButton = nullptr;
    bool mSecretOpen = false;
    // The field was cleared while the secret window (or the picture puzzle after it) was up:
    // the win is saved at once, but what the player sees of the level's end waits for it to
    // close, so that none of its windows opens behind it.
    bool mClearedWhileSecret = false;
    // The level's money of a board whose end waits for the secret or the reward window,
    // credited with the win so that a program ended there keeps it; the level-complete dialog
    // shows it without paying it again. Empty otherwise: that dialog credits the level's
    // money when it is built.
    std::optional<LevelEarnings> mCreditedEarnings;
    bool mDeveloperKeys = false;
    Sprite mPausedSprite;
    BoardSnapshot mSnapshot;
    bool mTipOpen = false;
    bool mTimeRunningOut = false;

    // The reward accumulators, cleared when a board starts.
    int32_t mQuickStreak = 0;
    int32_t mSinceLastMove = 0;
    int32_t mFeaturedStreak = 0;
    int32_t mFeaturedCount = 0;
    std::array<int32_t, 3> mCategoryStreak{};
    std::array<int32_t, 3> mCategoryCount{};
    int32_t mBoardTicks = 0;
    std::vector<std::pair<int32_t, int32_t>> mPointsHistory; // (boardTicks, points)
    std::vector<std::pair<int32_t, int32_t>> mLinesHistory;  // (boardTicks, runs)

    // The scored cells of the last scoring wave, after the duplicates were dropped.
    std::vector<ScoredCell> mLastScored;
    // The bonus panel's effects: the timer's freeze, the double score's run and the arrows
    // the hint bonus leaves over the possible moves.
    std::unique_ptr<EffectFreezeTime> mFreezeEffect;
    std::unique_ptr<EffectX2> mX2Effect;
    std::unique_ptr<EffectHintArrows> mHintArrows;
    // The blink wave over the chips that comes now and then.
    std::unique_ptr<Effect> mBlinkEffect;
    int mBonusSound = 0; // the last "bonuses/bonuscomplete", not restarted while it plays

protected:
    // Calls one board operation when an effect it waits on is done.
    class DoneHook : public EffectListener {
    public:
        DoneHook(BoardScreen* board, void (BoardScreen::*done)()) : mBoard(board), mDone(done) {}
        bool OnEffectDone() override
        {
            (mBoard->*mDone)();
            return false;
        }

    private:
        BoardScreen* mBoard;
        void (BoardScreen::*mDone)();
    };

    // The start banner has gone: the first tips.
    void OnStartBannerDone();
    // The menu button or Escape: the board dims and the in-game menu opens over it.
    void OpenMenu();
    // Button 77: the HUD and frame fade out so the restaurant shows; again to come back.
    void EnterPeek();
    void LeavePeek();
    // The four HUD images restart from `from` toward `to` by `step` per tick.
    void FadeHud(float from, float to, float step);
    void StepHud();
    // A new veil of that maximum replaces the old one.
    void NewShade(float maximum);
    void FadeShade();
    // A window over the board has closed: its veil fades, unless the board was paused while
    // the window was up. The pause's veil then took the window's place, and it stays, with
    // the pause's picture, until the pause is released.
    void FadeWindowShade();
    // The level's end waits for a window that may stay up as long as the player likes: the
    // level's money is paid and saved with the win now (once), so that a program ended under
    // that window keeps both.
    void PayLevelWithTheWin();
    // A board cannot start: a message, then the main menu.
    void GiveUpBoard(const std::wstring& message);
    void LayOutNewBoard(bool slideIn);
    void ResumeStoredBoard();
    void StartCommonTail(bool newBoard);
    void UpdatePlaying();
    void DropOutWhenQuiet();
    void UpdateHintTimer();
    // Now and then a blink wave over the chips and a shine on the top plate.
    void UpdateDecorations();
    void UpdateAutomaticTips();
    // Whether a window other than the tip shows over the board.
    bool OtherWindowOpen() const;
    bool TipWanted(int tipId) const;
    void OpenTipWindow(int tipId, int x, int y, bool arrowFlag, bool closeFlag);
    // Opens the waiting tip once no other window is left, or drops it when it is no longer wanted.
    void ShowWaitingTip();
    // The arrow goes with the tip that `ShowTip` just accepted: at once, or when it opens.
    void AttachTipArrow(std::unique_ptr<TipArrow> arrow);
    // The board's tip is closed by others too (a look at the restaurant, a scored run, the
    // level-complete dialog): once its window is gone, the open flag and the arrow go with it.
    void FollowTipWindow();
    // The menu button is hidden while the board is looked behind.
    void ShowPeekHiddenWidgets(bool show);
    void DrawPlay(Graphics& g, int alpha);
    void DrawHud(Graphics& g, int alpha);
    void RefreshGoalLabels();
    void DrawGoalLabels(Graphics& g, int alpha);
    void ClearAccumulators();
    void DeleteSingleEffects();
    void AddBanner(Image* picture, int growTicks, int fadeTicks, EffectListener* listener);
    void PlaySound(const std::string& name);
    // The reward dialog with these (counter, level) pairs; the board leaves the widgets.
    void OpenRewardDialog(const std::vector<std::pair<int, int>>& rewards);
    // The picture puzzle of `map` over the whole screen; the board leaves the widgets.
    void OpenPuzzle(const SecretMapInfo& map);
    // What the player sees of a cleared board's end, after the win is saved: the reward
    // dialog when `checkRewards` finds a new level (the rest follows once it closes), else
    // the chips vanish under "Level complete!", then the level-complete dialog.
    void ShowLevelEnd(bool checkRewards);
    // Closes the secret window or the puzzle (`dialogId`) and shows the end of a board
    // cleared under it.
    void EndLevelHeldBySecret(int dialogId);
    void OnDeveloperKey(int keyCode);
    void StartBoardAt(int boardIndex);

    // Bonus helpers (BoardScreenBonuses.cpp).
    void ApplyKnife(Bonus& knife);
    void ApplyLineBreak(Bonus& lineBreak);
    void ApplyLightning(Bonus& lightning);
    void ApplyReplace(Bonus& replace);
    // The removal of the field's bonus group with its points; `lineBreak` skips locked and
    // just unlocked cells. `pause` ticks before the fall.
    void ScoreBonusRemoval(bool lineBreak, int pause);
    // The points of one chip of `cell` scored by a bonus (rising from the cell), doubled
    // while the double score runs.
    void ScoreBonusChip(const ChipCell& cell);
    void OnX2Ended();
    // The hint bonus's flight has arrived: arrows over the possible moves.
    void OnHintArrived();
    // The freeze goes; a timer it holds runs again.
    void EndFreeze();
    void SetPointerCursor(Image* cursor);

    DoneHook mX2Done{this, &BoardScreen::OnX2Ended};
    DoneHook mHintDone{this, &BoardScreen::OnHintArrived};
    TimerHoldListener mFreezeHold{this};
    DoneHook mScaleInDone{this, &BoardScreen::OnFieldReady};
    DoneHook mStartBannerDone{this, &BoardScreen::OnStartBannerDone};
};

} // namespace Mivo
