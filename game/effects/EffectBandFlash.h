#pragma once
// The glow at the end of a score bar's fill: a band of the rating-blick picture (the rows of
// the given rectangle) flashes in and out additively, 25 ticks each way. Done when its alpha
// is back at 0. `BarSegment` starts it when points reach a goal bar.
// Ownership: the picture belongs to the resource manager. Threads: main thread only.

#include "game/effects/Effect.h"
#include "game/effects/FadingImage.h"

namespace Mivo {

class EffectBandFlash : public Effect {
public:
    // The band's corner at (x, y); `rect` gives the rows of the picture to show.
    EffectBandFlash(int x, int y, const Rect& rect);
    void Draw(Graphics& g) override;
    bool Update() override;

    FadingImage mBand;
};

} // namespace Mivo
