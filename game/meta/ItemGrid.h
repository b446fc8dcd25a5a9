#pragma once
// The room's furniture strip: one row with a cell for every shop item of a restaurant, in
// the shop's category order and then by ShopIndex, scrolled a column at a time.
//
// A cell shows the item's shop picture on a button face, its price while it is not owned,
// a buy sign while it can be bought and an in-room sign while it stands in the room. The
// room screen sets the cells' owned, enabled and placed flags; the grid sets hover. Cells
// refer to the shop catalogue's items and own nothing. Main thread only.

#include "framework/graphics/Point.h"
#include "game/meta/CellGrid.h"

namespace Mivo {

struct ShopItem;

struct GridCell {
    virtual ~GridCell() = default;
    // The button face (normal, hover or disabled), the shop picture, the signs and the
    // price, with the corner at (x, y).
    virtual void Draw(Graphics& g);

    float mX = 0; // top-left, set at each draw
    float mY = 0;
    bool mOwned = false;
    bool mEnabled = false; // owned, placed or affordable: a click counts
    bool mHover = false;
    bool mPlaced = false;
    const ShopItem* mItem = nullptr;
};

struct ItemGridRow : CellRow<GridCell> {
    // A new cell for the item, enabled when the current player's money covers its total
    // price; null when the row has one for it already.
    GridCell* AddCell(const ShopItem* item);
    GridCell* FindCell(const ShopItem* item);
    // Each cell placed along the row and drawn.
    void DrawCells(Graphics& g);
};

class ItemGrid : public CellGrid<ItemGridRow> {
public:
    // One row of the shop catalogue's items of that restaurant (Rank), categories in order
    // and each category's items in name order. The content is as high as all categories
    // would be.
    void Fill(int restaurant);
    // Each row in ShopIndex order; equal values keep the fill order.
    void SortByShopIndex();
    void Draw(Graphics& g);

    // One column on or back: the fraction of the next whole column, at most 1 and at least
    // 0; nothing moves while the strip fits its view.
    void ScrollNextColumn();
    void ScrollPrevColumn();
    // The screen centre of the first cell not placed, or of the first cell when all are,
    // scrolling not counted.
    Point FirstFreeCellCentre() const;

    // 0 for a row that does not exist.
    int GetRowCellCount(int row) const;
    // Null when out of range.
    GridCell* GetCell(int row, int index);

private:
    // The column the scroll fraction has reached, rounded up.
    int CurrentColumn() const;
};

} // namespace Mivo
