/*
 * An instant bonus whose caption appears when the charge fills and goes when `StartCharging` runs,
 * which the base `Use` calls.
 */
#include "game/board/BonusHint.h"

#include "game/shell/ResourceId.h"

namespace Mivo {

BonusHint::BonusHint()
{
    Describe(BONUS_HINT, true, "Hint", "Hint", Res::IMAGE_BONUS_HINT, Res::IMAGE_CUSTOM_POINTER, "");
    mCaption.SetImagePtr(Res::IMAGE_MENUTEXT);
    mCaption.mAlpha = 255;
    mCaption.mTarget = 255;
}

void BonusHint::Draw(Graphics& g)
{
    Bonus::Draw(g);
    if (mCaptionShown)
        mCaption.Draw(g, mAlpha);
}

void BonusHint::StartCharging()
{
    Bonus::StartCharging();
    mCaptionShown = false;
}

void BonusHint::OnCharged()
{
    // Copied only at this moment, so moving the icon later does not move the caption.
    mCaption.mX = mX;
    mCaption.mY = mY;
    mCaption.mCentred = false;
    mCaptionShown = true;
}

} // namespace Mivo
