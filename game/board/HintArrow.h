#pragma once
// The arrow the board shows between the two chips of a possible move when the player has
// not moved for a while: it pulses along the move for 100 updates and is then finished.
//
// Made and deleted by the board screen, which calls `Update` once per logic update. The
// picture (`IMAGE_HINT_VERT` or `IMAGE_HINT_HORZ`) is not owned. Main thread only.

#include "game/board/ArrowPulse.h"

#include <cstdint>

namespace Mivo {

class HintArrow {
public:
    static constexpr int kLifeTicks = 100;

    // Between the centres (x1, y1) and (x2, y2) of the move's two cells.
    HintArrow(int x1, int y1, int x2, int y2);

    // One pulse step; finished after the 100th update.
    void Update();
    // Nothing once finished; tinted white at `alpha` when that is not 255.
    void Draw(Graphics* g, float alpha);
    bool IsFinished() const { return Finished; }

    int32_t Ticks = 0;
    Image* ArrowImage;
    ArrowPulse Pulse;
    bool Finished = false;
};

} // namespace Mivo
