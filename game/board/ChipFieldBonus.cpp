// What the bonuses, the tips and the board screen do to the field besides the player's moves.

#include "game/board/ChipField.h"

#include "game/board/RandomInRange.h"

#include <algorithm>

namespace Mivo {

// The pressed cell comes first in `out`, then its neighbours outward. With chips in columns 3 to 7
// and a press on column 5, a horizontal line gives 5, 4, 3, 6, 7.
bool ChipField::GetLine(int x, int y, bool horizontal, std::vector<Point>& out) const
{
    out.clear();
    const int col = ColumnAt(x);
    const int row = RowAt(y);
    if (!IsActiveCell(col, row))
        return false;
    const Point back = horizontal ? Point(-1, 0) : Point(0, -1);
    // The bounds test must come first, because `Cell` indexes without a check. Locks are not
    // looked at, so a locked chip belongs to the line, while a gap or an inactive cell ends it.
    const auto holdsChip = [this](int c, int r) {
        return InBounds(c, r) && Cell(c, r).Active && Cell(c, r).ItemId >= 0;
    };
    // Backward from the cell itself, then forward from its neighbour.
    for (int c = col, r = row; holdsChip(c, r); c += back.mX, r += back.mY)
        out.push_back(Point(c, r));
    // Starts one step past the pressed cell, which the backward walk has already listed.
    for (int c = col - back.mX, r = row - back.mY; holdsChip(c, r); c -= back.mX, r -= back.mY)
        out.push_back(Point(c, r));
    return true;
}

// `out` is not cleared, so a caller that wants only these cells passes an empty list, as
// `PickTargetCells` does.
void ChipField::CollectLayerCells(std::vector<Point>& out) const
{
    for (int row = FirstRow; row < FirstRow + Height; ++row) {
        for (int col = FirstCol; col < FirstCol + Width; ++col) {
            const ChipCell& cell = Cell(col, row);
            if (cell.Active && cell.Layers > 0 && cell.ItemId >= 0)
                out.push_back(Point(col, row));
        }
    }
}

// The pointers lead into the field's own `Cells` array: they last as long as the field, but the
// item behind them may change with the next fall or swap.
void ChipField::CollectCellsWithItem(int itemId, std::vector<ChipCell*>& out)
{
    out.clear();
    for (int row = FirstRow; row < FirstRow + Height; ++row) {
        for (int col = FirstCol; col < FirstCol + Width; ++col) {
            if (Cell(col, row).Active && Cell(col, row).ItemId == itemId)
                out.push_back(&Cell(col, row));
        }
    }
}

void ChipField::CollectLockedCells(std::vector<ChipCell*>& out)
{
    for (int row = FirstRow; row < FirstRow + Height; ++row) {
        for (int col = FirstCol; col < FirstCol + Width; ++col) {
            if (Cell(col, row).LockKind != 0)
                out.push_back(&Cell(col, row));
        }
    }
}

// The order of the draws is part of the replay: one shuffle of the layered cells, then column
// before row for every try, rejected tries included.
void ChipField::PickTargetCells(std::vector<Point>& out, int count)
{
    std::vector<Point> layered;
    CollectLayerCells(layered);
    RandomShuffle(layered);
    out.clear();
    // The random picks below repeat until `count` distinct active cells are found, so the
    // count may not exceed them.
    int active = 0;
    for (int row = FirstRow; row < FirstRow + Height; ++row) {
        for (int col = FirstCol; col < FirstCol + Width; ++col)
            active += Cell(col, row).Active ? 1 : 0;
    }
    count = std::min(count, active);
    // The product is cut down to a whole number: a count of 5 gives 3.5, so 3 layered cells, or 2
    // if only 2 exist. The loop below fills the rest from all active cells, layered ones included.
    // A negative count ends up as 0 and picks nothing.
    const size_t fromLayered = std::min(size_t(std::max(0, int(count * 0.7))), layered.size());
    out.assign(layered.begin(), layered.begin() + std::ptrdiff_t(fromLayered));
    while (int(out.size()) < count) {
        const int col = RandomInRange(FirstCol, FirstCol + Width);
        const int row = RandomInRange(FirstRow, FirstRow + Height);
        if (IsActiveCell(col, row) && std::find(out.begin(), out.end(), Point(col, row)) == out.end())
            out.push_back(Point(col, row));
    }
}

// The cells must lie in the grid, as `Cell` does not check them. The first one serves as the
// group's centre and as both swap cells, since no swap took place. An empty list leaves `Groups`
// empty.
void ChipField::MakeGroupFromCells(const std::vector<Point>& cells)
{
    Groups.clear();
    if (cells.empty())
        return;
    MatchGroup group;
    group.ItemId = kNoItem;
    group.Length = int32_t(cells.size());
    group.CentreCol = cells.front().mX;
    group.CentreRow = cells.front().mY;
    group.SwapA = group.SwapB = cells.front();
    Groups.push_back(std::move(group));
    for (const Point& at : cells) {
        Groups.back().Cells.push_back(at);
        HitCell(&Cell(at.mX, at.mY), false, kRemovedItem);
    }
}

void ChipField::ReplaceItem(int oldItemId, int newItemId)
{
    for (int row = FirstRow; row < FirstRow + Height; ++row) {
        for (int col = FirstCol; col < FirstCol + Width; ++col) {
            ChipCell& cell = Cell(col, row);
            // Locked chips are replaced too; only activity and the item count.
            if (cell.Active && cell.ItemId == oldItemId) {
                cell.ItemId = newItemId;
                PlaceChipSprite(cell);
            }
        }
    }
    // Runs once, after the whole field has changed, so the search sees the final items and not a
    // half-replaced board.
    CascadeOrRecount();
}

void ChipField::BuildShufflePairs()
{
    ShufflePairs.clear();
    std::vector<Point> free;
    // The free cells are listed left half first, then right half. With `FirstCol` 2 and `Width` 9
    // the split is 6: columns 2 to 5, then 6 to 10. This order feeds the shuffle, so changing it
    // would change the pairs of a recorded game.
    const int split = FirstCol + Width / 2;
    const auto collect = [&](int fromCol, int toCol) {
        for (int row = FirstRow; row < FirstRow + Height; ++row) {
            for (int col = fromCol; col < toCol; ++col) {
                if (Cell(col, row).IsFree())
                    free.push_back(Point(col, row));
            }
        }
    };
    collect(FirstCol, split);
    collect(split, FirstCol + Width);
    RandomShuffle(free);
    // With 7 free cells the last one after the shuffle pairs with itself, and the other 6 make
    // three pairs.
    if (free.size() % 2 == 1) {
        const Point single = free.back();
        free.pop_back();
        ShufflePairs.push_back({single.mX, single.mY, single.mX, single.mY});
    }
    for (size_t i = 0; i + 1 < free.size(); i += 2)
        ShufflePairs.push_back({free[i].mX, free[i].mY, free[i + 1].mX, free[i + 1].mY});
}

void ChipField::ApplyShufflePairs()
{
    for (const CellPair& pair : ShufflePairs) {
        ChipCell& first = Cell(pair.Col1, pair.Row1);
        ChipCell& second = Cell(pair.Col2, pair.Row2);
        // Only the items change places; layers, locks and secrets stay with their cells. A cell
        // paired with itself keeps its item.
        std::swap(first.ItemId, second.ItemId);
        PlaceChipSprite(first);
        PlaceChipSprite(second);
    }
    CascadeOrRecount();
}

void ChipField::SetChipsVisible(bool visible)
{
    for (int row = FirstRow; row < FirstRow + Height; ++row) {
        for (int col = FirstCol; col < FirstCol + Width; ++col) {
            ChipCell& cell = Cell(col, row);
            if (cell.Active && cell.LockKind == 0)
                cell.ChipVisible = visible;
        }
    }
}

} // namespace Mivo
