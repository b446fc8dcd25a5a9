// The puzzle dialog on the first secret map of the content: cutting the postcard, sounds of
// picks and swaps, solving by presses computed from the tiles' home slots, the solve button,
// the postcard afterwards, the puzzle reward graded by the time to the postcard, and the
// puzzle under its reward dialog.
#include "game/meta/PuzzleDialog.h"

#include "MetaScreenFixture.h"
#include "PuzzleSolver.h"
#include "framework/widgets/WidgetFlags.h"
#include "framework/widgets/WidgetManager.h"
#include "game/effects/ImageFlipper.h"
#include "game/meta/RewardDialog.h"
#include "platform/WindowMessages.h"
#include "tests/game/shell/ShellTestSupport.h"

namespace Mivo::test {
namespace {

// The puzzle's time counts updates of 10 ms.
constexpr int kSecond = 100;
// How long a player waits on the postcard in the reward tests: far beyond every threshold.
constexpr int kWaitUntil = 250 * kSecond;

class PuzzleDialogTest : public MetaScreenFixture {
protected:
    PuzzleDialogTest()
    {
        mMap = &SecretMapCatalogue::Instance().Get(0);
        mDialog.Setup(mMap);
        mDialog.mDialogListener = &mLog;
        mDialog.Resize(0, 0, 1024, 768);
        mDialog.OnShow();
    }

    // Screen point inside slot (col, row).
    int X(int col) const { return mDialog.mBoard.mX + col * mDialog.mBoard.mTileW + 5; }
    int Y(int row) const { return mDialog.mBoard.mY + row * mDialog.mBoard.mTileH + 5; }
    void Press(int col, int row, int clicks = 1) { mDialog.MouseDown(X(col), Y(row), clicks); }
    void Run(int updates)
    {
        for (int i = 0; i < updates; ++i)
            mDialog.Update();
    }
    void Solve()
    {
        SolvePuzzle(
            mDialog.mBoard, [this](int col, int row, int clicks) { Press(col, row, clicks); },
            [this] {
                // A quarter turn takes 32 updates.
                for (int i = 0; i < 200 && (i < 40 || mDialog.mBoard.mState == PuzzleBoard::kSwapping); ++i)
                    mDialog.Update();
            });
    }

    // A puzzle of the first map held by the game, as the board and the map open it.
    template <typename P = PuzzleDialog>
    P* OpenInGame()
    {
        auto* puzzle = new P(); // the game's to delete, as every dialog it holds
        puzzle->Setup(mMap);
        puzzle->mDialogListener = &mLog;
        puzzle->Resize(0, 0, 1024, 768);
        mGame->AddDialog(puzzle);
        puzzle->OnShow();
        return puzzle;
    }

    // Updates `puzzle` until its time is `until`, closing each reward screen that comes up
    // by its button as a player does; each screen's new rewards, "index:level" apart by
    // blanks, in the order shown.
    std::vector<std::string> RunClosingRewards(PuzzleDialog& puzzle, int until)
    {
        std::vector<std::string> screens;
        while (puzzle.mUpdates < until) {
            puzzle.Update();
            auto* reward = dynamic_cast<RewardDialog*>(mGame->FindDialog(RewardDialog::kDialogId));
            if (reward == nullptr)
                continue;
            std::string shown;
            for (const NewReward& n : reward->mNewRewards)
                shown += (shown.empty() ? "" : " ") + std::to_string(n.index) + ":" + std::to_string(n.level);
            screens.push_back(shown);
            reward->OnButtonClicked(1);
        }
        return screens;
    }

