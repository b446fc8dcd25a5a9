#pragma once
// The Timer bonus (kind 4, "Timer", settings key "Timer"): instant; the board's freeze
// effect holds the level timer for a while. When charged the icon spins backwards once,
// one turn in 75 updates; leaving Ready or Hover (a press) stops the spin.
// Threads: main thread only.

#include "game/board/Bonus.h"

namespace Mivo {

class BonusTimer : public Bonus {
public:
    // Radians per update of the charged spin: one turn in 75 updates.
    static constexpr float kSpinStep = 0.0837758f;
    static constexpr float kFullTurn = 6.2831855f;

    BonusTimer();

    // While spinning the icon turned by the angle about its cel's centre; otherwise cel 0.
    void DrawNormal(Graphics& g) override;
    void Update() override;
    void OnCharged() override;

    float mSpinStep = 0;
    float mSpinAngle = 0; // radians
    bool mSpinning = false;
};

// Draws cel `cel` of `bonus`'s icon turned by `angle` about the cel's centre at the bonus's
// place (float position in 3D mode), at the bonus's opacity. The Timer and the Replace spin
// this way.
void DrawBonusTurned(Graphics& g, const Bonus& bonus, Image* image, const Rect* source, float angle);

} // namespace Mivo
