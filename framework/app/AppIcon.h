#pragma once
// The program's window icon ("IDI_MAIN_ICON"): drawn here rather than read from a file, so
// that every window has it however the program was installed. A 32 x 32 picture of a plate
// with a round dish on a rounded warm tile.
//
// Threads: any.

#include <cstdint>
#include <vector>

namespace Mivo {

constexpr int kAppIconSize = 32;

// kAppIconSize x kAppIconSize pixels, 0xAARRGGBB, row by row from the top; the corners are
// transparent and the shapes' edges are smoothed.
std::vector<uint32_t> MakeAppIcon();

} // namespace Mivo
