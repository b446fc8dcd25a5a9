#pragma once
// A picture that fades in and out: the bonuses blink with 25 ticks per fade, the hint arrows
// with 50. With a fade-out limit the effect ends at that many returns to alpha 0.
// Ownership: the picture is the caller's and must outlive the effect. Threads: main thread.

#include "game/effects/Effect.h"
#include "game/effects/FadingImage.h"

namespace Mivo {

class EffectBlinkImage : public Effect {
public:
    // Waits `delayTicks` ticks, then fades `image` at (x, y) in and out; `fadeOutLimit` 0 blinks
    // for ever.
    EffectBlinkImage(int x, int y, Image* image, int delayTicks, int ticksPerFade, bool centred, int fadeOutLimit);
    // The fader at the effect's alpha factor.
    void Draw(Graphics& g) override;
    bool Update() override;

    FadingImage mFader;
    // The factor the picture's own alpha is scaled by (0..255).
    float mAlphaFactor = 255;
    int mDelayTicks;
    int mTicksPerFade;
    int mFadeOutLimit;
    int mFadeOuts = 0;
    int mTickCount = 0;
};

} // namespace Mivo
