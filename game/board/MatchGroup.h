#pragma once
// The small records of the chip field's moves: a run found by the run search, a swap in
// progress, and a pair of cells of the shuffle bonus. Cells are (column, row) points, the
// column in `mX` and the row in `mY`.

#include "framework/graphics/Point.h"

#include <cstdint>
#include <vector>

namespace Mivo {

struct MatchGroup {
    // The run's item; -1 for a group made by a bonus.
    int32_t ItemId = -1;
    int32_t Length = 0;
    // The run's middle cell: the middle one for 3 and 5 cells, the second from the left (or
    // top) for 4.
    int32_t CentreCol = 0;
    int32_t CentreRow = 0;
    // The two cells of the player's swap that made the run; (0, 0) twice for runs found
    // without a swap.
    Point SwapA;
    Point SwapB;
    // Right to left for a row, bottom to top for a column.
    std::vector<Point> Cells;
};

struct PendingSwap {
    enum { TRYING = 1, MOVING_BACK = 3 };

    int32_t Col1 = 0; // the chip selected first
    int32_t Row1 = 0;
    int32_t Col2 = 0; // the chip it is swapped with
    int32_t Row2 = 0;
    int32_t Phase = TRYING;
};

// Two cells whose chips the shuffle bonus exchanges; a cell may pair with itself.
struct CellPair {
    int32_t Col1 = 0;
    int32_t Row1 = 0;
    int32_t Col2 = 0;
    int32_t Row2 = 0;
};

} // namespace Mivo
