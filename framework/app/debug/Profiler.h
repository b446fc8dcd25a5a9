#pragma once
// The profiler behind the F2 debug key: named timers measured in CPU time-stamp ticks
// (platform/CpuTicks.h) between a start and a stop, and the report shown as "Perf Results".
//
// Instrumented code logs start and stop events by name while the profiler runs; the log is
// processed only when the profiler stops, so measuring costs one counter read per event.
// Nested starts of one name count every call but time only the outermost pair. The tick
// rate is calibrated on the first stop and kept for the rest of the run.
//
// Threads: main thread only. The process-wide profiler lives until exit.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Mivo {

struct ProfileEvent {
    const char* name; // a constant text that outlives the run
    uint64_t tick;
    bool isStart;
};

struct ProfileTimer {
    uint64_t startTick = 0;
    uint64_t totalTicks = 0;
    double totalMs = 0.0;
    double longest = 0.0; // ticks while running, milliseconds after the stop
    int depth = 0;        // open starts
    int calls = 0;
};

// Where the profiler takes its time: the CPU counter for the program, a scripted one in tests.
class ProfileTickSource {
public:
    virtual ~ProfileTickSource() = default;
    virtual uint64_t Now();
    // Ticks per second; 0 when it cannot be measured.
    virtual int64_t CalibrateRate();
};

class Profiler {
public:
    explicit Profiler(ProfileTickSource& ticks)
        : mTicks(ticks)
    {
    }
    // The program's profiler, on the CPU counter.
    static Profiler& Global();

    // Discards the timers and the log of the last run and starts measuring.
    void Start();
    // Processes the log and turns every time into milliseconds.
    void Stop();
    bool IsRunning() const { return mRunning; }
    // "Total Time: %.2f\n", then one line per timer in name order, letter case ignored.
    std::string GetReport() const;

    // Stamps and logs an event; ignored while the profiler is stopped.
    void LogEvent(const char* name, bool isStart);

private:
    struct NameLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    void Process(const ProfileEvent& event);

    ProfileTickSource& mTicks;
    bool mRunning = false;
    int64_t mTickRate = 0;
    uint64_t mStartTick = 0;
    uint64_t mOverheadTicks = 0;
    double mTotalMs = 0.0;
    std::vector<ProfileEvent> mEvents;
    std::map<std::string, ProfileTimer, NameLess> mTimers;
};

// The process-wide profiler's operations, as the debug keys use them.
void StartProfiler();
void StopProfiler();
bool IsProfilerRunning();
std::string GetProfileReport();
// CPU time-stamp ticks per second, measured over 10 ms; 0 without a high-resolution counter.
int64_t CalibrateTickRate();

} // namespace Mivo
