#pragma once
// A stopwatch on the high-resolution counter of platform/Clock.h, in milliseconds. The
// frame-rate overlay measures its one-second windows with one.
//
// Threads: an instance belongs to the thread that uses it.

#include <cstdint>

namespace Mivo {

class HighResTimer {
public:
    // Starts (or restarts) measuring from now.
    void Start();
    // Takes the elapsed time one last time and stops; nothing when not running.
    void Stop();
    // Milliseconds between `Start` and now while running, else up to `Stop`; 0 before any start.
    double GetElapsed();

private:
    void Update();

    int64_t mStart = 0;
    double mElapsedMs = 0.0;
    bool mRunning = false;
};

} // namespace Mivo
