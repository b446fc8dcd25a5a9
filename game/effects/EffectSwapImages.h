#pragma once
// Two pictures circling once round a point (the board's swap): they start opposite each
// other, turn 4 degrees per tick and fade in; done after 91 ticks.
// Ownership: the pictures are the caller's. Threads: main thread only.

#include "game/effects/Effect.h"
#include "game/effects/Sprite.h"

namespace Mivo {

class EffectSwapImages : public Effect {
public:
    EffectSwapImages(Image* imageA, Image* imageB, int centreX, int centreY, int radius);
    // Both pictures, centred, at alpha min(alpha, 255).
    void Draw(Graphics& g) override;
    bool Update() override;

    Sprite mFirst;
    Sprite mSecond;
    float mCentreX;
    float mCentreY;
    float mRadius;
    // Radians.
    float mAngleFirst;
    float mAngleSecond;
    float mAlpha = 255;
    int mCounter = 0;

private:
    void Place();
};

} // namespace Mivo
