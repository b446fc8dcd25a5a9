#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace platform {
namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest()
    {
        mFolder = std::filesystem::temp_directory_path() / ("mivo-instance-" + std::to_string(getpid()));
        std::filesystem::create_directories(mFolder);
        setenv("XDG_RUNTIME_DIR", mFolder.c_str(), 1);
    }
    ~SingleInstanceTest() override
    {
        std::error_code ec;
        std::filesystem::remove_all(mFolder, ec);
    }
    std::filesystem::path mFolder;
};

bool WaitFor(const std::atomic<int>& value, int wanted)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (value.load() < wanted && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return value.load() >= wanted;
}

TEST_F(SingleInstanceTest, LaterInstancesFindTheFirstAndNotifyIt)
{
    std::atomic<int> notified{0};
    SingleInstance first("Game Mutex");
    ASSERT_FALSE(first.AlreadyRunning());
    ASSERT_TRUE(first.Listen([&] { ++notified; }));
    EXPECT_EQ(first.LockPath(), (mFolder / "Game_Mutex.lock").string());

    for (int i = 1; i <= 2; ++i) {
        SingleInstance later("Game Mutex");
        EXPECT_TRUE(later.AlreadyRunning());
        EXPECT_FALSE(later.Listen([] {}));
        EXPECT_TRUE(later.NotifyFirst());
        EXPECT_TRUE(WaitFor(notified, i));
    }
    SingleInstance other("Other");
    EXPECT_FALSE(other.AlreadyRunning());
}

TEST_F(SingleInstanceTest, LockEndsWithItsHolder)
{
    auto first = std::make_unique<SingleInstance>("Solo");
    first->Listen([] {});
    first.reset();
    SingleInstance next("Solo");
    EXPECT_FALSE(next.AlreadyRunning());
    EXPECT_FALSE(next.NotifyFirst()) << "nobody listens any more";
}

TEST_F(SingleInstanceTest, NamesCannotLeaveTheFolder)
{
    SingleInstance odd("../../etc/x");
    EXPECT_EQ(std::filesystem::path(odd.LockPath()).parent_path(), mFolder);
}

} // namespace
} // namespace platform
