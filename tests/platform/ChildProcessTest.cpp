// Helper programs in a child process: what they write comes back, every way they can end is
// told apart, a hanging one is killed at the time limit, and none is left unreaped or given
// our descriptors or our standard input.

#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

using End = ChildProcessResult::End;

ChildProcessResult RunShell(const std::string& script, uint32_t timeoutMs = 10000, size_t maxOutput = 64 * 1024)
{
    return RunChildProcess("/bin/sh", {"-c", script}, timeoutMs, maxOutput);
}

// No child of this process is left, running or unreaped.
void ExpectNoChildLeft()
{
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(ChildProcess, TellsHowTheChildEndedWithWhatItWrote)
{
    struct Case {
        const char* script;
        End end;
        int code;
        const char* output;
    };
    const Case cases[] = {
        {"printf 'one\\ntwo'", End::Exited, 0, "one\ntwo"},
        {"printf partial; exit 3", End::Exited, 3, "partial"},
        {"printf before; kill -SEGV $$", End::Signalled, SIGSEGV, "before"},
        {"kill -ABRT $$", End::Signalled, SIGABRT, ""},
        // Standard input is /dev/null: a reader sees its end at once instead of waiting.
        {"cat; printf done", End::Exited, 0, "done"},
        // Standard error is not the pipe.
        {"echo noise >&2", End::Exited, 0, ""},
    };
    for (const Case& c : cases) {
        const ChildProcessResult result = RunShell(c.script);
        EXPECT_EQ(result.end, c.end) << c.script;
        EXPECT_EQ(result.code, c.code) << c.script;
        EXPECT_EQ(result.output, c.output) << c.script;
    }
    ExpectNoChildLeft();
}

TEST(ChildProcess, ProgramThatCannotRunReportsWhy)
{
    const ChildProcessResult missing = RunChildProcess("/nonexistent/probe", {}, 1000);
    EXPECT_EQ(missing.end, End::NotStarted);
    EXPECT_EQ(missing.code, ENOENT);
    const ChildProcessResult folder = RunChildProcess("/", {}, 1000);
    EXPECT_EQ(folder.end, End::NotStarted);
    EXPECT_EQ(folder.code, EACCES);
    ExpectNoChildLeft();
}

TEST(ChildProcess, ChildPastTheLimitIsKilledAndReaped)
{
    struct Case {
        const char* script;
        const char* why;
    };
    const Case cases[] = {
        {"printf started; exec sleep 30", "silent"},
        {"exec 1>&-; exec sleep 30", "output closed, still running"},
        {"while :; do echo spam; done", "writes without end"},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const ChildProcessResult result = RunShell(c.script, 300, 1000);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(result.end, End::TimedOut) << c.why;
        EXPECT_LE(result.output.size(), 1000u) << c.why;
        EXPECT_LT(took, std::chrono::seconds(5)) << c.why;
        ExpectNoChildLeft();
    }
}

TEST(ChildProcess, OutputBeyondTheLimitIsDroppedWithoutBlockingTheChild)
{
    // Far more than a pipe holds: a child blocked on a full pipe would end by the time limit.
    const ChildProcessResult result = RunShell("head -c 1000000 /dev/zero | tr '\\0' x", 10000, 10);
    EXPECT_EQ(result.end, End::Exited);
    EXPECT_EQ(result.output, std::string(10, 'x'));
}

TEST(ChildProcess, ChildGetsNoDescriptorOfOurs)
{
    // Opened without close-on-exec, as a library might.
    const int open = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(open, 3);
    const ChildProcessResult result =
        RunShell("if [ -e /proc/self/fd/" + std::to_string(open) + " ]; then echo leaked; else echo closed; fi");
    ::close(open);
    EXPECT_EQ(result.end, End::Exited);
    EXPECT_EQ(result.output, "closed\n");
}

TEST(ChildProcess, ChildStartsWithNoSignalBlocked)
{
    sigset_t blocked;
    sigset_t old;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &old), 0);
    const ChildProcessResult result = RunShell("kill -TERM $$; exec sleep 30", 5000);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    EXPECT_EQ(result.end, End::Signalled);
    EXPECT_EQ(result.code, SIGTERM);
}

} // namespace
} // namespace platform
