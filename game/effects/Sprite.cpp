/*
 * Draws a placed picture, fading it through the context's tint colour, and restores the tint flag
 * afterwards.
 */
#include "game/effects/Sprite.h"

#include "framework/graphics/Graphics.h"

namespace Mivo {

void Sprite::Draw(Graphics& g, float factor)
{
    if (!mImage)
        return;
    const bool tint = g.GetTintImages();
    if (mColor.GetAlpha() != 255) {
        g.SetTintImages(true);
        // The factor runs to 255, not 1: alpha 128 with factor 127.5 gives 64.
        g.SetColor(Color(mColor.GetRed(), mColor.GetGreen(), mColor.GetBlue(),
                         int(float(mColor.GetAlpha()) * factor / 255)));
    }
    DrawPlaced(g, mX, mY, mCentred, mSmooth);
    g.SetTintImages(tint);
}

void Sprite::SetAlpha(float alpha)
{
    mColor = Color(255, 255, 255, int(alpha));
}

float Sprite::GetAnchorX() const
{
    // A zero width stands for an unset source rectangle, here and in GetAnchorY.
    return mCentred && mSourceRect.mWidth != 0 ? mX + float(mSourceRect.mWidth) * 0.5f : mX;
}

float Sprite::GetAnchorY() const
{
    return mCentred && mSourceRect.mWidth != 0 ? mY + float(mSourceRect.mHeight) * 0.5f : mY;
}

} // namespace Mivo
