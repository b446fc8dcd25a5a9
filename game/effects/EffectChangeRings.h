#pragma once
// The replace bonus's rings: one coloured ring per changed cell, growing from a small random
// scale and fading, faster from tick 40. Done, and the listener (may be null) told, when every
// ring is transparent.
// Ownership: the five ring pictures are loaded by name and owned. Threads: main thread only.

#include "game/effects/Effect.h"
#include "game/effects/PictureHolder.h"

#include <array>
#include <vector>

namespace Mivo {

class EffectChangeRings : public Effect {
public:
    // `points` holds x, y pairs: one ring at each.
    EffectChangeRings(const std::vector<int>& points, EffectListener* listener);
    void Draw(Graphics& g) override;
    bool Update() override;

    struct Ring {
        int picture = 0;
        float x = 0;
        float y = 0;
        float scale = 0;
        float growth = 0;
        float alpha = 255;
        float alphaLoss = 1;
    };
    std::array<PictureHolder, 5> mPictures;
    std::vector<Ring> mRings;
    EffectListener* mListener;
    int mTickCount = 0;
};

} // namespace Mivo
