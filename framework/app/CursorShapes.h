#pragma once
// The two cursors the application makes for itself: a hand that points with its index
// finger (over buttons and links) and an open hand (while dragging). Each is a 32 x 32
// monochrome picture: a white hand with a one-pixel black outline on a transparent ground,
// within rows 4 to 25.
//
// The masks use the desktop's cursor convention, one bit per pixel, 4 bytes per row, the
// leftmost pixel in the highest bit: AND 1 + XOR 0 transparent, AND 0 + XOR 0 black,
// AND 0 + XOR 1 white.

#include <array>
#include <cstdint>

namespace Mivo {

struct CursorMasks {
    static constexpr int kSize = 32;
    std::array<uint8_t, kSize * kSize / 8> andMask{};
    std::array<uint8_t, kSize * kSize / 8> xorMask{};
    int hotX = 0;
    int hotY = 0;
};

// Hot spot (11, 4): the tip of the index finger.
const CursorMasks& HandCursorMasks();
// Hot spot (15, 10): inside the second of the four raised fingers.
const CursorMasks& DragCursorMasks();

} // namespace Mivo
