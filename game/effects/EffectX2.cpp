/*
 * Flies a carrier to a point and then shows three labels from there on, as a state machine stepped
 * by Update. The tick in which the carrier arrives falls through to the label part, where the
 * listener is told. Bubbles are fired only in flight but are still moved and drawn afterwards, and
 * the effect does not wait for them to vanish.
 */
#include "game/effects/EffectX2.h"

#include "game/effects/EffectFlight.h"
#include "game/effects/ImageDrawing.h"
#include "game/effects/NamedPicture.h"

#include <algorithm>

// Included last: it defines the short macro `M`.
#include "framework/app/debug/ModVal.h"

namespace Mivo {

namespace {

constexpr int kLabelOffsets[3] = {0, 117, 235};

} // namespace

EffectX2::EffectX2(int x0, int y0, int x1, int y1, EffectListener* listener) : mListener(listener)
{
    mPath = TrajectorySet::MakeLinePath(x0, y0, x1, y1);
    // The carrier gets a plain pointer to the path. Since mPath is declared before mCarrier, it is
    // destroyed after it; keep that order.
    mCarrier = std::make_unique<PathAnimSprite>(0.9f * mPath->mTotalLength, mPath.get(), false);
    mCarrier->LoadFromFile("data/probka.anim");
    mCarrier->Restart();
    for (size_t i = 0; i < mLabels.size(); ++i) {
        FadingImage& label = mLabels[i];
        label.SetImage("images/bonuses/x2label");
        label.mCentred = true;
        label.mX = float(x1 + kLabelOffsets[i]);
        label.mY = float(y1);
        label.mAlpha = 255;
        label.mTarget = 0;
        label.mStep = 0;
    }
    // Nowhere to fly: finished at once by the effect's own rule, its labels standing at their
    // target and never shown; its first update still tells the listener.
    if (x0 == x1 && y0 == y1) {
        mState = 1;
        for (FadingImage& label : mLabels)
            label.mAlpha = label.mTarget;
        mDone = true;
    }
}

bool EffectX2::Update()
{
    if (mState == 0) {
        ++mCounter;
        SparkBurst burst;
        burst.speedX = float(ModValDouble(M(0.25f)));
        burst.speedY = float(ModValDouble(M(0.25f)));
        burst.gravityDivisor = float(ModValDouble(M(5000.0f)));
        burst.image = FindResourcePicture("IMAGE_BUBBLE");
        FireOffsetSparks(mBubbles, burst, Color::White, mCarrier->mX, mCarrier->mY, ModValInt(M(2)));
        mCarrier->Update();
        if (mCarrier->IsAtEnd()) {
            mState = 1;
            mCounter = 0;
        }
    }
    if (mState == 0)
        return false;
    mNotice.Tell(mListener);
    // The arrival tick counts as the first of the 3000. The step set here is first applied on the
    // next tick, and then takes the alpha from 255 to 0 in about 70.
    if (mState == 1 && ++mCounter >= 3000) {
        for (FadingImage& label : mLabels)
            label.mStep = -255.0f / 70;
        mState = 2;
    } else if (mState == 2) {
        for (FadingImage& label : mLabels)
            label.Step();
    }
    // The three labels share alpha, step and target, so the first speaks for all.
    mDone = mLabels[0].mAlpha == mLabels[0].mTarget;
    return mDone;
}

void EffectX2::UpdateSmooth(float frameTime)
{
    if (mState == 0)
        mCarrier->UpdateSmooth(frameTime);
    MoveParticles(mBubbles, frameTime);
}

void EffectX2::Draw(Graphics& g, float factor)
{
    if (mState == 0) {
        mCarrier->Draw(g);
    } else {
        for (FadingImage& label : mLabels)
            label.Draw(g, factor);
    }
    // The stride must be at least 1, or the loop would not advance.
    for (size_t i = 0; i < mBubbles.size(); i += SparkDrawStride(4))
        mBubbles[i]->Draw(g);
}

} // namespace Mivo
