/*
 * Counts each sleep and moves the time forward at once instead of blocking.
 */
#include "platform/test/VirtualClock.h"

#include <thread>

namespace platform {

void VirtualClock::Sleep(uint32_t ms)
{
    ++mSleepCalls;
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    mSlept += ms;
    Advance(ms);
}

} // namespace platform
