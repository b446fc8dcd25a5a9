// The bot's first board recorded as a demo and played back by the game in this process: the
// replay ends at the update at which the recording ended, holding the player files the
// recording run wrote (a replay writes none; what it would write is taken from the profiles
// in memory). With MIVO_DEMO_OUT set the demo is also kept there for the program to play
// back (this folder's program replay test).

#include "tests/game/board/BoardBotFixture.h"

#include "framework/common/Buffer.h"
#include "framework/common/Paths.h"
#include "framework/resources/PakInterface.h"
#include "game/shell/UIStyleCatalog.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace Mivo::test {
namespace {

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> BufferBytes(const Buffer& buffer)
{
    const uint8_t* bytes = buffer.GetBytes();
    return bytes ? std::vector<uint8_t>(bytes, bytes + buffer.GetByteLength()) : std::vector<uint8_t>();
}

// The bytes of the player list and of the current player's file.
struct PlayerFiles {
    std::vector<uint8_t> list;
    std::vector<uint8_t> player;
};

class BoardDemoReplayTest : public BoardBotFixture {
protected:
    BoardDemoReplayTest() { mAsTheProgram = true; }

    // Ends the game as the fixture does between two tests, so that another can start.
    void EndGame()
    {
        mGame.reset(); // writes a recorded demo
        gPakInterface->UnmountAll();
        ClearResourcePointers();
        UIStyleCatalog::Instance().Clear();
    }

    // What the current profiles would write.
    static PlayerFiles ProfilesInMemory()
    {
        UserManager& users = UserManager::Instance();
        PlayerFiles files;
        Buffer list;
        users.WriteUserList(list);
        files.list = BufferBytes(list);
        Buffer player;
        users.WriteUser(users.GetUser(users.GetCurrentIndex()), player);
        files.player = BufferBytes(player);
        return files;
    }
};

TEST_F(BoardDemoReplayTest, TheBotsFirstBoardReplaysToItsLastUpdateAndTheSamePlayerFiles)
{
    const char* out = std::getenv("MIVO_DEMO_OUT");
    const std::string demo = out != nullptr ? std::string(out) : (mFolder / "board.dmo").string();
    std::filesystem::remove(demo);
    int recordedEnd = 0;
    std::string playerPath;
    {
        TestGameApp& game = LoadGame({"-record", "-demofile=" + demo});
        ASSERT_FALSE(HasFatalFailure());
        EnterNewGame(game);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_GT(PlayUntil(game, [&] { return game.FindDialog(kLevelCompleteDialogId) != nullptr; }), 0)
            << "the board was not cleared in time";
        game.RunUpdates(20);
        MivoAppBase::WindowProc(game.mMainWindow, platform::WM_CLOSE, 0, 0);
        game.ProcessQueuedMessages(false);
        ASSERT_TRUE(game.mShutdown);
        recordedEnd = game.mUpdateCount;
        UserManager& users = UserManager::Instance();
        playerPath = users.PlayerFilePath(users.GetUser(users.GetCurrentIndex())->name);
        EndGame();
    }
    const PlayerFiles written{FileBytes(GetUserDataFolder() + "Users/users.dat"), FileBytes(playerPath)};
    ASSERT_FALSE(written.list.empty());
    ASSERT_FALSE(written.player.empty()) << playerPath;

    TestGameApp& game = LoadGame({"-play", "-demofile=" + demo});
    ASSERT_FALSE(HasFatalFailure());
    // The recorded close ends the replay; a misread stream ends it elsewhere or never.
    while (!game.mShutdown && game.mUpdateCount <= recordedEnd + 1000)
        game.RunUpdates(1);
    ASSERT_TRUE(game.mShutdown) << "the replay did not end by itself, at update " << game.mUpdateCount;
    EXPECT_EQ(game.mUpdateCount, recordedEnd) << "the replay ended elsewhere";
    const PlayerFiles replayed = ProfilesInMemory();
    EXPECT_EQ(replayed.list, written.list);
    EXPECT_EQ(replayed.player, written.player);
}

} // namespace
} // namespace Mivo::test
