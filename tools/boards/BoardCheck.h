#pragma once
// What a board layout must offer for the board to be played on it.
//
// The chip field fills the active cells (kind above 0) and deals so that no run stands ready,
// so a layout needs somewhere a run of three can form: three active cells side by side in a
// row or a column. Its reshuffle plants move patterns from an anchor cell drawn again and
// again among the active cells of the active bounds without their last row and column (a
// single row or column counts as its own first), so one must be there. The board's slide-in
// starts from an active cell of the bounds' middle row (first row + height / 2). Cell kinds
// are 0 to 2, lock kinds 0 to 3 and lock styles 0 or 1.

#include "game/meta/BoardLayouts.h"

#include <string>
#include <vector>

namespace Mivo::BoardsTool {

// First and last row and column holding an active cell (inclusive); all -1 without one.
struct ActiveCellBounds {
    int firstRow = -1, lastRow = -1, firstCol = -1, lastCol = -1;

    bool Holds(int row, int col) const
    {
        return row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol;
    }
};

ActiveCellBounds ActiveBounds(const BoardLayout& layout);

// One line per unmet need of `layout`; empty when it can be played.
std::vector<std::string> CheckLayout(const BoardLayout& layout);

} // namespace Mivo::BoardsTool
