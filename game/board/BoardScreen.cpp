/*
 * Runs one board from its start to the switch to the next screen, as a state machine over mState.
 * StartBoard picks the stage and layout, then either resumes the stored field or lays out a new
 * one, and both ways end in StartCommonTail, which resets the per-board counters and effects.
 * Update advances the current state, UpdateSmooth moves what is animated by frame time, and Draw
 * picks its layers by the same state. A positive mShadeCount pauses the game: updates stop early
 * and mouse input is held back from the field. The shade picture is separate and may still be
 * fading after the pause ends.
 */
#include "game/board/BoardScreen.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "framework/sound/MusicInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/BevelSet.h"
#include "game/board/BoardMusic.h"
#include "game/board/BonusList.h"
#include "game/board/RandomInRange.h"
#include "game/effects/AnimSprite.h"
#include "game/effects/EffectBlinkColl.h"
#include "game/meta/BoardLayouts.h"
#include "game/meta/ItemCatalog.h"
#include "game/meta/MetaScreenSupport.h"
#include "game/meta/SecretMapCatalogue.h"
#include "game/meta/StageList.h"
#include "game/meta/UserManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/TipWindow.h"
#include "game/shell/GameMenuDialog.h"
#include "game/shell/MusicList.h"
#include "game/shell/NumberLabel.h"
#include "game/shell/ResourceId.h"
#include "game/shell/UILayout.h"
#include "platform/CRandom.h"

