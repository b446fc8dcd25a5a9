/*
 * Switches a sprite between hidden and shown by counting updates; drawing only reads the result,
 * so the timing does not depend on how often it is drawn.
 */
#include "game/shell/BlinkSprite.h"

namespace Mivo {

void BlinkSprite::SetIntervals(const std::vector<int>& waits)
{
    mWaits = waits;
}

void BlinkSprite::SetCenterPos(int x, int y)
{
    mCentred = true;
    mX = float(x);
    mY = float(y);
}

void BlinkSprite::Update()
{
    if (mWaits.empty())
        return;
    if (!mShowing) {
        // A list shortened since the index was set wraps to its start.
        if (mWaitIndex >= mWaits.size())
            mWaitIndex = 0;
        if (++mWaitCounter == mWaits[mWaitIndex]) {
            mShowCounter = 0;
            mShowing = true;
        }
        return;
    }
    if (++mShowCounter >= mShowLength) {
        mShowing = false;
        mWaitIndex = (mWaitIndex + 1) % mWaits.size();
        // Updates spent showing do not count toward the next wait, which starts from 0 here.
        mWaitCounter = 0;
    }
}

void BlinkSprite::Draw(Graphics& g)
{
    if (mShowing)
        Sprite::Draw(g, 255);
}

} // namespace Mivo
