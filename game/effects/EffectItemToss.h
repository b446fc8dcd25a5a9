#pragma once
// An item's picture thrown up from a point on the board: it rises, slowing, by a random
// height, then falls, turning slightly and fading. Done at alpha 0.
// The picture comes through the item picture lookup (EffectField.h). Ownership: the picture
// belongs to the catalogue. Threads: main thread only.

#include "game/effects/Effect.h"
#include "game/effects/EffectField.h"

namespace Mivo {

class EffectItemToss : public Effect {
public:
    // The record's first value is the item id, (x, y) the point.
    explicit EffectItemToss(const ScoreRecord& record);
    // The picture rotated and centred at (x, y), white at the alpha.
    void DrawOver(Graphics& g) override;
    bool Update() override;
    void UpdateSmooth(float frameTime) override;

    Image* mImage;
    float mX;
    float mY;
    float mStartY;
    // 0 rising, 1 falling.
    int mState = 0;
    float mSpeed;
    float mBoost = 2;
    float mRiseLimit;
    float mAlpha = 255;
    float mRotation = 0;
    float mSpin;
};

} // namespace Mivo
