#pragma once
// The model of one match-3 board: 16 columns by 10 rows of 50-pixel cells, each of which
// may hold one chip (an item of the item catalogue).
//
// The field owns the cells, the player's selection, the swaps in progress, the runs found
// after a move, the possible moves, and the state of the board between moves. It knows
// nothing of scoring, bonuses, timers or effects: it reports every event through its
// `FieldListener`. The board screen drives it: it forwards mouse input in screen pixels,
// calls `Update` once per logic update, `UpdateSmooth` once per frame step and `Draw` once
// per draw, and removes marked chips with its effects before calling `Collapse`.
//
// A move through the states:
//
//   state        event                                       next state, report
//   any          the player's swap ends with runs            Idle, OnMatches(true)
//   any          the player's swap ends without runs         same, OnWrongMove; chips go back
//   not Dropping `Collapse` after the board's effects        Settling
//   Settling     at rest, runs found (a cascade)             Idle, OnMatches(false)
//   Settling     at rest, no runs, no layers left            Cleared, OnBoardCleared
//   Settling     at rest, no runs, no possible move          NoMoves, OnNoMoreMoves
//   Settling     at rest, no runs, moves left                Idle
//   Idle         at rest, nothing pending, no move at all    NoMoves, OnNoMoreMoves
//   any          `DropOut`                                   DroppingOut
//   DroppingOut  all chips at rest                           Gone, OnDroppedOut
//   NoMoves      the board's reshuffle wave ended            the board writes Idle
//
// Every random number comes from `RandomInRange` and `RandomShuffle` in a fixed order, so a
// recorded game replays exactly. Scans of the field run over the active bounds only, row by
// row from the top, each row left to right, unless a comment says otherwise.
//
// Implementation: ChipField.cpp (geometry, input, per-update driver, motion, queries),
// ChipFieldRuns.cpp (run search and removal), ChipFieldFall.cpp (fall, refill, move search),
// ChipFieldSetup.cpp (set-up and dealing), ChipFieldStore.cpp (save and load),
// ChipFieldBonus.cpp (operations for bonuses and tips), ChipFieldDraw.cpp.
//
// Single-threaded: the main thread, inside the board screen's update, frame and draw.

#include "game/board/ChipCell.h"
#include "game/board/FieldListener.h"
#include "game/board/MatchGroup.h"
#include "game/board/PossibleMove.h"
#include "game/meta/BoardLayouts.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Mivo {

class Buffer;
class Graphics;
class Image;

enum class FieldState {
    Idle = 0,        // waiting for the player; runs just found have been reported
    Settling = 2,    // chips are falling; at rest the field looks for cascades and ends
    Cleared = 4,     // no field layers are left; reported once
    NoMoves = 7,     // no possible move is left; reported once
    DroppingOut = 9, // every chip is falling off the bottom of the screen
    Gone = 10,       // the chips have left; the field is hidden
};

class ChipField {
public:
    static constexpr int kCellSize = 50;
    static constexpr int kHalfCell = kCellSize / 2;
    // Bytes of `Save`'s block: five 16-bit values, then 160 cells of 7 bytes.
    static constexpr int kSavedBytes = 10 + kBoardCells * 7;
    // A first deal or a reshuffle that leaves no possible move is dealt again, this many
    // deals in all; after that the board stays without a move (the timer ends it).
    static constexpr int kMaxDeals = 20;
    // Passes of one deal that end in a run are dealt again, at most this many in all.
    static constexpr int kMaxDealPasses = 20;

    // Every cell empty, active and visible; nothing selected; `Idle`; no listener; origin
    // (0, 0) (call `SetOrigin` before use).
    ChipField();

    // -- Geometry (ChipField.cpp) --
    // Stores the origin and puts every chip at rest at its cell's centre, active, visible,
    // at speed 4.
    void SetOrigin(int x, int y);
    // Screen x of the column's left edge, plus 25 for its centre; likewise y of a row.
    int CellX(int col, bool centre) const;
    int CellY(int row, bool centre) const;
    // The column (row) of a pixel: (x - OriginX) / 50 when that difference is above 0, else
    // -1, so the pixel exactly on the origin is outside. No upper check.
    int ColumnAt(int x) const;
    int RowAt(int y) const;
    // Replaces the board's item set (a copy). An item may appear several times, which
    // weights the draws.
    void SetItemList(const std::vector<int32_t>& items) { ItemList = items; }
    const std::vector<int32_t>& GetItemList() const { return ItemList; }

