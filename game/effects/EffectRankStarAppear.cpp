/*
 * Shows a rank picture zooming at the screen centre, then hands over to a sprite that flies along
 * a named path and drops sparks. Update counts the ticks, switches the state and informs the
 * listener, while UpdateSmooth moves the sprite, sparks and scene. The sprite is restarted
 * throughout the zoom, so its flight begins from the start of the path.
 */
#include "game/effects/EffectRankStarAppear.h"

#include "framework/common/PlaneTransform.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "game/effects/EffectFlight.h"
#include "game/effects/EffectListener.h"
#include "game/effects/ImageDrawing.h"
#include "game/effects/ImageSheet.h"
#include "game/effects/NamedPicture.h"

#include <algorithm>
#include <string>

// Included last: it defines the short macro `M`.
#include "framework/app/debug/ModVal.h"

namespace Mivo {

namespace {

// Indexed by mRank, which the constructor clamps to 0..2.
const Color kRankColors[3] = {Color(160, 126, 19), Color(226, 230, 190), Color(255, 249, 51)};

} // namespace

EffectRankStarAppear::EffectRankStarAppear(int rank, int pathNumber, EffectListener* listener, const Rect& target)
    : mCentreX(ScreenCentreX()), mCentreY(ScreenCentreY()), mRank(std::clamp(rank, 0, 2)),
      mRankPicture(FindResourcePicture("IMAGE_RANK")), mListener(listener)
{
    mRankCell = mRankPicture ? mRankPicture->GetCellRect(mRank, 0) : Rect();
    // The longer sides are compared: a 200 x 100 cell and a 50 x 40 target give a scale of 0.25.
    // With an empty cell the target scale stays 1 and the step 0, so the hold begins in the first
    // tick.
    const int cellSize = std::max(mRankCell.mWidth, mRankCell.mHeight);
    if (cellSize > 0)
        mTargetScale = float(std::max(target.mWidth, target.mHeight)) / float(cellSize);
    // A hundredth of the way per tick: a target of 0.5 gives a step of -0.005, about 100 ticks
    // from scale 1.
    mScaleStep = (mTargetScale - 1) * 0.01f;

    mSprite = MakeNamedPathSprite("Rank_" + std::to_string(rank + 1) + "_" + std::to_string(pathNumber),
                                  "data/starappear.anim");
    if (ImageSheet* sheet = mSprite->GetSheet()) {
        sheet->mImage = FindResourcePicture("IMAGE_MAP_RANK_STARS");
        sheet->mActiveCell = target;
    }
    mScene = MakeCentredScene("particles/RankStarAppear.ini");
}

// Starts one spark at the sprite's present position; called once per flight tick, this makes the
// trail. The burst's values are set before NextMotion is asked for a motion.
void EffectRankStarAppear::FireSpark()
{
    SparkBurst burst;
    burst.speedX = float(ModValDouble(M(0.25f)));
    burst.speedY = float(ModValDouble(M(0.25f)));
    burst.gravityDivisor = float(ModValDouble(M(5000.0f)));
    const SparkMotion motion = burst.NextMotion();
    Image* particles = FindResourcePicture("IMAGE_PARTICLES");
    const Rect cell = particles ? particles->GetCellRect(2, 2) : Rect();
    auto spark = std::make_unique<RectParticle>(motion.vx, motion.vy, motion.gravity, particles, cell);
    spark->mColor = kRankColors[mRank];
    spark->mX = mSprite->mX;
    spark->mY = mSprite->mY;
    spark->mAlphaLoss = 4;
    mSparks.push_back(std::move(spark));
}

bool EffectRankStarAppear::Update()
{
    // Ticks after the end return true through this, while the finishing tick returns what
    // ReportDone gives.
    bool result = mDone;
    if (mState == 0) {
        // Once at the target the scale stays there: a growing zoom would otherwise step past
        // its target again and never hold.
        if (mCounter == 0)
            mScale += mScaleStep;
        // From 100 in steps of 1.55 the alpha needs about 100 ticks to reach 255, the same time as
        // a shrinking zoom.
        mAlpha = std::min(mAlpha + mAlphaStep, 255.0f);
        if (mScale <= mTargetScale) {
            mScale = mTargetScale;
            // Counting before comparing makes the switch happen on the 101st tick at the target.
            // The counter is then reset, as the flight counts with it too.
            if (++mCounter > mHoldTicks) {
                mCounter = 0;
                mState = 1;
            }
        }
        mSprite->Restart();
    } else if (!mDone) {
        ++mCounter;
        // Sent before the end test, so in the tick of arrival the listener hears the event first
        // and then the finish.
        if (mListener)
            mListener->OnEffectEvent(mSprite->mX, mSprite->mY);
        if (mSprite->IsAtEnd())
            result = ReportDone(true, mListener);
        FireSpark();
    }
    TickScene(mScene);
    return result;
}

void EffectRankStarAppear::UpdateSmooth(float frameTime)
{
    if (mState == 1)
        mSprite->UpdateSmooth(frameTime);
    MoveParticles(mSparks, frameTime);
    if (mScene)
        mScene->UpdateSmooth(frameTime);
}

void EffectRankStarAppear::Draw(Graphics& g)
{
    g.PushState();
    if (mState == 0)
        DrawZoomedPicture(g, mRankPicture, mRankCell, mScale, mAlpha, mCentreX, mCentreY);
    else
        DrawFlyingSprite(g, *mSprite);
    // A stride above 1 leaves sparks out of the drawing only; MoveParticles still gets the whole
    // list.
    for (size_t i = 0; i < mSparks.size(); i += SparkDrawStride(2))
        mSparks[i]->Draw(g, 255);
    if (mScene)
        mScene->Draw(g);
    g.PopState();
}

} // namespace Mivo
