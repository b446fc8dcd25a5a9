#pragma once
// A framed bar of three `BarSegment`s, one per goal category of the board (drinks, dishes,
// goods). The owner places it, adds scored amounts to a segment and draws it; the frame and
// the segments show whatever pictures, maxima and steps the owner gives them.
//
// Owns its segments; the frame picture belongs to the caller. Main thread only.

#include "game/board/BarSegment.h"
#include "game/effects/Sprite.h"

#include <array>

namespace Mivo {

class Graphics;

class SegmentBar {
public:
    static constexpr int kSegments = 3;

    // Three default segments; the frame 10 pixels up and left of the bar.
    SegmentBar() = default;

    // The bar's position; the frame's top-left follows at the frame offsets.
    void SetPosition(float x, float y);
    // Moves segment `index` (0..2; others are ignored) toward the value it shows now plus
    // `amount`, as `BarSegment::SetValue` does. Two additions while the segment still moves
    // end at the value shown at the second one plus the second amount.
    void AddToSegment(int index, float amount);
    // The frame, then the three segments in order.
    void Draw(Graphics& g);

    Sprite Frame;
    std::array<BarSegment, kSegments> Segments;
    float X = 0;
    float Y = 0;
    float FrameOffsetX = -10;
    float FrameOffsetY = -10;
};

} // namespace Mivo
