#pragma once
// What the room's two grids share: rows of square 110-pixel cells seen through a view
// rectangle on the screen, scrolled by fractions of the part that does not fit, with the
// hit test that turns a screen point into a cell and the draw loop that clips each visible
// row to the view.
//
// A row (`CellRow`) has x, y (where it was last drawn) and its cells by value, each with a
// hover flag. Pointers to cells stay valid until the rows are filled again. The
// owner (the room screen) sets position and view; the grid keeps no pictures. Main thread
// only.

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Rect.h"

#include <algorithm>
#include <vector>

namespace Mivo {

// The side of a cell and the step from one cell, or row, to the next.
constexpr int kCellSize = 110;

template <typename CellType>
struct CellRow {
    using Cell = CellType;

    float mX = 0;
    float mY = 0;
    std::vector<Cell> mCells;
};

template <typename Row>
class CellGrid {
public:
    using Cell = typename Row::Cell;

    // Whether the screen point lies in the view.
    bool Contains(float x, float y) const
    {
        return x >= mX && x < mX + mViewWidth && y >= mY && y < mY + mViewHeight;
    }

    // The cell under the screen point (kept as the hit cell), or null outside the view, to
    // the right of a row's last cell or below the last row.
    Cell* HitTest(float x, float y)
    {
        mHitCell = nullptr;
        if (!Contains(x, y))
            return nullptr;
        int row = int((mContentHeight - mViewHeight) * mScrollY + (y - mY)) / kCellSize;
        int column = int((mContentWidth - mViewWidth) * mScrollX + (x - mX)) / kCellSize;
        if (row >= 0 && size_t(row) < mRows.size() && column >= 0 &&
            size_t(column) < mRows[size_t(row)].mCells.size())
            mHitCell = &mRows[size_t(row)].mCells[size_t(column)];
        return mHitCell;
    }

    // Every cell's hover flag: set for `cell` only (null clears all).
    void SetHoverCell(const Cell* cell)
    {
        for (Row& row : mRows) {
            for (Cell& c : row.mCells)
                c.mHover = &c == cell;
        }
    }

    float mScrollX = 0; // 0..1 of the width that does not fit
    float mScrollY = 0;
    float mX = 0; // the view's top-left on the screen
    float mY = 0;
    float mContentWidth = 0;
    float mContentHeight = 0;
    float mViewWidth = 0;
    float mViewHeight = 0;
    std::vector<Row> mRows;
    Cell* mHitCell = nullptr;

protected:
    CellGrid() = default;
    ~CellGrid() = default;

    // Each row stable-sorted by `less` on its cells.
    template <typename Less>
    void SortRows(Less less)
    {
        for (Row& row : mRows)
            std::stable_sort(row.mCells.begin(), row.mCells.end(), less);
    }

    // Translated to the view's corner, calls `drawRow(row)` for each row that shows in the
    // view, after placing the row at its scrolled position; with `clip` the row is clipped to
    // its visible band of the view.
    template <typename DrawRow>
    void ForVisibleRows(Graphics& g, bool clip, DrawRow drawRow)
    {
        g.PushState();
        g.Translate(int(mX), int(mY));
        float offsetY = -(mContentHeight - mViewHeight) * mScrollY;
        float offsetX = mViewWidth >= mContentWidth ? 0 : -(mContentWidth - mViewWidth) * mScrollX;
        for (size_t i = 0; i < mRows.size(); ++i) {
            float top = offsetY + float(kCellSize) * float(i);
            float visibleTop = std::max(top, 0.0f);
            float visibleBottom = std::min(top + float(kCellSize), mViewHeight);
            bool shows = visibleBottom > visibleTop && std::min(offsetX + mContentWidth, mViewWidth) > std::max(offsetX, 0.0f);
            if (!shows)
                continue;
            if (clip)
                g.SetClipRect(0, int(visibleTop), int(mViewWidth), int(visibleBottom - visibleTop));
            mRows[i].mX = offsetX;
            mRows[i].mY = top;
            drawRow(mRows[i]);
        }
        g.ClearClipRect();
        g.PopState();
    }
};

} // namespace Mivo