    // The cell at (column, row); both must lie in the grid.
    ChipCell& Cell(int col, int row) { return Cells[size_t(row * kBoardCols + col)]; }
    const ChipCell& Cell(int col, int row) const { return Cells[size_t(row * kBoardCols + col)]; }
    // Whether (column, row) lies in the grid and its cell plays.
    bool IsActiveCell(int col, int row) const;

    // -- Input, in screen pixels (ChipField.cpp); nothing while `InputEnabled` is false --
    // Selects a chip, moves the selection, or queues a swap with an orthogonal neighbour of
    // the selection. Accepted in every state; the board decides when to forward it.
    void MouseDown(int x, int y);
    // While a chip is selected, the field is `Idle` and the press still allows it: a drag onto
    // a chip one column or row away acts as a press there, once per press.
    void MouseDrag(int x, int y);
    void MouseUp();
    // Sets the hover cell: the active, unlocked chip under the pixel, or none.
    void MouseMove(int x, int y);
    // Selection and hover back to none.
    void ClearSelection();

    // -- Per update and per frame (ChipField.cpp) --
    // Once per logic update: finishes the swaps whose chips have arrived, then the settle,
    // drop-out and dead-board checks of the table above.
    void Update();
    // Once per frame step; `step` is the fraction of a logic update the frame stands for.
    // Moves every chip toward its target at its speed, snapping on arrival.
    void UpdateSmooth(float step);
    // Hover, selection, secret items, chips and their locks, at opacity `Alpha`; nothing
    // while not `Visible` (ChipFieldDraw.cpp).
    void Draw(Graphics& g);

    // -- Queries (ChipField.cpp) --
    // No active chip is moving.
    bool IsSettled() const;
    // No active cell has field layers left.
    bool IsCleared() const;
    bool IsActiveAt(int x, int y) const;
    // The active cell under the pixel, or null.
    ChipCell* CellAt(int x, int y);
    // The centre (target) of the first active cell in scan order that hides a secret item,
    // has a double field, or has a lock; (-1, -1) when there is none.
    Point FindFirstSecretCell() const;
    Point FindFirstDoubleCell() const;
    Point FindFirstLockedCell() const;

    // -- Runs and removal (ChipFieldRuns.cpp) --
    // Searches rows, then columns, for runs of three or more equal chips, fills `Groups` and
    // hits every cell of every run (`HitCell`); returns the number of runs. Moving chips take
    // part only when `includeMoving`; `keepLayers` leaves layers and secrets alone.
    int FindMatches(bool includeMoving, bool keepLayers, Point swapA, Point swapB);
    // What a run of `itemId` does to one cell: opens a lock one step (`OnUnlock`), or else
    // takes a layer and finds a secret of that item (`OnSecretFound`).
    void HitCell(ChipCell* cell, bool keepLayers, int itemId);
    // When the cell has a lock, its lock sprite shows the picture for the kind, centred on
    // the cell.
    void RefreshLockImage(ChipCell* cell);
    // Every cell of every group that has no lock and was not unlocked by this move: removed.
    void MarkMatched();
    // Exchanges the items of two cells (not layers, locks or secrets) and puts both chips at
    // rest at their own centres with their new pictures.
    void SwapCells(Point a, Point b);
    // One run search outside the settle check; found runs are marked and reported as a
    // cascade (`State` unchanged). The board calls it when its reshuffle wave ends.
    void CheckCascade();
    // Makes all chips visible and, unless dropping out, starts the fall and refill
    // (`Settling`).
    void Collapse();
    // Sends every chip off the bottom of the screen; `OnDroppedOut` once all have landed.
    void DropOut();

    // -- Fall, refill and move search (ChipFieldFall.cpp) --
    // The row of the chip that falls into the empty cell (col, row): the first chip above it
    // (inactive and empty cells skipped). When that chip is locked, `blocked` is set and the
    // result is row - 1; without a chip above, -1.
    int FindSourceAbove(int row, int col, bool* blocked) const;
    // Chips fall into the gaps, locked chips hold up what lies above them, new chips from
    // `ItemList` enter from the top; then the possible moves are searched (sorted).
    void FallAndRefill();
    // Whether `itemId` at (row, col) would make the first cells of some pattern a move (the
    // contents of the swap cells and locks are not looked at).
    bool WouldCreateMove(int row, int col, int itemId) const;
    // Rebuilds `PossibleMoves` and restarts the hint cycle; with `shuffle` the list is shuffled
    // and then sorted by weight, heaviest first (random draws). Reports `OnMovesChanged`.
    void FindPossibleMoves(bool shuffle);
    // The next move of the hint cycle, or null without moves.
    const PossibleMove* NextHint();
    // Whether the chips as they lie offer a move; the list and the random numbers are not
    // touched.
    bool HasPossibleMove() const;