    const SecretMapInfo* mMap = nullptr;
    PuzzleDialog mDialog;
    ReportLog mLog;
};

TEST_F(PuzzleDialogTest, ThePostcardIsCutByItsPuzzleSetAndShuffled)
{
    const PuzzleSet& set = PuzzleSetList::Instance().Get(mMap->puzzle);
    ASSERT_NE(mDialog.mPicture, nullptr);
    EXPECT_EQ(mDialog.mBoard.mTileW, mDialog.mPicture->GetWidth() / set.cols);
    EXPECT_EQ(mDialog.mBoard.mTileH, mDialog.mPicture->GetHeight() / set.rows);
    EXPECT_FALSE(mDialog.mBoard.IsSolved());
    ASSERT_NE(UserManager::Instance().FindItem(mMap->recipe, LIST_RECIPES), nullptr);
    EXPECT_EQ(UserManager::Instance().FindItem(mMap->recipe, LIST_RECIPES)->placed, 0);
    EXPECT_TRUE(mDialog.mSkipButton->mVisible);
    EXPECT_FALSE(mDialog.mDoneButton->mVisible);
    ExpectLooksLike(mDialog, "puzzle-shuffled.png");
}

TEST_F(PuzzleDialogTest, PicksSwapsAndWrongPicksSound)
{
    Press(0, 0);
    EXPECT_EQ(Heard("puzzleselect"), 1);
    Press(0, 0);
    EXPECT_EQ(Heard("puzzlewrong"), 1);
    EXPECT_EQ(mDialog.mBoard.mSelCol, 0);
    Press(1, 1);
    EXPECT_EQ(Heard("puzzlewrong"), 2);
    Press(1, 0);
    EXPECT_EQ(Heard("puzzlemove"), 1);
    EXPECT_TRUE(mDialog.mMovedOnce);
}

TEST_F(PuzzleDialogTest, SolvingCollectsTheRecipeAndTurnsIntoThePostcard)
{
    Solve();
    ASSERT_EQ(mDialog.mBoard.mState, PuzzleBoard::kSolved);
    EXPECT_EQ(Heard("puzzlecomplete"), 1);
    EXPECT_EQ(UserManager::Instance().FindItem(mMap->recipe, LIST_RECIPES)->placed, 1);
    EXPECT_FALSE(mDialog.mSkipButton->mVisible);
    EXPECT_TRUE(mDialog.mDoneButton->mVisible);
    ASSERT_NE(mDialog.mSolveEffect, nullptr);
    Run(300);
    EXPECT_EQ(mDialog.mSolveEffect, nullptr);
    EXPECT_EQ(mDialog.mState, PuzzleDialog::kPostcard);
    ASSERT_NE(mDialog.mCard, nullptr);
    Run(60);
    ExpectLooksLike(mDialog, "puzzle-postcard.png");
    mDialog.MouseDown(10, 10, 1);
    EXPECT_EQ(Heard("turnrecipe"), 2); // the card's first turn, then the click's
}

TEST_F(PuzzleDialogTest, ButtonThreeSolvesAtOnceAndEveryButtonIsReported)
{
    mDialog.OnButtonClicked(3);
    EXPECT_EQ(UserManager::Instance().FindItem(mMap->recipe, LIST_RECIPES)->placed, 1);
    EXPECT_NE(mDialog.mSolveEffect, nullptr);
    EXPECT_EQ(Heard("puzzlecomplete"), 1);
    mDialog.OnButtonClicked(2);
    EXPECT_EQ(mLog.mReports, (std::vector<std::string>{"6:3", "6:2"}));
    Run(300);
    EXPECT_NE(mDialog.mCard, nullptr);
}

TEST_F(PuzzleDialogTest, ThePuzzleRewardIsOnlyEverRaised)
{
    RewardCounter* counter = mGame->GetRewardCounter(9);
    ASSERT_NE(counter, nullptr);
    Progress().rewardLevels[9] = 2; // the best: the counter is not even fed
    counter->Reset();
    mDialog.OnButtonClicked(3);
    Run(300);
    EXPECT_EQ(Progress().rewardLevels[9], 2);
    EXPECT_EQ(mGame->FindDialog(RewardDialog::kDialogId), nullptr);

    Progress().rewardLevels[9] = -1;
    Run(1);
    const int level = Progress().rewardLevels[9];
    ASSERT_GE(level, 0) << "the solved puzzle earns its first reward";
    EXPECT_NE(mGame->FindDialog(RewardDialog::kDialogId), nullptr);
    Run(5000);
    EXPECT_GE(Progress().rewardLevels[9], level);
}

// The content's thresholds are three, two and one minute: a faster puzzle earns a higher
// reward, on one screen, and no wait on the postcard earns another, as the time only grows.
TEST_F(PuzzleDialogTest, ThePuzzleRewardGradesTheTimeToThePostcard)
{
    struct Case {
        int before; // the player's puzzle reward level
        int seconds; // when the postcard comes up
        std::vector<std::string> screens;
        int after;
    } cases[] = {
        {-1, 60, {"9:2"}, 2},
        {-1, 100, {"9:1"}, 1},
        {-1, 150, {"9:0"}, 0},
        {-1, 200, {}, -1},
        {0, 100, {"9:1"}, 1},
        {1, 100, {}, 1},
        {1, 59, {"9:2"}, 2},
    };
    for (const Case& c : cases) {
        Progress().rewardLevels[9] = c.before;
        mGame->GetRewardCounter(9)->Reset();
        PuzzleDialog* puzzle = OpenInGame();
        puzzle->OnButtonClicked(3);
        // The solved picture's particles play; the postcard comes up on the next update.
        for (int i = 0; i < 1000 && !puzzle->mSolveEffect->IsIdle(); ++i)
            puzzle->Update();
        ASSERT_TRUE(puzzle->mSolveEffect->IsIdle());
        ASSERT_LT(puzzle->mUpdates, c.seconds * kSecond);
        puzzle->mUpdates = c.seconds * kSecond - 1;
        const std::vector<std::string> screens = RunClosingRewards(*puzzle, kWaitUntil);
        const std::string what =
            "level " + std::to_string(c.before) + ", postcard at " + std::to_string(c.seconds) + " s";
        ASSERT_EQ(puzzle->mState, PuzzleDialog::kPostcard) << what;
        EXPECT_EQ(screens, c.screens) << what;
        EXPECT_EQ(Progress().rewardLevels[9], c.after) << what;
        mGame->CloseDialog(PuzzleDialog::kDialogId);
    }
}

TEST_F(PuzzleDialogTest, ASolveWithinAMinuteShowsOneRewardScreenGold)
{
    Progress().rewardLevels[9] = -1;
    mGame->GetRewardCounter(9)->Reset();
    Solve();
    ASSERT_EQ(mDialog.mBoard.mState, PuzzleBoard::kSolved);
    for (int i = 0; i < 1000 && mDialog.mState != PuzzleDialog::kPostcard; ++i)
        mDialog.Update();
    ASSERT_EQ(mDialog.mState, PuzzleDialog::kPostcard);
    EXPECT_LT(mDialog.mUpdates, 60 * kSecond);
    EXPECT_EQ(RunClosingRewards(mDialog, kWaitUntil), std::vector<std::string>{"9:2"});
    EXPECT_EQ(Progress().rewardLevels[9], 2);
}

// A puzzle that counts how often it is drawn.
class CountingPuzzle : public PuzzleDialog {
public:
    void Draw(Graphics* g) override
    {
        ++mDraws;
        PuzzleDialog::Draw(g);
    }
    int mDraws = 0;
};

// In the game the puzzle is the modal window and the reward dialog it opens lies over it,
// not modal; the game updates nothing below a modal window unless it asks to be. While its
// reward is up the puzzle asks to be updated, redrawn on every update and drawn, so that its
// time and card go on even under a modal layer (here the reward dialog is made one, cutting
// off updating and drawing below it). Closing the reward gives the puzzle the focus again;
// nothing takes the flags back, the window serving one puzzle.
TEST_F(PuzzleDialogTest, UnderItsRewardDialogThePuzzleKeepsUpdatingAndDrawing)
{
    constexpr int kKept = WIDGETFLAGS_UPDATE | WIDGETFLAGS_MARK_DIRTY | WIDGETFLAGS_DRAW;
    auto* puzzle = OpenInGame<CountingPuzzle>();
    Progress().rewardLevels[9] = -1;
    puzzle->OnButtonClicked(3);
    for (int i = 0; i < 1000 && mGame->FindDialog(RewardDialog::kDialogId) == nullptr; ++i) {
        EXPECT_EQ(puzzle->mWidgetFlagsMod.mAddFlags & kKept, 0) << "before its reward the puzzle asks nothing";
        mGame->RunUpdates(1);
    }
    auto* reward = dynamic_cast<RewardDialog*>(mGame->FindDialog(RewardDialog::kDialogId));
    ASSERT_NE(reward, nullptr);
    ASSERT_EQ(puzzle->mState, PuzzleDialog::kPostcard);
    EXPECT_EQ(puzzle->mWidgetFlagsMod.mAddFlags & kKept, kKept);

    WidgetManager& widgets = *mGame->mWidgetManager;
    widgets.PushModalLayer(reward, {0, kKept | WIDGETFLAGS_ALLOW_MOUSE | WIDGETFLAGS_ALLOW_FOCUS});
    const int updates = puzzle->mUpdates;
    const int draws = puzzle->mDraws;
    mGame->RunUpdates(50);
    ASSERT_EQ(mGame->FindDialog(RewardDialog::kDialogId), reward) << "the reward is still shown";
    EXPECT_EQ(puzzle->mUpdates, updates + 50) << "the puzzle's time and its card go on";
    EXPECT_GE(puzzle->mDraws, draws + 50) << "and it is drawn, redrawn on every update";
    widgets.PopModalLayer(reward);

    // The reward has the keyboard: Escape closes it.
    widgets.KeyDown(platform::VK_ESCAPE);
    widgets.KeyUp(platform::VK_ESCAPE);
    EXPECT_EQ(mGame->FindDialog(RewardDialog::kDialogId), nullptr);
    EXPECT_EQ(widgets.mFocusWidget, puzzle) << "the puzzle has the keyboard again";
    EXPECT_EQ(puzzle->mWidgetFlagsMod.mAddFlags & kKept, kKept);
    mGame->RunUpdates(50);
    EXPECT_EQ(puzzle->mUpdates, updates + 100);
    EXPECT_GE(puzzle->mDraws, draws + 100);
}

using PuzzleWithoutPicture = MetaScreenFixture;

TEST_F(PuzzleWithoutPicture, OnlySkipRemains)
{
    SecretMapInfo map;
    map.postCard = "images/postcards/none";
    PuzzleDialog dialog;
    dialog.Setup(&map);
    EXPECT_TRUE(dialog.mBoard.Tiles().empty());
    dialog.MouseDown(300, 200, 1);
    dialog.Update();
    EXPECT_EQ(dialog.mBoard.mState, PuzzleBoard::kPlaying);
}

} // namespace
} // namespace Mivo::test
