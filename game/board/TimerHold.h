#pragma once
// How the freeze-time effect stops the level timer while it runs: the board implements it.
// Threads: main thread only.

namespace Mivo {

class TimerHold {
public:
    virtual ~TimerHold() = default;
    // A held timer runs again.
    virtual void ReleaseTimer() = 0;
    // A running timer is held; returns whether it was held before (1) or not (0).
    virtual int HoldTimer() = 0;
};

} // namespace Mivo
