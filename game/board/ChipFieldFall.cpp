// Falling, refill and the search for possible moves.

#include "game/board/ChipField.h"

#include "game/board/RandomInRange.h"

#include <algorithm>

namespace Mivo {

int ChipField::FindSourceAbove(int row, int col, bool* blocked) const
{
    *blocked = false;
    for (int r = row - 1; r >= FirstRow; --r) {
        const ChipCell& cell = Cell(col, r);
        if (!cell.Active || cell.ItemId < 0)
            continue;
        if (cell.LockKind == 0)
            return r;
        *blocked = true;
        return row - 1;
    }
    return -1;
}

void ChipField::FallAndRefill()
{
    // The move preference of the refill is spent at most once per call.
    bool preferenceUsed = false;
    for (int col = FirstCol; col < FirstCol + Width; ++col) {
        bool hasGap = false;
        for (int row = FirstRow; row < FirstRow + Height && !hasGap; ++row)
            hasGap = Cell(col, row).Active && Cell(col, row).ItemId < 0;
        if (!hasGap)
            continue;
        FallColumn(col);
        RefillColumn(col, preferenceUsed);
    }
    for (int row = FirstRow; row < FirstRow + Height; ++row) {
        for (int col = FirstCol; col < FirstCol + Width; ++col)
            Cell(col, row).JustUnlocked = false;
    }
    DeadDeal = false;
    FindPossibleMoves(true);
}

// Gravity, bottom up: each gap takes the nearest chip above it, which leaves a gap that the
// scan reaches later. A locked chip holds up everything above it and leaves the cells below
// it empty.
void ChipField::FallColumn(int col)
{
    for (int row = FirstRow + Height - 1; row >= FirstRow; --row) {
        ChipCell& cell = Cell(col, row);
        if (!cell.Active || cell.ItemId >= 0)
            continue;
        bool blocked = false;
        const int source = FindSourceAbove(row, col, &blocked);
        if (blocked) {
            cell.ItemId = kNoItem;
            cell.ChipSprite.SetImagePtr(nullptr);
            continue;
        }
        if (source >= 0) {
            ChipCell& above = Cell(col, source);
            cell.ItemId = above.ItemId;
            cell.MoveY = 1;
            cell.Y = above.Y; // a chip already falling goes on from where it is drawn
            cell.X = float(CellX(col, true));
            PlaceChipSprite(cell);
            above.ItemId = kRemovedItem;
        } else {
            cell.ItemId = kRemovedItem;
        }
    }
}

// New chips for the gaps left at the top, stacked above the column's topmost cell so that
// they fall in together.
void ChipField::RefillColumn(int col, bool& preferenceUsed)
{
    if (ItemList.empty())
        return;
    const bool preferMoves = PossibleMoves.size() <= 2;
    size_t pick = 0;
    int offset = kCellSize;
    for (int row = FirstRow + Height - 1; row >= FirstRow; --row) {
        // A fresh shuffle for every row, refilled or not: the draws are part of the replay.
        std::vector<int32_t> shuffled = ItemList;
        RandomShuffle(shuffled);
        ChipCell& cell = Cell(col, row);
        if (!cell.Active || cell.ItemId != kRemovedItem)
            continue;
        int32_t item = shuffled[pick];
        pick = (pick + 1) % shuffled.size();
        if (preferMoves && !preferenceUsed) {
            item = shuffled.front();
            for (size_t i = shuffled.size(); i-- > 0;) {
                if (WouldCreateMove(row, col, shuffled[i])) {
                    item = shuffled[i];
                    preferenceUsed = true;
                    break;
                }
            }
        }
        cell.ItemId = item;
        cell.MoveY = 1;
        cell.Y = float(ColumnTopY[size_t(col)] - offset);
        cell.X = float(CellX(col, true));
        PlaceChipSprite(cell);
        offset += kCellSize;
    }
}

bool ChipField::InBounds(int col, int row) const
{
    return row >= FirstRow && row < FirstRow + Height && col >= FirstCol && col < FirstCol + Width;
}

bool ChipField::WouldCreateMove(int row, int col, int itemId) const
{
    for (const MovePattern& pattern : MovePatterns) {
        const int rowA = row + pattern.A.Row, colA = col + pattern.A.Col;
        const int rowB = row + pattern.B.Row, colB = col + pattern.B.Col;
        if (!InBounds(colA, rowA) || !InBounds(colB, rowB))
            continue;
        if (!IsActiveCell(colA, rowA) || !IsActiveCell(colB, rowB) ||
            !IsActiveCell(col + pattern.C.Col, row + pattern.C.Row) ||
            !IsActiveCell(col + pattern.D.Col, row + pattern.D.Row))
            continue;
        if (Cell(colA, rowA).ItemId == itemId && Cell(colB, rowB).ItemId == itemId)
            return true;
    }
    return false;
}

bool ChipField::PatternIsMove(const MovePattern& pattern, int row, int col, int itemId, Point& c, Point& d) const
{
    const int rowA = row + pattern.A.Row, colA = col + pattern.A.Col;
    const int rowB = row + pattern.B.Row, colB = col + pattern.B.Col;
    if (!InBounds(colA, rowA) || !InBounds(colB, rowB))
        return false;
    const ChipCell& a = Cell(colA, rowA);
    const ChipCell& b = Cell(colB, rowB);
    if (!a.IsFree() || !b.IsFree() || a.ItemId != itemId || b.ItemId != itemId)
        return false;
    // C and D lie in the rectangle of O, A and B, so inside the bounds.
    c = Point(col + pattern.C.Col, row + pattern.C.Row);
    d = Point(col + pattern.D.Col, row + pattern.D.Row);
    return Cell(c.mX, c.mY).IsFree() && Cell(d.mX, d.mY).IsFree();
}

// Calls `found(c, d)` for every pattern that is a move, origins in scan order and patterns in
// table order, until it returns true; returns whether it did.
template <typename Found>
bool ChipField::VisitMoves(Found found) const
{
    for (int row = FirstRow; row < FirstRow + Height; ++row) {
        for (int col = FirstCol; col < FirstCol + Width; ++col) {
            const ChipCell& origin = Cell(col, row);
            if (!origin.IsFree())
                continue;
            for (const MovePattern& pattern : MovePatterns) {
                Point c, d;
                if (PatternIsMove(pattern, row, col, origin.ItemId, c, d) && found(c, d))
                    return true;
            }
        }
    }
    return false;
}

void ChipField::FindPossibleMoves(bool shuffle)
{
    HintIndex = 0;
    MovesBuiltMidSwap = AnySwapMovingBack();
    PossibleMoves.clear();
    VisitMoves([this](Point c, Point d) {
        PossibleMove move;
        move.X1 = CellX(d.mX, true);
        move.Y1 = CellY(d.mY, true);
        move.X2 = CellX(c.mX, true);
        move.Y2 = CellY(c.mY, true);
        move.Col1 = d.mX;
        move.Row1 = d.mY;
        move.Col2 = c.mX;
        move.Row2 = c.mY;
        move.Weight = Cell(c.mX, c.mY).Layers + Cell(d.mX, d.mY).Layers;
        PossibleMoves.push_back(move);
        return false;
    });
    if (shuffle) {
        RandomShuffle(PossibleMoves);
        std::stable_sort(PossibleMoves.begin(), PossibleMoves.end(),
                         [](const PossibleMove& a, const PossibleMove& b) { return a.Weight > b.Weight; });
    }
    if (Listener)
        Listener->OnMovesChanged();
}

bool ChipField::HasPossibleMove() const
{
    return VisitMoves([](Point, Point) { return true; });
}

const PossibleMove* ChipField::NextHint()
{
    if (PossibleMoves.empty())
        return nullptr;
    if (HintIndex >= PossibleMoves.size())
        HintIndex = 0;
    const PossibleMove* move = &PossibleMoves[HintIndex];
    HintIndex = (HintIndex + 1) % PossibleMoves.size();
    return move;
}

} // namespace Mivo
