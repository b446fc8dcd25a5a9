#pragma once
// The dust puff where a scored item was: the item's dust strip plays ("data/dust.anim") while
// the item's picture fades out in 30 ticks. Done when both are.
//
// Each effect draws its own item's dust on a private copy of the cached sheet, so puffs of
// different items running together each show their own. Item pictures come through the item
// picture lookup (EffectField.h). Ownership: the board's effect lists; the pictures belong to
// the item catalogue. Threads: main thread only.

#include "game/effects/AnimSprite.h"
#include "game/effects/EffectField.h"
#include "game/effects/FadingImage.h"

namespace Mivo {

class DustEffect : public Effect {
public:
    // The record's first value is the item id; (x, y) the cell centre.
    explicit DustEffect(const ScoreRecord& record);
    // The dust strip (when it has a picture), then the fading item.
    void DrawOver(Graphics& g) override;
    // The dust's alpha -5 per tick, the sprite's tick, the fade's step.
    bool Update() override;
    void UpdateSmooth(float frameTime) override;

    AnimSprite mSprite;
    FadingImage mFader;
    float mAlpha = 200;
    float mAlphaStep = -5;
};

} // namespace Mivo
