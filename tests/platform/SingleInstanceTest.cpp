#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest()
    {
        mFolder = std::filesystem::temp_directory_path() / ("mivo-instance-" + std::to_string(getpid()));
        std::filesystem::create_directories(mFolder / "run");
        setenv("XDG_RUNTIME_DIR", (mFolder / "run").c_str(), 1);
    }
    ~SingleInstanceTest() override
    {
        std::error_code ec;
        std::filesystem::remove_all(mFolder, ec);
    }

    // Runs `body` in a copy of this process whose runtime folder is `runtime` (made when
    // missing), as a second session of the user would; its exit status, -1 when it did not
    // exit. The lock belongs to a process, so only another process can find it taken.
    int InSession(const std::string& runtime, const std::function<int()>& body) const
    {
        std::filesystem::create_directories(mFolder / runtime);
        pid_t child = fork();
        if (child == 0) {
            setenv("XDG_RUNTIME_DIR", (mFolder / runtime).c_str(), 1);
            _exit(body());
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // In another session: 0 when a copy on `data` finds the lock taken, 1 when it is free.
    int Probe(const std::string& name, const std::filesystem::path& data) const
    {
        return InSession("probe", [&] { return SingleInstance(name, data.string()).AlreadyRunning() ? 0 : 1; });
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

// Two sessions of one user each have a runtime folder of their own; the data folder they
// both write is where they must meet.
TEST_F(SingleInstanceTest, CopiesOnOneDataFolderFindTheFirstWhateverTheirRuntimeFolder)
{
    std::atomic<int> notified{0};
    const std::filesystem::path data = mFolder / "data" / "Game";
    SingleInstance first("Game Mutex", data.string());
    ASSERT_FALSE(first.AlreadyRunning());
    ASSERT_TRUE(first.Listen([&] { ++notified; }));
    EXPECT_EQ(first.SocketPath(), (data / "Game_Mutex.sock").string());

    for (int i = 1; i <= 2; ++i) {
        int later = InSession("session" + std::to_string(i), [&] {
            SingleInstance copy("Game Mutex", data.string());
            return copy.AlreadyRunning() && !copy.Listen([] {}) && copy.NotifyFirst() ? 0 : 1;
        });
        EXPECT_EQ(later, 0) << "session " << i << " did not find and tell the first copy";
        EXPECT_TRUE(WaitFor(notified, i));
    }
    EXPECT_EQ(Probe("Game Mutex", mFolder / "data" / "Other"), 1) << "another data folder is another game";
    EXPECT_EQ(Probe("Other", data), 0) << "one data folder holds one copy, whatever it calls its guard";
}

// A message box of the window system is shown by a forked copy of the program; when the
// program is killed, that copy must not keep the next start out.
TEST_F(SingleInstanceTest, TheLockEndsWithItsHolderAndNoForkedCopyKeepsIt)
{
    const std::filesystem::path data = mFolder / "data";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    if (holder == 0) {
        SingleInstance first("Held", data.string());
        first.Listen([] {});
        // The copy says it runs once fork has returned in it, its fork handlers done.
        if (fork() == 0) {
            const pid_t copy = getpid();
            (void)!write(ready[1], &copy, sizeof copy);
            pause();
            _exit(0);
        }
        pause();
        _exit(0);
    }
    pid_t copy = 0;
    ASSERT_EQ(read(ready[0], &copy, sizeof copy), ssize_t(sizeof copy));
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(Probe("Held", data), 0);

    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(Probe("Held", data), 1) << "the forked copy still holds the lock";
    kill(copy, SIGKILL);
}

// Once the first copy is gone, whether it ended or was killed (its socket left behind), a
// later copy finds the lock free and has nobody to notify.
TEST_F(SingleInstanceTest, NotifyingFailsOnceTheFirstCopyIsGone)
{
    const std::filesystem::path data = mFolder / "data";
    for (const bool killed : {false, true}) {
        const char* how = killed ? "killed" : "ended";
        if (killed) {
            int ready[2];
            ASSERT_EQ(pipe(ready), 0);
            pid_t first = fork();
            if (first == 0) {
                SingleInstance guard("Solo", data.string());
                const char listening = guard.Listen([] {}) ? 1 : 0;
                (void)!write(ready[1], &listening, 1);
                pause();
                _exit(0);
            }
            char listening = 0;
            EXPECT_EQ(read(ready[0], &listening, 1), 1);
            close(ready[0]);
            close(ready[1]);
            kill(first, SIGKILL);
            waitpid(first, nullptr, 0);
            ASSERT_EQ(listening, 1) << "the first copy did not listen";
        } else {
            SingleInstance first("Solo", data.string());
            ASSERT_TRUE(first.Listen([] {}));
        }
        EXPECT_EQ(InSession("later", [&] {
                      SingleInstance later("Solo", data.string());
                      return !later.AlreadyRunning() && !later.NotifyFirst() ? 0 : 1;
                  }),
                  0)
            << "the first copy " << how << ", yet a later one found it running or notified it";
    }
}

// A socket address holds about a hundred characters; a data folder may be longer.
TEST_F(SingleInstanceTest, ALongDataFolderStillCarriesTheNotice)
{
    std::atomic<int> notified{0};
    const std::filesystem::path data = mFolder / std::string(120, 'd') / "Game";
    SingleInstance first("Long", data.string());
    ASSERT_TRUE(first.Listen([&] { ++notified; }));
    EXPECT_EQ(InSession("other", [&] { return SingleInstance("Long", data.string()).NotifyFirst() ? 0 : 1; }), 0);
    EXPECT_TRUE(WaitFor(notified, 1));
}

// The names and file times of everything below `folder`.
std::vector<std::string> Listing(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        struct stat st;
        lstat(entry.path().c_str(), &st);
        names.push_back(entry.path().string() + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                        std::to_string(st.st_mtim.tv_nsec));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Two sessions each with a runtime folder of its own on one data folder: whatever lies
// where a lock file of the folder would be, the later copy finds the first, tells it, and
// neither writes there nor touches what lies there.
TEST_F(SingleInstanceTest, WhateverLiesInTheDataFolderTheLaterSessionFindsTheFirst)
{
    const bool root = getuid() == 0;
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& at)> plant; // at the lock's name
        bool notified;
    };
    const std::filesystem::path elsewhere = mFolder / "elsewhere.lock";
    const Case cases[] = {
        {"nothing", [](const std::filesystem::path&) {}, true},
        {"an old lock file", [](const std::filesystem::path& at) { std::ofstream(at) << ""; }, true},
        {"a folder",
         [](const std::filesystem::path& at) {
             std::filesystem::create_directories(at);
             std::ofstream(at / "kept") << "kept";
         },
         true},
        {"a pipe", [](const std::filesystem::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }, true},
        {"a link elsewhere",
         [&](const std::filesystem::path& at) { std::filesystem::create_symlink(elsewhere, at); }, true},
        {"another user's file",
         [](const std::filesystem::path& at) {
             std::ofstream(at) << "theirs";
             ASSERT_EQ(chown(at.c_str(), 65534, 65534), 0);
         },
         true},
        {"a folder at the socket's name too",
         [](const std::filesystem::path& at) {
             std::filesystem::create_directories(at);
             std::filesystem::create_directories(at.parent_path() / "Game.sock");
         },
         false},
    };
    for (const Case& c : cases) {
        if (std::string(c.name) == "another user's file" && !root) {
            std::printf("[ skipped  ] %s: only root can make another user's file\n", c.name);
            continue;
        }
        const std::filesystem::path data = mFolder / c.name / "Game";
        std::filesystem::create_directories(data);
        c.plant(data / "Game.lock");
        struct stat planted {};
        const bool hasPlant = lstat((data / "Game.lock").c_str(), &planted) == 0;
        std::atomic<int> notified{0};
        SingleInstance first("Game", data.string());
        EXPECT_FALSE(first.AlreadyRunning()) << c.name;
        first.Listen([&] { ++notified; });

        const std::vector<std::string> before = Listing(data);
        EXPECT_EQ(InSession("second", [&] {
                      SingleInstance copy("Game", data.string());
                      return copy.AlreadyRunning() && !copy.Listen([] {}) && copy.NotifyFirst() == c.notified ? 0 : 1;
                  }),
                  0)
            << c.name << ": the later copy did not find the first, or its notice went wrong";
        if (c.notified)
            EXPECT_TRUE(WaitFor(notified, 1)) << c.name << ": the first copy heard nothing";
        EXPECT_EQ(Listing(data), before) << c.name << ": the later copy wrote into the data folder";
        struct stat after {};
        if (hasPlant) {
            EXPECT_EQ(lstat((data / "Game.lock").c_str(), &after), 0) << c.name;
            EXPECT_EQ(after.st_ino, planted.st_ino) << c.name << ": what lay there was replaced";
            EXPECT_EQ(after.st_mode, planted.st_mode) << c.name;
            EXPECT_EQ(after.st_uid, planted.st_uid) << c.name;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(elsewhere)) << "the link was followed";
}

// A data folder that cannot be made has nothing to keep apart: the runtime folder holds
// the lock, in a folder of the name's own, as the copies of one session still meet there.
TEST_F(SingleInstanceTest, ADataFolderThatCannotBeMadeLeavesTheLockToTheRuntimeFolder)
{
    std::ofstream(mFolder / "file") << "in the way";
    const std::filesystem::path data = mFolder / "file" / "Game";
    SingleInstance guard("Filed", data.string());
    EXPECT_FALSE(guard.AlreadyRunning());
    EXPECT_EQ(guard.SocketPath(), (mFolder / "run" / "Filed" / "Filed.sock").string());
    EXPECT_EQ(InSession("run", [&] { return SingleInstance("Filed", data.string()).AlreadyRunning() ? 0 : 1; }), 0)
        << "a copy of the same session runs as well";
}

// A fresh account: no runtime folder and no data folder yet.
TEST_F(SingleInstanceTest, WithoutARuntimeFolderAPrivateOneStandsIn)
{
    std::string oldData = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    unsetenv("XDG_RUNTIME_DIR");
    setenv("XDG_DATA_HOME", (mFolder / "fresh" / "share").c_str(), 1);
    {
        SingleInstance first("Fresh");
        EXPECT_FALSE(first.AlreadyRunning());
        int second = 0;
        pid_t child = fork();
        if (child == 0)
            _exit(SingleInstance("Fresh").AlreadyRunning() ? 0 : 1);
        waitpid(child, &second, 0);
        EXPECT_EQ(second, 0) << "both copies would run";
        std::filesystem::path folder = std::filesystem::path(first.SocketPath()).parent_path().parent_path();
        EXPECT_EQ(folder, mFolder / "fresh" / "share" / "mivo-runtime");
        EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
    }
    if (oldData.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", oldData.c_str(), 1);
}

// Connects to the listener at `path` and says nothing.
int ConnectSilently(const std::string& path)
{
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
    int silent = ConnectSilently(first->SocketPath());
    ASSERT_GE(silent, 0);
    SingleInstance later("Quiet");
    EXPECT_TRUE(later.NotifyFirst());
    EXPECT_TRUE(WaitFor(notified, 1)) << "the listener gave up on the silent client";

    int stillSilent = ConnectSilently(first->SocketPath());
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
    SingleInstance odd("../../etc/x", (mFolder / "data").string());
    EXPECT_EQ(std::filesystem::path(odd.SocketPath()).parent_path(), mFolder / "data");
}

} // namespace
} // namespace platform
