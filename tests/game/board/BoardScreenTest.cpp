// The board screen on the game itself, headless, in the committed content: pausing by Space
// and by a press, the in-game menu by Escape, the look at the restaurant (button 77); a new
// game's first board from its show to play, a stored board resumed, the scoring of runs,
// time up through the penalty back to play, a dead end's reshuffle up to the next fall, and
// a cleared board up to its next board.

#include "game/board/BoardScreen.h"

#include "framework/widgets/HyperlinkWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/BevelSet.h"
#include "game/board/BonusUnlockDialog.h"
#include "game/board/TipArrow.h"
#include "game/meta/BoardLayouts.h"
#include "game/meta/ItemCatalog.h"
#include "game/meta/PuzzleDialog.h"
#include "game/meta/SecretMapCatalogue.h"
#include "game/meta/StageList.h"
#include "game/shell/ResourceId.h"
#include "game/shell/TipWindow.h"
#include "platform/CRandom.h"
#include "tests/game/board/BoardScreenFixture.h"
#include "tests/game/board/BoardTestSupport.h"

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>

namespace Mivo::test {
namespace {

// The secret window takes its id from its layout.
constexpr int kSecretDialogId = 5;

// Tests of one board driven by hand: they call its input handlers and its event methods directly,
// run it by Update, and read its fields. A test that needs real play begins with ShowNewGame,
// which leaves the board playing with its dial rewound, while a test of a single key or button
// only sets mState. Dialog answers are passed straight to OnDialogButtonClicked, so no click has
// to hit a window.
class BoardScreenTest : public BoardScreenFixture {};

TEST_F(BoardScreenTest, SpacePausesAndResumesAndAPressOnlyReleasesThePause)
{
    // The state is set by hand, so the key is handled as in play without showing a board first.
    mBoard->mState = BOARD_PLAYING;
    mBoard->KeyUp(32);
    EXPECT_EQ(mBoard->mShadeCount, 1);
    ASSERT_NE(mBoard->mShade, nullptr);
    // Taken after the pause has begun, so that a single Update is enough to show whether the board
    // still runs.
    int tick = mBoard->mTick;
    mBoard->Update();
    EXPECT_EQ(mBoard->mTick, tick) << "a paused board does not run";
    mBoard->KeyUp(32);
    EXPECT_EQ(mBoard->mShadeCount, 0);
    EXPECT_TRUE(mBoard->mShade->mFadingOut);

    // The second request leaves the count at 1 instead of raising it to 2, which is why the one
    // press below is enough to release the pause.
    EXPECT_EQ(mBoard->SetShaded(true), 1);
    EXPECT_EQ(mBoard->SetShaded(true), 1) << "dimming is asked for once";
    mBoard->MouseDown(400, 300, 1);
    EXPECT_EQ(mBoard->mShadeCount, 0);
    EXPECT_EQ(mBoard->mState, BOARD_PLAYING);
}

// The same key is sent twice and only the application's debug flag differs between the two, so the
// flag alone decides whether the toggle takes effect.
TEST_F(BoardScreenTest, OtherKeysNeedTheDeveloperKeysWhichNeedTheDebugKeys)
{
    mGame->mDebugKeysEnabled = false;
    mBoard->KeyUp(BoardScreen::kDeveloperToggleKey);
    EXPECT_FALSE(mBoard->mDeveloperKeys);
    mGame->mDebugKeysEnabled = true;
    mBoard->KeyUp(BoardScreen::kDeveloperToggleKey);
    EXPECT_TRUE(mBoard->mDeveloperKeys);
}

TEST_F(BoardScreenTest, TheLookButtonFadesTheHudOutAndTwiceBringsItBackFromWhereItWas)
{
    mBoard->mState = BOARD_PLAYING;
    mBoard->OnButtonClicked(BoardScreen::kPeekButton);
    EXPECT_EQ(mBoard->mState, BOARD_PEEK);
    EXPECT_FALSE(mBoard->mMenuButton->mVisible);
    // Only the top plate is stepped, not the whole board: ten steps of 5.1 take 51 off 255. The
    // frame's fader gets no step here, so the 203 it holds further down comes from the second
    // click, which brings all of the HUD back from one common alpha.
    for (int i = 0; i < 10; ++i)
        mBoard->mTopPlate.Step();
    EXPECT_EQ(mBoard->HudAlpha(), 203) << "ten steps of 5.1 in single precision end just below 204";
    mBoard->OnButtonClicked(BoardScreen::kPeekButton);
    EXPECT_EQ(mBoard->mState, BOARD_PLAYING);
    EXPECT_TRUE(mBoard->mMenuButton->mVisible);
    EXPECT_EQ(mBoard->mTopPlate.mAlpha, 203.0f) << "back from the truncated alpha it had";
    EXPECT_EQ(mBoard->mTopPlate.mStep, BoardScreen::kPeekStep);
    EXPECT_EQ(mBoard->mFrame.mFader.value, 203.0f);
    // The frame has 255 - 203 = 52 left to regain and takes a fiftieth of that, 1.04, with each
    // step, so it needs 50 steps however far the fade had gone.
    EXPECT_FLOAT_EQ(mBoard->mFrame.mFader.step, 52.0f * 0.02f);
}

// The five labels fade with the HUD, drawn by the board: the goals with the top plate they
// stand on, the money and the board number with the rest of the HUD.
TEST_F(BoardScreenTest, InALookTheFiveLabelsFadeWithTheHud)
{
    ShowNewGame();
    for (Widget* label : mBoard->mGoalLabels)
        EXPECT_FALSE(mBoard->ContainsChild(label)) << "the widget tree would draw it once more, opaque";
    auto* money = dynamic_cast<HyperlinkWidget*>(mBoard->mGoalLabels[3]);
    ASSERT_NE(money, nullptr);
    // The largest change the money's text makes to the unfading plate under it.
    auto moneyInk = [&] {
        // The label is emptied for the second picture and not hidden, so the two pictures differ
        // by the text alone. The text is put back before the pixels are compared, because the
        // caller goes on using the same board.
        const std::wstring text = money->mLabel;
        const std::unique_ptr<MemoryImage> with = Snapshot(*mBoard);
        money->mLabel.clear();
        const std::unique_ptr<MemoryImage> without = Snapshot(*mBoard);
        money->mLabel = text;
        const uint32_t* a = with->GetPixels();
        const uint32_t* b = without->GetPixels();
        int ink = 0;
        for (int y = money->mY; y < money->mY + money->mHeight; ++y)
            for (int x = money->mX; x < money->mX + money->mWidth; ++x)
                for (int shift : {0, 8, 16}) {
                    // The pictures are as wide as the board, 1024 pixels, which gives the row
                    // stride. Both channel values become signed before the subtraction, since text
                    // darker than the plate would otherwise wrap round to a huge difference.
                    const int i = y * 1024 + x;
                    ink = std::max(ink, std::abs(int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF)));
                }
        return ink;
    };
    const int fullInk = moneyInk();
    ASSERT_GT(fullInk, 100);

