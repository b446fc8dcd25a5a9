// Termination requests: taken by the program's pump, the program ends its own way; not taken
// in time, not ended in time after being taken, or asked twice, the process is ended.
//
// Each case runs in a process of its own (this test program started again with a filter and
// the case in the environment), which requests its own termination as the desktop would.
#include "platform/ChildProcess.h"
#include "platform/TerminationRequest.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace platform {
namespace {

constexpr const char* kCaseVariable = "MIVO_TERMINATION_CASE";
constexpr int kShortMs = 300;
constexpr int kLongMs = 60000;
// Far beyond every bound the cases end within, and below the long bound.
constexpr uint32_t kChildLimitMs = 40000;

// Waits until the pump's thread takes the request, as the program's message pump would.
void TakeRequest()
{
    while (!TakeTerminationRequest())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::printf("taken\n");
    std::fflush(stdout);
}

[[noreturn]] void Hang()
{
    for (;;)
        pause();
}

// Run only by the test below, in a process of its own.
TEST(TerminationRequestChild, Case)
{
    const char* which = std::getenv(kCaseVariable);
    if (which == nullptr)
        GTEST_SKIP() << "started by TerminationRequest.EndsTheProgramThatCannotActOnIt";
    const std::string name = which;
    if (name == "not taken") {
        InstallTerminationWatch(kShortMs, kLongMs);
        kill(getpid(), SIGTERM);
        Hang();
    } else if (name == "taken") {
        InstallTerminationWatch(kShortMs, kLongMs);
        kill(getpid(), SIGTERM);
        TakeRequest();
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * kShortMs)); // past the bound
        EXPECT_FALSE(TakeTerminationRequest()) << "taken twice";
    } else if (name == "taken but not ending") {
        InstallTerminationWatch(kLongMs, kShortMs);
        kill(getpid(), SIGTERM);
        TakeRequest();
        Hang();
    } else if (name == "asked twice") {
        InstallTerminationWatch(kLongMs, kLongMs);
        kill(getpid(), SIGTERM);
        TakeRequest();
        kill(getpid(), SIGTERM);
        Hang();
    }
}

TEST(TerminationRequest, EndsTheProgramThatCannotActOnIt)
{
    struct Case {
        const char* name;
        bool ended;  // by the request's signal, else the program ended itself with 0
        int atLeastMs; // the program's own chance to act
    };
    const Case cases[] = {
        {"not taken", true, kShortMs},
        {"taken", false, 0},
        {"taken but not ending", true, kShortMs},
        {"asked twice", true, 0},
    };
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    for (const Case& c : cases) {
        setenv(kCaseVariable, c.name, 1);
        const auto start = std::chrono::steady_clock::now();
        ChildProcessResult result =
            RunChildProcess(program, {"--gtest_filter=TerminationRequestChild.*"}, kChildLimitMs);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        unsetenv(kCaseVariable);
        ASSERT_NE(result.end, ChildProcessResult::End::TimedOut) << c.name << ": still running after "
                                                                  << kChildLimitMs << " ms\n" << result.output;
        if (c.ended) {
            EXPECT_EQ(result.end, ChildProcessResult::End::Signalled) << c.name << "\n" << result.output;
            EXPECT_EQ(result.code, SIGTERM) << c.name;
        } else {
            EXPECT_EQ(result.end, ChildProcessResult::End::Exited) << c.name << "\n" << result.output;
            EXPECT_EQ(result.code, 0) << c.name << "\n" << result.output;
        }
        EXPECT_GE(ms.count(), c.atLeastMs) << c.name << ": ended before the program could act";
        EXPECT_EQ(result.output.find("taken") != std::string::npos, std::string(c.name) != "not taken") << c.name;
    }
}

} // namespace
} // namespace platform
