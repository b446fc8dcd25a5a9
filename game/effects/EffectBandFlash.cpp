/*
 * Fades one band of a picture in and then out, drawn additively. The fade's target doubles as the
 * state: `Update` reverses the fade once it arrives at 255 and finishes when the second fade ends.
 */
#include "game/effects/EffectBandFlash.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "game/effects/NamedPicture.h"

namespace Mivo {

EffectBandFlash::EffectBandFlash(int x, int y, const Rect& rect)
{
    Image* picture = FindResourcePicture("IMAGE_RATING_BLICK");
    mBand.SetImagePtr(picture);
    // Only the rows come from `rect`; the band spans the picture's full width, or 0 without a
    // picture.
    mBand.mSourceRect = Rect(0, rect.mY, picture ? picture->GetWidth() : 0, rect.mHeight);
    mBand.mX = float(x);
    mBand.mY = float(y);
    mBand.mAlpha = 0;
    mBand.mTarget = 255;
    mBand.mStep = 10.2f;
}

bool EffectBandFlash::Update()
{
    if (mDone)
        return true;
    if (mBand.Step()) {
        if (mBand.mTarget == 255) {
            mBand.mTarget = 0;
            mBand.mStep = -10;
        } else {
            mDone = true;
        }
    }
    return mDone;
}

void EffectBandFlash::Draw(Graphics& g)
{
    const int mode = g.GetDrawMode();
    g.SetDrawMode(DRAWMODE_ADDITIVE);
    mBand.Draw(g, 255);
    g.SetDrawMode(mode);
}

} // namespace Mivo
