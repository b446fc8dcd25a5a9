#include "game/effects/FadingImage.h"

#include "framework/graphics/Graphics.h"

namespace Mivo {

bool FadingImage::Step()
{
    mAlpha += mStep;
    if ((mStep > 0 && mAlpha >= mTarget) || (mStep < 0 && mAlpha <= mTarget))
        mAlpha = mTarget;
    return mAlpha == mTarget;
}

void FadingImage::Draw(Graphics& g, float factor)
{
    if (!mImage || mAlpha <= 0)
        return;
    const bool tint = g.GetTintImages();
    g.SetTintImages(true);
    // The alpha is truncated before the factor applies: 0.9 draws at colour alpha 0.
    g.SetColor(Color(255, 255, 255, int(float(int(mAlpha)) * factor / 255)));
    DrawPlaced(g, mX, mY, mCentred, mSmooth);
    g.SetTintImages(tint);
}

} // namespace Mivo
