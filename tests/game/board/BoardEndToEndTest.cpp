// A new game's first board played headless through the application's input, on the build's
// stand-in content: from the main menu's Play to the level-complete dialog with a bot that
// presses the cells of the field's next hint, recorded as a demo and pictured at the start of
// play, mid-play, mid-cascade and at the end; and a board left alone
// until its time runs out, through the penalty back to play.

#include "game/board/BoardScreen.h"

#include "framework/widgets/WidgetManager.h"
#include "game/meta/RewardDialog.h"
#include "game/meta/UserManager.h"
#include "game/shell/ComicCutScene.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/PenaltyDialog.h"
#include "game/shell/TipWindow.h"
#include "platform/CRandom.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Mivo::test {
namespace {

// How long a board may take at most.
constexpr int kBoardUpdateLimit = 40000;
constexpr unsigned kBoardSeed = 11;

class BoardEndToEndTest : public GameFixture {
protected:
    // The loaded game with these command-line switches, up to its title.
    TestGameApp& LoadGame(const std::vector<std::string>& switches)
    {
        std::vector<std::string> arguments = {"mivo_test"};
        arguments.insert(arguments.end(), switches.begin(), switches.end());
        platform::SetProcessArguments(arguments);
        TestGameApp* game = StartLoadedGame(MIVO_BUILT_CONTENT_DIR);
        EXPECT_NE(game, nullptr) << "loading did not end";
        // One smooth step per update, whatever the loop's timing: the pictures repeat.
        mGame->mRefreshRateMode = false;
        return *mGame;
    }

    // From the title: Continue, a first player "Ann" named, Play; the new game's comic is
    // skipped into the board, whose slide-in has begun.
    void EnterNewGame(TestGameApp& game)
    {
        Click(game, 512, 668);
        ASSERT_TRUE(RunUntil(game, [&] { return game.FindDialog(MainMenuScreen::kNewUserDialogId) != nullptr; }));
        game.RunUpdates(60); // the window flies in
        const int typed = game.mUpdateCount + 1;
        game.mScript.Text(typed, L"Ann").Key(typed + 1, platform::VK_RETURN);
        ASSERT_TRUE(RunUntil(game, [&] { return game.FindDialog(MainMenuScreen::kNewUserDialogId) == nullptr; }));
        game.RunUpdates(30);
        Click(game, 512, 204);
        SkipComicIntoBoard(game);
        ASSERT_EQ(Board().mState, BOARD_APPEARING);
        EXPECT_EQ(UserManager::Instance().GetProgress()->boardsPlayed, 0) << "the new game's first board";
    }

    // Waits for the first comic, skips it once its Skip button shows, and waits for the board.
    void SkipComicIntoBoard(TestGameApp& game)
    {
        ASSERT_TRUE(RunUntil(game, [&] { return game.mComixScreen != nullptr && game.mNewScreen == game.mComixScreen; }));
        auto& comic = dynamic_cast<ComicCutScene&>(*game.mComixScreen);
        ASSERT_TRUE(RunUntil(game, [&] { return comic.mSkip != nullptr && comic.mSkip->mVisible; }));
        // The board's deal does not depend on how long loading took.
        platform::CSrand(kBoardSeed);
        const Point skip = CentreOf(comic, *comic.mSkip);
        Click(game, skip.mX, skip.mY);
        ASSERT_TRUE(RunUntil(game, [&] { return game.mNewScreen == game.mBoardScreen; }));
    }

    BoardScreen& Board() { return *mGame->mBoardScreen; }

    // A move to (x, y), a press and a release there, in three updates.
    static void Click(TestGameApp& game, int x, int y)
    {
        const int at = game.mUpdateCount + 1;
        game.mScript.Move(at, x, y).Press(at + 1, x, y).Release(at + 2, x, y);
        game.RunUpdates(4);
    }

    // The centre of `child`, a widget placed directly in `parent`, on the screen.
    static Point CentreOf(const Widget& parent, const Widget& child)
    {
        return Point(parent.mX + child.mX + child.mWidth / 2, parent.mY + child.mY + child.mHeight / 2);
    }

    // Whether the field waits for the player's move.
    bool AwaitsMove()
    {
        BoardScreen& board = Board();
        return board.mState == BOARD_PLAYING && board.mShadeCount == 0 && board.mField.State == FieldState::Idle &&
               board.mField.Visible && board.mField.InputEnabled && !board.mRemovalPending && !board.mTimer.CountDown &&
               board.mAppearWave == nullptr && mGame->mWidgetManager->mFocusWidget == &board;
    }

    // Answers what opens over the board the way a player would: a tip's Ok, Escape for the
    // rewards. False when nothing was open.
    bool AnswerDialogs(TestGameApp& game)
    {
        if (auto* tip = dynamic_cast<TipWindow*>(game.FindDialog(TipWindow::kDialogId))) {
            const Point ok = CentreOf(*tip, *tip->mOkButton);
            Click(game, ok.mX, ok.mY);
            return true;
        }
        if (game.FindDialog(RewardDialog::kDialogId) != nullptr) {
            game.mScript.Key(game.mUpdateCount + 1, platform::VK_ESCAPE);
            game.RunUpdates(3);
            return true;
        }
        return false;
    }

    // The bot: while the board is played, presses the two cells of the next hint whenever
    // the field waits, and answers tips and rewards. Returns the moves made once `done` holds
    // (-1 when it never did).
    template <typename Done>
    int PlayUntil(TestGameApp& game, Done done)
    {
        int& moves = mMoves;
        moves = 0;
        const int limit = game.mUpdateCount + kBoardUpdateLimit;
        while (!done()) {
            if (game.mUpdateCount > limit || game.mShutdown)
                return -1;
            if (AnswerDialogs(game))
                continue;
            if (!AwaitsMove()) {
                game.RunUpdates(1);
                continue;
            }
            const PossibleMove* move = Board().mField.NextHint();
            if (move == nullptr) {
                game.RunUpdates(1);
                continue;
            }
            const PossibleMove pressed = *move;
            Click(game, pressed.X1, pressed.Y1);
            Click(game, pressed.X2, pressed.Y2);
            ++moves;
        }
        return moves;
    }

