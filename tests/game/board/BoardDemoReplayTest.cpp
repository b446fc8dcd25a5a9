// The bot's first board recorded as a demo and played back by the game in this process: the
// replay ends at the update at which the recording ended, holding the player files the
// recording run wrote. With MIVO_DEMO_OUT set the demo is also kept there for the program to
// play back (this folder's program replay test).

#include "tests/game/board/BoardBotFixture.h"
#include "tests/support/RecordedDemo.h"

namespace Mivo::test {
namespace {

class BoardDemoReplayTest : public BoardBotFixture {
protected:
    BoardDemoReplayTest() { mAsTheProgram = true; }
};

// Run by CTest as game_board_demo_record (this folder's CMakeLists.txt), not with the rest of
// the program, so that the long recording runs once.
TEST_F(BoardDemoReplayTest, DISABLED_TheBotsFirstBoardReplaysToItsLastUpdateAndTheSamePlayerFiles)
{
    RecordedDemo demo(mFolder / "board.dmo");
    {
        TestGameApp& game = LoadGame(demo.RecordSwitches());
        ASSERT_FALSE(HasFatalFailure());
        EnterNewGame(game);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_GT(PlayUntil(game, [&] { return game.FindDialog(kLevelCompleteDialogId) != nullptr; }), 0)
            << "the board was not cleared in time";
        game.RunUpdates(20);
        MivoAppBase::WindowProc(game.mMainWindow, platform::WM_CLOSE, 0, 0);
        game.ProcessQueuedMessages(false);
        ASSERT_TRUE(game.mShutdown);
        ASSERT_NO_FATAL_FAILURE(demo.NoteEnd(game));
        EndGame();
    }
    ASSERT_NO_FATAL_FAILURE(demo.ReadWrittenFiles());

    TestGameApp& game = LoadGame(demo.PlaySwitches());
    ASSERT_FALSE(HasFatalFailure());
    demo.ExpectReplayMatches(game);
}

} // namespace
} // namespace Mivo::test
