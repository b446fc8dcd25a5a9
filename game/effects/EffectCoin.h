#pragma once
// Coins flying on arcs to a counter (the stage-complete dialog): each coin takes its own bend
// and speed. Done when every coin has arrived; the listener (may be null) then hears
// `OnEffectDone` once, also when start and end are equal and no coin flies at all.
// Ownership: the coins and their paths are owned. Threads: main thread only.

#include "game/effects/EffectListener.h"
#include "game/effects/PathAnimSprite.h"

#include <memory>
#include <vector>

namespace Mivo {

class EffectCoin : public Effect {
public:
    EffectCoin(int x0, int y0, int x1, int y1, int coinCount, EffectListener* listener);
    void Draw(Graphics& g) override;
    bool Update() override;
    void UpdateSmooth(float frameTime) override;

    struct Coin {
        std::unique_ptr<TrajectoryPath> path;
        std::unique_ptr<PathAnimSprite> sprite;
    };
    std::vector<Coin> mCoins;
    EffectListener* mListener;
    DoneNotice mNotice;
};

} // namespace Mivo
