/*
 * Tests a board layout for what play needs and describes the shortfalls in lines of text.
 * CheckLayout looks at the cell values first, then finds the bounds of the active cells and uses
 * them to look for a reshuffle anchor and a slide-in start; the search for a run covers the whole
 * board. The layout is only read.
 */
#include "tools/boards/BoardCheck.h"

#include <algorithm>

namespace Mivo::BoardsTool {
namespace {

// Only the upper limits are tested: callers step right or down from a cell on the board, so
// neither index can be negative.
bool IsActiveAt(const BoardLayout& layout, int row, int col)
{
    return row < kBoardRows && col < kBoardCols && layout.IsActive(row, col);
}

bool HasPlaceForRun(const BoardLayout& layout)
{
    for (int row = 0; row < kBoardRows; ++row) {
        for (int col = 0; col < kBoardCols; ++col) {
            bool across = IsActiveAt(layout, row, col) && IsActiveAt(layout, row, col + 1) &&
                          IsActiveAt(layout, row, col + 2);
            bool down = IsActiveAt(layout, row, col) && IsActiveAt(layout, row + 1, col) &&
                        IsActiveAt(layout, row + 2, col);
            if (across || down)
                return true;
        }
    }
    return false;
}

bool HasActiveIn(const BoardLayout& layout, int firstRow, int lastRow, int firstCol, int lastCol)
{
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int col = firstCol; col <= lastCol; ++col) {
            if (layout.IsActive(row, col))
                return true;
        }
    }
    return false;
}

// Reports only the first bad cell. The index runs row by row, so with 16 columns index 37 is "cell
// 2,5".
std::string CellValueProblems(const BoardLayout& layout)
{
    for (int i = 0; i < kBoardCells; ++i) {
        const BoardCell& cell = layout.cells[size_t(i)];
        std::string where = "cell " + std::to_string(i / kBoardCols) + "," + std::to_string(i % kBoardCols);
        if (cell.Kind < 0 || cell.Kind > 2)
            return where + " has kind " + std::to_string(cell.Kind) + " (0 to 2)";
        if (cell.LockKind < 0 || cell.LockKind > 3 || cell.LockStyle < 0 || cell.LockStyle > 1)
            return where + " has a lock outside kinds 0 to 3 and styles 0 and 1";
    }
    return {};
}

} // namespace

ActiveCellBounds ActiveBounds(const BoardLayout& layout)
{
    ActiveCellBounds bounds;
    for (int row = 0; row < kBoardRows; ++row)
        for (int col = 0; col < kBoardCols; ++col) {
            if (!layout.IsActive(row, col))
                continue;
            // Rows are visited in rising order, so the latest one is the last, while columns need
            // min and max. Active cells 2,5 and 4,3 give rows 2 to 4 and columns 3 to 5.
            bounds.firstRow = bounds.firstRow < 0 ? row : bounds.firstRow;
            bounds.lastRow = row;
            bounds.firstCol = bounds.firstCol < 0 ? col : std::min(bounds.firstCol, col);
            bounds.lastCol = std::max(bounds.lastCol, col);
        }
    return bounds;
}

std::vector<std::string> CheckLayout(const BoardLayout& layout)
{
    std::vector<std::string> problems;
    if (std::string values = CellValueProblems(layout); !values.empty())
        problems.push_back(values);
    ActiveCellBounds b = ActiveBounds(layout);
    // The checks below index cells with the bounds, so they must not run on -1.
    if (b.firstRow < 0) {
        problems.push_back("no active cell");
        return problems;
    }
    if (!HasPlaceForRun(layout))
        problems.push_back("no three active cells in a row or column for a run");
    // For a single row 4, max(4, 3) keeps row 4 in the range instead of leaving it empty.
    if (!HasActiveIn(layout, b.firstRow, std::max(b.firstRow, b.lastRow - 1), b.firstCol,
                     std::max(b.firstCol, b.lastCol - 1)))
        problems.push_back("no active cell outside the last row and column of the bounds for the reshuffle");
    // Rows 2 to 5 give 2 + 4 / 2 = 4. Only the first and last rows of the bounds are sure to hold
    // an active cell, so the middle one can be empty.
    int middle = b.firstRow + (b.lastRow - b.firstRow + 1) / 2;
    if (!HasActiveIn(layout, middle, middle, 0, kBoardCols - 1))
        problems.push_back("no active cell in the middle row " + std::to_string(middle) + " for the slide-in");
    return problems;
}

} // namespace Mivo::BoardsTool
