// The field's block in the player file: written when the board saves the profile, read back
// when a board in progress is continued.
//
// Layout, little-endian, 1130 bytes: FirstCol, FirstRow, Width, Height, FeaturedItemId as
// signed 16-bit values, then one 7-byte record per cell, row-major: Active (byte 1 or 0),
// Layers (byte), SecretItemId (int16), ItemId (int16), LockKind (byte). Not stored: lock
// styles, positions and motion, the item list, the selection, swaps, state and chain count.

#include "game/board/ChipField.h"

#include "framework/common/Buffer.h"
#include "game/meta/ItemCatalog.h"
#include "platform/Debug.h"

#include <string>

namespace Mivo {

namespace {

struct StoredCell {
    bool active = false;
    uint8_t layers = 0;
    int16_t secret = kNoItem;
    int16_t item = kNoItem;
    uint8_t lock = 0;
};

struct StoredField {
    int16_t header[5] = {};
    StoredCell cells[kBoardCells];
};

// The block's values index pictures and prices, so an item must be a catalogue item or one
// of the two markers a stored board can hold.
bool IsStorableItem(int id)
{
    return id == kNoItem || id == kRemovedItem || (id >= 0 && ItemCatalog::Instance().FindById(id));
}

// Empty when the block may be loaded; else what is wrong with it, for the log.
std::string CheckStored(const StoredField& stored)
{
    if (!IsStorableItem(stored.header[4]))
        return "featured item " + std::to_string(stored.header[4]) + " is not in the catalogue";
    for (int i = 0; i < kBoardCells; ++i) {
        const StoredCell& cell = stored.cells[i];
        const std::string where = "cell (" + std::to_string(i % kBoardCols) + ", " + std::to_string(i / kBoardCols) + ")";
        if (cell.layers > 2)
            return where + " has " + std::to_string(cell.layers) + " layers";
        if (cell.lock > 3)
            return where + " has lock kind " + std::to_string(cell.lock);
        if (!IsStorableItem(cell.item) || !IsStorableItem(cell.secret))
            return where + " holds an item that is not in the catalogue";
    }
    return {};
}

} // namespace

void ChipField::Save(Buffer& buffer) const
{
    for (int32_t value : {FirstCol, FirstRow, Width, Height, FeaturedItemId})
        buffer.WriteInt16(int16_t(value));
    for (const ChipCell& cell : Cells) {
        buffer.WriteBool(cell.Active);
        buffer.WriteByte(uint8_t(cell.Layers));
        buffer.WriteInt16(int16_t(cell.SecretItemId));
        buffer.WriteInt16(int16_t(cell.ItemId));
        buffer.WriteByte(uint8_t(cell.LockKind));
    }
}

bool ChipField::Load(Buffer& buffer)
{
    // The whole block is read before anything is applied, so a refused block leaves the
    // board as it was and the reader after the block where it expects to be.
    StoredField stored;
    for (int16_t& value : stored.header)
        value = buffer.ReadInt16();
    for (StoredCell& cell : stored.cells) {
        cell.active = buffer.ReadBool();
        cell.layers = buffer.ReadByte();
        cell.secret = buffer.ReadInt16();
        cell.item = buffer.ReadInt16();
        cell.lock = buffer.ReadByte();
    }
    const std::string fault = CheckStored(stored);
    if (!fault.empty()) {
        platform::DebugOutput("Board: the stored board is refused: " + fault + "\n");
        return false;
    }

    FeaturedItemId = stored.header[4];
    for (int i = 0; i < kBoardCells; ++i) {
        const StoredCell& saved = stored.cells[i];
        ChipCell& cell = Cells[size_t(i)];
        const int col = i % kBoardCols;
        const int row = i / kBoardCols;
        cell.MoveX = cell.MoveY = 0;
        cell.Speed = 4.0f;
        cell.ChipVisible = true;
        cell.LockStyle = 0;
        cell.JustUnlocked = false;
        cell.TargetX = CellX(col, true);
        cell.TargetY = CellY(row, true);
        cell.X = float(cell.TargetX);
        cell.Y = float(cell.TargetY);
        cell.Active = saved.active;
        cell.Layers = saved.layers;
        cell.SecretItemId = saved.secret;
        cell.ItemId = saved.item;
        cell.LockKind = saved.lock;
        PlaceChipSprite(cell);
        cell.LockSprite.SetImagePtr(nullptr);
        RefreshLockImage(&cell);
        cell.SecretSprite.SetImagePtr(SecretPicture(cell.SecretItemId));
        cell.SecretSprite.mX = cell.X;
        cell.SecretSprite.mY = cell.Y;
        cell.SecretSprite.mCentred = true;
    }
    // The stored bounds are only a record; the cells decide.
    ComputeActiveBounds();
    DeadDeal = false;
    FindPossibleMoves(true);
    return true;
}

} // namespace Mivo
