#pragma once
// The board's combo label: it spins a full turn in 50 ticks while growing from half size, then
// stays, fades to alpha 200 and out. Successive labels alternate between the two pictures of
// their kind.
// Ownership: the pictures belong to the resource manager. Threads: main thread only.

#include "game/effects/Effect.h"
#include "game/effects/FadingImage.h"
#include "game/effects/ValueFader.h"

namespace Mivo {

class EffectSpinImage : public Effect {
public:
    // Kind 1 shows the first combo label, any other kind the second.
    EffectSpinImage(int x, int y, int kind);
    void Draw(Graphics& g) override;
    bool Update() override;

    Image* mImage;
    float mX;
    float mY;
    // 0 spinning, 1 fading to 200, 2 fading out.
    int mState = 0;
    ValueFader mRotation;
    ValueFader mScale;
    FadingImage mFader;
};

} // namespace Mivo