    // -- Set-up and dealing (ChipFieldSetup.cpp) --
    // Builds the field for a new board from `layout` and deals its chips, picks the featured
    // item, hides a secret item when asked and searches the moves; ends `Idle`. False, with
    // the field untouched, when the item list is empty.
    bool Setup(const BoardLayout* layout, bool hideSecret);
    // Every cell of the grid: item `itemId`, no secret, at (0, 0) at rest, speed 4, no layers,
    // active, visible, no lock. Targets are kept.
    void ResetCells(int itemId);
    // The smallest rectangle of cells holding every active cell (all -1 without one), and
    // each column's topmost active centre y in `ColumnTopY`.
    void ComputeActiveBounds();
    // Deals chips: the first deal of a board (false) or the reshuffle after `NoMoves` (true),
    // which keeps layers, locks and secrets and plants 4 to 6 move shapes. Changes neither
    // `State` nor the possible-move list.
    void Fill(bool reshuffle);
    // Hides `count` secret items of `ItemList`, preferring cells with active neighbours one
    // and two steps away on every side. Stops when no cell can take one.
    void HideSecretItems(int count);

    // -- The stored block (ChipFieldStore.cpp) --
    // Appends `kSavedBytes` bytes: the bounds and featured item, then every cell's activity,
    // layers, secret, item and lock, little-endian.
    void Save(Buffer& buffer) const;
    // Reads `kSavedBytes` bytes from the read position (missing bytes read as zeros). A block
    // with more than 2 layers, a lock kind above 3, or an item that is neither -2, -1 nor in
    // the item catalogue is refused: false, logged, the field untouched. Otherwise the cells
    // are rebuilt, the bounds recomputed and the moves searched (sorted); `State`, the
    // selection, the swaps and the item list stay.
    bool Load(Buffer& buffer);

    // -- Operations for bonuses, tips and the board screen (ChipFieldBonus.cpp) --
    // Clears `out`; false when the pixel is not on an active cell. Otherwise lists the
    // contiguous chips through the cell (up then down, or left then right).
    bool GetLine(int x, int y, bool horizontal, std::vector<Point>& out) const;
    // Appends every active cell with layers that holds a chip.
    void CollectLayerCells(std::vector<Point>& out) const;
    // Clears `out`, then lists every active cell holding `itemId`.
    void CollectCellsWithItem(int itemId, std::vector<ChipCell*>& out);
    // Appends every cell of the bounds that has a lock.
    void CollectLockedCells(std::vector<ChipCell*>& out);
    // Clears `out` and picks `count` distinct active cells, 70 % of them from the layered
    // ones when there are enough. Asked for more than there are active cells, it picks them
    // all.
    void PickTargetCells(std::vector<Point>& out, int count);
    // Makes `Groups` one bonus group of `cells` and hits each cell; the caller marks and
    // reports it as after a run.
    void MakeGroupFromCells(const std::vector<Point>& cells);
    // Every active chip of `oldItemId` becomes `newItemId`; then as `CheckCascade`, and
    // without runs the possible moves are searched again (unsorted, no random draws).
    void ReplaceItem(int oldItemId, int newItemId);
    // Pairs up the free chips at random into `ShufflePairs` (an odd one pairs with itself).
    void BuildShufflePairs();
    // Exchanges the chips of every pair (the list stays); then as `ReplaceItem`.
    void ApplyShufflePairs();
    // Shows or hides the chips of every active cell without a lock.
    void SetChipsVisible(bool visible);

    // The chip and secret pictures of an item, from the item catalogue; null for an unknown
    // or negative id.
    static Image* ChipPicture(int itemId);
    static Image* SecretPicture(int itemId);

