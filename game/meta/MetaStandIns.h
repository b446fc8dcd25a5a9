#pragma once
// The stand-in for the blinking sprite the secret dialog's dog winks with, kept until the
// dialog takes the shell's `BlinkSprite`. Ownership: the sprite borrows its picture. Main
// thread only.

#include "game/effects/Sprite.h"

#include <vector>

namespace Mivo {

class Graphics;

// A sprite shown for `mShownUpdates` each time the next wait of the cyclic list has passed.
class StandInBlinkSprite : public Sprite {
public:
    void SetIntervals(std::vector<int> intervals);
    void Update();
    void Draw(Graphics& g);
    bool IsShown() const { return mShownLeft > 0; }

    std::vector<int> mIntervals;
    int mShownUpdates = 20;
    size_t mNext = 0;
    int mWaited = 0;
    int mShownLeft = 0;
};

} // namespace Mivo
