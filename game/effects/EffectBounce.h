#pragma once
// The toaster bonus's toast: it rises quickly and slows to the top, holds 10 ticks, then falls
// faster and faster until below its end line.
// Ownership: the picture (`IMAGE_BREAD`) belongs to the resource manager. Threads: main thread.

#include "game/effects/Effect.h"

namespace Mivo {

class Image;

class EffectBounce : public Effect {
public:
    EffectBounce();
    // Starts at (x, yStart), rises to yTop, falls to yEnd.
    void Setup(int x, int yStart, int yTop, int yEnd);
    // The toast at (x, y), untinted.
    void Draw(Graphics& g) override;
    // Counts the hold at the top.
    bool Update() override;
    // Moves once per call; the frame time is not used.
    void UpdateSmooth(float frameTime) override;

    Image* mImage;
    float mX = 0;
    float mY = 0;
    float mYStart = 0;
    float mYTop = 0;
    float mYEnd = 0;
    float mDistance = 0;
    float mSpeed = 0;
    float mDeceleration = 0;
    int mHold = 10;
    // 0 and 1 rising, 2 holding, 3 falling.
    int mState = 0;
};

} // namespace Mivo
