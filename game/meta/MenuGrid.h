#pragma once
// The room's dish menu: one row per menu category with a cell for every dish of a
// restaurant. The player arranges owned dishes by swapping two of one row; a dish scores a
// point in a column whose bit is set in its Value, a full row of seven is complete, and a
// dish of another restaurant costs two points.
//
// Cells refer to the menu catalogue's dishes; the grid changes their slots when it fills.
// A cell being swapped may carry the flight that brings its dish (borrowed from the room's
// effects); it is drawn where the flight is, unclipped. The room screen sets owned and
// enabled and listens for selections and swaps. Main thread only.

#include "game/meta/CellGrid.h"

#include <string>

namespace Mivo {

class EffectSinus;
struct MenuEntry;
struct RoomCell;

class MenuGridListener {
public:
    virtual ~MenuGridListener() = default;
    // Two dishes of one row are about to change places: `clicked` and the one selected
    // before, both still where they were.
    virtual void OnCellsSwapped(RoomCell* clicked, RoomCell* selected) = 0;
    // A dish was selected.
    virtual void OnCellSelected(RoomCell* cell) = 0;
};

struct RoomCell {
    virtual ~RoomCell() = default;
    // The room's look: face (normal, hover, selected or disabled), the dish, the buy sign and
    // the price while not owned.
    virtual void DrawMenuStyle(Graphics& g);
    // The badge look: face, the dish always bright, the restaurant's small rank and the price.
    virtual void DrawBadgeStyle(Graphics& g);

    float mX = 0; // top-left, set at each draw or taken from the flight
    float mY = 0;
    MenuEntry* mDish = nullptr;
    bool mOwned = false;
    bool mEnabled = false;
    bool mHover = false;
    bool mSelected = false;
    EffectSinus* mFlight = nullptr; // not owned

private:
    int Face() const;
};

struct MenuGridRow : CellRow<RoomCell> {
    // A new cell for the dish, enabled when the current player's money covers its price;
    // null when the row has one for it already.
    RoomCell* AddCell(MenuEntry* dish);
    RoomCell* FindCell(const MenuEntry* dish);
    int IndexOfDish(const MenuEntry* dish) const;
    // In the normal pass the cells without a flight, placed along the row; in the flight
    // pass only the flying ones, where their flights are. `menuStyle` picks the look.
    void DrawCells(Graphics& g, bool menuStyle, bool flightPass);
};

class MenuGrid : public CellGrid<MenuGridRow> {
public:
    // One row per menu category, also for a category without dishes of the restaurant; each
    // dish's slot becomes its place in the row.
    void Fill(int restaurant);
    void Clear();
    // Each row in slot order; equal slots keep the fill order.
    void SortBySlot();
    // Clipped rows, then the flying dishes over them.
    void Draw(Graphics& g, bool menuStyle);

    // The first selected cell in row order, or null.
    RoomCell* GetSelectedCell();
    void ClearSelection();
    // Selects, deselects or swaps with the selected cell (see the listener); true only when
    // two cells changed places. Null clears the selection.
    bool SelectOrSwap(RoomCell* cell);

    // The first cell of the dish of exactly that name, or null.
    RoomCell* FindCellByName(const std::string& name);
    // The first row holding a dish of that name; 0 when none does.
    int RowOfDish(const std::string& name) const;
    // The dish's index in the first row that holds it, or -1.
    int SlotOfDish(const MenuEntry* dish) const;
    // Appends every cell's dish name, rows in order.
    void CollectNames(std::vector<std::string>& names) const;

    // Points of the owned dishes, never below 0.
    int ComputeScore(int restaurant) const;
    // Whether the row's points are exactly 7.
    bool IsRowComplete(int row, int restaurant) const;
    // The menu maximum of the restaurant from the settings ("MenuMaxRaiting", "Rank<n>"); 0
    // when missing.
    static int GetMaxRating(int restaurant);

    // Not owned; may be null.
    MenuGridListener* mListener = nullptr;

private:
    static int RowScore(const MenuGridRow& row, int restaurant);
};

} // namespace Mivo
