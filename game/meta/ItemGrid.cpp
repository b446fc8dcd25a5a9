/*
 * Fills one row with a restaurant's shop items, draws the cells and scrolls them by whole columns.
 * Fill comes first, then SortByShopIndex; both change what a cell's address stands for, so cell
 * pointers are fetched afterwards. Positions in the cells are refreshed from the row at each draw.
 */
#include "game/meta/ItemGrid.h"

#include "game/effects/ImageDrawing.h"
#include "game/meta/CellPainting.h"
#include "game/meta/ShopCatalogue.h"
#include "game/meta/UserManager.h"
#include "game/shell/ResourceId.h"

#include <cmath>

namespace Mivo {

void GridCell::Draw(Graphics& g)
{
    g.PushState();
    DrawCellFace(g, mX, mY, !mEnabled ? kFaceDisabled : mHover ? kFaceHover : kFaceNormal);
    // A disabled cell's picture is faded to alpha 80. The item must be set, since it is used
    // unchecked here and for the price.
    DrawImageWithAlpha(g, mItem->shopImage, float(int(mX) + 1), float(int(mY) + 1), mItem->shopRect,
                    mEnabled ? 255 : 80);
    if (mPlaced)
        DrawCellSign(g, Res::IMAGE_INROOM, mX, mY);
    if (!mOwned)
        DrawCellPrice(g, mItem->GetTotalPrice(), mX, mY);
    if (mEnabled && !mOwned)
        DrawCellSign(g, Res::IMAGE_BUY, mX, mY);
    g.PopState();
}

GridCell* ItemGridRow::AddCell(const ShopItem* item)
{
    // One cell per item: a second call for the same item adds nothing and returns null.
    if (FindCell(item))
        return nullptr;
    GridCell cell;
    cell.mX = float(mCells.size()) * kCellSize + mX;
    cell.mY = mY;
    cell.mItem = item;
    cell.mEnabled = UserManager::Instance().GetMoney() >= item->GetTotalPrice();
    mCells.push_back(cell);
    // Good only until the next AddCell, which may move the vector's storage.
    return &mCells.back();
}

GridCell* ItemGridRow::FindCell(const ShopItem* item)
{
    for (GridCell& cell : mCells) {
        if (cell.mItem == item)
            return &cell;
    }
    return nullptr;
}

void ItemGridRow::DrawCells(Graphics& g)
{
    for (size_t k = 0; k < mCells.size(); ++k) {
        mCells[k].mX = mX + float(kCellSize * k);
        mCells[k].mY = mY;
        mCells[k].Draw(g);
    }
}

void ItemGrid::Fill(int restaurant)
{
    const ShopCatalogue& shop = ShopCatalogue::Instance();
    mContentWidth = 0;
    mContentHeight = float(shop.CategoryCount() * (kCellSize + 1) - 1);
    mRows.clear();
    ItemGridRow row;
    for (const auto& category : shop.Categories()) {
        for (const auto& [name, item] : category) {
            if (item->rank == restaurant)
                row.AddCell(item);
        }
    }
    mContentWidth = std::max(mContentWidth, float(row.mCells.size() * kCellSize));
    mRows.push_back(std::move(row));
    // The old hit cell lived in the rows just cleared.
    mHitCell = nullptr;
}

void ItemGrid::SortByShopIndex()
{
    SortRows([](const GridCell& a, const GridCell& b) { return a.mItem->shopIndex < b.mItem->shopIndex; });
}

void ItemGrid::Draw(Graphics& g)
{
    ForVisibleRows(g, true, [&g](ItemGridRow& row) { row.DrawCells(g); });
}

int ItemGrid::CurrentColumn() const
{
    float range = mContentWidth - mViewWidth;
    // With content 1100 and view 440 wide the range is 660; a scroll of 0.25 is 165 pixels, or 1.5
    // columns, and counts as column 2.
    return int(std::ceil(range * mScrollX * (1.0f / float(kCellSize))));
}

void ItemGrid::ScrollNextColumn()
{
    float range = mContentWidth - mViewWidth;
    if (range <= 0) {
        mScrollX = 0;
        return;
    }
    // Continuing from column 2 with a range of 660: 3 * 110 / 660 = 0.5. The cap at 1 stops the
    // last step at the strip's end, even when the range is no whole number of columns.
    mScrollX = std::min(float((CurrentColumn() + 1) * kCellSize) / range, 1.0f);
}

void ItemGrid::ScrollPrevColumn()
{
    float range = mContentWidth - mViewWidth;
    if (range <= 0) {
        mScrollX = 0;
        return;
    }
    mScrollX = float(std::max(CurrentColumn() - 1, 0) * kCellSize) / range;
}

Point ItemGrid::FirstFreeCellCentre() const
{
    for (size_t j = 0; j < mRows.size(); ++j) {
        const std::vector<GridCell>& cells = mRows[j].mCells;
        for (size_t k = 0; k < cells.size(); ++k) {
            // 55 is half a cell: with the view at x = 20 the third cell's centre is 20 + 220 + 55
            // = 295.
            if (!cells[k].mPlaced)
                return Point(int(mX) + kCellSize * int(k) + 55, int(mY) + kCellSize * int(j) + 55);
        }
    }
    return Point(int(mX) + 55, int(mY) + 55);
}

int ItemGrid::GetRowCellCount(int row) const
{
    return row >= 0 && size_t(row) < mRows.size() ? int(mRows[size_t(row)].mCells.size()) : 0;
}

GridCell* ItemGrid::GetCell(int row, int index)
{
    // A row that does not exist counts 0 cells, so this one test rejects bad rows as well as bad
    // indices.
    if (index < 0 || index >= GetRowCellCount(row))
        return nullptr;
    return &mRows[size_t(row)].mCells[size_t(index)];
}

} // namespace Mivo
