// A new game's first board played headless through the application's input, on the build's
// stand-in content: from the main menu's Play to the level-complete dialog with a bot that
// presses the cells of the field's next hint, recorded as a demo and pictured at the start of
// play, mid-play, mid-cascade and at the end; a board left alone until its time runs out,
// through the penalty back to play; and a change of display mode during play, which pauses
// the board.

#include "game/shell/PenaltyDialog.h"
#include "tests/game/board/BoardBotFixture.h"

#include <algorithm>

namespace Mivo::test {
namespace {

using BoardEndToEndTest = BoardBotFixture;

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

    ASSERT_EQ(PlayUntil(game, [&] { return Session().mMoves == 20; }), 20);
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

// The first board's opening windows one after the other: the bonus the stage introduces
// alone, over a board that waits for it, then, once its Ok is pressed, the first tip alone,
// pointing at a move.
TEST_F(BoardEndToEndTest, TheFirstBoardsWindowsOpenOneAfterTheOther)
{
    TestGameApp& game = LoadGame({});
    ASSERT_FALSE(HasFatalFailure());
    EnterNewGame(game);
    ASSERT_FALSE(HasFatalFailure());
    BoardScreen& board = Board();
    BonusUnlockDialog* bonusWindow = nullptr;
    ASSERT_TRUE(RunUntil(game, [&] {
        bonusWindow = dynamic_cast<BonusUnlockDialog*>(game.FindDialog(BonusUnlockDialog::kDialogId));
        return bonusWindow != nullptr && bonusWindow->mState == FlyWindow::kResting;
    }));
    game.RunUpdates(20);
    EXPECT_FALSE(game.IsTipWindowOpen()) << "the first tip waits for the bonus window";
    ExpectFrameMatches("game/board/e2e_opening_bonus.png");

    const Point ok = CentreOf(*bonusWindow, *bonusWindow->GetLayout()->RequireWidget<Widget>("Ok"));
    Click(game, ok.mX, ok.mY);
    ASSERT_TRUE(RunUntil(game, [&] { return game.GetOpenTipId() == TIP_GAME1; }));
    EXPECT_EQ(game.FindDialog(BonusUnlockDialog::kDialogId), nullptr);
    EXPECT_NE(board.mTipArrow, nullptr);
    game.RunUpdates(20);
    ExpectFrameMatches("game/board/e2e_opening_tip.png");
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

// Alt+Enter during play makes the main window anew, and the program has lost the focus
// until the desktop gives it to the new window: the board pauses, as when the player leaves
// the game, and stays paused when the focus comes back; a press goes on. Both ways: to a
// window the test desktop activates as it shows it, and to full screen with the focus handed
// over late, as an X server does.
TEST_F(BoardEndToEndTest, AChangeOfDisplayModeDuringPlayPausesTheBoard)
{
    TestGameApp& game = LoadGame({});
    ASSERT_FALSE(HasFatalFailure());
    EnterNewGame(game);
    ASSERT_FALSE(HasFatalFailure());
    BoardScreen& board = Board();
    int tips = 0;
    ASSERT_TRUE(RunUntil(game, [&] {
        tips += AnswerDialogs(game);
        return board.mState == BOARD_PLAYING && !board.mTimer.CountDown && tips > 0 && game.mDialogList.empty();
    }));
    // How far the level's clock gets in `updates`.
    auto clockRun = [&](int updates) {
        const float before = board.mTimer.Current;
        game.RunUpdates(updates);
        return board.mTimer.Current - before;
    };
    ASSERT_GT(clockRun(50), 0.0f) << "the board runs";

    for (bool toWindow : {true, false}) {
        const char* way = toWindow ? "to a window" : "to full screen";
        ASSERT_EQ(game.mIsWindowed, !toWindow) << way;
        mWindows.mPinActive = !toWindow;
        const platform::WindowHandle old = game.mMainWindow;
        game.mScript.At(game.mUpdateCount + 1, [](TestGameApp& app) {
            MivoAppBase::WindowProc(app.mMainWindow, platform::WM_SYSKEYDOWN, platform::VK_RETURN,
                                    platform::KF_ALTDOWN_BIT | 1);
            app.ProcessQueuedMessages(false);
        });
        game.RunUpdates(2);
        ASSERT_NE(game.mMainWindow, old) << way;
        EXPECT_EQ(board.mShadeCount, 1) << way;
        const int32_t tick = board.mTick;
        EXPECT_EQ(clockRun(100), 0.0f) << way << ": the clock runs on";
        EXPECT_EQ(board.mTick, tick) << way;

        if (mWindows.mPinActive) {
            mWindows.mPinActive = false;
            mWindows.SetForegroundWindow(game.mMainWindow);
        }
        EXPECT_EQ(clockRun(100), 0.0f) << way << ": the focus back does not end the pause";
        EXPECT_EQ(board.mShadeCount, 1) << way;

        Click(game, 512, 380);
        EXPECT_EQ(board.mShadeCount, 0) << way;
        EXPECT_EQ(board.mState, BOARD_PLAYING) << way;
        EXPECT_GT(clockRun(50), 0.0f) << way << ": the board goes on";
    }
}

} // namespace
} // namespace Mivo::test
