#pragma once
// A particle that draws a fixed source rectangle of its picture (see ImageParticle.h): the
// strips and stars that effects throw, which their owner draws with an alpha factor of its own.
// Threads: main thread only.

#include "game/effects/ImageParticle.h"

namespace Mivo {

class RectParticle : public ImageParticleBase {
public:
    RectParticle(float vx, float vy, float gravity, Image* image, const Rect& source);

    // Nothing: owners draw it with a factor.
    void Draw(Graphics& g) override;
    // The rectangle at (x, y) with alpha (int)((int)alpha x factor / 255).
    void Draw(Graphics& g, float factor);

    Rect mSourceRect;
};

} // namespace Mivo
