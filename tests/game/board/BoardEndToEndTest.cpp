// A new game's first board played headless through the application's input, on the build's
// stand-in content: from the main menu's Play to the level-complete dialog with a bot that
// presses the cells of the field's next hint, recorded as a demo and pictured at the start of
// play, mid-play, mid-cascade and at the end; a board left alone until its time runs out,
// through the penalty back to play; a change of display mode during play, which pauses the
// board; and that pause under a window over the board, shown once the window closes.

#include "game/meta/SecretDialog.h"
#include "game/shell/PenaltyDialog.h"
#include "game/shell/StageCompleteDialog.h"
#include "tests/game/board/BoardBotFixture.h"
#include "tests/game/board/BoardTestSupport.h"

#include <algorithm>

namespace Mivo::test {
namespace {

class BoardEndToEndTest : public BoardBotFixture {
protected:
    // The board was paused under a window that has just closed: it shows its pause, the veil
    // at the pause's depth and the "Paused" picture, and stands still; a press releases it.
    void ExpectPauseShownUntilAPress(TestGameApp& game)
    {
        BoardScreen& board = Board();
        const int32_t tick = board.mTick;
        const float clock = board.mTimer.Current;
        game.RunUpdates(100); // five times what the veil takes to fade in or out
        EXPECT_EQ(board.mShadeCount, 1);
        EXPECT_TRUE(PausedPictureShown(game)) << "no \"Paused\" picture";
        EXPECT_EQ(board.mTick, tick) << "the board runs";
        EXPECT_EQ(board.mTimer.Current, clock) << "the clock runs";
        if (board.mShade != nullptr) {
            EXPECT_FALSE(board.mShade->mFadingOut);
            EXPECT_EQ(board.mShade->mMaximum, 80.0f);
            EXPECT_GE(board.mShade->mAlpha, board.mShade->mMaximum);
        } else {
            ADD_FAILURE() << "no veil";
        }

        Click(game, 512, 380);
        EXPECT_EQ(board.mShadeCount, 0);
        game.RunUpdates(30);
        EXPECT_FALSE(PausedPictureShown(game));
    }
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
        PressAltEnter(game);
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

// A secret piece found during play; Alt+Enter under its window pauses the board. Space
// does not: the window holds the keys. Once the window's Ok closed it, the pause shows until
// a press, and then play goes on with the level's clock.
TEST_F(BoardEndToEndTest, APauseUnderTheSecretWindowShowsOnceTheWindowCloses)
{
    TestGameApp& game = LoadGame({});
    ASSERT_FALSE(HasFatalFailure());
    EnterPlay(game);
    ASSERT_FALSE(HasFatalFailure());
    BoardScreen& board = Board();
    ChipField& field = board.mField;
    ASSERT_FALSE(field.PossibleMoves.empty());
    const PossibleMove move = field.PossibleMoves.front();
    HideSecretUnderRun(field, move);
    Session().PlayMove(move);
    SecretDialog* secret = nullptr;
    ASSERT_TRUE(RunUntil(game, [&] {
        secret = dynamic_cast<SecretDialog*>(game.FindDialog(kSecretDialogId));
        return secret != nullptr && secret->mState == FlyWindow::kResting;
    })) << "the move's run found no secret";
    ASSERT_EQ(board.mShadeCount, 0) << "play goes on under the secret window";

    game.mScript.Key(game.mUpdateCount + 1, platform::VK_SPACE);
    game.RunUpdates(3);
    EXPECT_EQ(board.mShadeCount, 0) << "Space reached the board under the window";

    PressAltEnter(game);
    ASSERT_EQ(board.mShadeCount, 1) << "the change of display mode did not pause the board";
    game.RunUpdates(50);
    const Point ok = CentreOf(*secret, *secret->GetLayout()->RequireWidget<Widget>("Ok"));
    Click(game, ok.mX, ok.mY);
    ASSERT_TRUE(RunUntil(game, [&] { return game.FindDialog(kSecretDialogId) == nullptr; }));
    ExpectPauseShownUntilAPress(game);
    EXPECT_EQ(board.mState, BOARD_PLAYING);
    const float clock = board.mTimer.Current;
    game.RunUpdates(50);
    EXPECT_GT(board.mTimer.Current, clock) << "play does not go on";
}

// The level-complete window, paused under by Alt+Enter and closed with Enter: the pause
// shows until a press, and then the next board comes.
TEST_F(BoardEndToEndTest, APauseUnderTheLevelCompleteWindowShowsOnceTheWindowCloses)
{
    TestGameApp& game = LoadGame({});
    ASSERT_FALSE(HasFatalFailure());
    EnterPlay(game);
    ASSERT_FALSE(HasFatalFailure());
    BoardScreen& board = Board();
    ChipField& field = board.mField;
    ASSERT_FALSE(field.PossibleMoves.empty());
    ClearEveryCloth(field);
    Session().PlayMove(field.PossibleMoves.front());
    StageCompleteDialog* complete = nullptr;
    ASSERT_TRUE(RunUntil(game, [&] {
        complete = dynamic_cast<StageCompleteDialog*>(game.FindDialog(kLevelCompleteDialogId));
        return complete != nullptr && complete->mState == FlyWindow::kResting;
    })) << "the move did not clear the board";

    PressAltEnter(game);
    ASSERT_EQ(board.mShadeCount, 1) << "the change of display mode did not pause the board";
    game.mScript.Key(game.mUpdateCount + 1, platform::VK_RETURN);
    ASSERT_TRUE(RunUntil(game, [&] { return game.FindDialog(kLevelCompleteDialogId) == nullptr; }));
    ASSERT_EQ(board.mState, BOARD_NEXT_BOARD);
    ExpectPauseShownUntilAPress(game);
    EXPECT_TRUE(RunUntil(game, [&] { return board.mState == BOARD_APPEARING; })) << "no next board";
}

} // namespace
} // namespace Mivo::test
