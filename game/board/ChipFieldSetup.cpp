// Building a field from a board layout, dealing its chips and hiding secret items.

#include "game/board/ChipField.h"

#include "game/board/RandomInRange.h"

#include <algorithm>

namespace Mivo {

bool ChipField::Setup(const BoardLayout* layout, bool hideSecret)
{
    // Every deal draws from the item list; there is no board to build without one.
    if (!layout || ItemList.empty())
        return false;
    Swaps.clear();
    SelCol = SelRow = -1;
    ResetCells(kNoItem);
    for (int row = 0; row < kBoardRows; ++row) {
        for (int col = 0; col < kBoardCols; ++col) {
            const BoardCell& source = layout->At(row, col);
            ChipCell& cell = Cell(col, row);
            cell.Layers = source.Kind;
            cell.LockKind = source.LockKind;
            cell.LockStyle = source.LockStyle;
            RefreshLockImage(&cell);
            cell.Active = source.Kind > 0;
            cell.SecretItemId = kNoItem;
            cell.Speed = 4.0f;
        }
    }
    ComputeActiveBounds();
    Fill(false);
    FeaturedItemId = RandomItem();
    if (hideSecret)
        HideSecretItems(1);
    FindPossibleMoves(false);
    State = FieldState::Idle;
    return true;
}

void ChipField::ResetCells(int itemId)
{
    for (ChipCell& cell : Cells) {
        cell.ItemId = itemId;
        cell.SecretItemId = kNoItem;
        cell.X = cell.Y = 0;
        cell.MoveX = cell.MoveY = 0;
        cell.Speed = 4.0f;
        cell.Layers = 0;
        cell.Active = cell.ChipVisible = true;
        cell.LockKind = cell.LockStyle = 0;
        cell.JustUnlocked = false;
        // No picture of the last board may show through a cell that gets no chip.
        cell.ChipSprite.SetImagePtr(nullptr);
        cell.SecretSprite.SetImagePtr(nullptr);
        cell.LockSprite.SetImagePtr(nullptr);
    }
}

void ChipField::ComputeActiveBounds()
{
    FirstCol = FirstRow = Width = Height = -1;
    int lastRow = -1;
    int lastCol = -1;
    for (int col = 0; col < kBoardCols; ++col) {
        for (int row = 0; row < kBoardRows; ++row) {
            if (!Cell(col, row).Active)
                continue;
            if (lastCol != col) // the column's topmost active cell
                ColumnTopY[size_t(col)] = OriginY + kHalfCell + kCellSize * row;
            FirstCol = FirstCol < 0 ? col : FirstCol;
            lastCol = col;
            FirstRow = FirstRow < 0 ? row : std::min(FirstRow, row);
            lastRow = std::max(lastRow, row);
        }
    }
    if (FirstCol < 0)
        return;
    Width = lastCol - FirstCol + 1;
    Height = lastRow - FirstRow + 1;
}

int32_t ChipField::RandomItem() const
{
    return ItemList[size_t(RandomInRange(0, int(ItemList.size())))];
}

// -- Dealing --

void ChipField::Fill(bool reshuffle)
{
    if (ItemList.empty())
        return;
    DeadDeal = false;
    for (int row = FirstRow; row < FirstRow + Height; ++row) {
        for (int col = FirstCol; col < FirstCol + Width; ++col) {
            ChipCell& cell = Cell(col, row);
            if (cell.Active) {
                cell.X = float(CellX(col, true));
                cell.Y = float(CellY(row, true));
            }
        }
    }
    // A deal without a move would be a dead end at once; the test draws nothing, so an
    // ordinary deal replays as before.
    for (int deal = 0; deal < kMaxDeals; ++deal) {
        if (deal > 0 && !reshuffle) {
            for (ChipCell& cell : Cells) {
                if (cell.Active)
                    cell.ItemId = kNoItem;
            }
        }
        DealOnce(reshuffle);
        if (HasPossibleMove())
            return;
    }
    DeadDeal = true;
}

// Passes until the deal holds no run. A reshuffle takes every chip back each pass. The first
// deal deals only the free cells, so it frees the cells of its runs for the next pass (runs
// are possible there only with fewer than five distinct items).
void ChipField::DealOnce(bool reshuffle)
{
    const int32_t marker = reshuffle ? kDealtItem : kNoItem;
    for (int pass = 0; pass < kMaxDealPasses; ++pass) {
        if (reshuffle) {
            for (int row = FirstRow; row < FirstRow + Height; ++row) {
                for (int col = FirstCol; col < FirstCol + Width; ++col) {
                    ChipCell& cell = Cell(col, row);
                    if (cell.Active && cell.ItemId >= 0)
                        cell.ItemId = kDealtItem;
                }
            }
            PlantPatterns();
        }
        DealFreeCells(marker, !reshuffle);
        // The last pass keeps its runs rather than leave cells without a chip.
        if (FindMatches(true, true, Point(0, 0), Point(0, 0)) == 0 || pass == kMaxDealPasses - 1)
            return;
        if (!reshuffle) {
            for (const MatchGroup& group : Groups) {
                for (const Point& at : group.Cells)
                    Cell(at.mX, at.mY).ItemId = kNoItem;
            }
        }
    }
}

void ChipField::PlantPatterns()
{
    const int count = RandomInRange(4, 7);
    for (int i = 0; i < count; ++i) {
        if (!PlantOne())
            return;
    }
}

// An anchor is drawn from the bounds less their last row and column (a range of one row or
// column collapses onto it); the draw repeats until it hits an active cell taken back.
bool ChipField::AnyAnchorCandidate() const
{
    const int lastRow = std::max(FirstRow, FirstRow + Height - 2);
    const int lastCol = std::max(FirstCol, FirstCol + Width - 2);
    for (int row = FirstRow; row <= lastRow; ++row) {
        for (int col = FirstCol; col <= lastCol; ++col) {
            if (IsActiveCell(col, row) && Cell(col, row).ItemId == kDealtItem)
                return true;
        }
    }
    return false;
}

// Plants an L of one item that one swap turns into a run: the anchor, the cell two steps
// down (or right) and the cell diagonally below right of the anchor. False when no anchor
// can be drawn any more.
bool ChipField::PlantOne()
{
    if (!AnyAnchorCandidate())
        return false;
    int row = 0;
    int col = 0;
    do {
        row = RandomInRange(FirstRow, FirstRow + Height - 1);
        col = RandomInRange(FirstCol, FirstCol + Width - 1);
    } while (!IsActiveCell(col, row) || Cell(col, row).ItemId != kDealtItem);
    int vertical = RandomInRange(0, 2);
    const int32_t item = RandomItem();
    for (int attempt = 0; attempt < 19; ++attempt) {
        const Point far = vertical ? Point(col, row + 2) : Point(col + 2, row);
        const Point diagonal(col + 1, row + 1);
        if (!IsActiveCell(far.mX, far.mY) || !IsActiveCell(diagonal.mX, diagonal.mY)) {
            vertical = 1 - vertical;
            continue;
        }
        if (Cell(far.mX, far.mY).ItemId == kDealtItem && Cell(diagonal.mX, diagonal.mY).ItemId == kDealtItem) {
            for (const Point& at : {Point(col, row), far, diagonal}) {
                Cell(at.mX, at.mY).ItemId = item;
                PlaceChipSprite(Cell(at.mX, at.mY));
            }
        }
        break;
    }
    return true;
}

void ChipField::DealFreeCells(int32_t marker, bool firstDeal)
{
    for (int row = FirstRow; row < FirstRow + Height; ++row) {
        for (int col = FirstCol; col < FirstCol + Width; ++col) {
            ChipCell& cell = Cell(col, row);
            if (!cell.Active || cell.ItemId != marker)
                continue;
            cell.ItemId = DrawItemAvoiding(col, row);
            PlaceChipSprite(cell);
            // At rest on its target already: it stops at the next movement step, and until
            // then the field counts as unsettled.
            if (firstDeal)
                cell.MoveY = 1;
        }
    }
}

// A random item that differs from the four neighbours inside the bounds, if 121 draws find
// one; the last draw otherwise.
int32_t ChipField::DrawItemAvoiding(int col, int row)
{
    int32_t forbidden[4];
    int count = 0;
    for (const Point& step : {Point(0, -1), Point(0, 1), Point(-1, 0), Point(1, 0)}) {
        if (InBounds(col + step.mX, row + step.mY))
            forbidden[count++] = Cell(col + step.mX, row + step.mY).ItemId;
    }
    int32_t item = kNoItem;
    for (int draw = 0; draw < 121; ++draw) {
        item = RandomItem();
        if (std::find(forbidden, forbidden + count, item) == forbidden + count)
            break;
    }
    return item;
}

// -- Secret items --

void ChipField::HideSecretItems(int count)
{
    for (int i = 0; i < count; ++i) {
        if (!HideOneSecret())
            return;
    }
}

bool ChipField::HideOneSecret()
{
    // The cell draw repeats until it finds an active cell without a secret: there must be one.
    bool anyFree = false;
    for (int row = FirstRow; row < FirstRow + Height && !anyFree; ++row) {
        for (int col = FirstCol; col < FirstCol + Width && !anyFree; ++col)
            anyFree = Cell(col, row).Active && Cell(col, row).SecretItemId < 0;
    }
    if (!anyFree || ItemList.empty())
        return false;
    int row = 0;
    int col = 0;
    for (int tries = 0;; ++tries) {
        do {
            row = RandomInRange(FirstRow, FirstRow + Height);
            col = RandomInRange(FirstCol, FirstCol + Width);
        } while (!IsActiveCell(col, row) || Cell(col, row).SecretItemId >= 0);
        // After 31 refused cells the next one is taken as it is.
        if (tries > 30 || SecretRoomAround(col, row))
            break;
    }
    ChipCell& cell = Cell(col, row);
    cell.SecretItemId = RandomItem();
    cell.SecretSprite.SetImagePtr(SecretPicture(cell.SecretItemId));
    cell.SecretSprite.mX = float(CellX(col, true));
    cell.SecretSprite.mY = float(CellY(row, true));
    cell.SecretSprite.mCentred = true;
    return true;
}

// The cells one and two steps away on all four sides lie in the bounds, play and hide no
// secret.
bool ChipField::SecretRoomAround(int col, int row) const
{
    static constexpr Point kAround[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {0, -2}, {0, 2}, {-2, 0}, {2, 0}};
    for (const Point& step : kAround) {
        const int c = col + step.mX;
        const int r = row + step.mY;
        if (!InBounds(c, r) || !Cell(c, r).Active || Cell(c, r).SecretItemId >= 0)
            return false;
    }
    return true;
}

} // namespace Mivo
