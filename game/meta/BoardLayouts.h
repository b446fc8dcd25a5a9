#pragma once
// The shapes of the match-3 boards, read from the binary file "data/boards.dat".
//
// A layout says for each of the 10 x 16 cells (row-major, row 0 at the top) whether it plays
// and with how many field layers (kind 0 none, 1 one, 2 a double field), which bevel pieces of
// the board frame are drawn around it (outer and inner lists of (piece, variant) pairs), and
// whether its chip starts locked. The stage list picks a board number; `Get` maps it onto the
// list. File layout, little-endian, no padding: int32 count N, then N records of
//   160 kind bytes | 160 x (int32 n, n x (piece byte, variant byte)) outer bevels |
//   the same for inner bevels | 160 lock bytes (low nibble kind 0..3, high nibble style 0..1).
// Bevel pieces: 0 left-top corner, 1 top, 2 top half, 3 right-top corner, 4 right, 5 right
// half, 6 right-bottom corner, 7 bottom, 8 bottom half, 9 left-bottom corner, 10 left,
// 11 left half.
//
// One process-wide list, filled once at start-up and read-only afterwards; tests and the
// boards tool make their own.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Mivo {

class Buffer;

constexpr int kBoardRows = 10;
constexpr int kBoardCols = 16;
constexpr int kBoardCells = kBoardRows * kBoardCols;

// Whether the cell at (column, row) lies on the board.
constexpr bool InBoard(int column, int row)
{
    return column >= 0 && column < kBoardCols && row >= 0 && row < kBoardRows;
}

enum BevelPiece {
    BEVEL_LEFT_TOP = 0,
    BEVEL_TOP = 1,
    BEVEL_TOP_HALF = 2,
    BEVEL_RIGHT_TOP = 3,
    BEVEL_RIGHT = 4,
    BEVEL_RIGHT_HALF = 5,
    BEVEL_RIGHT_BOTTOM = 6,
    BEVEL_BOTTOM = 7,
    BEVEL_BOTTOM_HALF = 8,
    BEVEL_LEFT_BOTTOM = 9,
    BEVEL_LEFT = 10,
    BEVEL_LEFT_HALF = 11,
};

// (piece kind, variant); the variant picks one of the bevel set's rectangles for the piece.
using BevelPair = std::pair<int32_t, int32_t>;

struct BoardCell {
    int32_t Kind = 0; // field layers; the cell plays when above 0
    std::vector<BevelPair> OuterBevels;
    std::vector<BevelPair> InnerBevels;
    int32_t LockKind = 0;  // 0 none, 1..3
    int32_t LockStyle = 0; // 0 or 1

    bool operator==(const BoardCell&) const = default;
};

struct BoardLayout {
    std::array<BoardCell, kBoardCells> cells;

    BoardCell& At(int row, int col) { return cells[size_t(row * kBoardCols + col)]; }
    const BoardCell& At(int row, int col) const { return cells[size_t(row * kBoardCols + col)]; }
    bool IsActive(int row, int col) const { return At(row, col).Kind > 0; }
    bool operator==(const BoardLayout&) const = default;
};

class BoardLayouts {
public:
    // The game's list, created empty on first use.
    static BoardLayouts& Instance();

    // Reads the whole file through the application's file reading (recorded in demos) and
    // replaces the list. A missing file gives an empty list. Returns the number of layouts.
    int Load(const std::string& path);
    // Replaces the list with the records of `buffer`, read from its read position. Counts
    // below 0 read as 0; a count never makes room for more records than the bytes left could
    // start; data missing past the end reads as zeros.
    int Load(Buffer& buffer);
    void Clear() { mLayouts.clear(); }

    int Count() const { return int(mLayouts.size()); }
    // The layout at `index` mod the count (never negative); null for an empty list.
    const BoardLayout* Get(int index) const;

private:
    std::vector<std::unique_ptr<BoardLayout>> mLayouts;
};

} // namespace Mivo
