// A test that crashes ends its program at once, with the crash's stack in the output, even
// where the program's application object has enabled the crash reporter.

#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace Mivo::test {
namespace {

using platform::ChildProcessResult;

// Far more than a crash and the naming of its frames take on a loaded machine, and far less
// than the minutes a crashed program waits for a reporter that nobody answers.
constexpr uint32_t kEndsWithinMs = 90000;

// Runs one case of the crashing program with its standard error joined to its output, in
// temporary and runtime folders of its own, which a crashed program cannot clean up.
ChildProcessResult RunCrashingTest(const std::string& test, const std::filesystem::path& folder)
{
    const char* script = "export TMPDIR=\"$1\" XDG_RUNTIME_DIR=\"$1\"; exec \"$0\" \"$2\" 2>&1";
    return platform::RunChildProcess("/bin/sh", {"-c", script, MIVO_CRASHING_TESTS, folder.string(),
                                                 "--gtest_filter=" + test},
                                     kEndsWithinMs, 1 << 20);
}

TEST(TestCrashCatcher, ACrashEndsTheTestProgramAtOnceWithItsStack)
{
    struct Case {
        const char* test;
        int signal;
        const char* function;
    };
    const Case cases[] = {
        {"CrashingTest.StoresThroughNull", SIGSEGV, "StoreThroughNull"},
        {"CrashingTest.StoresThroughNullWhileAnotherThreadHoldsTheOutput", SIGSEGV, "StoreThroughNull"},
        {"CrashingTest.TakesTheLastOfAnEmptyList", SIGABRT, "TakeTheLastOrder"},
    };
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("crashing-tests-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        std::filesystem::create_directories(folder);
        const auto start = std::chrono::steady_clock::now();
        ChildProcessResult run = RunCrashingTest(c.test, folder);
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
        std::filesystem::remove_all(folder);
        ASSERT_NE(run.end, ChildProcessResult::End::TimedOut)
            << c.test << " was still running after " << seconds << " s; its output:\n"
            << run.output;
        EXPECT_EQ(run.end, ChildProcessResult::End::Signalled) << c.test << ":\n" << run.output;
        EXPECT_EQ(run.code, c.signal) << c.test << ":\n" << run.output;
        EXPECT_NE(run.output.find(c.function), std::string::npos)
            << c.test << ": the stack names the crashing function " << c.function << ":\n"
            << run.output;
    }
}

} // namespace
} // namespace Mivo::test
