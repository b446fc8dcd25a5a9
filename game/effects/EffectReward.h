#pragma once
// A reward received: its picture shows at the screen centre at twice its size, shrinks to its
// own size and holds 101 ticks, then flies along the named path "Reward<index>" with a
// sparkle scene behind it. The listener (may be null) hears `OnEffectDone` once, on arrival;
// without the named path the flight ends in its first tick.
// Ownership: the sprite and scene are owned; the picture is the caller's. Threads: main thread.

#include "game/effects/EffectScene_t.h"
#include "game/effects/PathAnimSprite.h"

#include <memory>

namespace Mivo {

class EffectReward : public Effect {
public:
    // (x, y) is where the path ends; the path itself leads there.
    EffectReward(int rewardIndex, Image* image, int x, int y, EffectListener* listener);
    void Draw(Graphics& g) override;
    bool Update() override;
    void UpdateSmooth(float frameTime) override;

    // 0 zoom and hold, 1 flight.
    int mState = 0;
    int mCounter = 0;
    Image* mImage;
    float mScale = 2;
    float mAlpha = 100;
    std::unique_ptr<PathAnimSprite> mSprite;
    EffectListener* mListener;
    std::unique_ptr<EffectScene_t> mScene;
};

} // namespace Mivo
