/*
 * Swings the fader's alpha between 0 and 255: when Step reports the target reached, Update turns
 * target and step round for the opposite fade. The picture starts transparent, and the fader is
 * not moved until the delay has run out. Each return to alpha 0 counts as one fade-out towards the
 * limit.
 */
#include "game/effects/EffectBlinkImage.h"

#include <algorithm>

namespace Mivo {

EffectBlinkImage::EffectBlinkImage(int x, int y, Image* image, int delayTicks, int ticksPerFade, bool centred,
                                   int fadeOutLimit)
    : mDelayTicks(delayTicks), mTicksPerFade(std::max(ticksPerFade, 1)), mFadeOutLimit(fadeOutLimit)
{
    mFader.SetImagePtr(image);
    mFader.mX = float(x);
    mFader.mY = float(y);
    mFader.mCentred = centred;
    mFader.mAlpha = 0;
    mFader.mTarget = 255;
    // Integer division keeps the step whole: 50 ticks per fade give 5, 25 give 10.
    mFader.mStep = float(255 / mTicksPerFade);
}

void EffectBlinkImage::Draw(Graphics& g)
{
    mFader.Draw(g, mAlphaFactor);
}

bool EffectBlinkImage::Update()
{
    if (mDone)
        return true;
    if (mTickCount < mDelayTicks) {
        ++mTickCount;
        return false;
    }
    if (!mFader.Step())
        return false;
    const int step = 255 / mTicksPerFade;
    if (int(mFader.mAlpha) == 0) {
        mFader.mAlpha = 0;
        mFader.mTarget = 255;
        mFader.mStep = float(step);
        ++mFadeOuts;
        mDone = mFadeOutLimit > 0 && mFadeOuts >= mFadeOutLimit;
    } else if (int(mFader.mAlpha) > 254) {
        mFader.mAlpha = 255;
        mFader.mTarget = 0;
        mFader.mStep = float(-step);
    }
    return mDone;
}

} // namespace Mivo
