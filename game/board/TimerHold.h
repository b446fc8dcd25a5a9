#pragma once
// How the freeze-time effect stops the level timer while it runs: the board implements
// `TimerHold`, and hands the effect a `TimerHoldListener` over it, which holds the timer when
// the effect's fliers reach the timer and releases it when the effect ends.
// Ownership: the listener borrows the hold, which must outlive it. Threads: main thread only.

#include "game/effects/EffectListener.h"

namespace Mivo {

class TimerHold {
public:
    virtual ~TimerHold() = default;
    // A held timer runs again.
    virtual void ReleaseTimer() = 0;
    // A running timer is held; returns whether it was held before (1) or not (0).
    virtual int HoldTimer() = 0;
};

class TimerHoldListener : public EffectListener {
public:
    explicit TimerHoldListener(TimerHold* hold) : mHold(hold) {}
    // The effect has ended: the timer runs again.
    bool OnEffectDone() override
    {
        mHold->ReleaseTimer();
        return false;
    }
    // The fliers have arrived: the timer stops.
    bool OnEffectEvent(float x, float y) override
    {
        (void)x, (void)y;
        mHold->HoldTimer();
        return false;
    }

private:
    TimerHold* mHold;
};

} // namespace Mivo
