#pragma once
// The callback of `EffectSinus`: the restaurant menu screen hears through it that a flying
// menu cell has arrived, and finds the cell by the effect's name.
// Ownership: the effect holds the listener by a plain pointer and never deletes it.
// Threads: main thread only.

namespace Mivo {

class EffectSinus;

class SinusListener {
public:
    virtual ~SinusListener() = default;
    // Called once, in the first tick in which the effect's carrier is at the end of its path
    // (or in its first tick when start and end were equal). The result is not used.
    virtual bool OnSinusArrived(EffectSinus* effect) = 0;
};

} // namespace Mivo
