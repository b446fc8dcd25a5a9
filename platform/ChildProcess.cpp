#include "platform/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How often a child that has closed its output is asked whether it has ended.
constexpr auto kReapInterval = std::chrono::milliseconds(2);

// A file descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : mFd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    int Get() const { return mFd; }
    void Close()
    {
        if (mFd >= 0)
            ::close(mFd);
        mFd = -1;
    }

private:
    int mFd;
};

int MillisecondsLeft(SteadyClock::time_point deadline)
{
    const long long left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return left <= 0 ? 0 : int(std::min<long long>(left, INT_MAX));
}

// posix_spawn rather than fork and exec by hand: it does not copy this (large, threaded)
// process's page tables, and it reports a program that cannot be run as an error here
// rather than as an exit status of the child. The output pipe becomes the child's standard
// output before /dev/null takes fd 0, so that a pipe end that happens to sit on fd 0
// (a parent started with its input closed) still reaches it.
pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments, int output, int* error)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Descriptors opened without close-on-exec (by us or by a library) stay ours.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    // The child starts with no signal blocked and every handled one back at its default: it
    // is its own program, not a copy of this one.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t child = -1;
    *error = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return *error == 0 ? child : -1;
}

// Reads until the child closes its output; false when the deadline came first.
bool ReadUntilClosed(int fd, SteadyClock::time_point deadline, size_t maxOutput, std::string& output)
{
    char buffer[4096];
    while (SteadyClock::now() < deadline) {
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return count == 0;
        output.append(buffer, std::min(size_t(count), maxOutput - std::min(maxOutput, output.size())));
    }
    return false;
}

enum class Reaped { Yes, NotYet, Lost };

Reaped TryReap(pid_t child, int& status, int flags)
{
    for (;;) {
        const pid_t done = ::waitpid(child, &status, flags);
        if (done == child)
            return Reaped::Yes;
        if (done == 0)
            return Reaped::NotYet;
        if (errno != EINTR)
            return Reaped::Lost; // ECHILD: SIGCHLD is ignored and the system reaped it
    }
}

// Waits for a child that has closed its output to end; false when the deadline came first.
bool ReapUntil(pid_t child, SteadyClock::time_point deadline, int& status, Reaped& reaped)
{
    for (;;) {
        reaped = TryReap(child, status, WNOHANG);
        if (reaped != Reaped::NotYet)
            return true;
        if (SteadyClock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kReapInterval);
    }
}

} // namespace

ChildProcessResult RunChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                                   uint32_t timeoutMs, size_t maxOutput)
{
    ChildProcessResult result;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        result.code = errno;
        return result;
    }
    Descriptor reader(ends[0]);
    Descriptor writer(ends[1]);
    const pid_t child = Spawn(program, arguments, writer.Get(), &result.code);
    // From here the child holds the only writing end: its exit is our end of file.
    writer.Close();
    if (child < 0)
        return result;

    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    Reaped reaped = Reaped::NotYet;
    if (!ReadUntilClosed(reader.Get(), deadline, maxOutput, result.output) ||
        !ReapUntil(child, deadline, status, reaped)) {
        ::kill(child, SIGKILL);
        TryReap(child, status, 0);
        result.end = ChildProcessResult::End::TimedOut;
        result.code = 0;
        return result;
    }
    if (reaped == Reaped::Lost) {
        result.end = ChildProcessResult::End::Exited;
        result.code = -1;
    } else if (WIFEXITED(status)) {
        result.end = ChildProcessResult::End::Exited;
        result.code = WEXITSTATUS(status);
    } else {
        result.end = ChildProcessResult::End::Signalled;
        result.code = WTERMSIG(status);
    }
    return result;
}

} // namespace platform
