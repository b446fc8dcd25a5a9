#pragma once
// Animation timing of a picture that is a sheet of animation frames: turns a time in
// milliseconds into a cel number. Filled from the resource manifest ("anim", "framedelay",
// "perframedelay", "framemap", "begindelay", "enddelay"), then finished by `Compute`.
// A plain value owned by one image; no locking.

#include <vector>

namespace Mivo {

enum ImageAnimationType : int {
    ANIM_NONE = 0,
    ANIM_ONCE = 1,
    ANIM_PING_PONG = 2,
    ANIM_LOOP = 3,
};

class ImageAnimation {
public:
    // Finishes the record for `celCount` cels (1 when below 1): builds the ping-pong map,
    // applies the begin and end delays and computes `mTotalTime`. Afterwards `mCelCount` and
    // `mFrameDelay` are at least 1, a non-empty map or delay list has `mCelCount` entries,
    // and `mTotalTime` is at least 1.
    void Compute(int celCount, int beginDelay, int endDelay);
    // The cel shown at `time` ms. Once stops on the last cel; every other type cycles.
    // A negative time counts as 0.
    int GetCel(int time) const;

    int mType = ANIM_NONE;
    int mFrameDelay = 1; // ms per step when no per-step delays are given
    int mCelCount = 1;   // animation steps
    std::vector<int> mPerFrameDelays;
    std::vector<int> mFrameMap; // step -> cel number
    int mTotalTime = 0;         // ms per cycle; set by Compute
};

} // namespace Mivo
