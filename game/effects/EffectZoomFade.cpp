/*
 * Takes a picture through fade-in, wait and growing fade-out, stepped by Update and only read by
 * Draw. The tick count runs from the first update, so the delay includes the fade-in.
 */
#include "game/effects/EffectZoomFade.h"

#include "framework/common/PlaneTransform.h"
#include "framework/graphics/Graphics.h"
#include "game/effects/ImageDrawing.h"

#include <algorithm>

namespace Mivo {

EffectZoomFade::EffectZoomFade(Image* image, int x, int y, int delayTicks, EffectListener* listener, int fadeTicks)
    : mImage(image), mX(float(x)), mY(float(y)), mDelayTicks(delayTicks), mListener(listener),
      mFadeOutStep(-255.0f / float(std::max(fadeTicks, 1)))
{
}

void EffectZoomFade::Draw(Graphics& g)
{
    if (mDone || !mImage)
        return;
    PlaneTransform transform;
    transform.Scale(mScale, mScale);
    transform.Translate(mX, mY);
    const bool tint = g.GetTintImages();
    g.SetTintImages(true);
    g.SetColor(Color(255, 255, 255, int(mAlpha)));
    DrawImageTransformedAt(g, mImage, transform, Rect());
    g.SetTintImages(tint);
}

bool EffectZoomFade::Update()
{
    if (mDone)
        return true;
    ++mTickCount;
    if (!mFadingOut) {
        if (mAlpha < 255) {
            mAlpha = std::min(mAlpha + 6.375f, 255.0f);
            return false;
        }
        // A short delay does not cut the fade-in: the fade-out starts at tick 41 at the earliest.
        if (mTickCount < mDelayTicks)
            return false;
        mFadingOut = true;
    }
    // Clamping to exactly 0 is what lets the equality test below succeed.
    mAlpha = std::max(mAlpha + mFadeOutStep, 0.0f);
    mScale = std::min(mScale + 0.04f, 4.0f);
    return ReportDone(mAlpha == 0, mListener);
}

} // namespace Mivo
