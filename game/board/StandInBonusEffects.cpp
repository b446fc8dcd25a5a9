/*
 * Implements five small effects behind maker functions, so callers handle them only as Effect
 * pointers. Three are pictures whose Draw paints what their updates have advanced; the other two
 * only count updates, one holding a timer meanwhile and one reporting to a listener. All but the
 * blink come to an end by themselves.
 */
#include "game/board/StandInBonusEffects.h"

#include "game/board/TimerHold.h"
#include "game/effects/Effect.h"
#include "game/effects/EffectListener.h"
#include "game/effects/FadingImage.h"
#include "game/effects/Sprite.h"
#include "game/shell/ResourceId.h"

#include <algorithm>
#include <cmath>

namespace Mivo {
namespace {

class CellBlink : public Effect {
public:
    CellBlink(int x, int y)
    {
        mFader.SetImagePtr(Res::IMAGE_WHITECELL);
        mFader.mX = float(x);
        mFader.mY = float(y);
        mFader.mCentred = true;
        mFader.mAlpha = 0;
        mFader.mTarget = 255;
        mFader.mStep = 255 / 25;
    }
    void Draw(Graphics& g) override { mFader.Draw(g, 255); }
    bool Update() override
    {
        // At each end of a fade the target and the sign of the step flip together; flipping only
        // one would send the alpha away from its target.
        if (mFader.Step()) {
            mFader.mTarget = mFader.mTarget > 0 ? 0 : 255;
            mFader.mStep = -mFader.mStep;
        }
        return false;
    }

private:
    FadingImage mFader;
};

// Throws a picture up and lets it fall under constant gravity; y grows downwards, so a negative
// speed rises.
class Bounce : public Effect {
public:
    Bounce(int x, int yStart, int yTop, int yEnd) : mTop(float(yTop)), mEnd(float(yEnd))
    {
        mSprite.SetImagePtr(Res::IMAGE_BREAD);
        mSprite.mCentred = true;
        mSprite.mX = float(x);
        mSprite.mY = float(yStart);
        // The launch speed that just reaches yTop, from v * v = 2 * g * h: a rise of 50 gives
        // sqrt(2 * 0.25 * 50) = 5.
        mSpeed = -std::sqrt(2 * kGravity * std::fabs(float(yStart - yTop)));
    }
    void Draw(Graphics& g) override { mSprite.Draw(g, 255); }
    void UpdateSmooth(float frameTime) override
    {
        // While rising, y is held at yTop so that a long frame cannot overshoot it; while falling,
        // the bound is too low to matter.
        mSprite.mY = std::max(mSprite.mY + mSpeed * frameTime, mSpeed < 0 ? mTop : -1e9f);
        mSpeed += kGravity * frameTime;
        // The speed test keeps a start below yEnd from ending the effect on the way up.
        mDone = mSpeed > 0 && mSprite.mY > mEnd;
    }

private:
    static constexpr float kGravity = 0.25f;
    Sprite mSprite;
    float mTop;
    float mEnd;
    float mSpeed = 0;
};

class SwapImages : public Effect {
public:
    SwapImages(Image* first, Image* second, int cx, int cy, int radius) : mCx(float(cx)), mCy(float(cy)), mRadius(float(radius))
    {
        mFirst.SetImagePtr(first);
        mSecond.SetImagePtr(second);
        mFirst.mCentred = mSecond.mCentred = true;
    }
    void Draw(Graphics& g) override
    {
        const float angle = float(mTicks) * 0.0698f; // 4 degrees a tick
        // Fades in by 8 a tick, fully opaque from tick 32.
        const int alpha = std::min(255, mTicks * 8);
        mFirst.mX = mCx + std::cos(angle) * mRadius;
        mFirst.mY = mCy + std::sin(angle) * mRadius;
        // The minus signs keep the second picture diametrically opposite the first.
        mSecond.mX = mCx - std::cos(angle) * mRadius;
        mSecond.mY = mCy - std::sin(angle) * mRadius;
        mFirst.SetAlpha(float(alpha));
        mSecond.SetAlpha(float(alpha));
        mFirst.Draw(g, 255);
        mSecond.Draw(g, 255);
    }
    bool Update() override
    {
        // 90 ticks of 0.0698 radians make one full turn.
        mDone = ++mTicks >= 91;
        return mDone;
    }

private:
    Sprite mFirst;
    Sprite mSecond;
    float mCx;
    float mCy;
    float mRadius;
    int mTicks = 0;
};

class FreezeTime : public Effect {
public:
    explicit FreezeTime(TimerHold* hold) : mHold(hold) {}
    bool Update() override
    {
        if (mTicks++ == 0)
            mHold->HoldTimer();
        // Equality, not a lower bound, so further updates after the end cannot release the timer
        // twice.
        if (mTicks == kTicks) {
            mHold->ReleaseTimer();
            mDone = true;
        }
        return mDone;
    }

private:
    static constexpr int kTicks = 560;
    TimerHold* mHold;
    int mTicks = 0;
};

class DoubleScore : public Effect {
public:
    DoubleScore(int ticks, EffectListener* listener) : mTicks(ticks), mListener(listener) {}
    // A count of 0 or less ends on the first update.
    bool Update() override { return ReportDone(--mTicks <= 0, mListener); }

private:
    int mTicks;
    EffectListener* mListener;
};

} // namespace

Effect* MakeStandInFreezeTime(TimerHold* hold) { return new FreezeTime(hold); }

Effect* MakeStandInX2(int ticks, EffectListener* listener) { return new DoubleScore(ticks, listener); }

Effect* MakeStandInCellBlink(int x, int y) { return new CellBlink(x, y); }

Effect* MakeStandInBounce(int x, int yStart, int yTop, int yEnd) { return new Bounce(x, yStart, yTop, yEnd); }

Effect* MakeStandInSwapImages(Image* first, Image* second, int cx, int cy, int radius)
{
    return new SwapImages(first, second, cx, cy, radius);
}

} // namespace Mivo
