// Geometry, input, the per-update driver, motion and queries of the chip field.

#include "game/board/ChipField.h"

#include "framework/app/MivoAppBase.h"

#include <algorithm>
#include <cstdlib>

namespace Mivo {

namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// The game's screen height when there is no application (headless tests).
constexpr int kDefaultScreenHeight = 768;

} // namespace

ChipField::ChipField() = default;

// Puts the whole grid at rest, not just the active bounds. It also makes all cells active and
// visible, so a layout's inactive cells have to be marked after this call.
void ChipField::SetOrigin(int x, int y)
{
    OriginX = x;
    OriginY = y;
    for (int row = 0; row < kBoardRows; ++row) {
        for (int col = 0; col < kBoardCols; ++col) {
            ChipCell& cell = Cell(col, row);
            cell.TargetX = CellX(col, true);
            cell.TargetY = CellY(row, true);
            cell.X = float(cell.TargetX);
            cell.Y = float(cell.TargetY);
            cell.MoveX = cell.MoveY = 0;
            cell.Speed = 4.0f;
            cell.Active = cell.ChipVisible = true;
        }
    }
}

int ChipField::CellX(int col, bool centre) const
{
    return OriginX + kCellSize * col + (centre ? kHalfCell : 0);
}

int ChipField::CellY(int row, bool centre) const
{
    return OriginY + kCellSize * row + (centre ? kHalfCell : 0);
}

int ChipField::ColumnAt(int x) const
{
    const int d = x - OriginX;
    // Division truncates toward zero, so without the test a point 10 pixels left of the field
    // would land in column 0. The pixel exactly on the origin counts as outside. There is no upper
    // limit here; callers check the result with `IsActiveCell`.
    return d > 0 ? d / kCellSize : -1;
}

int ChipField::RowAt(int y) const
{
    const int d = y - OriginY;
    return d > 0 ? d / kCellSize : -1;
}

bool ChipField::IsActiveCell(int col, int row) const
{
    return InBoard(col, row) && Cell(col, row).Active;
}

// -- Input --

void ChipField::MouseDown(int x, int y)
{
    if (!InputEnabled)
        return;
    const int col = ColumnAt(x);
    const int row = RowAt(y);
    if (!IsActiveCell(col, row))
        return;
    // Armed by a press on any active cell, even one whose chip cannot be selected.
    DragArmed = true;
    const ChipCell& cell = Cell(col, row);
    const bool pressable = !cell.IsMoving() && cell.LockKind == 0 && cell.ItemId >= 0;
    const int dc = std::abs(SelCol - col);
    const int dr = std::abs(SelRow - row);
    // Without a selection, or with a cell that is not a direct neighbour, the press selects anew.
    // With (3, 4) selected, (4, 4) goes on to a swap, while the diagonal (4, 5) becomes the new
    // selection.
    if (SelCol < 0 || dc > 1 || dr > 1 || (dc == 1 && dr == 1)) {
        if (pressable) {
            SelCol = col;
            SelRow = row;
            if (Listener)
                Listener->OnSelect();
        }
        return;
    }
    // Pressing the selected chip again, or a neighbour that is locked, moving or empty, leaves the
    // selection as it was.
    if ((dc == 0 && dr == 0) || !pressable)
        return;
    QueueSwap(col, row);
}

// Only starts the flight: the cells keep their items until `FinishSwaps` sees both chips at rest.
// The selection is cleared before the listener is told.
void ChipField::QueueSwap(int col, int row)
{
    StartExchange(SelCol, SelRow, col, row);
    ChainCount = 0;
    Swaps.push_back({SelCol, SelRow, col, row, PendingSwap::TRYING});
    SelCol = SelRow = -1;
    if (Listener)
        Listener->OnMove();
}

// Sends the chips of two neighbouring cells toward each other's place without exchanging their
// items. Only the targets on the axis where the cells differ are swapped. For columns 3 and 4 in
// one row `dirX` is -1, so the first chip moves right (+1) and the second left (-1).
void ChipField::StartExchange(int c1, int r1, int c2, int r2)
{
    ChipCell& first = Cell(c1, r1);
    ChipCell& second = Cell(c2, r2);
    const int dirX = Sign(c1 - c2);
    const int dirY = Sign(r1 - r2);
    if (dirX == 0)
        std::swap(first.TargetY, second.TargetY);
    else
        std::swap(first.TargetX, second.TargetX);
    first.MoveX = -dirX;
    first.MoveY = -dirY;
    second.MoveX = dirX;
    second.MoveY = dirY;
}

