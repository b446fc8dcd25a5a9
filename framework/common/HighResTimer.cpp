#include "framework/common/HighResTimer.h"

#include "platform/Clock.h"

namespace Mivo {

void HighResTimer::Start()
{
    mRunning = true;
    mStart = platform::QueryPerformanceCounter();
}

void HighResTimer::Stop()
{
    if (!mRunning)
        return;
    Update();
    mRunning = false;
}

double HighResTimer::GetElapsed()
{
    if (mRunning)
        Update();
    return mElapsedMs;
}

// The product stays in integers so that no precision is lost before the division.
void HighResTimer::Update()
{
    int64_t counted = platform::QueryPerformanceCounter() - mStart;
    mElapsedMs = double(counted * 1000) / double(platform::QueryPerformanceFrequency());
}

} // namespace Mivo
