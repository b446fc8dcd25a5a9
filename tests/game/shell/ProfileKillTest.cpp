// The players' files against a sudden end: a session that saves after every move is killed
// with SIGKILL at seeded random moments, twenty times over the same user-data folder. Each
// next start must find the user list and the player file whole (each the old or the new
// version: read and written back, they give the same bytes) and load them.
//
// The session runs the real game in a process of its own: this test program started again
// with a filter that picks the session, the folder and a mark file in the environment. It
// plays a board through the application's input, the way the shipped program would under a
// player, and writes the mark once it plays, so that every kill falls among the saves.
#include "framework/common/Buffer.h"
#include "platform/CRandom.h"
#include "tests/game/shell/BoardSessionFixture.h"
#include "tests/game/shell/ChildSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace Mivo::test {
namespace {

constexpr const char* kSessionTest = "ProfileKillTest.SessionOnTheGivenFolder";
constexpr const char* kFolderVariable = "MIVO_KILL_FOLDER";
constexpr const char* kMarkVariable = "MIVO_KILL_MARK";
constexpr int kKills = 20;
constexpr unsigned kKillSeed = 20;
// Kills fall this long at most after the session began to play.
constexpr int kLongestDelayMs = 1500;

std::vector<uint8_t> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> BufferBytes(const Buffer& buffer)
{
    const uint8_t* bytes = buffer.GetBytes();
    return bytes == nullptr ? std::vector<uint8_t>() : std::vector<uint8_t>(bytes, bytes + buffer.GetByteLength());
}

class ProfileKillTest : public BoardSessionFixture {
protected:
    // What the start just made of the players' folder: nothing yet, or the one player, loaded,
    // from files that read back to the same bytes; no copy of a file that ended early.
    void ExpectFilesLoadedWhole()
    {
        const std::filesystem::path users = GetUserDataFolder() + "Users";
        if (!std::filesystem::exists(users / "users.dat"))
            return;
        UserManager& manager = UserManager::Instance();
        ASSERT_EQ(manager.GetUserCount(), 1);
        ASSERT_EQ(manager.GetCurrentIndex(), 0);
        EXPECT_EQ(manager.GetUser(0)->name, L"Ann");
        Buffer list;
        manager.WriteUserList(list);
        EXPECT_EQ(FileBytes(users / "users.dat"), BufferBytes(list)) << "the user list";
        if (std::filesystem::exists(users / "Ann.dat")) {
            Buffer player;
            manager.WriteUser(manager.GetUser(0), player);
            EXPECT_EQ(FileBytes(users / "Ann.dat"), BufferBytes(player)) << "the player file";
        }
        EXPECT_FALSE(std::filesystem::exists(users / "Ann.dat.bad")) << "a player file ended early";
    }
};

// One start on the folder in the environment: the files checked, then, with a mark file
// named, a board played until the process is killed. Run only by the test below.
TEST_F(ProfileKillTest, SessionOnTheGivenFolder)
{
    const char* folder = std::getenv(kFolderVariable);
    if (folder == nullptr)
        GTEST_SKIP() << "started by FilesStayWholeThroughKillsAtRandomMoments";
    setenv("XDG_DATA_HOME", folder, 1);
    TestGameApp* game = LoadGame(MIVO_BUILT_CONTENT_DIR);
    ASSERT_NE(game, nullptr) << "loading did not end";
    ExpectFilesLoadedWhole();
    const char* mark = std::getenv(kMarkVariable);
    if (mark == nullptr || HasFailure())
        return;
    ASSERT_TRUE(EnterBoard(*game, L"Ann", [] {}));
    ASSERT_TRUE(RunUntil(*game, [&] { return !AnswerDialogs(*game) && Session().AwaitsMove(); }));
    std::ofstream(mark) << "playing\n";
    // The field's hints, played until the process is killed.
    Session().PlayHints([&] { return AnswerDialogs(*game); }, [] { return false; });
}

TEST(ProfileKillRunTest, FilesStayWholeThroughKillsAtRandomMoments)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mivo-kill-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    const std::filesystem::path log = folder / "session.log";
    platform::CSrand(kKillSeed);
    for (int kill = 0; kill < kKills; ++kill) {
        const std::filesystem::path mark = folder / ("playing-" + std::to_string(kill));
        ChildSession session(kSessionTest, {Setting(kFolderVariable, folder / "data"), Setting(kMarkVariable, mark)},
                             log);
        ASSERT_TRUE(session.Started());
        const bool playing = session.AwaitFile(mark, std::chrono::minutes(2));
        ASSERT_TRUE(session.Running()) << "start " << kill << " ended by itself:\n" << ReadText(log);
        ASSERT_TRUE(playing) << "start " << kill << " never played:\n" << ReadText(log);
        std::this_thread::sleep_for(std::chrono::milliseconds(platform::CRand() % kLongestDelayMs));
        session.Kill();
    }
    ChildSession last(kSessionTest, {Setting(kFolderVariable, folder / "data")}, log);
    ASSERT_TRUE(last.Started());
    const int status = last.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the start after the last kill:\n" << ReadText(log);
    bool saved = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "data"))
        saved = saved || entry.path().filename() == "Ann.dat";
    EXPECT_TRUE(saved) << "the sessions saved nothing";
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Mivo::test
