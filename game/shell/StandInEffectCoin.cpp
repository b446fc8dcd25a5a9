/*
 * Drives every coin from one tick counter instead of keeping state per coin. Update advances mAge
 * and works out when the last coin lands, while Draw derives each coin's place from that same mAge
 * and changes nothing.
 */
#include "game/shell/StandInEffectCoin.h"

#include "game/effects/Sprite.h"
#include "game/shell/ResourceId.h"

#include <algorithm>

namespace Mivo {

StandInEffectCoin::StandInEffectCoin(int x0, int y0, int x1, int y1, int coinCount, EffectListener* listener)
    : mX0(x0), mY0(y0), mX1(x1), mY1(y1), mCoinCount(std::max(0, coinCount)), mListener(listener)
{
}

bool StandInEffectCoin::Update()
{
    if (mDone)
        return true;
    ++mAge;
    // For 3 coins: 2 * 8 + 40 = 56. With no coins this would still give 32, hence the separate
    // zero test below.
    const int lastArrival = (mCoinCount - 1) * kSpacing + kFlightUpdates;
    return ReportDone(mCoinCount == 0 || mAge >= lastArrival, mListener);
}

void StandInEffectCoin::Draw(Graphics& g)
{
    Sprite coin;
    coin.SetImagePtr(Res::IMAGE_ICON_MONEY);
    coin.mCentred = true;
    for (int i = 0; i < mCoinCount; ++i) {
        const int flown = mAge - i * kSpacing;
        if (flown < 0 || flown >= kFlightUpdates)
            continue;
        const float t = float(flown) / float(kFlightUpdates);
        coin.mX = float(mX0) + float(mX1 - mX0) * t;
        coin.mY = float(mY0) + float(mY1 - mY0) * t;
        coin.Draw(g, 255);
    }
}

} // namespace Mivo
