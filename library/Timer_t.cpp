/*
 * Measures elapsed seconds with the performance counter, or with the millisecond tick count where
 * the counter has no frequency. TimerSharedState settles that choice once, and MakeStopwatch
 * applies it to each Timer_t, which starts running at construction.
 */
#include "library/Timer_t.h"

#include "platform/Clock.h"

void ExactTimer_t::Start() { startCount = platform::QueryPerformanceCounter(); }

double ExactTimer_t::Elapsed()
{
    int64_t now = platform::QueryPerformanceCounter();
    return double(now - startCount) / double(TimerSharedState::Get().frequency);
}

double ExactTimer_t::Lap()
{
    int64_t now = platform::QueryPerformanceCounter();
    double seconds = double(now - startCount) / double(TimerSharedState::Get().frequency);
    // The reading that ends this lap also starts the next, so no time is lost between laps.
    startCount = now;
    return seconds;
}

void SimpleTimer_t::Start() { startMs = platform::GetTickCount(); }

// Unsigned subtraction survives one wrap of the tick count: from 4294967000 to 704 gives 1000 ms.
// Spans of 2^32 ms, about 49.7 days, start again at 0.
double SimpleTimer_t::Elapsed() { return uint32_t(platform::GetTickCount() - startMs) * 0.001; }

double SimpleTimer_t::Lap()
{
    uint32_t now = platform::GetTickCount();
    double seconds = uint32_t(now - startMs) * 0.001;
    startMs = now;
    return seconds;
}

TimerSharedState& TimerSharedState::Get()
{
    static TimerSharedState state = [] {
        TimerSharedState s;
        s.frequency = platform::QueryPerformanceFrequency();
        s.perfCounterAvailable = s.frequency > 0;
        return s;
    }();
    return state;
}

namespace {

std::unique_ptr<ITimer_t> MakeStopwatch()
{
    TimerSharedState& shared = TimerSharedState::Get();
    // Counted before the stopwatch exists, as the system tick here already has 1 ms
    // resolution and there is no timer period to raise for the first user.
    ++shared.users;
    // This test also keeps ExactTimer_t from dividing by a zero frequency.
    if (shared.perfCounterAvailable)
        return std::make_unique<ExactTimer_t>();
    return std::make_unique<SimpleTimer_t>();
}

} // namespace

Timer_t::Timer_t() : inner(MakeStopwatch()) { inner->Start(); }

// Balances the increment in MakeStopwatch.
Timer_t::~Timer_t() { --TimerSharedState::Get().users; }
