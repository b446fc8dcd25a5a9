/*
 * Runs in three states: fliers trailing sparks, a lock on show, and the lock fading out.
 * StepFliers handles the first state and moves on when the last flier is at its end; Update times
 * the other two. UpdateSmooth moves fliers and sparks between ticks, and the sparks outlive the
 * fliers, so the end waits for both the sparks and the lock.
 */
#include "game/effects/EffectFreezeTime.h"

#include "game/effects/EffectListener.h"
#include "game/effects/ImageDrawing.h"
#include "game/effects/NamedPicture.h"
#include "game/effects/SparkBurst.h"

#include <cmath>

// Included last: it defines the short macro `M`.
#include "framework/app/debug/ModVal.h"

namespace Mivo {

namespace {

// The four fliers that leave from the first one's half-way point, relative to the target.
constexpr int kCornerOffsets[4][2] = {{-56, -37}, {56, -37}, {-46, 27}, {46, 27}};

} // namespace

EffectFreezeTime::EffectFreezeTime(int lockX, int lockY, int x0, int y0, int x1, int y1, EffectListener* listener,
                                   float angle)
    : mListener(listener), mTargetX(x1 - 10), mTargetY(y1)
{
    (void)angle;
    mDone = x0 == x1 && y0 == y1;
    AddFlier(x0, y0, x1, y1, 3);
    mLock.SetImage("images/bonuses/timerlock");
    mLock.mAlpha = 0;
    mLock.mTarget = 255;
    // Fades the lock in over 30 steps, as 255 / 8.5 is 30.
    mLock.mStep = 8.5f;
    mLock.mX = float(lockX - 73);
    mLock.mY = float(lockY - 56);
}

void EffectFreezeTime::AddFlier(int x0, int y0, int x1, int y1, float bendFactor)
{
    Flier flier;
    // The bend is the chord divided by the factor, with its sign turned: a chord of 300 gives -100
    // for factor 3 and -50 for factor 6.
    flier.path = TrajectorySet::MakeArcPath(x0, y0, x1, y1, -(std::hypot(float(x1 - x0), float(y1 - y0)) / bendFactor));
    flier.sprite = std::make_unique<PathAnimSprite>(flier.path->mTotalLength, flier.path.get(), false);
    flier.sprite->mSpeed = flier.path->mTotalLength * 0.9f;
    flier.sprite->LoadFromFile("data/probka.anim");
    flier.sprite->Restart();
    mFliers.push_back(std::move(flier));
}

void EffectFreezeTime::StepFliers()
{
    SparkBurst burst;
    burst.speedX = float(ModValDouble(M(0.25f)));
    burst.speedY = float(ModValDouble(M(0.25f)));
    burst.gravityDivisor = float(ModValDouble(M(5000.0f)));
    burst.image = FindResourcePicture("IMAGE_LIGHTNING");
    burst.alphaLoss = 3;
    for (const Flier& flier : mFliers)
        burst.Fire(mSparks, flier.sprite->mX, flier.sprite->mY, 1);
    // The size test makes the split happen once, since adding four fliers brings the list to five.
    if (mFliers.size() == 1) {
        const PathAnimSprite& first = *mFliers[0].sprite;
        // Speed times mT is the distance flown, so a path of 400 splits once more than 200 is
        // behind the first flier.
        if (first.mSpeed * first.mT > mFliers[0].path->mTotalLength / 2) {
            const int x = int(first.mX);
            const int y = int(first.mY);
            // The target x is already 10 left of x1: with x1 at 500 the left upper flier heads for
            // 490 - 56 = 434.
            for (const auto& offset : kCornerOffsets)
                AddFlier(x, y, mTargetX + offset[0], mTargetY + offset[1], 6);
        }
    }
    for (const Flier& flier : mFliers) {
        if (!flier.sprite->IsAtEnd())
            return;
    }
    // Counting starts again here, so the lock's 500 ticks run from the arrival and not from the
    // start of the flight.
    mTickCount = 0;
    mState = 1;
    if (mListener)
        mListener->OnEffectEvent(0, 0);
}

bool EffectFreezeTime::Update()
{
    if (mDone)
        return true;
    ++mTickCount;
    if (mState == 0) {
        StepFliers();
    } else if (mState == 1) {
        mLock.Step();
        if (mTickCount >= 500) {
            // Sets full alpha first, so the fade-out begins at 255 and takes 50 steps of 5.1.
            mLock.mAlpha = 255;
            mLock.mTarget = 0;
            mLock.mStep = -5.1f;
            mState = 2;
        }
    } else {
        mLock.Step();
    }
    // The state test is needed because the lock also rests at its target while it is on show in
    // state 1.
    return ReportDone(mState == 2 && mSparks.empty() && mLock.mAlpha == mLock.mTarget, mListener);
}

void EffectFreezeTime::UpdateSmooth(float frameTime)
{
    if (mState == 0) {
        for (const Flier& flier : mFliers)
            flier.sprite->UpdateSmooth(frameTime);
    }
    // Outside the state test, so sparks left over from the flight keep moving after the fliers
    // have arrived.
    MoveParticles(mSparks, frameTime);
}

void EffectFreezeTime::Draw(Graphics& g, float factor)
{
    if (mState != 0)
        mLock.Draw(g, factor);
    const size_t stride = SparkDrawStride(2);
    for (size_t i = 0; i < mSparks.size(); i += stride)
        mSparks[i]->Draw(g);
}

} // namespace Mivo
