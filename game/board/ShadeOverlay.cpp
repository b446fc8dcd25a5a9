/*
 * Ramps a black rectangle's alpha up, then down to zero once released.
 */
#include "game/board/ShadeOverlay.h"

#include "framework/graphics/Graphics.h"

namespace Mivo {

void ShadeOverlay::Update()
{
    if (!mFadingOut) {
        // Maximum 80 takes 20 updates; 82 would stop at 84.
        if (mAlpha < mMaximum)
            mAlpha += mStep;
        return;
    }
    mAlpha -= mStep;
    if (mAlpha <= 0) {
        mAlpha = 0;
        mFinished = true;
    }
}

void ShadeOverlay::Draw(Graphics& g, int width, int height) const
{
    g.SetColor(Color(0, 0, 0, int(mAlpha)));
    g.FillRect(0, 0, width, height);
}

} // namespace Mivo
