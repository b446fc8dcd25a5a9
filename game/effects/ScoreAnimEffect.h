#pragma once
// The score animation the board plays at a scored cell: "data/score6.anim" once through.
// Ownership: the board's effect lists. Threads: main thread only.

#include "game/effects/AnimSprite.h"
#include "game/effects/EffectField.h"

namespace Mivo {

class ScoreAnimEffect : public Effect {
public:
    // Plays at the record's (x, y).
    explicit ScoreAnimEffect(const ScoreRecord& record);
    // The sprite under its transform, unless done.
    void DrawOver(Graphics& g) override;
    // Done once the sprite is done (the file ends its animation).
    bool Update() override;
    void UpdateSmooth(float frameTime) override;

    AnimSprite mSprite;
};

} // namespace Mivo
