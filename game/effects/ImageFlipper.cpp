/*
 * Runs a card turn as a small state machine: `Update` moves the scales and switches from shrinking
 * to growing to still, `RebuildTransform` turns the scales into the matrix, and `Draw` paints
 * shadow and card from them. `FlipBack` restarts the cycle with the faces exchanged. The listener
 * is told of the start and the end of a turn.
 */
#include "game/effects/ImageFlipper.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "game/effects/EffectListener.h"

#include <utility>

namespace Mivo {

ImageFlipper::ImageFlipper(Image* front, Image* back, Image* shadow, float x, float y, EffectListener* listener)
    : mListener(listener), mX(x), mY(y), mShadowImage(shadow), mFrontImage(front), mBackImage(back),
      mCurrentImage(front)
{
    // Placed now so that a draw before the first tick shows the card where it belongs.
    RebuildTransform();
    if (mListener)
        mListener->OnEffectEvent(mX, mY);
}

void ImageFlipper::Update()
{
    if (mState == Shrinking) {
        // Both scales move in step: halfway through narrowing, after 15 ticks, the width is about
        // 0.5 and the height about 1.025.
        mXScale -= mXStep;
        mYScale += mYStep;
        if (mXScale <= 0) {
            mXScale = 0;
            // The face changes while the width is 0, so the swap itself is never seen.
            mCurrentImage = mBackImage;
            mState = Growing;
        }
    } else if (mState == Growing) {
        mXScale += mXStep;
        mYScale -= mYStep;
        // Rounding in the repeated small steps could carry the height slightly under 1, hence the
        // clamp.
        if (mYScale < 1)
            mYScale = 1;
        if (mXScale >= 1) {
            mXScale = 1;
            mYScale = 1;
            // Set before the listener is called, so a `FlipBack` made from `OnEffectDone` is not
            // overwritten and its state holds for the test below.
            mState = Still;
            if (mListener)
                mListener->OnEffectDone();
        }
    }
    if (mState != Still)
        RebuildTransform();
}

void ImageFlipper::FlipBack()
{
    // After a finished turn the back picture is showing; the swap makes it the front, so the card
    // starts narrowing without a visible jump.
    std::swap(mFrontImage, mBackImage);
    mCurrentImage = mFrontImage;
    mState = Shrinking;
    if (mListener)
        mListener->OnEffectEvent(mX, mY);
}

void ImageFlipper::RebuildTransform()
{
    mTransform.Reset();
    // Scaling comes before the move, otherwise the position would be scaled too.
    mTransform.Scale(mXScale, mYScale);
    mTransform.Translate(mX, mY);
}

void ImageFlipper::Draw(Graphics& g)
{
    if (mShadowImage) {
        PlaneTransform shadow;
        shadow.Scale(mXScale, mYScale);
        shadow.Translate(mX + 10, mY + 10);
        g.DrawImageTransformedSubpixel(mShadowImage, shadow, 0, 0);
    } else if (mCurrentImage) {
        const int width = int(float(mCurrentImage->GetWidth()) * mXScale);
        const int height = int(float(mCurrentImage->GetHeight()) * mYScale);
        g.PushState();
        g.SetColor(Color(80, 80, 80, 200));
        // Centres the grey rectangle by hand: a card 100 wide at scale 0.5 and x = 200 gives width
        // 50 and a left edge at 200 + 10 - 25 = 185.
        g.FillRect(int(mX + 10 - float(width / 2)), int(mY + 10 - float(height / 2)), width, height);
        g.PopState();
    }
    if (mCurrentImage)
        g.DrawImageTransformedSubpixel(mCurrentImage, mTransform, 0, 0);
}

bool ImageFlipper::HitTest(int px, int py) const
{
    if (!mCurrentImage)
        return false;
    const int width = mCurrentImage->GetWidth();
    const int height = mCurrentImage->GetHeight();
    // A face 101 wide at x = 200 covers the columns 150 to 250; the right and bottom bounds are
    // exclusive.
    const int left = int(mX - float(width / 2));
    const int top = int(mY - float(height / 2));
    return px >= left && px < left + width && py >= top && py < top + height;
}

} // namespace Mivo