void ChipField::MouseDrag(int x, int y)
{
    if (!InputEnabled || SelCol < 0 || State != FieldState::Idle || !DragArmed)
        return;
    const int col = ColumnAt(x);
    const int row = RowAt(y);
    if (!IsActiveCell(col, row) || Cell(col, row).ItemId < 0)
        return;
    // One step on either axis is enough, so a drag to a diagonal cell also gets through;
    // `MouseDown` then selects that chip instead of swapping.
    if (std::abs(SelCol - col) == 1 || std::abs(SelRow - row) == 1) {
        MouseDown(x, y);
        // `MouseDown` arms the drag again, so it has to be disarmed after the call. This limits a
        // press to one action by dragging.
        DragArmed = false;
    }
}

void ChipField::MouseUp()
{
    if (InputEnabled)
        DragArmed = false;
}

void ChipField::MouseMove(int x, int y)
{
    if (!InputEnabled)
        return;
    // Cleared first, so moving onto a locked, empty or inactive cell leaves no stale hover.
    HoverCol = HoverRow = -1;
    const int col = ColumnAt(x);
    const int row = RowAt(y);
    if (IsActiveCell(col, row) && Cell(col, row).ItemId >= 0 && Cell(col, row).LockKind == 0) {
        HoverCol = col;
        HoverRow = row;
    }
}

void ChipField::ClearSelection()
{
    SelCol = SelRow = HoverCol = HoverRow = -1;
}

// -- Per update --

void ChipField::Update()
{
    // Landed swaps come first, since a match among them sets `State` to `Idle` and the switch must
    // work on the new state.
    FinishSwaps();
    switch (State) {
    case FieldState::Settling:
        if (IsSettled())
            SettleCheck();
        break;
    case FieldState::DroppingOut:
        if (IsSettled()) {
            // The state changes before the report, so the listener sees the field as gone and the
            // report is not repeated on the next update.
            State = FieldState::Gone;
            Visible = false;
            if (Listener)
                Listener->OnDroppedOut();
        }
        break;
    case FieldState::Idle:
        DeadBoardCheck();
        break;
    default:
        break;
    }
}

void ChipField::FinishSwaps()
{
    // A listener may change the list (a drop-out clears it), so the index is checked anew on
    // every turn and each entry is copied before the field reports.
    for (size_t i = 0; i < Swaps.size();) {
        const PendingSwap swap = Swaps[i];
        const bool atRest = !Cell(swap.Col1, swap.Row1).IsMoving() && !Cell(swap.Col2, swap.Row2).IsMoving();
        // An entry waits until both chips have arrived; others in the list can finish before it.
        if (!atRest || (swap.Phase != PendingSwap::TRYING && swap.Phase != PendingSwap::MOVING_BACK)) {
            ++i;
            continue;
        }
        const Point first(swap.Col1, swap.Row1);
        const Point second(swap.Col2, swap.Row2);
        // Both phases end in an exchange: after a try it puts the chips into their new cells,
        // after the way back it undoes that.
        SwapCells(first, second);
        if (swap.Phase == PendingSwap::MOVING_BACK) {
            // Erased before the recount, which would otherwise still find this swap moving back
            // and do nothing.
            Swaps.erase(Swaps.begin() + std::ptrdiff_t(i));
            RecountAfterSwapBack();
            continue;
        }
        if (FindMatches(false, false, first, second) == 0) {
            // The items stay exchanged while the chips fly back, until the exchange above runs a
            // second time for this entry.
            StartExchange(swap.Col1, swap.Row1, swap.Col2, swap.Row2);
            Swaps[i].Phase = PendingSwap::MOVING_BACK;
            ++i;
            if (Listener)
                Listener->OnWrongMove();
            continue;
        }
        MarkMatched();
        Swaps.erase(Swaps.begin() + std::ptrdiff_t(i));
        // `QueueSwap` set the count to 0, so a move's own match makes it 1, and a match after the
        // fall that follows makes it 2.
        ++ChainCount;
        State = FieldState::Idle;
        if (Listener)
            Listener->OnMatches(true);
    }
}

