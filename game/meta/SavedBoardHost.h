#pragma once
// What the player file needs of the board: the chip field's block while a board is in
// progress and the eight bonuses' blocks, which `UserManager` stores with the profile.
//
// The board screen implements this interface and registers itself with
// `UserManager::SetBoardHost`; it lives in a higher folder, so the profile code knows it only
// through these calls. Without a registered host a stored field block is kept as bytes in the
// progress and written back unchanged, and default bonus blocks are written (locked, not
// offered, no charge, never used). Main thread.

#include <cstdint>

namespace Mivo {

class Buffer;

// Sizes of the blocks in the player file.
constexpr int kFieldBlockBytes = 1130; // five 16-bit values, then 160 cells of 7 bytes
constexpr int kBonusCount = 8;
constexpr int kBonusBlockBytes = 10;   // locked, available, charge x 1000, use count

class SavedBoardHost {
public:
    virtual ~SavedBoardHost() = default;

    // Appends the chip field's block: exactly kFieldBlockBytes bytes.
    virtual void SaveField(Buffer& buffer) = 0;
    // Reads the block at the buffer's read position; a short buffer reads as zeros. False
    // when the board refuses the block (it still consumes kFieldBlockBytes bytes): the
    // progress then holds no stored board, and the next board starts afresh.
    virtual bool LoadField(Buffer& buffer) = 0;
    // Appends every bonus's block in bonus-list order: kBonusCount x kBonusBlockBytes bytes.
    virtual void SaveBonuses(Buffer& buffer) = 0;
    virtual void LoadBonuses(Buffer& buffer) = 0;
    // A new game: every bonus not offered, charging from 0 again, locked.
    virtual void ResetBonusesForNewGame() = 0;
};

} // namespace Mivo
