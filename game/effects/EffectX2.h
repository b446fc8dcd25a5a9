#pragma once
// The double-score bonus: an undrawn carrier runs a straight line throwing bubbles every tick;
// on arrival three "x2" labels show for 3000 ticks and then fade out in 70. The board keeps
// this effect in a member of its own and draws it through `EffectX2::Draw`; the `Effect`
// draw slots are empty. The listener (may be null) hears `OnEffectDone` once, on arrival
// (in the first tick when start and end are equal).
// Ownership: carrier, path, bubbles and the label pictures are owned. Threads: main thread.

#include "game/effects/EffectListener.h"
#include "game/effects/FadingImage.h"
#include "game/effects/ImageParticle.h"
#include "game/effects/PathAnimSprite.h"

#include <array>
#include <memory>
#include <vector>

namespace Mivo {

class EffectX2 : public Effect {
public:
    EffectX2(int x0, int y0, int x1, int y1, EffectListener* listener);
    bool Update() override;
    void UpdateSmooth(float frameTime) override;
    // State 0 the carrier, later the labels at `factor`; then the bubbles (every fourth in
    // software).
    void Draw(Graphics& g, float factor);
    using Effect::Draw; // the list's empty slot stays callable beside this one

    // 0 flying, 1 labels shown, 2 labels fading.
    int mState = 0;
    int mCounter = 0;
    std::unique_ptr<TrajectoryPath> mPath;
    std::unique_ptr<PathAnimSprite> mCarrier;
    std::array<FadingImage, 3> mLabels;
    std::vector<std::unique_ptr<ImageParticle>> mBubbles;
    EffectListener* mListener;
    DoneNotice mNotice;
};

} // namespace Mivo
