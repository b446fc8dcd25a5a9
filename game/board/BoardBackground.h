#pragma once
// The cells under a board's chips: 16 x 10 tiles of 50 pixels, each showing its part of the
// background picture of its layout kind (one cel of `IMAGE_DEEP1` or `IMAGE_DEEP2`, or the
// whole `IMAGE_DEEP0` once every field layer of the cell is cleared). The cells also carry
// their layout's bevel pieces for the frame and the state the cell mover keeps while it
// slides the board in.
//
// Owned by the board screen and reused for every board. Main thread only.

#include "game/meta/BoardLayouts.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Mivo {

class Graphics;
class Image;

// Told when the board's appear (or leave) animation has ended.
class SlideListener {
public:
    virtual ~SlideListener() = default;
    virtual void OnSlideInFinished() {}
    virtual void OnSlideOutFinished() {}
};

struct BackgroundCell {
    float x = 0;
    float y = 0;
    int32_t ix = 0;
    int32_t iy = 0;
    float speed = 4.0f;
    bool placed = false; // the cell mover has given the cell its piece
    int32_t kind = 0;    // layout kind, then the field layers left (0..2)
    bool active = false;
    std::vector<BevelPair> outerBevels;
    std::vector<BevelPair> innerBevels;
};

// First column and row, column and row count of the playing cells.
struct ActiveArea {
    int32_t firstCol = 0;
    int32_t firstRow = 0;
    int32_t cols = kBoardCols;
    int32_t rows = kBoardRows;
};

class BoardBackground {
public:
    static constexpr int kCellSize = 50;

    // Pictures `IMAGE_DEEP0..2` as loaded when it is made; origin (0, 0), visible, opaque.
    BoardBackground();

    // The pixel position of cell (0, 0); every cell is placed on the grid from it.
    void SetOrigin(float x, float y);
    // Every cell reset onto the grid, then given the layout cell's kind and bevel pieces.
    void SetLayout(const BoardLayout& layout);
    // Left (top) pixel of a column (row), or its centre with `centre`, truncated.
    int CellX(int column, bool centre) const;
    int CellY(int row, bool centre) const;
    // The frame's integer form: column x 50 + origin x, truncated.
    int CellX(int column) const { return CellX(column, false); }
    int CellY(int row) const { return CellY(row, false); }
    // The active cells, unless hidden; tinted with `mAlpha` when it is not 255.
    void Draw(Graphics& g);

    BackgroundCell& At(int row, int col) { return mCells[size_t(row * kBoardCols + col)]; }
    const BackgroundCell& At(int row, int col) const { return mCells[size_t(row * kBoardCols + col)]; }
    // The picture of a kind 0..2; null for any other kind.
    Image* KindImage(int kind) const;

    std::array<BackgroundCell, kBoardCells> mCells;
    Image* mKindImages[3];
    ActiveArea mActiveArea;
    float mOriginY = 0;
    float mOriginX = 0;
    bool mVisible = true;
    float mAlpha = 255.0f;
    SlideListener* mListener = nullptr; // not owned; kept for the board, never called here
};

} // namespace Mivo