    // Fields the board screen, its bonuses and effects read or write.
    FieldListener* Listener = nullptr; // not owned; set before any input or update
    FieldState State = FieldState::Idle;
    std::vector<MatchGroup> Groups;           // refilled by every run search
    std::vector<PossibleMove> PossibleMoves;  // read by the hint arrows
    std::vector<CellPair> ShufflePairs;       // prepared by `BuildShufflePairs`
    int32_t FirstCol = -1;
    int32_t FirstRow = -1;
    int32_t Width = -1;
    int32_t Height = -1;
    int32_t FeaturedItemId = -1;
    bool Visible = true;
    bool InputEnabled = true; // the bonus panel turns it off while a bonus is armed
    // Waves of runs since the player's last move: 0 when a swap is queued, +1 per wave.
    int32_t ChainCount = 0;
    float Alpha = 255; // opacity of the whole field

    // Read-only views for the board and the tests.
    int SelectedCol() const { return SelCol; }
    int SelectedRow() const { return SelRow; }
    int HoveredCol() const { return HoverCol; }
    int HoveredRow() const { return HoverRow; }
    const std::vector<PendingSwap>& GetSwaps() const { return Swaps; }
    int GetColumnTopY(int col) const { return ColumnTopY[size_t(col)]; }
    int GetOriginX() const { return OriginX; }
    int GetOriginY() const { return OriginY; }

private:
    // Input helpers (ChipField.cpp).
    void QueueSwap(int col, int row);
    void FinishSwaps();
    // Whether a wrong swap's two items stand exchanged on their way back.
    bool AnySwapMovingBack() const;
    // The move list built again after a swap came home when it was built while the swap
    // was out (`MovesBuiltMidSwap`).
    void RecountAfterSwapBack();
    void SettleCheck();
    void DeadBoardCheck();
    void MoveChip(ChipCell& cell, float step);
    // Starts the two chips of (c1, r1) and (c2, r2) toward each other's cell.
    void StartExchange(int c1, int r1, int c2, int r2);

    // Run search helpers (ChipFieldRuns.cpp).
    void ScanLine(bool rows, bool includeMoving, bool keepLayers, Point swapA, Point swapB);
    void AddGroup(bool rows, int line, int end, int length, int itemId, bool keepLayers, Point swapA, Point swapB);
    // `CheckCascade`; true when it marked runs.
    bool MarkCascade();
    // The end of a bonus that changed items: a cascade, or else a fresh move list.
    void CascadeOrRecount();

    // Fall helpers (ChipFieldFall.cpp).
    void FallColumn(int col);
    void RefillColumn(int col, bool& preferenceUsed);
    // The pattern of `MovePatterns` at origin (row, col) holding item `itemId` when it is a
    // possible move (both swap cells free), with its swap cells in `c` and `d`.
    bool PatternIsMove(const MovePattern& pattern, int row, int col, int itemId, Point& c, Point& d) const;
    bool InBounds(int col, int row) const;
    template <typename Found>
    bool VisitMoves(Found found) const;

    // Dealing helpers (ChipFieldSetup.cpp).
    void DealOnce(bool reshuffle);
    void PlantPatterns();
    bool PlantOne();
    bool AnyAnchorCandidate() const;
    void DealFreeCells(int32_t marker, bool firstDeal);
    int32_t DrawItemAvoiding(int col, int row);
    bool HideOneSecret();
    bool SecretRoomAround(int col, int row) const;
    int32_t RandomItem() const;
    // Puts the chip's picture on its sprite at (X, Y), centred.
    void PlaceChipSprite(ChipCell& cell) const;

    // Drawing helpers (ChipFieldDraw.cpp).
    void DrawHoverAndSelection(Graphics& g);
    void DrawCells(Graphics& g);

    std::array<ChipCell, kBoardCells> Cells;
    int32_t SelCol = -1;
    int32_t SelRow = -1;
    int32_t HoverCol = -1;
    int32_t HoverRow = -1;
    std::vector<PendingSwap> Swaps;
    bool DragArmed = false;
    std::array<int32_t, kBoardCols> ColumnTopY{};
    std::vector<int32_t> ItemList;
    size_t HintIndex = 0;
    int32_t OriginX = 0;
    int32_t OriginY = 0;
    // The last deal found no move in `kMaxDeals` tries: no dead-board report for it. Cleared
    // when items change otherwise (a fall, a load, a bonus) or a new deal begins.
    bool DeadDeal = false;
    // The move list was built while a wrong swap's two items still stood exchanged (a fall
    // during their way back): it is built again once they are home.
    bool MovesBuiltMidSwap = false;
};

} // namespace Mivo
