#include "platform/TerminationRequest.h"

#include <signal.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace platform {
namespace {

// The signals handled, each with a timer that sends it again. The handler goes back to the
// signal's default action as it runs (SA_RESETHAND), so the signal sent again, like a second
// request from outside, ends the process. No thread is needed, and only calls that a signal
// handler may make are made after a request.
constexpr int kSignals[] = {SIGTERM, SIGINT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

std::atomic<int> gRequest{0}; // the signal of the first request; 0 before any
std::atomic<bool> gTaken{false};
timer_t gRepeat[kSignalCount];
bool gHandled[kSignalCount] = {};
int gTakeWithinMs = 0;
int gEndWithinMs = 0;

int IndexOf(int signal)
{
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == signal)
            return i;
    return -1;
}

// Sends `signal` again after `ms` (at once for 0), unless the process ends before.
void RepeatAfter(int signal, int ms)
{
    const int i = IndexOf(signal);
    if (i < 0 || !gHandled[i])
        return;
    itimerspec when{};
    when.it_value.tv_sec = ms / 1000;
    when.it_value.tv_nsec = (ms % 1000) * 1000000L + 1; // a zero time would disarm the timer
    timer_settime(gRepeat[i], 0, &when, nullptr);
}

void OnTerminationSignal(int signal)
{
    const int saved = errno;
    int first = 0;
    if (gRequest.compare_exchange_strong(first, signal))
        RepeatAfter(signal, gTakeWithinMs);
    else
        RepeatAfter(first, 0); // a second request, by the other signal
    errno = saved;
}

// Only a signal at its default action is handled.
void Handle(int index)
{
    const int signal = kSignals[index];
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) ||
        current.sa_handler != SIG_DFL)
        return;
    sigevent repeat{};
    repeat.sigev_notify = SIGEV_SIGNAL;
    repeat.sigev_signo = signal;
    if (timer_create(CLOCK_MONOTONIC, &repeat, &gRepeat[index]) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigemptyset(&action.sa_mask);
    gHandled[index] = true; // before the handler can run
    gHandled[index] = sigaction(signal, &action, nullptr) == 0;
}

} // namespace

void InstallTerminationWatch(int takeWithinMs, int endWithinMs)
{
    static std::once_flag once;
    std::call_once(once, [&] {
        gTakeWithinMs = takeWithinMs;
        gEndWithinMs = endWithinMs;
        for (int i = 0; i < kSignalCount; ++i)
            Handle(i);
    });
}

bool TakeTerminationRequest()
{
    const int signal = gRequest.load();
    if (signal == 0 || gTaken.exchange(true))
        return false;
    RepeatAfter(signal, gEndWithinMs);
    return true;
}

} // namespace platform
