#pragma once
// A menu cell changing on the restaurant menu screen: an undrawn carrier runs an arc between
// two cells, throwing sparkles of a random colour every fourth tick. The creator names the
// effect and sets the burst offset after construction, then restarts the carrier. The
// listener hears `SinusListener::OnSinusArrived` once on arrival; the effect is done once
// arrived with no spark left (at once when start and end are equal).
// Ownership: carrier, path and sparks are owned; the listener is not. Threads: main thread.

#include "game/effects/ImageParticle.h"
#include "game/effects/PathAnimSprite.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class SinusListener;

class EffectSinus : public Effect {
public:
    // `unused` (0..199) is not used.
    EffectSinus(int x0, int y0, int x1, int y1, int unused, SinusListener* listener);
    // The sparks only.
    void Draw(Graphics& g) override;
    bool Update() override;
    void UpdateSmooth(float frameTime) override;
    // The carrier's position.
    Vec2f GetPosition() const { return {mCarrier->mX, mCarrier->mY}; }

    std::unique_ptr<TrajectoryPath> mPath;
    std::unique_ptr<PathAnimSprite> mCarrier;
    std::vector<std::unique_ptr<ImageParticle>> mSparks;
    Color mColor;
    std::string mName;
    int mBurstOffsetX = 0;
    int mBurstOffsetY = 0;
    SinusListener* mListener;
    bool mArrived = false;
    // Start and end are equal.
    bool mStill = false;
    int mCounter = 0;
};

} // namespace Mivo
