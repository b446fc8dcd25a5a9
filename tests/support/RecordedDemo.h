#pragma once
// A game run recorded as a demo and played back by a second game in the same test process,
// for the end-to-end tests whose demos the program itself also replays (the CTest pairs
// of tests/support/DemoReplayTests.cmake): where the demo goes, the switches that record
// and play it, and the check that the replay ends at the recorded update holding the player
// files the recording wrote.
//
// A replay writes no file (the recorded answers stand in for the writes), so what it would
// write is taken from the profiles in memory, in the same layouts the game saves.
//
// Usage: start the game with `RecordSwitches`, play it to its shut-down, `NoteEnd`, delete
// the game (`GameFixture::EndGame`, which writes the demo), `ReadWrittenFiles`; then start
// a game with `PlaySwitches` and hand it to `ExpectReplayMatches`. Main thread only.

#include "framework/common/Buffer.h"
#include "framework/common/Paths.h"
#include "game/meta/UserManager.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace Mivo::test {

// The bytes of the player list and of the current player's file.
struct PlayerFiles {
    std::vector<uint8_t> list;
    std::vector<uint8_t> player;
};

class RecordedDemo {
public:
    // How far past the recorded end a replay may run before it counts as not ending.
    static constexpr int kOverrunUpdates = 1000;

    // The demo goes to MIVO_DEMO_OUT when set (where the program's replay test reads it),
    // else to `fallback`. An older file there is removed.
    explicit RecordedDemo(const std::filesystem::path& fallback)
    {
        const char* out = std::getenv("MIVO_DEMO_OUT");
        mPath = out != nullptr ? std::string(out) : fallback.string();
        std::filesystem::remove(mPath);
    }

    const std::string& Path() const { return mPath; }
    std::vector<std::string> RecordSwitches() const { return {"-record", "-demofile=" + mPath}; }
    std::vector<std::string> PlaySwitches() const { return {"-play", "-demofile=" + mPath}; }

    // Notes where the recording ended: its last update and the current player's file. Call
    // once the recording game has shut down and before it is deleted.
    void NoteEnd(const TestGameApp& game)
    {
        mRecordedEnd = game.mUpdateCount;
        UserManager& users = UserManager::Instance();
        const UserRecord* current = users.GetUser(users.GetCurrentIndex());
        ASSERT_NE(current, nullptr) << "no current player at the end of the recording";
        mPlayerPath = users.PlayerFilePath(current->name);
    }

    // Reads the player files the recording left, once its game is deleted.
    void ReadWrittenFiles()
    {
        mWritten = {FileBytes(GetUserDataFolder() + "Users/users.dat"), FileBytes(mPlayerPath)};
        ASSERT_FALSE(mWritten.list.empty());
        ASSERT_FALSE(mWritten.player.empty()) << mPlayerPath;
    }

    // Runs the replaying game until it shuts down by itself: the recorded end ends it, a
    // misread stream or a run that went another way ends it elsewhere or never. Then its
    // profiles must hold what the recording wrote.
    void ExpectReplayMatches(TestGameApp& game) const
    {
        while (!game.mShutdown && game.mUpdateCount <= mRecordedEnd + kOverrunUpdates) {
            game.RunUpdates(1);
            // The loading thread works in real time.
            if (!game.mLoadingCompletionHandled)
                std::this_thread::yield();
        }
        ASSERT_TRUE(game.mShutdown) << "the replay did not end by itself, at update " << game.mUpdateCount;
        EXPECT_EQ(game.mUpdateCount, mRecordedEnd) << "the replay ended elsewhere";
        const PlayerFiles replayed = FilesInMemory();
        EXPECT_EQ(replayed.list, mWritten.list) << "the player list";
        EXPECT_EQ(replayed.player, mWritten.player) << "the player file";
    }

private:
    static std::vector<uint8_t> FileBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    static std::vector<uint8_t> BufferBytes(const Buffer& buffer)
    {
        const uint8_t* bytes = buffer.GetBytes();
        return bytes ? std::vector<uint8_t>(bytes, bytes + buffer.GetByteLength()) : std::vector<uint8_t>();
    }

    // What the current profiles would write.
    static PlayerFiles FilesInMemory()
    {
        UserManager& users = UserManager::Instance();
        Buffer list;
        users.WriteUserList(list);
        Buffer player;
        users.WriteUser(users.GetUser(users.GetCurrentIndex()), player);
        return {BufferBytes(list), BufferBytes(player)};
    }

    std::string mPath;
    int mRecordedEnd = 0;
    std::string mPlayerPath;
    PlayerFiles mWritten;
};

} // namespace Mivo::test
