#pragma once
// A clock that moves only when told: `Sleep` advances it by the time asked, `Advance` by
// hand. Install it with `platform::SetActiveClock(&clock)` so that timing rules run exactly
// and without waiting. `InstallVirtualClock` does both and restores the system clock when
// it goes out of scope.
//
// [X] millisecond tick with 32-bit wrap, counter at 1 MHz
// [X] Sleep advances the time; Sleep(0) only yields
// [ ] sleeping threads do not wait for one another: every Sleep advances the one clock

#include "platform/Clock.h"

#include <atomic>

namespace platform {

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(uint32_t startMs = 100000) : mMicros(int64_t(startMs) * 1000) {}

    uint32_t TickMs() override { return uint32_t(mMicros.load() / 1000); }
    int64_t Counter() override { return mMicros.load(); }
    int64_t CounterFrequency() override { return 1'000'000; }
    void Sleep(uint32_t ms) override;

    void Advance(uint32_t ms) { mMicros += int64_t(ms) * 1000; }
    void AdvanceMicros(int64_t us) { mMicros += us; }
    // Total milliseconds passed in Sleep calls, and their number.
    uint64_t SleptMs() const { return mSlept.load(); }
    int SleepCalls() const { return mSleepCalls.load(); }

private:
    std::atomic<int64_t> mMicros;
    std::atomic<uint64_t> mSlept{0};
    std::atomic<int> mSleepCalls{0};
};

// Installs a virtual clock for the lifetime of this object.
class InstallVirtualClock {
public:
    explicit InstallVirtualClock(uint32_t startMs = 100000) : mClock(startMs) { SetActiveClock(&mClock); }
    ~InstallVirtualClock() { SetActiveClock(nullptr); }
    InstallVirtualClock(const InstallVirtualClock&) = delete;
    InstallVirtualClock& operator=(const InstallVirtualClock&) = delete;

    VirtualClock& operator*() { return mClock; }
    VirtualClock* operator->() { return &mClock; }

private:
    VirtualClock mClock;
};

} // namespace platform
