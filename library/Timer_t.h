#pragma once
// Stopwatches measuring seconds, on the high-resolution counter when the machine has one
// and on the wrapping millisecond tick otherwise (both read through platform/Clock.h).
//
// `Timer_t` owns one stopwatch that starts when the timer is made; callers use `inner`'s
// Start, Elapsed and Lap. A stopwatch belongs to one thread at a time. Timers are made and
// destroyed on one thread (the count of live timers takes no lock).

#include <cstdint>
#include <memory>

class ITimer_t {
public:
    virtual ~ITimer_t() = default;
    // Restarts the measurement at the current clock value.
    virtual void Start() = 0;
    // Seconds since the start; the start is unchanged.
    virtual double Elapsed() = 0;
    // Seconds since the start, then restarts at the clock value just read, so that
    // consecutive laps add up to the whole time.
    virtual double Lap() = 0;
};

// On the high-resolution counter.
class ExactTimer_t final : public ITimer_t {
public:
    void Start() override;
    double Elapsed() override;
    double Lap() override;

private:
    int64_t startCount = 0;
};

// On the millisecond tick; an interval across the tick's 32-bit wrap is still right.
class SimpleTimer_t final : public ITimer_t {
public:
    void Start() override;
    double Elapsed() override;
    double Lap() override;

private:
    uint32_t startMs = 0;
};

// What all timers share, made on first use.
struct TimerSharedState {
    bool perfCounterAvailable = false;
    int users = 0; // live Timer_t objects
    int64_t frequency = 0;

    static TimerSharedState& Get();
};

class Timer_t {
public:
    Timer_t();
    virtual ~Timer_t();
    Timer_t(const Timer_t&) = delete;
    Timer_t& operator=(const Timer_t&) = delete;

    const std::unique_ptr<ITimer_t> inner; // an ExactTimer_t when the counter exists
};
