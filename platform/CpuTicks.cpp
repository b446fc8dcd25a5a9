#include "platform/CpuTicks.h"

#include "platform/Clock.h"

#include <chrono>
#include <sys/resource.h>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace platform {

uint64_t ReadCpuTicks()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
#endif
}

namespace {

// Raises the calling thread's scheduling priority as far as the process is allowed (an
// ordinary user may only lower it) and puts it back on destruction.
class RaisedPriority {
public:
    RaisedPriority()
        : mOld(getpriority(PRIO_PROCESS, 0))
    {
        mRaised = setpriority(PRIO_PROCESS, 0, -20) == 0;
    }
    ~RaisedPriority()
    {
        if (mRaised)
            setpriority(PRIO_PROCESS, 0, mOld);
    }
    RaisedPriority(const RaisedPriority&) = delete;
    RaisedPriority& operator=(const RaisedPriority&) = delete;

private:
    int mOld;
    bool mRaised = false;
};

} // namespace

int64_t CalibrateCpuTickRate()
{
    RaisedPriority priority;
    int64_t frequency = QueryPerformanceFrequency();
    if (frequency <= 0)
        return 0;
    int64_t target = QueryPerformanceCounter() + frequency / 100;
    uint64_t first = ReadCpuTicks();
    while (QueryPerformanceCounter() < target) {
    }
    uint64_t last = ReadCpuTicks();
    return int64_t(last - first) * 100;
}

} // namespace platform
