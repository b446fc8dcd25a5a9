#pragma once
// Stand-in for the effects library's `ValueFader` until it lands there: a value stepped
// toward a target once per update. Replaced by the real one (same name and members), after
// which this header goes. Main thread only.

namespace Mivo {

struct ValueFader {
    // One step toward the target, clamped to it; true once the value equals the target. With
    // step 0 the fader is done only when the value already stands at the target.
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

    float value = 255.0f;
    float target = 255.0f;
    float step = 0;
    bool done = true;
};

} // namespace Mivo
