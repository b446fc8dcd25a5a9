/*
 * Blinks a sprite: Update counts hidden updates up to the current wait, then counts a shown phase
 * down before the next wait begins. With waits {3, 5}, the third update shows the sprite.
 */
#include "game/meta/MetaStandIns.h"

namespace Mivo {

// -- StandInBlinkSprite --

void StandInBlinkSprite::SetIntervals(std::vector<int> intervals)
{
    mIntervals = std::move(intervals);
    mNext = 0;
    mWaited = 0;
}

void StandInBlinkSprite::Update()
{
    if (mShownLeft > 0) {
        --mShownLeft;
        return;
    }
    if (mIntervals.empty())
        return;
    if (++mWaited >= mIntervals[mNext]) {
        mWaited = 0;
        mNext = (mNext + 1) % mIntervals.size();
        mShownLeft = mShownUpdates;
    }
}

void StandInBlinkSprite::Draw(Graphics& g)
{
    if (IsShown())
        Sprite::Draw(g, 255);
}

} // namespace Mivo
