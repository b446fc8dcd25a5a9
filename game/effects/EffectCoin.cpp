/*
 * Sends a number of sprites along separate arcs between two points. The constructor builds each
 * coin with its path, UpdateSmooth moves them, and Update ticks the animations and drops the coins
 * that have arrived. An empty list is what ends the effect and sets off the notice.
 */
#include "game/effects/EffectCoin.h"

#include "game/effects/EffectMath.h"

#include <cmath>

namespace Mivo {

EffectCoin::EffectCoin(int x0, int y0, int x1, int y1, int coinCount, EffectListener* listener)
    : mListener(listener)
{
    mDone = x0 == x1 && y0 == y1;
    if (mDone)
        return;
    const float chord = std::hypot(float(x1 - x0), float(y1 - y0));
    for (int i = 0; i < coinCount; ++i) {
        // 10 .. 39 pixels of extra bend.
        const int draw = int(float(platform::CRand()) * -30 / float(platform::kCRandMax));
        // The draw runs from 0 down to -30, and -30 comes only with the largest random value.
        // Folding that one back to 10 keeps the top at 39; a draw of -12 gives 22.
        const int extra = draw == -30 ? 10 : 10 - draw;
        Coin coin;
        coin.path = TrajectorySet::MakeArcPath(x0, y0, x1, y1, chord * 0.2f + float(extra));
        // The speed is 0.55 to 0.65 of the path's length, so a longer arc does not make a coin
        // later.
        const float speed = RandomFloat(1.1f, 1.3f) * coin.path->mTotalLength * 0.5f;
        coin.sprite = std::make_unique<PathAnimSprite>(speed, coin.path.get(), false);
        coin.sprite->LoadFromFile("data/coin.anim");
        coin.sprite->Restart();
        // The sprite holds a plain pointer to the path; moving the coin leaves the path at the
        // same address.
        mCoins.push_back(std::move(coin));
    }
}

bool EffectCoin::Update()
{
    for (auto it = mCoins.begin(); it != mCoins.end();) {
        it->sprite->Update();
        // Erasing returns the following coin, so none is skipped.
        it = it->sprite->IsAtEnd() ? mCoins.erase(it) : it + 1;
    }
    mDone = mCoins.empty();
    return mDone ? mNotice.Tell(mListener) : false;
}

void EffectCoin::UpdateSmooth(float frameTime)
{
    if (mDone)
        return;
    for (Coin& coin : mCoins)
        coin.sprite->UpdateSmooth(frameTime);
}

void EffectCoin::Draw(Graphics& g)
{
    for (Coin& coin : mCoins)
        coin.sprite->Draw(g);
}

} // namespace Mivo
