#pragma once
// One cell of the chip field: the chip it holds (an item of the item catalogue), where that
// chip is drawn and where it is heading, and what belongs to the cell itself (field layers,
// a lock, a hidden secret item).
//
// Item id values: 0 or more a catalogue item; -1 empty (no chip, for instance under a lock
// that stops the fall); -2 removed (marked by a run or leaving, waiting for a falling or new
// chip); -3 taken out during a reshuffle and waiting to be dealt again.
//
// Plain record owned by `ChipField`; the field keeps the sprites' pictures in step with the
// items. Main thread only.

#include "game/effects/Sprite.h"

#include <cstdint>

namespace Mivo {

constexpr int32_t kNoItem = -1;      // an empty cell, or no secret item
constexpr int32_t kRemovedItem = -2; // removed, waiting to be refilled
constexpr int32_t kDealtItem = -3;   // inside a reshuffle only

struct ChipCell {
    ChipCell();

    // Opens the lock one step without telling anyone: kinds 1 and 2 become 0, kind 3 becomes
    // 1. Afterwards `JustUnlocked` is set when the cell has no lock (also when it had none).
    void StepLock();

    bool IsMoving() const { return MoveX != 0 || MoveY != 0; }
    // Active, holding a chip and not locked: the chip may be selected, swapped and matched
    // by a possible move.
    bool IsFree() const { return Active && ItemId >= 0 && LockKind == 0; }

    int32_t ItemId = kNoItem;
    // The chip's drawn centre in screen pixels.
    float X = 0;
    float Y = 0;
    // The point the chip moves toward; at rest the cell's own centre.
    int32_t TargetX = 0;
    int32_t TargetY = 0;
    // Pixels per logic update step: 4 by default, 6 while the field drops out.
    float Speed = 4.0f;
    int32_t SecretItemId = kNoItem;
    // Direction of motion, -1, 0 or +1 on each axis; both 0 at rest.
    int32_t MoveX = 0;
    int32_t MoveY = 0;
    // Field layers left: 0 none, 1 single, 2 double field.
    int32_t Layers = 0;
    bool Active = true;
    bool ChipVisible = true;
    Sprite ChipSprite;
    Sprite SecretSprite;
    Sprite LockSprite;
    // 0 no lock, 1 and 2 a single lock, 3 a double lock. A locked chip is not selected,
    // swapped, moved by falling or removed by a run; a run opens the lock one step instead.
    int32_t LockKind = 0;
    // 0 or 1, from the board layout; both styles show the same pictures.
    int32_t LockStyle = 0;
    // The current move opened this cell's lock: its chip stays until the next fall.
    bool JustUnlocked = false;
};

} // namespace Mivo
