#pragma once
// The board's hint arrows: one blinking arrow per possible move, kept in step with the move
// list the board passes after every change, for 2000 ticks; then the arrows finish their
// blink and go. The board keeps this effect in a member of its own and draws it through
// `DrawEffectSlots`; the `Effect` draw slots are empty.
// Ownership: the arrow pictures are loaded by name and owned. Threads: main thread only.

#include "game/effects/EffectBlinkImage.h"
#include "game/effects/EffectField.h"
#include "game/effects/PictureHolder.h"

#include <memory>
#include <vector>

namespace Mivo {

class EffectHintArrows : public Effect {
public:
    EffectHintArrows();
    // Until tick 2000: drops the arrows of moves no longer listed and adds one for every new
    // move that shares no cell with a kept or added arrow.
    virtual void SetHints(const std::vector<EffectMove>& moves, const EffectField& field);
    bool Update() override;
    // Every arrow at `factor`.
    void DrawEffectSlots(Graphics& g, float factor);

    struct Arrow {
        EffectMove move;
        std::unique_ptr<EffectBlinkImage> blink;
    };
    PictureHolder mHorizontal;
    PictureHolder mVertical;
    std::vector<Arrow> mArrows;
    int mTickCount = 0;
};

} // namespace Mivo
