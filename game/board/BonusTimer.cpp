/*
 * Runs the single turn the icon makes when its charge is full. `OnCharged` arms the spin, `Update`
 * advances the angle and ends it, and `DrawNormal` picks the turned cel or the plain one from the
 * state they share. The turned drawing is a free function, so another bonus can use it with its
 * own image and angle.
 */
#include "game/board/BonusTimer.h"

#include "framework/app/MivoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "game/shell/ResourceId.h"

namespace Mivo {

BonusTimer::BonusTimer()
{
    Describe(BONUS_TIMER, true, "Timer", "Timer", Res::IMAGE_BONUS_TIMER, Res::IMAGE_CUSTOM_POINTER, "");
}

void BonusTimer::OnCharged()
{
    // Both values are negative, so the angle runs down from zero and the turn is complete at or
    // below `-kFullTurn`.
    mSpinStep = -kSpinStep;
    mSpinAngle = -kSpinStep;
    mSpinning = true;
}

void BonusTimer::Update()
{
    Bonus::Update();
    if (mSpinning) {
        mSpinAngle += mSpinStep;
        if (mSpinAngle <= -kFullTurn) {
            mSpinAngle = 0;
            mSpinning = false;
        }
    }
    // Tested after the base update, so a state change made there stops the spin in the same
    // update.
    if (mState != BONUS_READY && mState != BONUS_HOVER) {
        mSpinAngle = 0;
        mSpinning = false;
    }
}

void BonusTimer::DrawNormal(Graphics& g)
{
    // The state doubles as the index into `mCels`, so it must be in range before the turned
    // drawing uses it.
    if (!mSpinning || mState < 0 || mState >= int(mCels.size())) {
        DrawCel(g, 0);
        return;
    }
    DrawBonusTurned(g, *this, mIcon, &mCels[size_t(mState)], mSpinAngle);
}

void DrawBonusTurned(Graphics& g, const Bonus& bonus, Image* image, const Rect* source, float angle)
{
    if (image == nullptr)
        return;
    g.PushState();
    if (bonus.mAlpha < 255) {
        g.SetTintImages(true);
        g.SetColor(Color(255, 255, 255, int(bonus.mAlpha)));
    }
    if (gMivoAppBase != nullptr && gMivoAppBase->IsHardwareRendering())
        g.DrawImageRotatedSubpixel(image, bonus.mX, bonus.mY, angle, source);
    else
        g.DrawImageRotated(image, int(bonus.mX), int(bonus.mY), angle, source);
    g.PopState();
}

} // namespace Mivo
