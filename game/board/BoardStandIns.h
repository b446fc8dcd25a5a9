#pragma once
// Stand-in for the chips' scale-in until the board hands the effects library's item scale-in
// a view of its field: it keeps the real one's done report, which the board's flow waits on,
// and shows something plausible.
//
// The board owns it through an effect list; field and listener are borrowed.
// Main thread only.

#include "game/effects/Effect.h"

namespace Mivo {

class ChipField;
class EffectListener;

// The field's chips grow from nothing to full size around their centres over `kTicks`
// updates; then done, the listener told.
class StandInScaleIn : public Effect {
public:
    static constexpr int kTicks = 50;

    StandInScaleIn(const ChipField* field, EffectListener* listener);
    bool Update() override;
    void Draw(Graphics& g) override;

    const ChipField* mField;
    EffectListener* mListener;
    int mTicks = 0;
};

} // namespace Mivo
