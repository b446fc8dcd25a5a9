/*
 * Carries one picture through a rise and a fall, with the work split between two clocks.
 * UpdateSmooth moves it by frame time and switches to falling once the rise limit is passed.
 * Update fades and turns it only while it falls, and sets the done flag that also stops the
 * drawing.
 */
#include "game/effects/EffectItemToss.h"

#include "framework/common/PlaneTransform.h"
#include "framework/graphics/Graphics.h"
#include "game/effects/EffectMath.h"
#include "game/effects/ImageDrawing.h"

#include <algorithm>

namespace Mivo {

EffectItemToss::EffectItemToss(const ScoreRecord& record)
    : mImage(FindItemPictures(record.value).picture), mX(float(record.x)), mY(float(record.y)),
      mStartY(float(record.y)), mSpeed(RandomFloat(2, 4)), mRiseLimit(RandomFloat(50, 100)),
      mSpin(RandomFloat(-0.01f, 0.01f))
{
    mLayer = 1;
}

void EffectItemToss::UpdateSmooth(float frameTime)
{
    if (mState == 0) {
        mY -= frameTime * mSpeed + mBoost;
        // The boost starts at 2 and shrinks by 0.05 a call, so it is used up after about 40 calls
        // and the rise goes on at mSpeed alone.
        mBoost = std::max(mBoost - 0.05f, 0.0f);
        if (mStartY - mY > mRiseLimit)
            mState = 1;
    } else {
        mY += 3 * frameTime;
    }
}

bool EffectItemToss::Update()
{
    if (mState == 1) {
        // 255 / 3 makes the fade last 85 ticks from the start of the fall.
        mAlpha -= 3;
        mRotation += mSpin;
    }
    mDone = mAlpha <= 0;
    return mDone;
}

void EffectItemToss::DrawOver(Graphics& g)
{
    if (mDone)
        return;
    PlaneTransform transform;
    transform.Rotate(mRotation);
    transform.Translate(mX, mY);
    g.PushState();
    g.SetTintImages(true);
    g.SetColor(Color(255, 255, 255, int(mAlpha)));
    DrawImageTransformedAt(g, mImage, transform, Rect());
    g.PopState();
}

} // namespace Mivo