bool ChipField::AnySwapMovingBack() const
{
    return std::any_of(Swaps.begin(), Swaps.end(),
                       [](const PendingSwap& swap) { return swap.Phase == PendingSwap::MOVING_BACK; });
}

// A move list built while a failed swap was still exchanged describes the wrong chips. It is
// rebuilt once the last such swap is back, not after each one.
void ChipField::RecountAfterSwapBack()
{
    if (MovesBuiltMidSwap && !AnySwapMovingBack())
        FindPossibleMoves(true);
}

void ChipField::SettleCheck()
{
    // Matches are handled before the board is judged, because removing them can still change both
    // the layers and the possible moves.
    if (FindMatches(false, false, Point(0, 0), Point(0, 0)) > 0) {
        MarkMatched();
        State = FieldState::Idle;
        ++ChainCount;
        if (Listener)
            Listener->OnMatches(false);
        return;
    }
    State = FieldState::Idle;
    // Tested before the move list, so a board that is cleared and also has no moves left counts as
    // cleared.
    if (IsCleared()) {
        State = FieldState::Cleared;
        if (Listener)
            Listener->OnBoardCleared(true);
    } else if (PossibleMoves.empty()) {
        State = FieldState::NoMoves;
        if (Listener)
            Listener->OnNoMoreMoves();
    }
}

// A board can reach `Idle` without a move by ways other than a fall: a load, a bonus that
// changed items, a deal. It is then a dead end just as after a settle. The move list is
// trusted when it holds moves; an empty one may be stale (it stays empty after a reshuffle
// until the next fall), so the chips themselves are searched, without random draws.
void ChipField::DeadBoardCheck()
{
    if (DeadDeal || !Swaps.empty() || !PossibleMoves.empty() || !IsSettled() || IsCleared())
        return;
    // A removed chip is still waiting for its refill, so the board is not final and must not be
    // called dead yet.
    for (int row = FirstRow; row < FirstRow + Height; ++row) {
        for (int col = FirstCol; col < FirstCol + Width; ++col) {
            if (Cell(col, row).Active && Cell(col, row).ItemId == kRemovedItem)
                return;
        }
    }
    if (HasPossibleMove())
        return;
    // Leaving `Idle` keeps this check, and with it the report, from running again on the next
    // update.
    State = FieldState::NoMoves;
    if (Listener)
        Listener->OnNoMoreMoves();
}

// -- Motion --

void ChipField::UpdateSmooth(float step)
{
    for (int row = FirstRow; row < FirstRow + Height; ++row) {
        for (int col = FirstCol; col < FirstCol + Width; ++col) {
            ChipCell& cell = Cell(col, row);
            if (cell.Active && cell.ItemId != kRemovedItem && cell.IsMoving())
                MoveChip(cell, step);
        }
    }
}

// Advances a chip and stops it at its target. The cell must be an element of `Cells`, since its
// column and row are worked out from its address.
void ChipField::MoveChip(ChipCell& cell, float step)
{
    // With speed 4 and a step of 0.5 the chip moves 2 pixels.
    cell.X += float(cell.MoveX) * cell.Speed * step;
    cell.Y += float(cell.MoveY) * cell.Speed * step;
    // The cell's own centre is where its target returns once the chip has arrived.
    const int index = int(&cell - Cells.data());
    // The comparison follows the direction, so overshooting counts as arrival: a chip falling from
    // 198 to 202 with its target at 200 is set to 200. Each axis stops on its own.
    if ((cell.MoveY > 0 && cell.Y >= float(cell.TargetY)) || (cell.MoveY < 0 && cell.Y <= float(cell.TargetY))) {
        cell.Y = float(cell.TargetY);
        cell.MoveY = 0;
        cell.TargetY = CellY(index / kBoardCols, true);
    }
    if ((cell.MoveX > 0 && cell.X >= float(cell.TargetX)) || (cell.MoveX < 0 && cell.X <= float(cell.TargetX))) {
        cell.X = float(cell.TargetX);
        cell.MoveX = 0;
        cell.TargetX = CellX(index % kBoardCols, true);
    }
    cell.ChipSprite.mX = cell.X;
    cell.ChipSprite.mY = cell.Y;
    cell.ChipSprite.mCentred = true;
}

