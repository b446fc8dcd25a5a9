/*
 * Draws a rectangle of a picture with a caller's fade factor; alpha 200 at factor 128 gives 25600
 * / 255, drawn as 100.
 */
#include "game/effects/RectParticle.h"

namespace Mivo {

RectParticle::RectParticle(float vx, float vy, float gravity, Image* image, const Rect& source)
    : ImageParticleBase(vx, vy, gravity, image), mSourceRect(source)
{
}

void RectParticle::Draw(Graphics& g)
{
    (void)g;
}

void RectParticle::Draw(Graphics& g, float factor)
{
    DrawSource(g, mSourceRect, int(float(int(mAlpha)) * factor / 255), true);
}

} // namespace Mivo
