#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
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

// A fresh account: no runtime folder and no data folder yet.
TEST_F(SingleInstanceTest, WithoutARuntimeFolderAPrivateOneStandsIn)
{
    std::string oldData = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    unsetenv("XDG_RUNTIME_DIR");
    setenv("XDG_DATA_HOME", (mFolder / "fresh" / "share").c_str(), 1);
    {
        SingleInstance first("Fresh");
        SingleInstance second("Fresh");
        EXPECT_FALSE(first.AlreadyRunning());
        EXPECT_TRUE(second.AlreadyRunning()) << "both copies would run";
        std::filesystem::path folder = std::filesystem::path(first.LockPath()).parent_path();
        EXPECT_EQ(folder, mFolder / "fresh" / "share" / "mivo-runtime");
        EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
    }
    if (oldData.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", oldData.c_str(), 1);
}

// Connects to the listener of the instance that holds `lock` and says nothing.
int ConnectSilently(const std::string& lock)
{
    std::string path = lock.substr(0, lock.size() - 5) + ".sock";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

TEST_F(SingleInstanceTest, ASilentClientHoldsNothingUp)
{
    std::atomic<int> notified{0};
    auto first = std::make_unique<SingleInstance>("Quiet");
    ASSERT_TRUE(first->Listen([&] { ++notified; }));
    int silent = ConnectSilently(first->LockPath());
    ASSERT_GE(silent, 0);
    SingleInstance later("Quiet");
    EXPECT_TRUE(later.NotifyFirst());
    EXPECT_TRUE(WaitFor(notified, 1)) << "the listener gave up on the silent client";

    int stillSilent = ConnectSilently(first->LockPath());
    ASSERT_GE(stillSilent, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the listener waits on it
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::thread ender([ended, instance = first.release()] {
        delete instance;
        *ended = true;
    });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!*ended && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (*ended) {
        ender.join();
    } else {
        ender.detach();
        ADD_FAILURE() << "the first instance hangs at its end while a client stays silent";
    }
    close(silent);
    close(stillSilent);
}

TEST_F(SingleInstanceTest, NamesCannotLeaveTheFolder)
{
    SingleInstance odd("../../etc/x");
    EXPECT_EQ(std::filesystem::path(odd.LockPath()).parent_path(), mFolder);
}

} // namespace
} // namespace platform
