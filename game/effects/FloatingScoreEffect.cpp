/*
 * Draws a score as text that Update fades by ticks and UpdateSmooth raises by frame time, so the
 * owner must call both.
 */
#include "game/effects/FloatingScoreEffect.h"

#include "framework/graphics/Graphics.h"

#include <algorithm>

namespace Mivo {

namespace {
// Shared by all scores and not owned, so it must be replaced or cleared before the font is
// destroyed.
Font* gNumbersFont = nullptr;
}

void FloatingScoreEffect::SetFont(Font* font) { gNumbersFont = font; }

FloatingScoreEffect::FloatingScoreEffect(const ScoreRecord& record)
    : mText(std::to_wstring(record.points)), mX(float(record.x)), mY(float(record.y))
{
}

void FloatingScoreEffect::Draw(Graphics& g)
{
    if (mDone || !gNumbersFont)
        return;
    g.PushState();
    g.SetFont(gNumbersFont);
    g.SetTintImages(true);
    g.SetColor(Color(255, 255, 255, int(mAlpha)));
    g.DrawString(mText, int(mX), int(mY));
    g.PopState();
}

bool FloatingScoreEffect::Update()
{
    if (mDone)
        return true;
    if (++mTickCount >= 40)
        mFadeStep = 4;
    // From 255, 63 steps of 4 leave 3, and the clamp makes the last step end at exactly 0, which
    // the next line tests.
    mAlpha = std::max(mAlpha - mFadeStep, 0.0f);
    mDone = mAlpha == 0;
    return mDone;
}

void FloatingScoreEffect::UpdateSmooth(float frameTime)
{
    if (!mDone)
        mY -= frameTime * 0.5f;
}

} // namespace Mivo
