#pragma once
// A number that steps toward a target by a fixed amount per call: frame alphas, spin angles
// and label scales of the effects and the board are driven by it.
//
// The owner calls `Step` once per tick (or as often as its animation needs) and reads `value`.
// Once done it stays done until the owner clears the flag. Threads: the owner's thread.

namespace Mivo {

struct ValueFader {
    // Returns true at once when already done. Otherwise adds the step, clamps at the target in
    // the step's direction and sets done when the value equals the target; returns done. With
    // a step of 0 the fader is done only when the value already equals the target.
    bool Step()
    {
        if (done)
            return true;
        value += step;
        if ((step > 0 && value >= target) || (step < 0 && value <= target))
            value = target;
        done = value == target;
        return done;
    }

    float value = 0;
    float target = 0;
    float step = 0;
    bool done = false;
};

} // namespace Mivo
