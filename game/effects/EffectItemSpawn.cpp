// Where and how a new particle of an effect item starts: its place by the item's shape, its
// start direction, rotation and frame. The random draws keep the order below, so a seed gives
// the same particles.

#include "game/effects/EffectItem_t.h"

#include "framework/images/MemoryImage.h"
#include "game/effects/EffectMath.h"

#include <cmath>

namespace Mivo {
namespace {

// Draws of the shape sampling before it gives up on a picture without accepted pixels.
constexpr int kShapeDrawLimit = 1000;

// These are the numbers stored under the "Shape" key, so renumbering them would change existing
// effect data.
enum Shape { SHAPE_BOX = 0, SHAPE_PICTURE = 1, SHAPE_OUTLINE = 2, SHAPE_ELLIPSE = 3 };

} // namespace

// Fills place, direction, rotation and frame only. Emit sets the life afterwards, and
// StepParticles, in the same tick, computes size and colour.
EffectParticle EffectItem_t::Spawn()
{
    const float r = CycleFraction();
    EffectParticle particle;
    const Vec2f at = SpawnPosition(r);
    particle.x = at.x;
    particle.y = at.y;
    particle.direction = StartDirection(r);
    // The generator is drawn from only when the angle type is not 0; otherwise every particle
    // starts at the fixed angle.
    particle.rotation = mAngleType != 0 ? float(platform::CRand()) * 6.28f / float(platform::kCRandMax) : mAngle;
    particle.frame = mRandomFrame ? RandomPick(mFramesCount) : 0;
    return particle;
}

Vec2f EffectItem_t::SpawnPosition(float r)
{
    const int w = TruncToInt(Graph(GRAPH_WIDTH, r));
    const int h = TruncToInt(Graph(GRAPH_HEIGHT, r));
    // Integer halves: a width of 5 gives 2, so the range asked for is -2 to 2.
    const int halfW = w / 2, halfH = h / 2;
    Vec2f at;
    switch (mShape) {
    case SHAPE_BOX: {
        const int dx = RandomInt(-halfW, halfW);
        const int dy = RandomInt(-halfH, halfH);
        at = {mX + float(dx), mY + float(dy)};
        // The box point is drawn first in any case; SampleShape overwrites it only when it accepts
        // a pixel, so a failed sampling leaves it standing.
        if (mShapeImage)
            SampleShape(w, h, at);
        break;
    }
    case SHAPE_PICTURE:
        if (mShapeImage) {
            at = {mX, mY};
            SampleShape(w, h, at);
        }
        break;
    case SHAPE_OUTLINE: {
        RandomInt(-halfW, halfW); // drawn and unused: the outline's draws follow it
        int dx = 0, dy = 0;
        // Restart sets the counter to 0, so the first particle after it lies on the top side.
        switch (mOutlineCounter) {
        case 0:
            dx = RandomInt(-halfW, halfW), dy = -halfH;
            break;
        case 1:
            dx = halfW, dy = RandomInt(-halfH, halfH);
            break;
        case 2:
            dx = RandomInt(-halfW, halfW), dy = halfH;
            break;
        default:
            dx = -halfW, dy = RandomInt(-halfH, halfH);
            break;
        }
        mOutlineCounter = (mOutlineCounter + 1) % 4;
        at = {mX + float(dx), mY + float(dy)};
        break;
    }
    case SHAPE_ELLIPSE: {
        at = {mX, mY};
        // Both halves are divisors or radii below; a box too thin for them puts the particle on
        // the emitter.
        if (halfW != 0 && halfH != 0) {
            const int a = halfW, b = halfH;
            const int g = RandomInt(-a, a);
            const float ratio = float(g) * float(g) / (float(a) * float(a));
            // Solves the ellipse for the height at column g. With a = 50, b = 20 and g = 25 the
            // ratio is 0.25, 0.75 * 400 is 300, and its root truncates to 17: the point lies 17
            // below the centre, or 17 above when the counter is 1.
            int k = TruncToInt((1 - ratio) * float(b) * float(b));
            k = TruncToInt(std::sqrt(float(k)));
            at = {mX + float(g), mY + float(mOutlineCounter == 1 ? -k : k)};
        }
        mOutlineCounter = (mOutlineCounter + 1) % 2;
        break;
    }
    default:
        break;
    }
    return at;
}

bool EffectItem_t::SampleShape(int w, int h, Vec2f& at) const
{
    // The cast gives null both for no picture and for one that is not a MemoryImage, and either
    // refuses the sampling.
    auto* picture = dynamic_cast<MemoryImage*>(mShapeImage);
    if (!picture || picture->GetWidth() <= 0 || picture->GetHeight() <= 0)
        return false;
    const int width = picture->GetWidth(), height = picture->GetHeight();
    const uint32_t* pixels = picture->GetPixels();
    for (int draw = 0; draw < kShapeDrawLimit; ++draw) {
        const int ix = RandomPick(width);
        const int iy = RandomPick(height);
        const uint32_t pixel = pixels[size_t(iy) * width + ix];
        // Transparent pixels are refused unless their lowest byte is 0 as well.
        if ((pixel >> 24) == 0 && (pixel & 0xFF) != 0)
            continue;
        // Scales the pixel's place to the box and centres it: column 75 of 100 in a box 40 wide
        // gives 30, less 20, so mX + 10.
        at = {float(TruncToInt(float(ix) / float(width) * float(w))) + mX - float(w / 2),
              float(TruncToInt(float(iy) / float(height) * float(h))) + mY - float(h / 2)};
        return true;
    }
    return false;
}

Vec2f EffectItem_t::StartDirection(float r)
{
    const float spread = Graph(GRAPH_START_SPREAD, r);
    const float direction = Graph(GRAPH_START_DIRECTION, r);
    float angle = 0;
    if (mUseDeltaAngle) {
        // Computed once and then kept, also across Restart. Emit spawns only when NUMBER truncates
        // to at least 1 at this same r, so the divisor is not 0. A direction of 6.28 with 4
        // particles gives steps of 1.57, and the list size, taken before the new particle is
        // added, picks the multiple.
        if (mDirectionStep == 0)
            mDirectionStep = direction / Graph(GRAPH_NUMBER, r);
        angle = mDirectionStep * float(mParticles.size());
    } else {
        // Gives an angle within half the spread either side of the direction. The quarter turn
        // taken off makes direction 0 point straight up, as y grows downwards.
        angle = float(platform::CRand()) * spread / float(platform::kCRandMax) + (direction - 1.5707964f) -
                spread / 2;
    }
    return Vec2f{std::cos(angle), std::sin(angle)}.Normalized();
}

} // namespace Mivo
