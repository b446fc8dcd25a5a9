#include "platform/CrashCatcher.h"
#include "platform/Socket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

TEST(CrashCatcher, FindsTheModuleOfAnAddress)
{
    uint64_t here = reinterpret_cast<uint64_t>(&CurrentThreadId);
    ModuleLocation module = FindModule(getpid(), here);
    EXPECT_EQ(module.path, std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_GE(module.section, 1);
    EXPECT_LT(module.offset, here);

    ModuleLocation nowhere = FindModule(getpid(), 16);
    EXPECT_EQ(nowhere.path, "");
    EXPECT_EQ(nowhere.section, 0);
    EXPECT_EQ(nowhere.offset, 0u);
}

TEST(CrashCatcher, ReadsOnlyWholeRecords)
{
    std::string path = (std::filesystem::temp_directory_path() / ("record-" + std::to_string(getpid()))).string();
    CrashRecord written;
    written.code = kCodeAccessViolation;
    written.frameCount = 2;
    CrashRecord read;
    {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(&written), sizeof written);
    }
    ASSERT_TRUE(ReadCrashRecord(path, read));
    EXPECT_EQ(read.code, kCodeAccessViolation);

    written.frameCount = CrashRecord::kMaxFrames + 1;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(&written), sizeof written);
    EXPECT_FALSE(ReadCrashRecord(path, read)) << "frame count out of range";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(&written), 10);
    EXPECT_FALSE(ReadCrashRecord(path, read)) << "cut short";
    std::filesystem::remove(path);
    EXPECT_FALSE(ReadCrashRecord(path, read)) << "missing";
}

volatile bool gStopRecursing = false;

int RunOutOfStack(int depth)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (gStopRecursing)
        return 0;
    return RunOutOfStack(depth + 1) + frame[0];
}

// The collector runs in a copy of the crashed process; it leaves the code it saw behind.
std::string gSeenCodePath;
void LeaveCode(const CrashRecord& record)
{
    std::ofstream(gSeenCodePath) << std::hex << record.code;
}

// A crash in a forked child of the test, with the catcher's collector noting the code.
class CrashInChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::testing::FLAGS_gtest_death_test_style = "fast";
        mFolder = std::filesystem::temp_directory_path() /
                  ("crash-child-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        gSeenCodePath = (mFolder / "code").string();
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }
    // In the child: installs the catcher; a hang ends in SIGALRM, which fails the test.
    void Install()
    {
        CrashCatcherConfig config;
        config.recordPath = (mFolder / "record").string();
        config.collect = LeaveCode;
        InstallCrashCatcher(config);
        alarm(2);
    }
    uint32_t SeenCode()
    {
        std::ifstream seen(gSeenCodePath);
        uint32_t code = 0;
        seen >> std::hex >> code;
        return code;
    }
    std::filesystem::path mFolder;
};

TEST_F(CrashInChild, StackOverflowOnAnyThreadIsReported)
{
    EXPECT_EXIT(
        {
            Install();
            std::thread worker([] {
                PrepareThreadForCrashes();
                RunOutOfStack(0);
            });
            worker.join();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_EQ(SeenCode(), kCodeStackOverflow) << "the handler ran on the worker's own signal stack";
}

// A fault while the crashed thread holds a lock that copying the process would take (as
// the allocator's after heap corruption) must still be reported, not hang.
std::mutex gHeldAtCrash;

TEST_F(CrashInChild, AFaultWhileHoldingAForkLockIsStillReported)
{
    EXPECT_EXIT(
        {
            pthread_atfork([] { gHeldAtCrash.lock(); }, nullptr, nullptr);
            Install();
            gHeldAtCrash.lock();
            volatile uintptr_t nowhere = 16;
            *reinterpret_cast<volatile int*>(nowhere) = 0;
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_EQ(SeenCode(), kCodeAccessViolation);
}

// Stands in for the reporter in the reporter tests below, which start this program again
// with only this test selected: it leaves its process id and waits, as a reporter waits
// for the player, until a signal ends it. Skipped in a normal run.
constexpr const char* kStandInPidFile = "MIVO_STANDIN_REPORTER_PID_FILE";

TEST(CrashReporterStandIn, WaitsForThePlayer)
{
    const char* pidFile = std::getenv(kStandInPidFile);
    if (pidFile == nullptr)
        GTEST_SKIP() << "runs only as the stand-in reporter";
    // The death test that crashed waits for its status pipe to close; only the crashed
    // process is to hold it.
    std::vector<int> inherited;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        inherited.push_back(std::stoi(entry.path().filename().string()));
    for (int fd : inherited)
        if (fd > 2)
            close(fd);
    std::ofstream(pidFile) << getpid();
    for (;;)
        pause();
}

// The process is gone or a zombie waiting to be reaped.
bool ProcessEnded(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidField, name, state;
    return !(stat >> pidField >> name >> state) || state == "Z";
}

// A crash on a thread that blocks the termination signals, with a reporter that would wait
// for ever: once the crashed process has ended, its reporter ends too.
TEST_F(CrashInChild, TheReporterEndsWithTheCrashedProcess)
{
    const std::string pidFile = (mFolder / "reporter-pid").string();
    EXPECT_EXIT(
        {
            setenv(kStandInPidFile, pidFile.c_str(), 1);
            CrashCatcherConfig config;
            config.recordPath = (mFolder / "record").string();
            config.reporterArgument = "--gtest_filter=CrashReporterStandIn.WaitsForThePlayer";
            config.reporterWaitMs = 3000;
            InstallCrashCatcher(config);
            EnableCrashReporterProcess(true);
            alarm(10);
            std::thread worker([] {
                sigset_t termination;
                sigemptyset(&termination);
                for (int signal : {SIGTERM, SIGINT, SIGHUP})
                    sigaddset(&termination, signal);
                pthread_sigmask(SIG_BLOCK, &termination, nullptr);
                PrepareThreadForCrashes();
                volatile uintptr_t nowhere = 16;
                *reinterpret_cast<volatile int*>(nowhere) = 0;
            });
            worker.join();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    pid_t reporter = 0;
    std::ifstream(pidFile) >> reporter;
    ASSERT_GT(reporter, 0) << "the stand-in reporter did not start in time";
    bool ended = ProcessEnded(reporter);
    for (int i = 0; i < 200 && !ended; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ended = ProcessEnded(reporter);
    }
    EXPECT_TRUE(ended) << "the reporter outlived the crashed process";
    if (!ended)
        kill(reporter, SIGKILL);
}

TEST(Socket, ResolvesDottedAddressesWithoutALookup)
{
    uint32_t address = 0;
    ASSERT_TRUE(ResolveIPv4("127.0.0.1", address));
    EXPECT_EQ(address, 0x7F000001u);
    EXPECT_FALSE(ResolveIPv4("255.255.255.255", address)) << "the all-ones address is refused";
}

} // namespace
} // namespace platform