namespace Mivo {

namespace {

constexpr int kBoardOriginX = 177;
constexpr int kBoardOriginY = 103;
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr int kNoBoardDialogId = 90;
// UpdatePlaying takes one off the tip countdown per update, so from this value it needs two
// million playing updates to reach zero.
constexpr int kFirstTipsHold = 2000000;

// Counts the tracks played since the board was last shown; the first after a show is 0.
int gTrackCounter = -1;

// The order matters: RefreshGoalLabels matches the first three to the stuff, food and drink goals
// by index, and StartCommonTail writes money to index 3 and the board number to index 4.
const char* const kGoalLabelNames[] = {"StuffLbl", "FoodLbl", "DrinkLbl", "MoneyLbl", "LevelLbl"};
const char* const kCategoryPlaces[] = {"PlaceStuff", "PlaceFood", "PlaceDrink"};

// Sets only the picture and the position. Drawing around that point needs mCentred, which the
// callers set themselves.
void PlaceCentred(PictureHolder& image, Image* picture, const Point& at, float& x, float& y)
{
    image.SetImagePtr(picture);
    x = float(at.mX);
    y = float(at.mY);
}

// Both rating bars share one picture and differ by cell: 0 for the room, 1 for the menu. Values
// run up to 1, and at 0.01 a step a full sweep takes 100 steps. Without the picture the bar gets
// an empty rectangle.
void PlaceBar(BarSegment& bar, int cell, const Point& at)
{
    Image* picture = Res::IMAGE_PROGRESSBARRATING;
    bar.SetImage(picture, picture != nullptr ? picture->GetCellRect(cell) : Rect());
    bar.Maximum = 1.0f;
    bar.Step = 0.01f;
    bar.X = float(at.mX);
    bar.Y = float(at.mY);
}

// A label that is missing or of another widget type is passed over silently, because the cast then
// gives null.
void SetLabelNumber(Widget* label, int value)
{
    if (auto* number = dynamic_cast<NumberLabel*>(label))
        number->SetValue(value, true);
}

} // namespace

BoardScreen::BoardScreen() : GameDialog(kDialogId, false)
{
    mWidgetFlagsMod.mAddFlags |= WIDGETFLAGS_MARK_DIRTY;
    UpdateUnderModalLayers(true);
    mLayout = std::make_unique<UILayout>("UI/board.txt", this);
    mMenuButton = mLayout->RequireWidget<Widget>("Menu");
    mEyeLabel = mLayout->RequireWidget<Widget>("EyeLbl");
    for (size_t i = 0; i < mGoalLabels.size(); ++i) {
        mGoalLabels[i] = mLayout->RequireWidget<Widget>(kGoalLabelNames[i]);
        // The board draws its labels itself, with the HUD's alpha (`DrawGoalLabels`); they
        // stay the layout's.
        RemoveWidget(mGoalLabels[i]);
    }
    const Point timer = mLayout->RequirePoint("Timer");
    mTimer.SetPosition(float(timer.mX), float(timer.mY));
    mTimer.Listener = this;
    PlaceCentred(mPanel, Res::IMAGE_MAIN_PLASHKA, mLayout->RequirePoint("Bonuses"), mPanel.mX, mPanel.mY);
    SetUpBonuses();
    mPanel.mCentred = true;
    PlaceCentred(mTopPlate, Res::IMAGE_MAIN_PLASHKATOP, mLayout->RequirePoint("PlashkaTop"), mTopPlate.mX,
                 mTopPlate.mY);
    mTopPlate.mCentred = true;
    for (size_t i = 0; i < mCategoryIcons.size(); ++i) {
        FadingImage& icon = mCategoryIcons[i];
        PlaceCentred(icon, Res::IMAGE_ICON_ITEMS, mLayout->RequirePoint(kCategoryPlaces[i]), icon.mX, icon.mY);
        icon.mCentred = true;
        if (Res::IMAGE_ICON_ITEMS != nullptr)
            icon.mSourceRect = Res::IMAGE_ICON_ITEMS->GetCellRect(int(i));
    }
    mRewardPoint = mLayout->RequirePoint("RewardXY");
    const Point goals = mLayout->RequirePoint("StuffValues");
    mGoalBars.SetPosition(float(goals.mX), float(goals.mY));
    mRemoveItemsPoint = mLayout->RequirePoint("RemoveItems");
    mX2Start = mLayout->RequirePoint("X2Start");
    mX2End = mLayout->RequirePoint("X2End");
    PlaceCentred(mFeaturedSprite, nullptr, mLayout->RequirePoint("BonusIndex"), mFeaturedSprite.mX,
                 mFeaturedSprite.mY);
    mFeaturedSprite.mCentred = true;
    PlaceBar(mRoomBar, 0, mLayout->RequirePoint("RoomValue"));
    PlaceBar(mMenuBar, 1, mLayout->RequirePoint("MenuValue"));
    PlaceCentred(mRatingBack, Res::IMAGE_PROGRESSBARRATINGBACK, mLayout->RequirePoint("RatingBack"), mRatingBack.mX,
                 mRatingBack.mY);

    mField.Listener = this;
    // The field and the background cells must share one origin, or the chips would not stand on
    // their cells.
    mField.SetOrigin(kBoardOriginX, kBoardOriginY);
    mBackgroundCells.mListener = this;
    mBackgroundCells.SetOrigin(kBoardOriginX, kBoardOriginY);
    mPausedSprite.SetImagePtr(Res::IMAGE_PAUSED);
    mPausedSprite.mCentred = true;
    if (gMivoAppBase != nullptr) {
        mPausedSprite.mX = float(gMivoAppBase->mWidth / 2);
        mPausedSprite.mY = float(gMivoAppBase->mHeight / 2);
    }
    // From here the user manager holds a pointer to this screen, which the destructor has to take
    // back.
    UserManager::Instance().SetBoardHost(this);
}

BoardScreen::~BoardScreen()
{
    if (gGameApp != nullptr)
        gGameApp->CloseTipWindow(false);
    // The profiles outlive the board only in tests; they must not call back into it.
    UserManager::Instance().SetBoardHost(nullptr);
    DeleteBonusList();
    mLayout.reset();
}

// -- Starting a board --

void BoardScreen::GiveUpBoard(const std::wstring& message)
{
    // Set before anything else, so that updates idle with mTick held at 0 while the message is up.
    // Without an app this state change is all that happens.
    mState = BOARD_AWAY;
    if (gGameApp == nullptr)
        return;
    gGameApp->OpenDialog(kNoBoardDialogId, false, L"", message, L"OK", 3);
    gGameApp->SwitchScreen(ScreenSwitch::kMainMenuFromBoard);
}

// Start order: advance the profile, take the snapshot, find the stage and its layout, hand the
// layout to the background and the frame, then fill the field by resuming or by Setup. Each
// failure goes through GiveUpBoard and returns before StartCommonTail, so the tail can rely on a
// player, a stage and a field.
void BoardScreen::StartBoard(bool newBoard, bool slideIn)
{
    UserManager& users = UserManager::Instance();
    if (users.GetProgress() == nullptr) {
        GiveUpBoard(L"No player is chosen: choose one in the main menu to play.");
        return;
    }
    // Comes before the record and the board index are read, so the snapshot and the layout lookup
    // below see the state after the advance.
    if (newBoard)
        users.NextBoard();
    ProgressRecord& progress = *users.GetProgress();
    mTick = 0;
    mEyeLabel->SetVisible(false);
    mCellMover.reset();
    // A board left while a run waited to be removed resumes with that removal done: its
    // cells are gone from the field, and only the collapse refills them.
    const bool removalLeftPending = mRemovalPending;
    // Cleared here so that the countdown in Update does not collapse the field a second time after
    // the resume.
    mRemovalPending = false;
    // Holds the player's values as they stand at the start of this board, before play changes
    // them.
    mSnapshot = {users.GetMoney(), progress.secretMapIndex, progress.secretPartsFound, progress.boardsPlayed,
                 progress.stageIndex};
    mStage = StageList::Instance().At(progress.stageIndex);
    const StageInfo* stage = mStage;
    const BoardLayout* layout = stage != nullptr ? BoardLayouts::Instance().Get(stage->GetBoardNumber(users.GetBoardIndex()))
                                                 : nullptr;
    if (layout == nullptr) {
        GiveUpBoard(L"The game data holds no board for this stage.");
        return;
    }
    mRemainingTicks = stage->time;
    // Consecutive boards of a stage share a background, so the picture is loaded again only when
    // its name changes.
    if (stage->back != mBackground.mName)
        mBackground.SetImage(stage->back);
    mField.Visible = true;
    mBackgroundCells.mVisible = true;
    mField.ClearSelection();
    mField.SetItemList(stage->PickItemSet(users.GetStageTotalSum()));
    mBackgroundCells.SetLayout(*layout);
    mFrame.SetLayout(*layout);
    if (!newBoard) {
        ResumeStoredBoard();
        // Has to follow ResumeStoredBoard, which copies the field to the background and puts the
        // screen in the playing state first.
        if (removalLeftPending)
            mField.Collapse();
    } else {
        const SecretMapCatalogue& maps = SecretMapCatalogue::Instance();
        // A board can carry a secret while the current map index is valid and parts are still to
        // be found: with a map of 6 parts, 5 found gives true and 6 gives false. An index past the
        // last map also gives false, and the range tests come first so that Get is not asked for a
        // map that does not exist.
        bool secret = progress.secretMapIndex >= 0 && progress.secretMapIndex < maps.Count() &&
                      progress.secretPartsFound < int(maps.Get(progress.secretMapIndex).parts.size());
        // The very first board of the first stage is kept plain, whatever the map state says.
        if (progress.stageIndex == 0 && progress.boardsPlayed == 0)
            secret = false;
        // Setup decides the field's bounds, which LayOutNewBoard reads, so it must succeed before
        // that call.
        if (!mField.Setup(layout, secret)) {
            GiveUpBoard(L"This board could not be laid out.");
            return;
        }
        LayOutNewBoard(slideIn);
        progress.reserved1 = 0;
        progress.boardTime = 0;
        users.ResetBoardTotals();
    }
    StartCommonTail(newBoard);
}

// Brings a stored board back without a slide-in: frame, background and field are set fully opaque
// and the state goes straight to playing. The timer's total is the stage time, while its current
// value comes from the profile, where UpdatePlaying last stored it.
void BoardScreen::ResumeStoredBoard()
{
    MirrorFieldToBackground();
    mBackgroundCells.mActiveArea = mActiveBounds;
    mFrame.Build(GetBevelSet(gGameApp != nullptr ? gGameApp->GetCurrentRestaurant() : 0), mBackgroundCells);
    // Start and target are equal, so the frame simply stands at 255 and the step has nothing to
    // do.
    mFrame.StartFade(255.0f, 255.0f, 1.7f);
    mBackgroundCells.mAlpha = 255.0f;
    mField.Alpha = 255.0f;
    UserManager& users = UserManager::Instance();
    UnlockBonusesUpTo(users.GetProgress()->stageIndex);
    mState = BOARD_PLAYING;
    mTimer.Total = float(mRemainingTicks);
    mTimer.Current = float(users.GetProgress()->boardTime);
    mTimer.Step = 1.0f;
    mTimer.Start(false, false);
    mEyeLabel->SetVisible(true);
    users.SetGameFlags();
    users.Save();
}

// Expects a field that Setup has just filled. The bounds go to the background before the frame is
// built, because Build reads the active area from it.
void BoardScreen::LayOutNewBoard(bool slideIn)
{
    mActiveBounds = {mField.FirstCol, mField.FirstRow, mField.Width, mField.Height};
    mBackgroundCells.mActiveArea = mActiveBounds;
    mFrame.Build(GetBevelSet(gGameApp != nullptr ? gGameApp->GetCurrentRestaurant() : 0), mBackgroundCells);
    if (slideIn) {
        // At 1.7 a step the frame needs 150 steps to go from 0 to 255.
        mFrame.StartFade(0.0f, 255.0f, 1.7f);
        mCellMover = std::make_unique<BoardCellMover>(&mBackgroundCells);
        // While the cells slide in, the mover draws them. The resting background cells are hidden
        // meanwhile, so that they do not already show at their final places.
        mBackgroundCells.mVisible = false;
        mState = BOARD_APPEARING;
    } else {
        mFrame.StartFade(255.0f, 255.0f, 1.0f);
    }
}

// Shared by new and resumed boards. It must run after the field is filled, since the featured item
// is read from it, and after StartBoard has set mRemainingTicks and mTick.
void BoardScreen::StartCommonTail(bool newBoard)
{
    UserManager& users = UserManager::Instance();
    ChooseBonuses();
    mFeaturedItemId = mField.FeaturedItemId;
    const ItemInfo* featured = ItemCatalog::Instance().FindById(mFeaturedItemId);
    mFeaturedSprite.SetImagePtr(featured != nullptr ? featured->picture.get() : nullptr);
    mTimer.Total = float(mRemainingTicks);
    // A new board starts with a full timer only if the old value is 0; any other value is kept. A
    // resumed board keeps what ResumeStoredBoard restored.
    if (newBoard && mTimer.Current == 0)
        mTimer.Current = float(mRemainingTicks);
    StartChargingBonuses();
    mHintArrow.reset();
    mHintIdle = 0;
    mHintInterval = 500;
    mRemovalDelay = 0;
    mX2Ticks = 0;
    mUnderChips.Clear();
    mOverHud.Clear();
    mOverChips.Clear();
    mDropPending = false;
    SetLabelNumber(mGoalLabels[3], users.GetMoney());
    SetLabelNumber(mGoalLabels[4], users.GetProgress()->boardsPlayed + 1);
    mRoomBar.SetValue(users.GetRoomValue(), true);
    mMenuBar.SetValue(users.GetMenuValue(), true);
    mTipCountdown = kFirstTipsHold;
    ShowPeekHiddenWidgets(true);
    // The waiting tip and the open flag belong together: dropping the tip alone would leave the
    // board believing that one is still open.
    if (mWaitingTip) {
        mWaitingTip.reset();
        mTipOpen = false;
    }
    // These are absolute tick numbers. They can be given without adding mTick because StartBoard
    // has just set it to 0.
    mNextBlink = RandomInRange(1000, 1800);
    mNextShine = RandomInRange(200, 500);
    mTimeRunningOut = false;
    mX2Effect.reset();
    DeleteSingleEffects();
    ClearAccumulators();
    mSecretOpen = false;
    mClearedWhileSecret = false;
    mCreditedEarnings.reset();
    for (int i = 0; gGameApp != nullptr && i < 10; ++i) {
        if (RewardCounter* counter = gGameApp->GetRewardCounter(i)) {
            counter->SetValue(0);
            counter->mBest = 0;
        }
    }
    CancelArmedBonuses();
}

void BoardScreen::ClearAccumulators()
{
    mQuickStreak = 0;
    mSinceLastMove = 0;
    mFeaturedStreak = 0;
    mFeaturedCount = 0;
    mCategoryStreak = {};
    mCategoryCount = {};
    mBoardTicks = 0;
    mPointsHistory.clear();
    mLinesHistory.clear();
}

// The bonuses' single effects are the bonus panel's to delete.
void BoardScreen::DeleteSingleEffects()
{
    // Deleting the freeze leaves the timer as it is: the dead-end wave has just held it, and a
    // new board has released it already (`EndFreeze`).
    mFreezeEffect.reset();
    mHintArrows.reset();
    mBlinkEffect.reset();
}

// -- Showing and hiding --

void BoardScreen::OnShow()
{
    gTrackCounter = -1;
    // NextBoardTrack adds one before it wraps, so starting from -1 the first track is (-1 + 1) %
    // tracks = 0. Starting from 0 would skip the first track of the playlist.
    PlayNextMusic();
    mShade.reset();
    mShadeCount = 0;
    mState = BOARD_SHOWING;
    mTick = 0;
    mRemainingTicks = 0;
    // A saved board is resumed and otherwise a new one is begun. The slide-in flag matters only
    // for the new one.
    StartBoard(!UserManager::Instance().IsBoardSaved(), true);
    // The step is 1.275, so the way from 1 to 255 takes 200 steps.
    FadeHud(1.0f, 255.0f, 255.0f / 200.0f);
}

void BoardScreen::OnHide()
{
    if (gGameApp == nullptr)
        return;
    gGameApp->FadeOutMusic();
    // A tip of the board's answers to the board: left open over the next screen it would
    // hold the input there with no one to close it.
    if (auto* tip = dynamic_cast<TipWindow*>(gGameApp->FindDialog(TipWindow::kDialogId));
        tip != nullptr && tip->mDialogListener == this)
        gGameApp->CloseTipWindow(false);
}

// Update calls this whenever song 0 is not playing, which is how one track follows another. An
// empty name leaves the loaded song alone, and the next update asks again.
void BoardScreen::PlayNextMusic()
{
    if (gGameApp == nullptr || gGameApp->mMusicInterface == nullptr)
        return;
    std::string name = NextBoardTrack(MusicList::Instance(), UserManager::Instance().GetBoardIndex(), gTrackCounter);
    if (name.empty())
        return;
    MusicInterface* music = gGameApp->mMusicInterface;
    music->UnloadSong(0);
    music->LoadSong(0, "sounds/music/" + name + ".ogg");
    music->FadeInSong(0, 0, 0.002, true);
}

// -- Dimming --

void BoardScreen::NewShade(float maximum) { mShade = std::make_unique<ShadeOverlay>(maximum); }

void BoardScreen::FadeShade()
{
    if (mShade)
        mShade->FadeOut();
}

// Lets a closing window take its shade away, but not while a pause still needs it.
void BoardScreen::FadeWindowShade()
{
    if (mShadeCount == 0)
        FadeShade();
}

// Switching on works only from 0, so repeated calls do not stack. Switching off starts the fade
// and lowers the count at once, which lets the game run again while the picture is still fading.
// Returns the count after the change.
int BoardScreen::SetShaded(bool on)
{
    if (on && mShadeCount == 0) {
        NewShade(80.0f);
        mShadeCount = 1;
    } else if (!on && mShadeCount != 0) {
        FadeShade();
        if (mShadeCount > 0)
            --mShadeCount;
    }
    return mShadeCount;
}

// The top plate and the three category icons get the same start, target and step. A falling fade
// needs a negative step, as EnterPeek passes.
void BoardScreen::FadeHud(float from, float to, float step)
{
    for (FadingImage* image : {&mTopPlate, &mCategoryIcons[0], &mCategoryIcons[1], &mCategoryIcons[2]}) {
        image->mAlpha = from;
        image->mTarget = to;
        image->mStep = step;
    }
}

void BoardScreen::StepHud()
{
    mTopPlate.Step();
    for (FadingImage& icon : mCategoryIcons)
        icon.Step();
}

// -- Updates --

void BoardScreen::UpdateUnderModalLayers(bool update)
{
    // With this flag the board goes on being updated under a modal dialog. What stops play under
    // the game menu is therefore mShadeCount, which OpenMenu raises, and not the dialog itself.
    if (update)
        mWidgetFlagsMod.mAddFlags |= WIDGETFLAGS_UPDATE;
    else
        mWidgetFlagsMod.mAddFlags &= ~WIDGETFLAGS_UPDATE;
}

void BoardScreen::Update()
{
    GameDialog::Update();
    FollowTipWindow();
    // The shade and the music are handled before the pause check below, so the shade can fade in
    // and tracks can follow one another while the game stands still.
    if (mShade) {
        mShade->Update();
        if (mShade->IsFinished())
            mShade.reset();
    }
    if (gGameApp != nullptr && gGameApp->mMusicInterface != nullptr && !gGameApp->mMusicInterface->IsSongPlaying(0))
        PlayNextMusic();
    if (mShadeCount > 0)
        return;
    // A peek does not count as time: mTick stays where it was, and the blink and shine deadlines
    // measured against it stay valid.
    if (mState != BOARD_AWAY && mState != BOARD_PEEK)
        mTick += mTickStep;
    switch (mState) {
    case BOARD_APPEARING:
        mFrame.StepFade();
        StepHud();
        if (mCellMover) {
            mCellMover->Update();
            if (mCellMover->IsSettled())
                OnSlideInFinished();
        }
        mTimer.Update();
        break;
    case BOARD_AWAY:
        mTick = 0;
        break;
    case BOARD_PLAYING:
        UpdatePlaying();
        break;
    case BOARD_CLEARED:
        if (mVanishEffect)
            mVanishEffect->Update();
        mFrame.StepFade();
        break;
    case BOARD_NEXT_BOARD:
        // The finished board stays in view until tick 50, then the next one slides in.
        if (mTick == 50) {
            mTick = 0;
            StartBoard(true, true);
        }
        break;
    case BOARD_LAST_STAGE_DONE:
    case BOARD_STAGE_PASSED:
        if (mTick == 100) {
            // Leaving the waiting state first keeps later updates from asking for the switch
            // again.
            mState = BOARD_AWAY;
            if (gGameApp != nullptr)
                gGameApp->SwitchScreen(ScreenSwitch::kMapAfterStage);
        }
        break;
    case BOARD_TIME_UP:
        // The field and the bonuses keep running after time is up so that moves under way can play
        // out. The timer and the remaining ticks are no longer advanced.
        mField.Update();
        UpdateBonuses();
        DropOutWhenQuiet();
        break;
    // Only the fades move here. The field, the timer and the hint counter are not updated, so
    // peeking costs the player no time.
    case BOARD_PEEK:
        mFrame.StepFade();
        mField.Alpha = float(HudAlpha());
        mBackgroundCells.mAlpha = float(HudAlpha());
        StepHud();
        break;
    default:
        break;
    }
    for (EffectList* list : {&mHighlightList, &mUnderChips, &mOverChips, &mOverHud})
        list->Update();
    UpdateBonusEffects();
    mRoomBar.Update();
    mMenuBar.Update();
    mTopPlate.Step();
    if (mBlinkEffect) {
        mBlinkEffect->Update();
        if (mBlinkEffect->IsDone())
            mBlinkEffect.reset();
    }
    // The eye label is hidden while a run waits to be removed and comes back once the collapse has
    // begun.
    if (mState == BOARD_PLAYING)
        mEyeLabel->SetVisible(!mRemovalPending && mField.Visible);
    // The delay is tested before it is lowered: a delay of 2 is seen as 2, 1 and 0, so the field
    // collapses on the third update. The flag is cleared before Collapse, so that a removal
    // requested during the collapse would not be wiped out. This runs in every unpaused state, a
    // peek included.
    if (mRemovalPending && mRemovalDelay-- <= 0) {
        mRemovalPending = false;
        mRemovalDelay = 0;
        mField.Collapse();
    }
    // Outside refresh-rate mode the smooth motion is driven from here, one whole step per update.
    if (gMivoAppBase != nullptr && !gMivoAppBase->mRefreshRateMode)
        UpdateSmooth(1.0f);
}

// One update of live play. Update has already advanced mTick, and the field and background take
// their alpha from the HUD, so all of them fade together when a peek ends.
void BoardScreen::UpdatePlaying()
{
    mFrame.StepFade();
    mField.Alpha = float(HudAlpha());
    mBackgroundCells.mAlpha = float(HudAlpha());
    StepHud();
    if (mX2Ticks > 0)
        --mX2Ticks;
    --mTipCountdown;
    ShowWaitingTip();
    UpdateAutomaticTips();
    UpdateHintTimer();
    if (!mSecretOpen)
        CheckRewards();
    if (mAppearWave)
        mAppearWave->Update();
    mField.Update();
    --mRemainingTicks;
    ++mSinceLastMove;
    ++mBoardTicks;
    // The quick streak lapses once more than kQuickWindow updates have passed since mSinceLastMove
    // was last set back to 0.
    if (mSinceLastMove > kQuickWindow)
        mQuickStreak = 0;
    mTimer.Update();
    // Stored on every hundredth tick and not on each one, so a resumed board may start from a
    // slightly older time.
    if (mTick % 100 == 0 && UserManager::Instance().GetProgress() != nullptr)
        UserManager::Instance().GetProgress()->boardTime = int32_t(mTimer.Current);
    UpdateBonuses();
    UpdateDecorations();
}

void BoardScreen::UpdateDecorations()
{
    if (!DrawsThroughHardware())
        return;
    // One blink at a time: while one is running the deadline stays passed, and the next starts as
    // soon as the old one is gone.
    if (mTick >= mNextBlink && !mBlinkEffect) {
        mNextBlink = mTick + RandomInRange(1000, 1800);
        mBlinkEffect = std::make_unique<EffectBlinkColl>(mFieldView);
    }
    if (mTick < mNextShine)
        return;
    // The next time is drawn before the alpha test, so a glint that falls due while the plate is
    // faded is dropped and not made up for later.
    mNextShine = mTick + RandomInRange(300, 500);
    if (int(mTopPlate.mAlpha) != 255)
        return;
    // Glints along the top plate's rim.
    static const Point kShinePoints[5] = {{120, 28}, {214, 33}, {332, 22}, {665, 19}, {660, 28}};
    // The quotient is cut down to 0 to 4: a draw of 16383 gives 2.49 and so 2. The top draw of
    // 32767 gives exactly 5, one past the table, and is turned into 0 below.
    const int index = int(5.0 * platform::CRand() / 32767.0);
    const Point& at = kShinePoints[index == 5 ? 0 : index];
    auto* shine = new AnimSprite();
    shine->LoadFromFile("data/shine.anim");
    shine->mLayer = 1;
    shine->SetPos(float(at.mX), float(at.mY));
    shine->Restart();
    mOverHud.Add(shine);
}

void BoardScreen::UpdateHintTimer()
{
    ++mHintIdle;
    // With an interval of 500 a hint is tried at idle counts 500, 1000 and so on. If the field is
    // faded or an arrow is showing at that moment, the try is lost until the next multiple.
    if (mHintIdle % mHintInterval == 0 && mState == BOARD_PLAYING && int(mField.Alpha) == 255 && !mHintArrow &&
        !mTipArrow) {
        if (const PossibleMove* move = mField.NextHint()) {
            mHintArrow = std::make_unique<HintArrow>(move->X1, move->Y1, move->X2, move->Y2);
            PlaySound("hint");
        }
    }
    if (mHintArrow) {
        mHintArrow->Update();
        if (mHintArrow->IsFinished()) {
            // Idle time starts again when the arrow ends, so the next hint is a full interval away
            // from that point.
            mHintIdle = 0;
            mHintArrow.reset();
        }
    }
}

void BoardScreen::UpdateSmooth(float frameTime)
{
    if (mShadeCount > 0)
        return;
    switch (mState) {
    case BOARD_APPEARING:
        if (mCellMover)
            mCellMover->UpdateSmooth(frameTime);
        break;
    case BOARD_PLAYING:
    case BOARD_TIME_UP:
        if (mTipArrow)
            mTipArrow->UpdateSmooth(frameTime);
        mField.UpdateSmooth(frameTime);
        UpdateSmoothBonuses(frameTime);
        break;
    case BOARD_CLEARED:
        if (mVanishEffect)
            mVanishEffect->UpdateSmooth(frameTime);
        break;
    default:
        break;
    }
    for (EffectList* list : {&mUnderChips, &mOverHud, &mOverChips})
        list->UpdateSmooth(frameTime);
    UpdateSmoothBonusEffects(frameTime);
    mRoomBar.UpdateEndEffect(frameTime);
    mMenuBar.UpdateEndEffect(frameTime);
}

// -- Drawing --

void BoardScreen::Draw(Graphics* g)
{
    // Layers go from back to front: background, layout images, the state's own layers, then panel,
    // timer, bonuses and effects, which are drawn in every state. The HUD alpha is read once so
    // that all parts of a frame agree.
    const int alpha = HudAlpha();
    mBackground.Draw(*g, 255.0f);
    mLayout->DrawImages(g, 0);
    switch (mState) {
    case BOARD_APPEARING:
    case BOARD_NEXT_BOARD:
    case BOARD_LAST_STAGE_DONE:
    case BOARD_STAGE_PASSED:
        mFrame.Draw(*g);
        if (mCellMover)
            mCellMover->Draw(g);
        mBackgroundCells.Draw(*g);
        DrawHud(*g, alpha);
        break;
    case BOARD_PLAYING:
    case BOARD_TIME_UP:
    case BOARD_PEEK:
    case BOARD_CLEARED:
        DrawPlay(*g, alpha);
        break;
    default:
        break;
    }
    mPanel.SetAlpha(float(alpha));
    mPanel.Draw(*g, 255.0f);
    mTimer.SetAlpha(alpha);
    mTimer.Draw(*g);
    DrawBonuses(*g);
    mOverHud.Draw(*g);
    DrawBonusEffects(*g, alpha);
    mGoalBars.Draw(*g);
    // The shade is not painted here. An overlay is queued and DrawOverlay does the painting.
    if (mShade)
        QueueOverlay(0);
}

void BoardScreen::DrawPlay(Graphics& g, int alpha)
{
    mFrame.Draw(g);
    mBackgroundCells.Draw(g);
    mHighlightList.Draw(g);
    DrawHintArrows(g, alpha);
    mUnderChips.Draw(g);
    if (mState == BOARD_CLEARED && mVanishEffect)
        mVanishEffect->Draw(&g);
    mField.Draw(g);
    if (mBlinkEffect)
        mBlinkEffect->Draw(g);
    DrawHud(g, alpha);
    mFeaturedSprite.SetAlpha(float(alpha));
    mFeaturedSprite.Draw(g, 255.0f);
    if (mState != BOARD_CLEARED && mHintArrow)
        mHintArrow->Draw(&g, 255.0f);
    mOverChips.Draw(g);
    // A cleared board shows its vanish effect without the hint arrow, the tip arrow or the appear
    // wave.
    if (mState == BOARD_CLEARED)
        return;
    if (mTipArrow)
        mTipArrow->Draw(&g);
    if (mAppearWave)
        mAppearWave->Draw(&g);
}

void BoardScreen::DrawHud(Graphics& g, int alpha)
{
    mTopPlate.Draw(g, 255.0f);
    for (FadingImage& icon : mCategoryIcons)
        icon.Draw(g, 255.0f);
    RefreshGoalLabels();
    DrawGoalLabels(g, alpha);
    mRatingBack.SetAlpha(float(alpha));
    mRatingBack.Draw(g, 255.0f);
    mRoomBar.BarSprite.SetAlpha(float(alpha));
    mMenuBar.BarSprite.SetAlpha(float(alpha));
    mRoomBar.Draw(g);
    mMenuBar.Draw(g);
}

// The goal labels show the stage totals, in the "done" font once a goal is reached.
void BoardScreen::RefreshGoalLabels()
{
    UserManager& users = UserManager::Instance();
    if (users.GetProgress() == nullptr || mStage == nullptr)
        return;
    // Both arrays follow the order of the first three goal labels. A goal counts as reached when
    // the total equals it: with a goal of 20, 19 keeps the normal font and 20 switches to the done
    // font. A goal of 0 is done from the start.
    const int goals[3] = {mStage->stuffCount, mStage->eatCount, mStage->drinkCount};
    const int categories[3] = {CATEGORY_STUFF, CATEGORY_EAT, CATEGORY_DRINK};
    for (int i = 0; i < 3; ++i) {
        const int total = int(users.GetStageTotal(categories[i]));
        if (auto* label = dynamic_cast<NumberLabel*>(mGoalLabels[size_t(i)])) {
            // The label owns a copy of its font: a new one only when the goal is reached.
            Font* font = total >= goals[i] ? Res::FONT_SCORES_DONE : Res::FONT_SCORES;
            if (mGoalLabelFonts[size_t(i)] != font) {
                mGoalLabelFonts[size_t(i)] = font;
                label->SetFont(font);
            }
            label->SetValue(total, true);
        }
    }
}

// Each label at its own place, its text colours at the HUD's alpha: they fade with the
// plates they stand on.
void BoardScreen::DrawGoalLabels(Graphics& g, int alpha)
{
    for (Widget* widget : mGoalLabels) {
        auto* label = dynamic_cast<HyperlinkWidget*>(widget);
        if (label == nullptr)
            continue;
        // Index 3 is the alpha channel, so the colours themselves stay as the layout set them.
        for (Color* color : {&label->mColor, &label->mOverColor, &label->mShadowColor})
            (*color)[3] = alpha;
        // The constructor took these labels out of the widget tree, so the move to their position
        // and the clipping to their size have to be done by hand. Push and pop keep both from
        // leaking into the next label.
        g.PushState();
        g.Translate(label->mX, label->mY);
        g.ClipRect(0, 0, label->mWidth, label->mHeight);
        label->Draw(&g);
        g.PopState();
    }
}

void BoardScreen::DrawOverlay(Graphics* g)
{
    if (mShade && gMivoAppBase != nullptr)
        mShade->Draw(*g, gMivoAppBase->mWidth, gMivoAppBase->mHeight);
    // The paused picture follows the count and not the shade, so it disappears at once when play
    // resumes while the shade is still fading out.
    if (mShadeCount > 0)
        mPausedSprite.Draw(*g, 255.0f);
}

// -- Input --

void BoardScreen::KeyUp(int keyCode)
{
    if (keyCode == kDeveloperToggleKey) {
        if (gMivoAppBase != nullptr && gMivoAppBase->mDebugKeysEnabled)
            mDeveloperKeys = !mDeveloperKeys;
    } else if (keyCode == kEscape) {
        // Escape takes the same path as a click on the menu button, including the sound and the
        // cancelling of armed bonuses.
        OnButtonClicked(kMenuButton);
    } else if (keyCode == kSpace) {
        SetShaded(mShadeCount == 0);
    } else if (mDeveloperKeys) {
        // Reached only while the developer toggle is on, and not for Escape or Space, which are
        // handled first.
        OnDeveloperKey(keyCode);
    }
}

void BoardScreen::MouseMove(int x, int y)
{
    GameDialog::MouseMove(x, y);
    if (mShadeCount == 0 && mState == BOARD_PLAYING) {
        mField.MouseMove(x, y);
        BonusMouseMove(x, y);
    }
}

void BoardScreen::MouseDown(int x, int y, int clickCount)
{
    GameDialog::MouseDown(x, y, clickCount);
    // A press during a pause only ends the pause. It returns here so that the same click does not
    // also move a chip or fire a bonus.
    if (mShadeCount > 0) {
        FadeShade();
        --mShadeCount;
        return;
    }
    if (mState == BOARD_PEEK) {
        LeavePeek();
        return;
    }
    if (clickCount > 0 && mState == BOARD_PLAYING) {
        // A press counts as activity: the hint disappears and the idle time starts over.
        mHintArrow.reset();
        mHintIdle = 0;
        mField.MouseDown(x, y);
        BonusMouseDown(x, y);
    }
    // The click count is negative for the right button, which drops an armed bonus without using
    // it.
    if (clickCount < 0)
        CancelArmedBonuses();
}

void BoardScreen::MouseUp(int x, int y, int clickCount)
{
    GameDialog::MouseUp(x, y, clickCount);
    if (clickCount > 0 && mState == BOARD_PLAYING) {
        mField.MouseUp();
        BonusMouseUp(x, y);
    }
}

void BoardScreen::MouseDrag(int x, int y)
{
    GameDialog::MouseDrag(x, y);
    if (mShadeCount == 0 && mState == BOARD_PLAYING)
        mField.MouseDrag(x, y);
}

void BoardScreen::OnButtonClicked(int id)
{
    CancelArmedBonuses();
    PlaySound("MouseDown");
    if (id == kMenuButton) {
        OpenMenu();
    } else if (id == kPeekButton) {
        // Peeking toggles between these two states. In any other state the button has no effect
        // beyond the sound and the cancelled bonuses.
        if (mState == BOARD_PLAYING)
            EnterPeek();
        else if (mState == BOARD_PEEK)
            LeavePeek();
    }
}

void BoardScreen::OnButtonHover(int id)
{
    // An id of -1 means that no button is under the pointer.
    if (id != -1)
        PlaySound("MouseEnter");
}

void BoardScreen::PlaySound(const std::string& name) { PlayBaseSound(name); }

void BoardScreen::OpenMenu()
{
    // If the game is already paused, its shade and count are kept as they are, so the menu does
    // not add a second pause.
    if (mShadeCount == 0) {
        NewShade(80.0f);
        mShadeCount = 1;
    }
    if (gGameApp == nullptr)
        return;
    auto* menu = new GameMenuDialog("UI/GameMenu.txt");
    menu->mDialogListener = this;
    gGameApp->AddDialog(menu);
    // The menu has to be added before it can take the focus, which sends the keys to it and away
    // from the board.
    gGameApp->mWidgetManager->SetFocus(menu);
}

// Fades HUD and frame down to 1 with a negative step, and Update hands the HUD's alpha on to the
// field and the background. An open tip is closed first, and the menu button is hidden until
// LeavePeek.
void BoardScreen::EnterPeek()
{
    if (gGameApp != nullptr)
        gGameApp->CloseTipWindow(false);
    mState = BOARD_PEEK;
    FadeHud(255.0f, 1.0f, -kPeekStep);
    mFrame.StartFade(255.0f, 1.0f, -kPeekStep);
    ShowPeekHiddenWidgets(false);
}

void BoardScreen::LeavePeek()
{
    // Read before FadeHud overwrites the images' alpha, so a peek that is left halfway fades back
    // from where it stands.
    float a = float(HudAlpha());
    mState = BOARD_PLAYING;
    FadeHud(a, 255.0f, kPeekStep);
    // The step is a fiftieth of the distance left, so the frame needs 50 steps from any start:
    // from 55 the step is 200 * 0.02 = 4. From 255 the step is 0 and the frame is already at its
    // target.
    mFrame.StartFade(a, 255.0f, (255.0f - a) * 0.02f);
    ShowPeekHiddenWidgets(true);
}

void BoardScreen::ShowPeekHiddenWidgets(bool show) { mMenuButton->SetVisible(show); }

} // namespace Mivo
