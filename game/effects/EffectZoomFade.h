#pragma once
// The board's big messages (go, no more moves, time is over, level complete): the picture
// fades in over 40 ticks, waits until `delayTicks` have passed, then fades out over
// `fadeTicks` while growing from scale 1 toward 4 by 0.04 per tick.
// Ownership: the picture is the caller's; the listener (may be null) hears `OnEffectDone`.
// Threads: main thread only.

#include "game/effects/Effect.h"

namespace Mivo {

class EffectListener;
class Image;

class EffectZoomFade : public Effect {
public:
    EffectZoomFade(Image* image, int x, int y, int delayTicks, EffectListener* listener, int fadeTicks);
    // The picture scaled about (x, y), tinted with the alpha.
    void Draw(Graphics& g) override;
    bool Update() override;

    Image* mImage;
    float mX;
    float mY;
    int mDelayTicks;
    EffectListener* mListener;
    float mFadeOutStep;
    float mAlpha = 0;
    float mScale = 1;
    bool mFadingOut = false;
    int mTickCount = 0;
};

} // namespace Mivo
