#pragma once
// The saturation table of software additive drawing: T[a + b] is the sum of two channel
// values clamped to 255. Constant data, so any thread may read it.

#include <array>
#include <cstdint>

namespace Mivo {

using AdditiveTable = std::array<uint8_t, 512>;

constexpr AdditiveTable MakeAdditiveTable()
{
    AdditiveTable table{};
    for (int i = 0; i < 512; ++i)
        table[i] = uint8_t(i < 255 ? i : 255);
    return table;
}

// Entry i = min(i, 255) for i in 0 .. 511.
inline constexpr AdditiveTable kAdditiveTable = MakeAdditiveTable();

} // namespace Mivo
