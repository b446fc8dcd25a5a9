/*
 * Moves, fades and draws single flying pictures. The owner calls `UpdateSmooth`, where the base
 * class does motion and fade and `ImageParticle` then steps its cel from the base's update count;
 * `Draw` turns that cel into a source rectangle and leaves the rest to `DrawSource`. An alpha of 0
 * or below stops both updating and drawing.
 */
#include "game/effects/ImageParticle.h"

#include "framework/common/PlaneTransform.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "game/effects/ImageDrawing.h"

#include <algorithm>

// Included last: it defines the short macro `M`.
#include "framework/app/debug/ModVal.h"

namespace Mivo {

ImageParticleBase::ImageParticleBase(float vx, float vy, float gravity, Image* image)
    : mVelocityX(vx), mVelocityY(vy), mGravity(gravity), mImage(image)
{
}

void ImageParticleBase::UpdateSmooth(float frameTime)
{
    if (mAlpha <= 0)
        return;
    ++mUpdateCount;
    // Velocity changes before position, so gravity already acts on the first call: from rest, with
    // gravity 2 and a frame time of 1, y moves by 2 at once.
    mVelocityY += frameTime * mGravity;
    mX += frameTime * mVelocityX;
    mY += frameTime * mVelocityY;
    mAlpha -= mAlphaLoss;
}

void ImageParticleBase::DrawSource(Graphics& g, const Rect& source, int alpha, bool twice3D)
{
    // The particle's own alpha decides whether it is drawn at all; `alpha` only sets the strength
    // of the tint.
    if (mAlpha <= 0 || !mImage)
        return;
    // The saved state keeps tint, colour and draw mode from leaking into whatever is drawn next.
    g.PushState();
    g.SetTintImages(true);
    g.SetColor(Color(mColor.GetRed(), mColor.GetGreen(), mColor.GetBlue(), alpha));
    g.SetDrawMode(mAdditive ? DRAWMODE_ADDITIVE : DRAWMODE_NORMAL);
    const bool in3D = DrawsIn3D();
    if (mScale == 1) {
        if (in3D) {
            g.DrawImageSubpixel(mImage, mX, mY, source);
            g.DrawImageSubpixel(mImage, mX, mY, source);
        } else {
            g.DrawImage(mImage, int(mX), int(mY), source);
        }
    } else {
        PlaneTransform transform;
        transform.Scale(mScale, mScale);
        transform.Translate(mX, mY);
        if (in3D) {
            g.DrawImageTransformedSubpixel(mImage, transform, source, 0, 0);
            if (twice3D)
                g.DrawImageTransformedSubpixel(mImage, transform, source, 0, 0);
        } else {
            g.DrawImageTransformed(mImage, transform, source, 0, 0);
        }
    }
    g.PopState();
}

ImageParticle::ImageParticle(float vx, float vy, float gravity, Image* image)
    : ImageParticleBase(vx, vy, gravity, image)
{
}

void ImageParticle::UpdateSmooth(float frameTime)
{
    // The base makes the same test, but its return would not stop the code below: a count resting
    // on a multiple of the period would step the cel on every further call.
    if (mAlpha <= 0)
        return;
    ImageParticleBase::UpdateSmooth(frameTime);
    // The period is tunable, and a value of 0 would make the remainder below a division by zero.
    // With 6, the cel first changes on the sixth call.
    const int celPeriod = std::max(ModValInt(M(6)), 1);
    // Wraps within the columns: with 4 of them the cels run 0, 1, 2, 3, 0. The lower limit of 1
    // again guards the remainder.
    if (mImage && mUpdateCount % celPeriod == 0)
        mCel = (mCel + 1) % std::max(mImage->mColumns, 1);
}

void ImageParticle::Draw(Graphics& g)
{
    if (mImage)
        DrawSource(g, mImage->GetCellRect(mCel), int(mAlpha), false);
}

} // namespace Mivo