    mBoard->OnButtonClicked(BoardScreen::kPeekButton);
    // Two samples of one fade: 25 steps of 5.1 take off 127.5, about half of 255, and 25 more
    // bring the alpha down to about 0. The branch on alpha below tells the two samples apart.
    for (const int ticks : {25, 25}) {
        for (int i = 0; i < ticks; ++i)
            mBoard->Update();
        const int alpha = mBoard->HudAlpha();
        const int ink = moneyInk();
        for (Widget* widget : mBoard->mGoalLabels) {
            auto* label = dynamic_cast<HyperlinkWidget*>(widget);
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(label->mVisible);
            EXPECT_EQ(label->mColor.GetAlpha(), alpha);
            EXPECT_EQ(label->mShadowColor.GetAlpha(), alpha);
        }
        if (alpha > 100) {
            EXPECT_LT(ink, fullInk) << "half way out, the money is fainter";
            // At about half the alpha the text should make about half of its full difference; a
            // quarter leaves room for rounding and still fails if the text vanishes too early.
            EXPECT_GT(ink, fullInk / 4);
        } else {
            // The end is allowed to be slightly above 0, because repeated steps of 5.1 are not
            // exact in single precision.
            EXPECT_LE(alpha, 2) << "the look's fade is over";
            EXPECT_LE(ink, 2) << "the money has faded with the HUD";
        }
    }
}

// The room and menu ratings stand in two upright troughs: each bar fills its trough from the
// bottom, as far up as its rating goes.
TEST_F(BoardScreenTest, TheRatingBarsFillTheirTroughsFromTheBottom)
{
    ShowNewGame();
    ASSERT_NE(Res::IMAGE_PROGRESSBARRATING, nullptr);
    for (auto [bar, cell, rating] : {std::tuple{&mBoard->mRoomBar, 0, 0.5f}, std::tuple{&mBoard->mMenuBar, 1, 0.25f}}) {
        bar->SetValue(rating, true);
        float x = 0, y = 0;
        // ComputeFill leaves the part of the picture to draw in DrawRect and returns its place on
        // the screen in x and y, so it has to run before either is compared.
        bar->ComputeFill(x, y);
        const Rect source = Res::IMAGE_PROGRESSBARRATING->GetCellRect(cell);
        // With a cell 100 pixels high, a rating of 0.25 fills 25: the source starts at row 75 of
        // the cell and is drawn 75 below the bar's own Y. Both offsets must move together, or the
        // picture would slide within its trough as the rating changes.
        const int filled = int(rating * float(source.mHeight));
        EXPECT_EQ(bar->DrawRect, Rect(source.mX, source.mHeight - filled, source.mWidth, filled)) << "cell " << cell;
        EXPECT_EQ(y, bar->Y + float(source.mHeight - filled));
    }
}

TEST_F(BoardScreenTest, EscapeDimsTheBoardAndOpensTheMenu)
{
    mBoard->mState = BOARD_PLAYING;
    mBoard->KeyUp(27);
    EXPECT_EQ(mBoard->mShadeCount, 1);
    EXPECT_NE(mBoard->mShade, nullptr);
}

// Follows the start of a board through its three steps: the cells fly in while the dial shows the
// full time, then the state turns to playing while the dial runs back and the chips stay hidden,
// and only when CountDown ends does the time of play begin. BOARD_PLAYING alone therefore does not
// mean that the player's time is running.
TEST_F(BoardScreenTest, ANewGameSlidesItsCellsInRewindsTheDialScalesTheChipsInAndStartsPlay)
{
    ASSERT_TRUE(UserManager::Instance().NewGame());
    mBoard->OnShow();
    ASSERT_EQ(mBoard->mState, BOARD_APPEARING);
    ASSERT_NE(mBoard->mCellMover, nullptr);
    EXPECT_FALSE(mBoard->mBackgroundCells.mVisible);
    const float full = mBoard->mTimer.Current;
    EXPECT_EQ(full, float(mBoard->mRemainingTicks)) << "the dial shows the whole time while the cells fly";

    ASSERT_TRUE(UpdateUntil([&] { return mBoard->mState == BOARD_PLAYING; }, 5000));
    EXPECT_EQ(mBoard->mCellMover, nullptr);
    EXPECT_TRUE(mBoard->mTimer.CountDown);
    EXPECT_FALSE(mBoard->mField.Visible) << "the chips grow in first";
    EXPECT_FLOAT_EQ(mBoard->mTimer.Step, full / 200) << "the dial runs back in 200 ticks";

    // The rewind takes 200 ticks, so 300 updates are enough for it and still catch a dial that
    // runs back too slowly.
    ASSERT_TRUE(UpdateUntil([&] { return !mBoard->mTimer.CountDown; }, 300));
    EXPECT_EQ(Heard("timeup"), 0) << "the rewinding dial ends nothing";
    EXPECT_TRUE(mBoard->mField.Visible);
    EXPECT_LT(mBoard->mTimer.Current, 2.0f) << "play counts up from 0";
    EXPECT_TRUE(Progress().boardSaved) << "from the start of play the board is stored";
    EXPECT_EQ(mBoard->mOverHud.GetCount(), 1u) << "the start banner";
    EXPECT_TRUE(mBoard->mEyeLabel->mVisible);
    // Drawn, the goal labels take their fonts; the board must still come apart cleanly.
    Snapshot(*mBoard);
}

TEST_F(BoardScreenTest, AStoredBoardResumesWithoutTheSlideInAndTheTimerGoesOnFromItsStoredTime)
{
    ShowNewGame();
    // Set after ShowNewGame, which has already stored the board at the start of play; the second
    // OnShow then finds a stored board and takes its time from here.
    Progress().boardTime = 1234;
    mBoard->OnShow();
    EXPECT_EQ(mBoard->mState, BOARD_PLAYING);
    EXPECT_EQ(mBoard->mCellMover, nullptr);
    EXPECT_FALSE(mBoard->mTimer.CountDown);
    EXPECT_EQ(mBoard->mTimer.Current, 1234.0f);
}

// Left for the main menu while a run waited to be removed, the board resumes with the gap
// refilled, not with removed cells that nothing collapses any more.
TEST_F(BoardScreenTest, ABoardLeftWhileARunAwaitedRemovalResumesWithTheGapRefilled)
{
    ShowNewGame();
    ChipField& field = mBoard->mField;
    // The field must be at rest first, so that the gap made below is the only one and the later
    // wait for a settled field can only be met by refilling it.
    ASSERT_TRUE(UpdateUntil([&] { return field.State == FieldState::Idle && field.IsSettled(); }, 5000));
    const int col = field.FirstCol, row = field.FirstRow;
    // Imitates the moment between scoring a run and collapsing it: three cells down the first
    // column are marked as removed and hidden, with the removal still 30 ticks away.
    for (int r = row; r < row + 3; ++r) {
        field.Cell(col, r).ItemId = kRemovedItem;
        field.Cell(col, r).ChipVisible = false;
    }
    mBoard->mRemovalPending = true;
    mBoard->mRemovalDelay = 30;
    mBoard->OnShow();
    ASSERT_EQ(mBoard->mState, BOARD_PLAYING) << "resumed";
    ASSERT_TRUE(UpdateUntil([&] { return field.State == FieldState::Idle && field.IsSettled(); }, 5000));
    for (int r = row; r < row + 3; ++r)
        EXPECT_GE(field.Cell(col, r).ItemId, 0) << "row " << r;
}

TEST_F(BoardScreenTest, RunsScoreTheirPriceForEveryCellBeyondTwoDoubledWhereSameItemRunsCross)
{
    // Each cell of a run earns the price times the length less two, so a run of four gives 2p for
    // each of 4 cells, 8p, and a run of five 3p for each of 5, 15p. The crossing threes cover five
    // different cells, sharing (3, 4), and each counts double: 5 * 2p = 10p.
    ShowNewGame();
    const ItemInfo& drink = ItemOf(CATEGORY_DRINK);
    const int p = drink.price;
    struct Case {
        const char* what;
        std::vector<MatchGroup> runs;
        bool featured;
        bool doubleScore;
        int total;
    };
    const Case cases[] = {
        {"three", {MakeRun(drink.id, 2, 2, 3, false)}, false, false, 3 * p},
        {"four", {MakeRun(drink.id, 2, 2, 4, false)}, false, false, 8 * p},
        {"five", {MakeRun(drink.id, 2, 2, 5, false)}, false, false, 15 * p},
        {"crossing threes, the shared cell once", {MakeRun(drink.id, 2, 4, 3, false), MakeRun(drink.id, 3, 3, 3, true)},
         false, false, 10 * p},
        {"featured four", {MakeRun(drink.id, 2, 2, 4, false)}, true, false, 4 * int(2 * (float(p) + 1.2f))},
        {"featured four, double score", {MakeRun(drink.id, 2, 2, 4, false)}, true, true,
         4 * int(2 * (float(p) + 1.2f) * 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mBoard->mField.Groups = c.runs;
        // An id of -1 matches no item, so nothing is featured. For a featured item 1.2 is added to
        // the price and the result is truncated for each cell after all factors: at a price of 5,
        // a run of four gives int(12.4) = 12 for a cell and 48 in all, and under double score
        // int(24.8) = 24 and 96.
        mBoard->mFeaturedItemId = c.featured ? drink.id : -1;
        mBoard->mX2Ticks = c.doubleScore ? 100 : 0;
        mBoard->OnMatches(true);
        EXPECT_EQ(ScoredTotal(*mBoard), c.total);
        EXPECT_EQ(mBoard->mRemovalDelay, BoardScreen::kRemovalTicks);
    }
    EXPECT_EQ(mBoard->mField.Groups.size(), 1u) << "a crossing run of the same item is not scored again";
}

TEST_F(BoardScreenTest, TheRatingBonusIsTenTimesTheMenuValueTruncatedOncePerRun)
{
    ShowNewGame();
    const ItemInfo& drink = ItemOf(CATEGORY_DRINK);
    // A menu value of 0.25 gives 2.5, truncated to 2, and 0.05 gives 0.5, truncated to 0.
    for (auto [menuValue, bonus] : {std::pair{0.25f, 2}, std::pair{0.05f, 0}}) {
        SCOPED_TRACE(menuValue);
        UserManager::Instance().SetMenuValue(menuValue);
        // The stage total keeps growing from one case to the next, so only the difference made by
        // this call is compared.
        const float before = UserManager::Instance().GetStageTotal(CATEGORY_DRINK);
        mBoard->mField.Groups = {MakeRun(drink.id, 2, 4, 3, false), MakeRun(drink.id, 3, 3, 3, true)};
        mBoard->mFeaturedItemId = -1;
        mBoard->OnMatches(true);
        // The two crossing threes score 10 times the price as before, and each run adds its bonus
        // once: at 0.25 that is 2 * 2 = 4. The bonus is neither multiplied by the cells nor
        // doubled by the crossing.
        EXPECT_EQ(UserManager::Instance().GetStageTotal(CATEGORY_DRINK) - before,
                  float(10 * drink.price + 2 * bonus));
    }
}

TEST_F(BoardScreenTest, EveryWaveSoundsItsChainUpToTheEleventhAndTwoRunsCountAsACombo)
{
    ShowNewGame();
    const ItemInfo& drink = ItemOf(CATEGORY_DRINK);
    for (auto [chain, sound] : {std::pair{1, "breakfigure1"}, std::pair{10, "breakfigure10"},
                                std::pair{11, "megacross"}, std::pair{12, ""}}) {
        SCOPED_TRACE(chain);
        ClearSounds();
        mBoard->mField.ChainCount = chain;
        mBoard->mField.Groups = {MakeRun(drink.id, 2, 2, 3, false)};
        mBoard->OnMatches(false);
        int chainSounds = 0;
        // Counts every sound of the chain family by its prefix, so that a wave which also played
        // the sound of another chain length would be noticed. The empty name in the last pair
        // stands for silence.
        for (const std::string& heard : mSounds)
            chainSounds += heard.rfind("breakfigure", 0) == 0 || heard == "megacross";
        EXPECT_EQ(chainSounds, *sound ? 1 : 0);
        if (*sound) {
            EXPECT_EQ(Heard(sound), 1);
        }
    }
}

TEST_F(BoardScreenTest, TimeUpDropsTheChipsOutAndThePenaltyTakesMoneyDownToNothingAndReplaysTheBoard)
{
    ShowNewGame();
    // Less than the penalty on purpose: 150 - 200 would be -50, and the money has to stop at 0.
    Progress().money = 150; // the first stage's penalty is 200
    const int boardsPlayed = Progress().boardsPlayed;
    // Puts the timer one short of its total, so time runs out within a few updates instead of
    // after a whole board.
    mBoard->mTimer.Current = mBoard->mTimer.Total - 1;
    ASSERT_TRUE(UpdateUntil([&] { return mBoard->mState == BOARD_TIME_UP; }, 10));
    EXPECT_EQ(Heard("timeup"), 1);
    EXPECT_FALSE(Progress().boardSaved);
    // The penalty window comes only after the chips have dropped out, which is why the field is
    // already Gone when it is found.
    ASSERT_TRUE(UpdateUntil([&] { return mGame->FindDialog(kPenaltyDialogId) != nullptr; }, 3000));
    EXPECT_EQ(mBoard->mField.State, FieldState::Gone);

    mBoard->OnDialogButtonClicked(kPenaltyDialogId, 1);
    EXPECT_EQ(Progress().money, 0);
    EXPECT_EQ(Progress().boardsPlayed, boardsPlayed) << "the same board again";
    EXPECT_EQ(mBoard->mState, BOARD_PLAYING);
    ASSERT_TRUE(UpdateUntil([&] { return !mBoard->mTimer.CountDown; }, 500));
    EXPECT_LT(mBoard->mTimer.Current, 2.0f) << "a fresh timer";
}

TEST_F(BoardScreenTest, AClearedBoardVanishesOpensTheLevelCompleteDialogAndGoesOnByTheStageResult)
{
    ShowNewGame();
    mBoard->OnBoardCleared(true);
    EXPECT_EQ(mBoard->mState, BOARD_CLEARED);
    EXPECT_EQ(Heard("LevelComplete"), 1);
    ASSERT_TRUE(UpdateUntil([&] { return mGame->FindDialog(kLevelCompleteDialogId) != nullptr; }, 3000));
    EXPECT_EQ(mBoard->mVanishEffect, nullptr);
    EXPECT_EQ(mBoard->mStageResult, 1) << "one board does not meet a stage's goals";
    mBoard->OnDialogButtonClicked(kLevelCompleteDialogId, 1);
    EXPECT_EQ(mBoard->mState, BOARD_NEXT_BOARD);
    // Read after the window is answered: the board is counted on the way from BOARD_NEXT_BOARD to
    // the next appearance, not by the answer itself.
    const int boardsPlayed = Progress().boardsPlayed;
    ASSERT_TRUE(UpdateUntil([&] { return mBoard->mState == BOARD_APPEARING; }, 60));
    EXPECT_EQ(Progress().boardsPlayed, boardsPlayed + 1);
}

// The run that clears the board may also find a secret piece: the win is saved at once, but
// what the player sees of the level's end waits until the secret window, and the picture
// puzzle a last piece opens, have closed, so that the level-complete window never opens
// over them.
TEST_F(BoardScreenTest, ABoardClearedUnderTheSecretWindowEndsOnceItAndItsPuzzleHaveClosed)
{
    struct Case {
        const char* what;
        bool lastPiece;
    };
    for (const Case& c : {Case{"a piece", false}, Case{"the last piece", true}}) {
        SCOPED_TRACE(c.what);
        ShowNewGame();
        // Both cases run in one test, and the level-complete sound of the first would otherwise be
        // counted in the second.
        ClearSounds();
        const int parts = int(SecretMapCatalogue::Instance().Get(Progress().secretMapIndex).parts.size());
        // With all parts but one already found, the piece found below completes the picture and
        // its puzzle follows the secret window; with none found, the secret window is the only one
        // to wait for.
        Progress().secretPartsFound = c.lastPiece ? parts - 1 : 0;
        mBoard->OnSecretFound(200, 200);
        mBoard->OnBoardCleared(true);
        EXPECT_EQ(mBoard->mState, BOARD_CLEARED);
        EXPECT_FALSE(Progress().boardSaved) << "the win is saved at once";
        // Many updates pass without the level's end starting, which shows that it waits for the
        // player's answer and not for a delay.
        for (int i = 0; i < 500; ++i)
            mBoard->Update();
        EXPECT_TRUE(mBoard->mField.Visible) << "the level's end waits for the secret window";
        EXPECT_EQ(mBoard->mVanishEffect, nullptr);
        EXPECT_EQ(Heard("LevelComplete"), 0);

        mBoard->OnDialogButtonClicked(kSecretDialogId, 1);
        if (c.lastPiece) {
            EXPECT_NE(mGame->FindDialog(PuzzleDialog::kDialogId), nullptr);
            EXPECT_TRUE(mBoard->mField.Visible) << "the level's end waits for the puzzle";
            EXPECT_EQ(Heard("LevelComplete"), 0);
            mBoard->OnDialogButtonClicked(PuzzleDialog::kDialogId, 2);
        }
        // No Update lies between the last answer and these checks, so closing the last window must
        // itself start the level's end.
        EXPECT_FALSE(mBoard->mField.Visible);
        EXPECT_EQ(Heard("LevelComplete"), 1);
        ASSERT_TRUE(UpdateUntil([&] { return mGame->FindDialog(kLevelCompleteDialogId) != nullptr; }, 3000));
        EXPECT_EQ(mGame->mDialogList.back()->mId, kLevelCompleteDialogId);
        EXPECT_EQ(mGame->FindDialog(kSecretDialogId), nullptr);
        EXPECT_EQ(mGame->FindDialog(PuzzleDialog::kDialogId), nullptr);
        // Closed without passing an answer to the board, so the board does not move on and the
        // next case can start its own new game.
        mGame->CloseDialog(kLevelCompleteDialogId);
        // The puzzle gave the board back to the widget manager; the fixture owns it.
        mGame->mWidgetManager->RemoveWidget(mBoard.get());
    }
}

TEST_F(BoardScreenTest, NoMoreMovesHoldsTheTimerWhileTheWaveReshufflesTheChips)
{
    ShowNewGame();
    mBoard->OnNoMoreMoves();
    EXPECT_TRUE(mBoard->mTimer.Stopped);
    EXPECT_FALSE(mBoard->mField.Visible);
    EXPECT_EQ(Heard("nomoremoves"), 1);
    // The wave exists only while the chips are being dealt anew; its end is what shows the field
    // and lets the timer run again.
    ASSERT_TRUE(UpdateUntil([&] { return mBoard->mAppearWave == nullptr; }, 3000));
    EXPECT_TRUE(mBoard->mField.Visible);
    EXPECT_FALSE(mBoard->mTimer.Stopped);
}

// A dead end's reshuffle deals chips that offer moves, but the move list stays empty until the
// next search: the board waits for the player with no second dead end and no hint, and the
// fall after the player's next move lists the chips' moves again.
TEST_F(BoardScreenTest, AfterADeadEndsReshuffleTheListStaysEmptyOverALiveBoardUntilTheNextFall)
{
    // The seed fixes the deal of the reshuffle, on which the later checks depend: it must make no
    // run by itself and must offer at least one move.
    platform::CSrand(5);
    ShowNewGame();
    ChipField& field = mBoard->mField;
    MoveListWatch watch(field);
    std::vector<int32_t> items = field.GetItemList();
    // Sorted first because std::unique only drops equal neighbours; what remains is one entry for
    // each item.
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    ASSERT_GE(items.size(), 3u);
    // Three items along the diagonals: a row or column repeats an item only every third
    // cell, and no swap brings two of one item next to a third.
    for (int row = field.FirstRow; row < field.FirstRow + field.Height; ++row) {
        for (int col = field.FirstCol; col < field.FirstCol + field.Width; ++col) {
            ChipCell& cell = field.Cell(col, row);
            if (!cell.Active || cell.ItemId < 0)
                continue;
            // Cell (2, 3) gets items[5 % 3], the third item, and its neighbours to the right and
            // below both get the first. The picture is changed together with the id, so that the
            // chip drawn is the chip the search sees.
            cell.ItemId = items[size_t((col + row) % 3)];
            cell.ChipSprite.SetImagePtr(ChipField::ChipPicture(cell.ItemId));
        }
    }
    // The cells were changed behind the field's back, so its list still holds the moves of the old
    // chips until it is searched again.
    field.FindPossibleMoves(false);
    ASSERT_TRUE(OracleSwaps(field).empty());

    ASSERT_TRUE(UpdateUntil([&] { return field.State == FieldState::NoMoves; }, 2));
    EXPECT_EQ(Heard("nomoremoves"), 1);
    ASSERT_TRUE(UpdateUntil([&] { return mBoard->mAppearWave == nullptr; }, 3000));
    ASSERT_FALSE(mBoard->mRemovalPending) << "this deal made no run";
    for (int i = 0; i < 2 * mBoard->mHintInterval; ++i) // past a hint arrow's idle time
        mBoard->Update();
    EXPECT_EQ(field.State, FieldState::Idle);
    EXPECT_EQ(Heard("nomoremoves"), 1) << "chips that offer a move are no dead end";
    const std::set<Swap> offered = OracleSwaps(field);
    ASSERT_FALSE(offered.empty());
    EXPECT_TRUE(watch.Reshuffled());
    EXPECT_EQ(ListedSwaps(field), watch.ExpectedSwaps());
    EXPECT_EQ(field.NextHint(), nullptr);
    ASSERT_EQ(mBoard->mTipArrow, nullptr) << "a tip's arrow would hold the hint back anyway";
    EXPECT_EQ(mBoard->mHintArrow, nullptr);

    // The set is ordered, so the same swap is taken on each run with the same deal. The two
    // presses then choose its two chips one after the other, as a player would.
    const Swap swap = *offered.begin();
    field.MouseDown(field.CellX(swap.first.first, true), field.CellY(swap.first.second, true));
    field.MouseDown(field.CellX(swap.second.first, true), field.CellY(swap.second.second, true));
    ASSERT_TRUE(UpdateUntil(
        [&] {
            // An idle field alone is not enough: a run may still wait for removal, or a swap may
            // be under way. All of these must be over before the list can be compared with the
            // chips.
            return field.State == FieldState::Idle && field.IsSettled() && field.GetSwaps().empty() &&
                   !mBoard->mRemovalPending && mBoard->mAppearWave == nullptr;
        },
        2000));
    EXPECT_FALSE(watch.Reshuffled());
    EXPECT_EQ(ListedSwaps(field), OracleSwaps(field));
    EXPECT_EQ(ListedSwaps(field), watch.ExpectedSwaps());
}

// The first board opens its bonus window with the start of play; the first tip, due when
// the start banner ends, waits until that window is closed: two windows one over the other
// would hide the text the player needs. Meanwhile it counts as the board's open tip, and a
// second tip is not taken.
TEST_F(BoardScreenTest, TheFirstTipWaitsForTheBonusWindowThenPointsAtAMoveAndIsSkippedWhenThereIsNone)
{
    ShowNewGame();
    ASSERT_TRUE(UpdateUntil([&] { return mBoard->mOverHud.GetCount() == 0; }, 500));
    auto* bonusWindow = dynamic_cast<BonusUnlockDialog*>(mGame->FindDialog(BonusUnlockDialog::kDialogId));
    ASSERT_NE(bonusWindow, nullptr) << "the first board introduces its bonus";
    // One more update gives the due tip its chance to open, so its absence is caused by the bonus
    // window and not by bad timing.
    mBoard->Update();
    EXPECT_FALSE(mGame->IsTipWindowOpen()) << "no tip over the bonus window";
    EXPECT_EQ(mBoard->mTipArrow, nullptr) << "the arrow comes with its tip";
    EXPECT_TRUE(mBoard->mTipOpen);
    EXPECT_FALSE(mBoard->ShowTip(14, 500, 300, true, true)) << "one tip waits at a time";
    EXPECT_FALSE(Progress().tipShown[14]);

    mBoard->OnDialogButtonClicked(BonusUnlockDialog::kDialogId, 1);
    ASSERT_EQ(mGame->FindDialog(BonusUnlockDialog::kDialogId), nullptr);
    // Closing the bonus window does not open the tip by itself; the waiting tip is shown by the
    // next update.
    mBoard->Update();
    EXPECT_EQ(mGame->GetOpenTipId(), 0);
    EXPECT_NE(mBoard->mTipArrow, nullptr);
    EXPECT_TRUE(mBoard->mTimer.Stopped) << "the timer waits while a tip shows";
    mBoard->OnDialogButtonClicked(TipWindow::kDialogId, 1);
    EXPECT_EQ(mBoard->mTipArrow, nullptr);
    EXPECT_EQ(mBoard->mTipCountdown, BoardScreen::kTipWait);
    EXPECT_TRUE(Progress().tipShown[0]);

    // Makes the first tip due once more, this time without a move for its arrow to point at, so
    // neither arrow nor window may appear.
    Progress().tipShown[0] = false;
    mBoard->mField.PossibleMoves.clear();
    mBoard->OnFieldReady();
    ASSERT_TRUE(UpdateUntil([&] { return mBoard->mOverHud.GetCount() == 0; }, 500));
    EXPECT_EQ(mBoard->mTipArrow, nullptr);
    EXPECT_EQ(mGame->FindDialog(TipWindow::kDialogId), nullptr);
}

TEST_F(BoardScreenTest, ABoardTipClosedByOthersLetsTheNextTipShow)
{
    struct Case {
        const char* closedBy;
        std::function<void()> close;
    };
    // These actions run only when the loop calls them, with the tip already open. That matters for
    // the second one, which looks the tip window up and sets its age to 301, just past the limit
    // under which a scored run leaves it open.
    const Case cases[] = {
        {"a look at the restaurant",
         [&] {
             mBoard->OnButtonClicked(BoardScreen::kPeekButton);
             mBoard->OnButtonClicked(BoardScreen::kPeekButton);
         }},
        {"a run scored after the tip's first 300 updates",
         [&] {
             dynamic_cast<TipWindow*>(mGame->FindDialog(TipWindow::kDialogId))->mOpenUpdates = 301;
             mBoard->mField.Groups = {MakeRun(ItemOf(0).id, 2, 2, 3, false)};
             mBoard->OnMatches(false);
         }},
        {"the application", [&] { mGame->CloseTipWindow(false); }},
    };
    // The bonus window and the first tip are answered here, so that no other window or tip is
    // waiting when the cases begin.
    ShowNewGame();
    ASSERT_TRUE(UpdateUntil([&] { return mGame->FindDialog(BonusUnlockDialog::kDialogId) != nullptr; }, 500));
    mBoard->OnDialogButtonClicked(BonusUnlockDialog::kDialogId, 1);
    ASSERT_TRUE(UpdateUntil([&] { return mGame->GetOpenTipId() == 0; }, 500));
    mBoard->OnDialogButtonClicked(TipWindow::kDialogId, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closedBy);
        // Each case marks both tips as shown, so the marks are taken back before the next one.
        Progress().tipShown[14] = false;
        Progress().tipShown[2] = false;
        ASSERT_TRUE(mBoard->ShowTip(14, 500, 300, true, true));
        // Placed by hand, so that each way of closing starts with an arrow that has to go with its
        // window.
        mBoard->mTipArrow = std::make_unique<TipArrow>(400, 300, 450, 300);
        c.close();
        ASSERT_FALSE(mGame->IsTipWindowOpen());
        EXPECT_TRUE(Progress().tipShown[14]);

        // The featured-item tip's conditions, with the wait after a closed tip over.
        mBoard->mTick = 3001;
        mBoard->mTipCountdown = 0;
        Progress().boardsPlayed = 1;
        // If the board still took the closed tip for an open one, this update would show nothing:
        // tip 2 can only come up once that state has been cleared.
        mBoard->Update();
        EXPECT_EQ(mBoard->mTipArrow, nullptr) << "the arrow goes with its window";
        EXPECT_EQ(mGame->GetOpenTipId(), 2);
        mBoard->OnDialogButtonClicked(TipWindow::kDialogId, 1);
        Progress().boardsPlayed = 0;
    }
}

TEST_F(BoardScreenTest, AHintArrowFollows500TicksWithoutAPress)
{
    ShowNewGame();
    // With tips on, a tip's arrow could hold the hint back and upset the count.
    Progress().tipsEnabled = false;
    // A press sets the idle count back, so the 500 ticks are counted from here.
    mBoard->MouseDown(5, 5, 1);
    mBoard->MouseUp(5, 5, 1);
    ASSERT_TRUE(UpdateUntil([&] { return mBoard->mHintArrow != nullptr; }, 600));
    EXPECT_EQ(mBoard->mHintIdle, 500);
    EXPECT_EQ(Heard("hint"), 1);
    // The arrow leaves by itself, as no press is made in the meantime.
    ASSERT_TRUE(UpdateUntil([&] { return mBoard->mHintArrow == nullptr; }, 200));
}

} // namespace
} // namespace Mivo::test