    int mMoves = 0;
};

// The bot's session: a new game's first board from its show to the level-complete dialog,
// recorded as a demo; the window is closed there.
TEST_F(BoardEndToEndTest, ABotPlaysANewGamesFirstBoardToTheLevelCompleteDialog)
{
    const std::string demo = (mFolder / "board.dmo").string();
    TestGameApp& game = LoadGame({"-record", "-demofile=" + demo});
    ASSERT_FALSE(HasFatalFailure());
    EnterNewGame(game);
    ASSERT_FALSE(HasFatalFailure());
    BoardScreen& board = Board();

    ASSERT_TRUE(RunUntil(game, [&] { return board.mState == BOARD_PLAYING && !board.mTimer.CountDown; }));
    EXPECT_TRUE(UserManager::Instance().IsBoardSaved()) << "play stores the board";
    ExpectFrameMatches("game/board/e2e_play_starts.png");

    ASSERT_EQ(PlayUntil(game, [&] { return mMoves == 20; }), 20);
    ExpectFrameMatches("game/board/e2e_mid_play.png");

    // Ten ticks into the pause after a cascade's runs: their dust, their points and the
    // chain's flash over the board.
    ASSERT_GE(PlayUntil(game, [&] {
        return board.mField.ChainCount >= 2 && board.mRemovalPending &&
               board.mRemovalDelay == BoardScreen::kRemovalTicks - 10;
    }), 0);
    ExpectFrameMatches("game/board/e2e_mid_cascade.png");

    const int moves = PlayUntil(game, [&] { return game.FindDialog(kLevelCompleteDialogId) != nullptr; });
    ASSERT_GT(moves, 0) << "the board was not cleared in time";
    game.RunUpdates(20); // the dialog drawn
    ExpectFrameMatches("game/board/e2e_level_complete.png");
    EXPECT_EQ(board.mState, BOARD_CLEARED);
    EXPECT_FALSE(UserManager::Instance().IsBoardSaved()) << "a cleared board is no longer stored";
    EXPECT_GT(UserManager::Instance().GetStageTotalSum(), 0.0f);

    MivoAppBase::WindowProc(game.mMainWindow, platform::WM_CLOSE, 0, 0);
    game.ProcessQueuedMessages(false);
    ASSERT_TRUE(game.mShutdown);
    mGame.reset(); // writes the demo
    EXPECT_TRUE(std::filesystem::exists(demo));
}

// A board left alone: the time runs out, the chips drop out, the penalty takes the money,
// and the same board starts again with a fresh timer.
TEST_F(BoardEndToEndTest, ABoardLeftAloneTimesOutThroughThePenaltyBackToPlay)
{
    TestGameApp& game = LoadGame({});
    ASSERT_FALSE(HasFatalFailure());
    EnterNewGame(game);
    ASSERT_FALSE(HasFatalFailure());
    BoardScreen& board = Board();
    ProgressRecord& progress = *UserManager::Instance().GetProgress();
    const int boardsPlayed = progress.boardsPlayed;
    progress.money = 300;

    int tips = 0;
    ASSERT_TRUE(RunUntil(game, [&] {
        tips += AnswerDialogs(game);
        return board.mState == BOARD_PLAYING && !board.mTimer.CountDown && tips > 0;
    }));
    // The last ten seconds are left: the warning ticks and the end run as in a whole board.
    board.mTimer.Current = board.mTimer.Total - 1000.0f;
    const int limit = game.mUpdateCount + kBoardUpdateLimit;
    while (board.mState != BOARD_TIME_UP && game.mUpdateCount < limit) {
        tips += AnswerDialogs(game);
        game.RunUpdates(1);
    }
    ASSERT_EQ(board.mState, BOARD_TIME_UP) << "timer " << board.mTimer.Current << " of " << board.mTimer.Total
                                           << (board.mTimer.Stopped ? ", held" : "");
    ASSERT_TRUE(RunUntil(game, [&] { return game.FindDialog(kPenaltyDialogId) != nullptr; }));
    EXPECT_EQ(board.mField.State, FieldState::Gone);

    auto* penalty = dynamic_cast<PenaltyDialog*>(game.FindDialog(kPenaltyDialogId));
    ASSERT_NE(penalty, nullptr);
    const int amount = penalty->mAmount;
    EXPECT_GT(amount, 0);
    // Enter closes it as its Ok button does.
    game.mScript.Key(game.mUpdateCount + 1, platform::VK_RETURN);
    ASSERT_TRUE(RunUntil(game, [&] { return game.FindDialog(kPenaltyDialogId) == nullptr; }));
    EXPECT_EQ(progress.money, std::max(0, 300 - amount));
    EXPECT_EQ(progress.boardsPlayed, boardsPlayed) << "the same board again";
    ASSERT_TRUE(RunUntil(game, [&] { return board.mState == BOARD_PLAYING && !board.mTimer.CountDown; }));
    EXPECT_LT(board.mTimer.Current, 2.0f) << "a fresh timer";

    // And it can be played.
    const int before = int(UserManager::Instance().GetStageTotalSum());
    const int moves = PlayUntil(game, [&] { return UserManager::Instance().GetStageTotalSum() > float(before); });
    EXPECT_GT(moves, 0);
}

} // namespace
} // namespace Mivo::test
