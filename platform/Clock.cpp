/*
 * Serves time from the steady clock, as milliseconds or nanoseconds, through a replaceable pointer
 * that falls back to one shared system clock while it is null.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

class MonotonicClock final : public Clock {
public:
    uint32_t TickMs() override
    {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch());
        // The cast keeps the low 32 bits, so 4294967301 ms reads as 5; differences of two ticks
        // must be taken unsigned.
        return static_cast<uint32_t>(ms.count());
    }

    int64_t Counter() override
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(Now().time_since_epoch()).count();
    }

    int64_t CounterFrequency() override { return 1'000'000'000; }

    void Sleep(uint32_t ms) override
    {
        if (ms == 0)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

private:
    static std::chrono::steady_clock::time_point Now() { return std::chrono::steady_clock::now(); }
};

std::atomic<Clock*> gActiveClock{nullptr};

} // namespace

Clock& SystemClock()
{
    static MonotonicClock clock;
    return clock;
}

Clock& ActiveClock()
{
    Clock* clock = gActiveClock.load(std::memory_order_acquire);
    return clock ? *clock : SystemClock();
}

// Pairs with the acquire load in `ActiveClock`; only the pointer is kept, so `clock` must outlive
// its use.
void SetActiveClock(Clock* clock) { gActiveClock.store(clock, std::memory_order_release); }

} // namespace platform
