#pragma once
// A picture shown only for short moments: after each wait of a cyclic list of waits it
// shows for a fixed number of updates and hides again. Eye blinks laid over the comic and
// secret pictures use it.
//
// Frame table for waits {100, 40} and the default show length 20 (updates counted from the
// first `Update`):
//
//   updates 1..99     hidden, waiting 100
//   update  100       shows
//   updates 101..119  shown; in update 120 it hides, the next wait (40) begins
//   update  160       shows again for 20, then the list wraps to 100
//
// A wait of 0 or below never elapses (the counter is at least 1 when compared), so the
// sprite stays hidden from then on; so does a sprite without waits. Ownership and picture
// as `Sprite`. Main thread only.

#include "game/effects/Sprite.h"

#include <vector>

namespace Mivo {

class BlinkSprite : public Sprite {
public:
    static constexpr int kDefaultShowLength = 20;

    // Copies the list; the current index is kept (and wraps on the next change of wait).
    void SetIntervals(const std::vector<int>& waits);
    // Places the sprite by its centre.
    void SetCenterPos(int x, int y);
    // One update of the wait or show count.
    void Update();
    // The picture at full opacity while showing; nothing otherwise.
    void Draw(Graphics& g);
    bool IsShowing() const { return mShowing; }

    std::vector<int> mWaits;
    int mWaitCounter = 0;
    int mShowCounter = 0;
    int mShowLength = kDefaultShowLength;
    size_t mWaitIndex = 0;
    bool mShowing = false;
};

} // namespace Mivo
