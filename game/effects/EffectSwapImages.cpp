/*
 * Keeps two pictures on one circle around a fixed centre. Update lowers both angles by the same
 * amount and calls Place, which turns them into positions, so the angle between the pictures stays
 * constant.
 */
#include "game/effects/EffectSwapImages.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Mivo {

namespace {

constexpr float kDegree = std::numbers::pi_v<float> / 180;

} // namespace

EffectSwapImages::EffectSwapImages(Image* imageA, Image* imageB, int centreX, int centreY, int radius)
    : mCentreX(float(centreX)), mCentreY(float(centreY)), mRadius(float(radius)), mAngleFirst(170 * kDegree),
      mAngleSecond(-20 * kDegree)
{
    mFirst.SetImagePtr(imageA);
    mSecond.SetImagePtr(imageB);
    mFirst.mCentred = true;
    mSecond.mCentred = true;
    Place();
}

void EffectSwapImages::Place()
{
    mFirst.mX = mCentreX + mRadius * std::cos(mAngleFirst);
    // Screen y grows downward, so the sine is subtracted: with radius 100, an angle of 170 degrees
    // lies about 98 left of the centre and 17 above it.
    mFirst.mY = mCentreY - mRadius * std::sin(mAngleFirst);
    mSecond.mX = mCentreX + mRadius * std::cos(mAngleSecond);
    mSecond.mY = mCentreY - mRadius * std::sin(mAngleSecond);
    // Alphas above 255 draw opaque.
    const float alpha = std::min(std::trunc(mAlpha), 255.0f);
    mFirst.SetAlpha(alpha);
    mSecond.SetAlpha(alpha);
}

bool EffectSwapImages::Update()
{
    if (mDone)
        return true;
    // This is 4 degrees in radians; 91 ticks turn 364 degrees, just over one circle.
    mAngleFirst -= 0.06981317f;
    mAngleSecond -= 0.06981317f;
    mAlpha += 255.0f / 90;
    Place();
    mDone = ++mCounter > 90;
    return mDone;
}

void EffectSwapImages::Draw(Graphics& g)
{
    mFirst.Draw(g, 255);
    mSecond.Draw(g, 255);
}

} // namespace Mivo
