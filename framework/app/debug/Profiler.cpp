/*
 * Measures named stretches of code by logging time-stamped start and stop events and adding them
 * up afterwards. LogEvent appends to mEvents while mRunning is set; Stop replays that log in order
 * through Process, which builds one timer per name in mTimers, and then converts ticks to
 * milliseconds. GetReport formats what the last Stop left behind, so it is called after a Stop.
 */
#include "framework/app/debug/Profiler.h"

#include "framework/common/Strings.h"
#include "platform/CpuTicks.h"

#include <algorithm>
#include <cctype>

namespace Mivo {

uint64_t ProfileTickSource::Now()
{
    return platform::ReadCpuTicks();
}

int64_t ProfileTickSource::CalibrateRate()
{
    return platform::CalibrateCpuTickRate();
}

Profiler& Profiler::Global()
{
    // The profiler keeps a reference to the tick source, so the source is declared first: it is
    // then built earlier and destroyed later.
    static ProfileTickSource cpuTicks;
    static Profiler profiler(cpuTicks);
    return profiler;
}

// Names that differ only in letter case share one timer, listed under the spelling of its first
// start.
bool Profiler::NameLess::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

void Profiler::Start()
{
    mTimers.clear();
    mEvents.clear();
    mOverheadTicks = 0;
    mRunning = true;
    mStartTick = mTicks.Now();
}

void Profiler::LogEvent(const char* name, bool isStart)
{
    if (mRunning)
        mEvents.push_back({name, mTicks.Now(), isStart});
}

void Profiler::Process(const ProfileEvent& event)
{
    if (event.isStart) {
        ProfileTimer& timer = mTimers[event.name];
        ++timer.calls;
        // Only the outermost start sets the time. Starts at 100 and 120 with stops at 150 and 200
        // give 2 calls and one stretch of 100 ticks.
        if (++timer.depth == 1)
            timer.startTick = event.tick;
        return;
    }
    auto found = mTimers.find(event.name);
    // A stop with no open start would leave the depth below zero and spoil every later
    // measurement of the name, so it is ignored like a stop of an unknown name.
    if (found == mTimers.end() || found->second.depth == 0)
        return;
    ProfileTimer& timer = found->second;
    if (--timer.depth > 0)
        return;
    uint64_t elapsed = event.tick - timer.startTick;
    timer.totalTicks += elapsed;
    timer.longest = std::max(timer.longest, double(elapsed));
}

void Profiler::Stop()
{
    uint64_t end = mTicks.Now();
    uint64_t processing = mTicks.Now();
    for (const ProfileEvent& event : mEvents)
        Process(event);
    mEvents.clear();
    mOverheadTicks += mTicks.Now() - processing;
    mRunning = false;

    if (mTickRate <= 0) {
        mTickRate = mTicks.CalibrateRate();
        // A rate of 1 keeps the divisions below defined when calibration fails. Being positive it
        // is also kept, so later stops do not calibrate again.
        if (mTickRate <= 0)
            mTickRate = 1;
    }
    double rate = double(mTickRate);
    mTotalMs = double(int64_t(end - mOverheadTicks - mStartTick)) * 1000.0 / rate;
    for (auto& [name, timer] : mTimers) {
        timer.totalMs = double(timer.totalTicks) * 1000.0 / rate;
        // The field changes unit in place, so this loop must run only once per Start.
        timer.longest = timer.longest * 1000.0 / rate;
    }
}

std::string Profiler::GetReport() const
{
    std::string report = FormatString("Total Time: %.2f\n", mTotalMs);
    for (const auto& [name, timer] : mTimers) {
        // Timers are created only by a start, so the call count is at least 1 and the average is
        // defined.
        report += FormatString("%s (%d calls, %%%.2f time): %.2f (%.2f avg, %.2f longest)\n", name.c_str(),
                               timer.calls, timer.totalMs / mTotalMs * 100.0, timer.totalMs,
                               timer.totalMs / timer.calls, timer.longest);
    }
    return report;
}

void StartProfiler() { Profiler::Global().Start(); }
void StopProfiler() { Profiler::Global().Stop(); }
bool IsProfilerRunning() { return Profiler::Global().IsRunning(); }
std::string GetProfileReport() { return Profiler::Global().GetReport(); }
int64_t CalibrateTickRate() { return platform::CalibrateCpuTickRate(); }

} // namespace Mivo
