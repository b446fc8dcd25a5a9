/*
 * Moves an invisible carrier along an arc and leaves sparks behind it. Update steps the carrier,
 * reports arrival and fires bursts, while UpdateSmooth moves carrier and sparks by frame time.
 * Both must run: after arrival Update only waits for the spark list to empty and removes nothing
 * from it.
 */
#include "game/effects/EffectSinus.h"

#include "game/effects/EffectFlight.h"
#include "game/effects/EffectMath.h"
#include "game/effects/NamedPicture.h"
#include "game/effects/SinusListener.h"

#include <cmath>

// Included last: it defines the short macro `M`.
#include "framework/app/debug/ModVal.h"

namespace Mivo {

namespace {

const Color kSinusColors[5] = {Color(255, 0, 0), Color(0, 255, 0), Color(0, 0, 255), Color(255, 0, 255),
                               Color(0, 255, 255)};

} // namespace

EffectSinus::EffectSinus(int x0, int y0, int x1, int y1, int unused, SinusListener* listener) : mListener(listener)
{
    (void)unused;
    // The last argument is a third of the straight distance: ends 300 apart in x and 400 in y are
    // 500 apart, which gives about 167.
    mPath = TrajectorySet::MakeArcPath(x0, y0, x1, y1, std::hypot(float(x1 - x0), float(y1 - y0)) / 3);
    mCarrier = std::make_unique<PathAnimSprite>(2 * mPath->mTotalLength, mPath.get(), false);
    mColor = kSinusColors[RandomPick(5)];
    mStill = x0 == x1 && y0 == y1;
    mDone = mStill;
}

bool EffectSinus::Update()
{
    mCarrier->Update();
    // Equal ends make a path of no length: arrived from the start.
    const bool atEnd = mStill || mCarrier->IsAtEnd();
    if (atEnd && !mArrived) {
        mArrived = true;
        // Members are used after this call, so the listener must not delete the effect from inside
        // it.
        if (mListener)
            mListener->OnSinusArrived(this);
    }
    ++mCounter;
    // The lower bound of 1 keeps the remainder below from dividing by zero; with 4, bursts come at
    // ticks 4, 8, 12 and so on.
    const int period = std::max(ModValInt(M(4)), 1);
    if (!atEnd && mCounter % period == 0) {
        SparkBurst burst;
        burst.speedX = float(ModValDouble(M(0.25f)));
        burst.speedY = float(ModValDouble(M(0.25f)));
        burst.gravityDivisor = float(ModValDouble(M(5000.0f)));
        burst.image = FindResourcePicture("IMAGE_SPARKLE");
        FireOffsetSparks(mSparks, burst, mColor, mCarrier->mX + float(mBurstOffsetX),
                         mCarrier->mY + float(mBurstOffsetY), ModValInt(M(2)));
    }
    mDone = atEnd && mSparks.empty();
    return mDone;
}

void EffectSinus::UpdateSmooth(float frameTime)
{
    mCarrier->UpdateSmooth(frameTime);
    MoveParticles(mSparks, frameTime);
}

void EffectSinus::Draw(Graphics& g)
{
    for (auto& spark : mSparks)
        spark->Draw(g);
}

} // namespace Mivo
