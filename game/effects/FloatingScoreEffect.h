#pragma once
// The points of a scored run, rising from the cell and fading: opaque for 39 ticks, then
// 4 alpha per tick, so done after 103 ticks.
//
// The number is drawn in the numbers font, which the shell registers once
// (`FloatingScoreEffect::SetFont`); without one nothing is drawn. Ownership: the board's
// effect lists; the font belongs to the resource manager. Threads: main thread only.

#include "game/effects/Effect.h"
#include "game/effects/EffectField.h"

#include <string>

namespace Mivo {

class Font;

class FloatingScoreEffect : public Effect {
public:
    // Shows the record's points at its (x, y).
    explicit FloatingScoreEffect(const ScoreRecord& record);
    // The text in white at the alpha, at (x, y) truncated; the graphics state is kept.
    void Draw(Graphics& g) override;
    // Counts; from tick 40 fades by 4 per tick; done at alpha 0.
    bool Update() override;
    // Rises by half a pixel per unit of frame time.
    void UpdateSmooth(float frameTime) override;

    // The font every floating score draws with (may be null; not owned).
    static void SetFont(Font* font);

    std::wstring mText;
    float mX;
    float mY;
    float mAlpha = 255;
    float mFadeStep = 0;
    int mTickCount = 0;
};

} // namespace Mivo
