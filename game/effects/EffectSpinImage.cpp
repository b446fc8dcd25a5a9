/*
 * Shows a label in two ways, first through a transform while it spins, then through a FadingImage
 * that stays in place. Update moves mState on when the turn is complete and again when the first
 * fade reaches its target, and Draw picks the method by that state.
 */
#include "game/effects/EffectSpinImage.h"

#include "framework/common/PlaneTransform.h"
#include "framework/graphics/Graphics.h"
#include "game/effects/ImageDrawing.h"
#include "game/effects/NamedPicture.h"

#include <numbers>

namespace Mivo {

namespace {

// Flipped by every label, so consecutive labels alternate pictures.
bool gSecondPicture = false;

constexpr float kFullTurn = 2 * std::numbers::pi_v<float>;

} // namespace

EffectSpinImage::EffectSpinImage(int x, int y, int kind) : mX(float(x)), mY(float(y))
{
    // The flag starts false and flips before use, so the first label takes a picture ending in _1.
    // Both kinds share the flag.
    gSecondPicture = !gSecondPicture;
    const char* picture = kind == 1 ? (gSecondPicture ? "IMAGE_COMBO1_1" : "IMAGE_COMBO1_2")
                                    : (gSecondPicture ? "IMAGE_COMBO2_1" : "IMAGE_COMBO2_2");
    mImage = FindResourcePicture(picture);
    mRotation = {0, kFullTurn, kFullTurn / 100};
    mScale = {0.5f, 1, 0.005f};
    mFader.SetImagePtr(mImage);
    mFader.mCentred = true;
    mFader.mX = mX;
    mFader.mY = mY;
    mFader.mAlpha = 255;
    mFader.mTarget = 200;
    mFader.mStep = -0.55f;
}

bool EffectSpinImage::Update()
{
    if (mDone)
        return true;
    if (mState == 0) {
        mRotation.Step();
        mScale.Step();
        // The rotation steps twice a tick, so its hundred steps of a hundredth turn take about 50
        // ticks.
        if (mRotation.Step())
            mState = 1;
    } else if (mFader.Step()) {
        if (mState == 2) {
            mDone = true;
        } else {
            mState = 2;
            // The fade from 255 to 200 at 0.55 a tick lasts about 100 ticks; this one, from 200 to
            // 0, lasts about 30.
            mFader.mTarget = 0;
            mFader.mStep = -6.6666665f;
        }
    }
    return mDone;
}

void EffectSpinImage::Draw(Graphics& g)
{
    if (mDone)
        return;
    if (mState != 0) {
        mFader.Draw(g, 255);
        return;
    }
    PlaneTransform transform;
    transform.Rotate(mRotation.value);
    transform.Scale(mScale.value, mScale.value);
    transform.Translate(mX, mY);
    DrawImageTransformedAt(g, mImage, transform, Rect());
}

} // namespace Mivo
