#pragma once
// A swap of two neighbouring chips that would complete a run, and the table of shapes the
// move search looks for.
//
// Each pattern places four cells around an origin cell O holding item X, as (row offset,
// column offset): A and B already hold X; C and D are the two cells to swap, one holding the
// X that moves (O, A or B), the other the gap that completes a run of three through O.
// Together the 16 shapes cover every way one swap can put a chip into a run of three: the
// four where the moved chip lands in the middle, and the twelve where it lands at an end.
// A, B, C and D always lie in the rectangle spanned by O, A and B.

#include <array>
#include <cstdint>

namespace Mivo {

struct PossibleMove {
    int32_t X1 = 0; // screen centre of the first cell (D)
    int32_t Y1 = 0;
    int32_t X2 = 0; // screen centre of the second cell (C)
    int32_t Y2 = 0;
    int32_t Col1 = 0; // grid cell of D
    int32_t Row1 = 0;
    int32_t Col2 = 0; // grid cell of C
    int32_t Row2 = 0;
    // Field layers under the two cells together (0 to 4); heavier moves are hinted first.
    int32_t Weight = 0;
};

struct MoveOffset {
    int Row;
    int Col;
};

struct MovePattern {
    MoveOffset A, B, C, D;
};

// In the order the search uses them.
inline constexpr std::array<MovePattern, 16> MovePatterns = {{
    {{-1, -1}, {-1, +1}, {-1, 0}, {0, 0}},   // O moves up into the gap between A and B
    {{+1, -1}, {+1, +1}, {+1, 0}, {0, 0}},   // O moves down into the gap between A and B
    {{-1, -1}, {+1, -1}, {0, -1}, {0, 0}},   // O moves left into the gap between A and B
    {{-1, +1}, {+1, +1}, {0, +1}, {0, 0}},   // O moves right into the gap between A and B
    {{0, -1}, {-1, +1}, {0, +1}, {-1, +1}},  // B moves down into the gap right of A, O
    {{0, -1}, {+1, +1}, {0, +1}, {+1, +1}},  // B moves up into the gap right of A, O
    {{-1, -1}, {0, +1}, {-1, -1}, {0, -1}},  // A moves down into the gap left of O, B
    {{+1, -1}, {0, +1}, {+1, -1}, {0, -1}},  // A moves up into the gap left of O, B
    {{-1, 0}, {+1, -1}, {+1, -1}, {+1, 0}},  // B moves right into the gap below A, O
    {{-1, 0}, {+1, +1}, {+1, +1}, {+1, 0}},  // B moves left into the gap below A, O
    {{+1, 0}, {-1, -1}, {-1, -1}, {-1, 0}},  // B moves right into the gap above O, A
    {{+1, 0}, {-1, +1}, {-1, +1}, {-1, 0}},  // B moves left into the gap above O, A
    {{0, -1}, {0, +2}, {0, +1}, {0, +2}},    // B moves left into the gap right of A, O
    {{0, +1}, {0, -2}, {0, -1}, {0, -2}},    // B moves right into the gap left of O, A
    {{-1, 0}, {+2, 0}, {+2, 0}, {+1, 0}},    // B moves up into the gap below A, O
    {{+1, 0}, {-2, 0}, {-2, 0}, {-1, 0}},    // B moves down into the gap above O, A
}};

} // namespace Mivo
