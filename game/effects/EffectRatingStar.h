#pragma once
// A star trail from one point to another on the restaurant screens: an undrawn carrier runs a
// straight line, dropping a still spark of a random colour every fifth tick. The listener (may
// be null) hears `OnEffectDone` once when the carrier arrives, also when start and end are
// equal and nothing flies; the effect is done once arrived with no spark left.
// Ownership: the carrier, its path and the sparks are owned. Threads: main thread only.

#include "game/effects/EffectListener.h"
#include "game/effects/PathAnimSprite.h"
#include "game/effects/RectParticle.h"

#include <memory>
#include <vector>

namespace Mivo {

class EffectRatingStar : public Effect {
public:
    EffectRatingStar(int x0, int y0, int x1, int y1, EffectListener* listener);
    // The sparks only.
    void Draw(Graphics& g) override;
    bool Update() override;
    void UpdateSmooth(float frameTime) override;

    // 0 flying, 1 arrived.
    int mState = 0;
    int mCounter = 0;
    std::unique_ptr<TrajectoryPath> mPath;
    std::unique_ptr<PathAnimSprite> mCarrier;
    std::vector<std::unique_ptr<RectParticle>> mSparks;
    EffectListener* mListener;
    DoneNotice mNotice;
};

} // namespace Mivo
