#pragma once
// Running a helper program of our own in a child process and reading what it reports.
//
// The program is started with an argument vector, never through a shell. Its standard input
// is /dev/null, its standard output a pipe to this process, its standard error ours; no other
// descriptor of ours reaches it, and it starts with no signal blocked or handled. The call
// waits for it within a time limit, kills it once the limit has passed, and reaps it in
// every case: no zombie stays behind. Work that may crash or hang (a driver's first use) is
// kept out of this process this way, and so is the memory it leaves behind.
//
// Threads: any thread; the call blocks until the child has ended.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ChildProcessResult {
    enum class End {
        NotStarted, // the program could not be run; `code` is the errno
        Exited,     // it returned from main or called exit; `code` is its exit status, or -1
                    // when the system reaped it for us (SIGCHLD ignored) and the status is lost
        Signalled,  // a signal ended it (a crash, an abort); `code` is the signal number
        TimedOut,   // it was still running at the time limit and has been killed
    };
    End end = End::NotStarted;
    int code = 0;
    std::string output; // what it wrote to its standard output, at most the size asked for
};

// Runs `program` (a path, not looked up in PATH) with `arguments` after its name and waits
// at most `timeoutMs` milliseconds for it to end. Output beyond `maxOutput` bytes is read
// and dropped, so that a chatty child cannot block on a full pipe.
ChildProcessResult RunChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                                   uint32_t timeoutMs, size_t maxOutput = 64 * 1024);

} // namespace platform
