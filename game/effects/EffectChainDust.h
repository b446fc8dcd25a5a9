#pragma once
// The dust cloud the board starts where a chain was found: "data/chaindust.anim" drawn from
// the particles sheet (`IMAGE_PARTICLES`), fading from alpha 200 by 5 per tick.
// Ownership: the board's effect lists. Threads: main thread only.

#include "game/effects/AnimSprite.h"

namespace Mivo {

class EffectChainDust : public Effect {
public:
    EffectChainDust(int x, int y);
    // The sprite under its transform, while not done and its sheet has a picture.
    void DrawOver(Graphics& g) override;
    // Alpha step, tint, the sprite's tick; done when the sprite is.
    bool Update() override;

    AnimSprite mSprite;
    float mAlpha = 200;
};

} // namespace Mivo
