#pragma once
// The pepper bonus on an item: the item plays "data/pepper.anim" on a private copy of the
// sheet showing its picture, then breaks into eight pieces that fly apart and fade.
// Pictures come through the item picture lookup (EffectField.h).
// Ownership: the sprite and pieces are owned; pictures belong to the catalogue.
// Threads: main thread only.

#include "game/effects/AnimSprite.h"
#include "game/effects/EffectField.h"
#include "game/effects/RectParticle.h"

#include <memory>
#include <vector>

namespace Mivo {

class EffectPepper : public Effect {
public:
    // The record's first value is the item id, (x, y) the point.
    explicit EffectPepper(const ScoreRecord& record);
    // The sprite (state 0), then the pieces.
    void DrawOver(Graphics& g) override;
    bool Update() override;
    void UpdateSmooth(float frameTime) override;

    // 0 the sprite plays, 1 the pieces fly.
    int mState = 0;
    AnimSprite mSprite;
    ItemPictures mPictures;
    float mX;
    float mY;
    std::vector<std::unique_ptr<RectParticle>> mPieces;

private:
    void Break();
};

} // namespace Mivo
