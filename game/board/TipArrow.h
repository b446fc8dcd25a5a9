#pragma once
// The arrow of the first game's tips: it pulses between two cells it is told for as long as
// the tip is shown. Its picture ("images/tips/vert" or "images/tips/horz") is loaded when it
// is made and owned. Made and deleted by the board screen; main thread only.

#include "game/board/ArrowPulse.h"

#include <string>

namespace Mivo {

class TipArrow {
public:
    // Between (x1, y1) and (x2, y2); vertical when x1 = x2.
    TipArrow(int x1, int y1, int x2, int y2);
    ~TipArrow();
    TipArrow(const TipArrow&) = delete;
    TipArrow& operator=(const TipArrow&) = delete;

    // One pulse step per frame, without an end; `step` is not used.
    void UpdateSmooth(float step);
    void Draw(Graphics* g);

    std::string ImageName;
    Image* ArrowImage = nullptr; // owned; null when the picture cannot be read
    ArrowPulse Pulse;
};

} // namespace Mivo
