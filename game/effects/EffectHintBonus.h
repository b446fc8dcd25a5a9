#pragma once
// The hint bonus firing: its picture and the menu text fade at (x, y) while five strips of the
// text rise and fall away. Done, and the listener (may be null) told, when no strip is left.
// Ownership: the pictures belong to the resource manager; the strips are owned.
// Threads: main thread only.

#include "game/effects/EffectField.h"
#include "game/effects/FadingImage.h"
#include "game/effects/RectParticle.h"

#include <memory>
#include <vector>

namespace Mivo {

class EffectHintBonus : public Effect {
public:
    // `toX`, `toY` and `moves` are not used.
    EffectHintBonus(int x, int y, int toX, int toY, const std::vector<EffectMove>& moves, EffectListener* listener);
    // The hint picture, the text, then the strips.
    void Draw(Graphics& g) override;
    bool Update() override;
    void UpdateSmooth(float frameTime) override;

    FadingImage mHint;
    FadingImage mText;
    std::vector<std::unique_ptr<RectParticle>> mStrips;
    EffectListener* mListener;
};

} // namespace Mivo
