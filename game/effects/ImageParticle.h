#pragma once
// Single particles that fly under gravity and fade out at a constant rate: the sparks,
// flakes and glints that effects and bonuses throw around.
//
// `ImageParticle` draws a cel of its picture and steps to the next cel every few frames
// (tunable, 6 by default); `RectParticle` (RectParticle.h) draws a fixed source rectangle and
// takes an alpha factor from its owner. Both move and fade in `UpdateSmooth` only: velocity
// and position scale with the frame time, the alpha loss is a fixed amount per call, so with
// the default loss of 3 a particle lives 85 calls. A particle is finished (`IsDone`) from the
// call that brings its alpha to 0 or below; its owner then deletes it.
//
// In 3D mode an unscaled particle is drawn twice at its float position (twice as bright when
// additive); in software once at its truncated position.
//
// Ownership: the picture belongs to the creator (usually a resource) and must outlive the
// particle. Threads: main thread only.

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "game/effects/Effect.h"

namespace Mivo {

class Image;

// What both particle kinds share: motion, fade and the draw of one source rectangle.
class ImageParticleBase : public Effect {
public:
    ImageParticleBase(float vx, float vy, float gravity, Image* image);

    // Moves and fades; nothing once the alpha is 0 or below.
    void UpdateSmooth(float frameTime) override;
    bool IsDone() override { return mAlpha <= 0; }

    // Per unit of frame time.
    float mVelocityX;
    float mVelocityY;
    // Added to the y velocity per unit of frame time.
    float mGravity;
    // The top-left corner of the drawn rectangle; set by the creator.
    float mX = 0;
    float mY = 0;
    int mUpdateCount = 0;
    // Taken from the alpha at every `UpdateSmooth`.
    float mAlphaLoss = 3;
    // 0..255.
    float mAlpha = 255;
    Image* mImage;
    // Tint; creators set white.
    Color mColor{0, 0, 0, 255};
    // Drawn through a transform when not 1.
    float mScale = 1;
    bool mAdditive = true;

protected:
    // `source` of the picture in the particle's colour at `alpha`; `twice3D` also repeats the
    // transformed draw in 3D mode.
    void DrawSource(Graphics& g, const Rect& source, int alpha, bool twice3D);
};

class ImageParticle : public ImageParticleBase {
public:
    ImageParticle(float vx, float vy, float gravity, Image* image);

    // The current cel at (x, y).
    void Draw(Graphics& g) override;
    // Moves and fades; every N-th call the next cel of the picture's columns.
    void UpdateSmooth(float frameTime) override;

    int mCel = 0;
};

} // namespace Mivo
