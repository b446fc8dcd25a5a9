#pragma once
// What the chip field reports to the board screen. The field knows nothing of scores,
// sounds, bonuses or effects: every event that needs one goes through this interface.
//
// The board screen implements it and sets it on the field right after constructing the
// field; the field calls it synchronously from inside its own operations, on the main
// thread. A call may change the field (the board collapses it, reshuffles it, ...) only
// where its comment allows.

namespace Mivo {

struct ChipCell;

class FieldListener {
public:
    virtual ~FieldListener() = default;

    // Runs were found and marked for removal: `afterPlayerMove` is true right after the
    // player's own swap made them, false for every later wave (cascades, bonus changes).
    virtual void OnMatches(bool afterPlayerMove) = 0;
    // The player's swap made no run; the two chips start moving back.
    virtual void OnWrongMove() = 0;
    // A press selected a chip.
    virtual void OnSelect() = 0;
    // A press queued a swap of two neighbouring chips.
    virtual void OnMove() = 0;
    // After the chips settled: no run, the board not cleared, no possible move. The field is
    // in `NoMoves`; the board reshuffles it (`ChipField::Fill(true)`).
    virtual void OnNoMoreMoves() = 0;
    // After the chips settled: no run and no field layers left (`cleared` is always true).
    virtual void OnBoardCleared(bool cleared) = 0;
    // A run of a secret item's own kind covered the cell hiding it; (x, y) is that cell's
    // chip centre in screen pixels.
    virtual void OnSecretFound(float x, float y) = 0;
    // Never called by the field; the board screen's own signal.
    virtual void OnFieldReady() = 0;
    // After `ChipField::DropOut`, every chip has come to rest below the screen.
    virtual void OnDroppedOut() = 0;
    // A run opened `cell`'s lock one step.
    virtual void OnUnlock(ChipCell* cell) = 0;
    // The possible-move list has just been rebuilt (set-up, load, every fall and refill).
    virtual void OnMovesChanged() = 0;
};

} // namespace Mivo
