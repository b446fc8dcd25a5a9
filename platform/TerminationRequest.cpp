#include "platform/TerminationRequest.h"

#include "platform/CrashCatcher.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// How often the watcher looks whether the pump has taken the request.
constexpr int kLookEveryMs = 50;

// Only what a signal handler may touch, and nothing with a destructor: the watcher may still
// run while the program's statics are destroyed at its end.
std::atomic<int> gRequest{0}; // the signal of the first request; 0 before any
std::atomic<bool> gTaken{false};
int gWake[2] = {-1, -1}; // the handler writes the signal's number, one byte per request
int gTakeWithinMs = 0;
int gEndWithinMs = 0;

void OnTerminationSignal(int signal)
{
    const int saved = errno;
    int none = 0;
    gRequest.compare_exchange_strong(none, signal);
    const auto byte = static_cast<unsigned char>(signal);
    (void)!write(gWake[1], &byte, 1);
    errno = saved;
}

// Waits at most `ms` (-1: without a limit) for a request; true when one came. A forked copy
// of the program (a message box's) shares the pipe: its request counts as the program's.
bool AwaitRequest(int ms)
{
    pollfd wake{gWake[0], POLLIN, 0};
    int ready = 0;
    do
        ready = poll(&wake, 1, ms);
    while (ready < 0 && errno == EINTR);
    unsigned char byte = 0;
    if (ready <= 0 || read(gWake[0], &byte, 1) != 1)
        return false;
    int none = 0;
    gRequest.compare_exchange_strong(none, byte);
    return true;
}

[[noreturn]] void EndProcess()
{
    const int signal = gRequest.load();
    static const char kLine[] = "The program did not close after a termination request: it is ended\n";
    (void)!write(STDERR_FILENO, kLine, sizeof kLine - 1);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);
}

int MsSince(std::chrono::steady_clock::time_point start)
{
    auto elapsed = std::chrono::steady_clock::now() - start;
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// Ends the process once `limitMs` have passed since `start` or at a further request, and
// returns as soon as `done` holds.
void EndUnless(const std::atomic<bool>& done, std::chrono::steady_clock::time_point start, int limitMs)
{
    while (!done) {
        const int left = limitMs - MsSince(start);
        if (left <= 0 || AwaitRequest(std::min(left, kLookEveryMs)))
            EndProcess();
    }
}

void Watch()
{
    PrepareThreadForCrashes();
    while (!AwaitRequest(-1)) {
    }
    EndUnless(gTaken, std::chrono::steady_clock::now(), gTakeWithinMs);
    const std::atomic<bool> never{false};
    EndUnless(never, std::chrono::steady_clock::now(), gEndWithinMs);
}

// Only a signal at its default action is handled; the handler goes back to the default
// action as it runs, so a second request of the same signal ends the process at once.
void Handle(int signal)
{
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) ||
        current.sa_handler != SIG_DFL)
        return;
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

} // namespace

void InstallTerminationWatch(int takeWithinMs, int endWithinMs)
{
    static std::once_flag once;
    std::call_once(once, [&] {
        if (pipe2(gWake, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        gTakeWithinMs = takeWithinMs;
        gEndWithinMs = endWithinMs;
        std::thread(Watch).detach();
        Handle(SIGTERM);
        Handle(SIGINT);
    });
}

bool TakeTerminationRequest()
{
    return gRequest.load() != 0 && !gTaken.exchange(true);
}

} // namespace platform
