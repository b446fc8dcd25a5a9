#pragma once
// Time for the whole program: a millisecond tick that wraps like the original 32-bit
// counter, a high-resolution counter with its frequency, and sleeping.
//
// All of it goes through the active `Clock`, the monotonic system clock unless a test has
// installed another one (see platform/test/VirtualClock.h), so that timing rules can be
// checked exactly and without waiting. Thread-safe: the active clock is swapped only while
// no other thread reads time.

#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps at 2^32.
    virtual uint32_t TickMs() = 0;
    // Counter ticks since an arbitrary start, CounterFrequency() ticks per second.
    virtual int64_t Counter() = 0;
    virtual int64_t CounterFrequency() = 0;
    // Blocks the calling thread for about `ms` milliseconds; 0 only yields.
    virtual void Sleep(uint32_t ms) = 0;
};

// The monotonic system clock.
Clock& SystemClock();

// The clock every function below reads; `SetActiveClock(nullptr)` restores the system clock.
Clock& ActiveClock();
void SetActiveClock(Clock* clock);

inline uint32_t GetTickCount() { return ActiveClock().TickMs(); }
inline int64_t QueryPerformanceCounter() { return ActiveClock().Counter(); }
inline int64_t QueryPerformanceFrequency() { return ActiveClock().CounterFrequency(); }
inline void Sleep(uint32_t ms) { ActiveClock().Sleep(ms); }

} // namespace platform
