#pragma once
// The Hint bonus (kind 3, "Hint", settings key "Hint"): instant; the board flies its hint
// effect from the icon to the middle of the field, which then shows arrows over the
// possible moves. When charged a caption appears over the icon until charging starts again.
// Threads: main thread only.

#include "game/board/Bonus.h"
#include "game/effects/FadingImage.h"

namespace Mivo {

class BonusHint : public Bonus {
public:
    BonusHint();

    // The base, then the caption while shown.
    void Draw(Graphics& g) override;
    void StartCharging() override;
    // The caption (`IMAGE_MENUTEXT`) at the icon's corner, shown.
    void OnCharged() override;

    FadingImage mCaption;
    bool mCaptionShown = false;
};

} // namespace Mivo