void ChipField::DropOut()
{
    // Pending swaps are dropped, or `FinishSwaps` would later exchange and match chips that are
    // leaving the screen.
    Swaps.clear();
    State = FieldState::DroppingOut;
    ClearSelection();
    const int screenHeight = gMivoAppBase ? gMivoAppBase->mHeight : kDefaultScreenHeight;
    for (int row = FirstRow; row < FirstRow + Height; ++row) {
        for (int col = FirstCol; col < FirstCol + Width; ++col) {
            ChipCell& cell = Cell(col, row);
            if (!cell.Active)
                continue;
            // `UpdateSmooth` does not move removed cells, yet `IsSettled` would see this one as
            // moving. Left as removed it would never arrive, and the field would never become
            // `Gone`.
            if (cell.ItemId == kRemovedItem)
                cell.ItemId = kNoItem;
            cell.MoveY = 1;
            cell.MoveX = 0;
            // The target lies 100 pixels below the screen, 868 for a height of 768, so chips leave
            // the view before they stop.
            cell.TargetY = screenHeight + 100;
            cell.Speed = 6.0f;
            cell.Y = float(CellY(row, true));
        }
    }
}

void ChipField::Collapse()
{
    // Hidden chips are shown again even when the field is dropping out and the rest is skipped.
    for (int row = FirstRow; row < FirstRow + Height; ++row) {
        for (int col = FirstCol; col < FirstCol + Width; ++col)
            Cell(col, row).ChipVisible = true;
    }
    // A refill now would put new chips into a leaving field, and `Settling` would overwrite the
    // state that leads to `OnDroppedOut`.
    if (State == FieldState::DroppingOut)
        return;
    FallAndRefill();
    // `Update` now waits for the chips to land and then looks for new matches through
    // `SettleCheck`.
    State = FieldState::Settling;
}

// -- Queries --

bool ChipField::IsSettled() const
{
    for (int row = FirstRow; row < FirstRow + Height; ++row) {
        for (int col = FirstCol; col < FirstCol + Width; ++col) {
            if (Cell(col, row).Active && Cell(col, row).IsMoving())
                return false;
        }
    }
    return true;
}

bool ChipField::IsCleared() const
{
    // A single layer left on an active cell is enough to fail; a field without any layers counts
    // as cleared from the start.
    for (int row = FirstRow; row < FirstRow + Height; ++row) {
        for (int col = FirstCol; col < FirstCol + Width; ++col) {
            if (Cell(col, row).Active && Cell(col, row).Layers != 0)
                return false;
        }
    }
    return true;
}

bool ChipField::IsActiveAt(int x, int y) const
{
    return IsActiveCell(ColumnAt(x), RowAt(y));
}

ChipCell* ChipField::CellAt(int x, int y)
{
    const int col = ColumnAt(x);
    const int row = RowAt(y);
    // Null for a point outside the grid or on an inactive cell. The pointer refers to the field's
    // own cell, so changes through it take effect directly.
    return IsActiveCell(col, row) ? &Cell(col, row) : nullptr;
}

namespace {

// Scans the active bounds row by row from the top and returns the first hit, or (-1, -1) if there
// is none. The point is the cell's target, which equals its own centre only while its chip is at
// rest.
template <typename Field, typename Test>
Point FirstCentreWhere(const Field& field, Test test)
{
    for (int row = field.FirstRow; row < field.FirstRow + field.Height; ++row) {
        for (int col = field.FirstCol; col < field.FirstCol + field.Width; ++col) {
            const ChipCell& cell = field.Cell(col, row);
            if (cell.Active && test(cell))
                return Point(cell.TargetX, cell.TargetY);
        }
    }
    return Point(-1, -1);
}

} // namespace

Point ChipField::FindFirstSecretCell() const
{
    return FirstCentreWhere(*this, [](const ChipCell& cell) { return cell.SecretItemId != kNoItem; });
}

Point ChipField::FindFirstDoubleCell() const
{
    // Cells with a single layer left are passed over.
    return FirstCentreWhere(*this, [](const ChipCell& cell) { return cell.Layers == 2; });
}

Point ChipField::FindFirstLockedCell() const
{
    return FirstCentreWhere(*this, [](const ChipCell& cell) { return cell.LockKind != 0; });
}

} // namespace Mivo
