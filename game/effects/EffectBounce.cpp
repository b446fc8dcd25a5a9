/*
 * Moves a picture up, holds it and drops it, as a state machine split over two calls. UpdateSmooth
 * moves it in states 0, 1 and 3; Update counts the hold in state 2 and returns the done flag that
 * the fall sets. Setup must come first, as it supplies the positions and speed both work from.
 */
#include "game/effects/EffectBounce.h"

#include "framework/common/PlaneTransform.h"
#include "framework/graphics/Graphics.h"
#include "game/effects/ImageDrawing.h"
#include "game/effects/NamedPicture.h"

#include <algorithm>
#include <cmath>

namespace Mivo {

EffectBounce::EffectBounce() : mImage(FindResourcePicture("IMAGE_BREAD")) {}

void EffectBounce::Setup(int x, int yStart, int yTop, int yEnd)
{
    mX = float(x);
    mY = float(yStart);
    mYStart = float(yStart);
    mYTop = float(yTop);
    mYEnd = float(yEnd);
    mDistance = std::abs(float(yStart - yTop));
    mSpeed = mDistance / 3 * 0.05f;
    // This is 1/60 for any distance above 0, so only the start speed grows with the distance: 300
    // pixels start at 5 per call. The test avoids dividing by zero.
    mDeceleration = mDistance > 0 ? mSpeed / mDistance : 0;
    mHold = 10;
    mState = 0;
    // Without a distance there is no motion to end on.
    mDone = mDistance == 0;
}

void EffectBounce::UpdateSmooth(float frameTime)
{
    (void)frameTime;
    if (mState == 0 || mState == 1) {
        mY -= mSpeed;
        mSpeed = std::max(mSpeed - mDeceleration, 0.0f);
        if (mState == 0 && mY <= mYStart - mDistance / 3)
            mState = 1;
        else if (mState == 1 && (mY <= mYTop || mSpeed == 0)) {
            // Reached at the top line or when the speed runs out first: a distance of 60 starts at
            // 1 and stops after about 30 pixels.
            mState = 2;
            mSpeed = mDistance / 3 * 0.05f;
        }
    } else if (mState == 3) {
        mY += mSpeed;
        mSpeed += mDeceleration;
        mDone = mY >= mYEnd;
    }
}

bool EffectBounce::Update()
{
    if (mState == 2 && --mHold <= 0)
        mState = 3;
    return mDone;
}

void EffectBounce::Draw(Graphics& g)
{
    PlaneTransform transform;
    transform.Translate(mX, mY);
    g.PushState();
    g.SetTintImages(false);
    DrawImageTransformedAt(g, mImage, transform, Rect());
    g.PopState();
}

} // namespace Mivo
