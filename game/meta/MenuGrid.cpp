/*
 * Lays out a restaurant's dishes in rows, draws them, lets the player select and swap them, and
 * scores the arrangement. `Fill` builds the rows and numbers the slots; drawing then takes two
 * passes, so that cells in flight end up over the resting ones. A cell's index in its row is its
 * column for both drawing and scoring, which is why a swap can change the points. Cells are held
 * by value: a cell pointer names a place in a row, and after a swap that place holds the other
 * dish.
 */
#include "game/meta/MenuGrid.h"

#include "framework/common/Strings.h"
#include "framework/images/Image.h"
#include "game/effects/ImageDrawing.h"
#include "game/meta/CellPainting.h"
#include "game/effects/EffectSinus.h"
#include "game/meta/MenuCatalog.h"
#include "game/meta/UserManager.h"
#include "game/shell/IniFile.h"
#include "game/shell/ResourceId.h"

namespace Mivo {
namespace {

// Columns a dish's Value has bits for; cells further right never score.
constexpr int kValueBits = 32;
constexpr int kFullRow = 7;

} // namespace

int RoomCell::Face() const
{
    // Disabled outranks selected, and selected outranks hover, so a disabled cell under the
    // pointer still looks disabled.
    return !mEnabled ? kFaceDisabled : mSelected ? kFaceSelected : mHover ? kFaceHover : kFaceNormal;
}

void RoomCell::DrawMenuStyle(Graphics& g)
{
    g.PushState();
    DrawCellFace(g, mX, mY, Face());
    DrawImageWithAlpha(g, mDish->image, mX + 1, mY + 1, mDish->shopRect, mEnabled ? 255 : 80);
    // A disabled dish that is not owned keeps its price but loses the buy sign.
    if (mEnabled && !mOwned)
        DrawCellSign(g, Res::IMAGE_BUY, mX, mY);
    if (!mOwned)
        DrawCellPrice(g, mDish->price, mX, mY);
    g.PopState();
}

void RoomCell::DrawBadgeStyle(Graphics& g)
{
    g.PushState();
    DrawCellFace(g, mX, mY, Face());
    DrawImageWithAlpha(g, mDish->image, mX + 1, mY + 1, mDish->shopRect, 255);
    if (Image* ranks = Res::IMAGE_SMALLRANK) {
        // Aligned to the right: the rank picture ends 7 pixels before the cell's right edge,
        // whatever its width.
        DrawImageWithAlpha(g, ranks, mX + float(kCellSize - ranks->GetCellWidth() - 7), mY + 2,
                           ranks->GetCellRect(mDish->rank, 0), 255);
    }
    DrawCellPrice(g, mDish->price, mX, mY);
    g.PopState();
}

RoomCell* MenuGridRow::AddCell(MenuEntry* dish)
{
    if (FindCell(dish))
        return nullptr;
    RoomCell cell;
    // The size before the push is the new cell's index, so a third cell starts two cell widths to
    // the right of the row's origin.
    cell.mX = float(mCells.size()) * kCellSize + mX;
    cell.mY = mY;
    cell.mDish = dish;
    cell.mEnabled = dish->price <= UserManager::Instance().GetMoney();
    mCells.push_back(cell);
    return &mCells.back();
}

RoomCell* MenuGridRow::FindCell(const MenuEntry* dish)
{
    int index = IndexOfDish(dish);
    return index < 0 ? nullptr : &mCells[size_t(index)];
}

int MenuGridRow::IndexOfDish(const MenuEntry* dish) const
{
    for (size_t i = 0; i < mCells.size(); ++i) {
        if (mCells[i].mDish == dish)
            return int(i);
    }
    return -1;
}

void MenuGridRow::DrawCells(Graphics& g, bool menuStyle, bool flightPass)
{
    for (size_t k = 0; k < mCells.size(); ++k) {
        RoomCell& cell = mCells[k];
        // Each pass skips the other's cells, so the two passes together draw each cell once.
        if ((cell.mFlight != nullptr) != flightPass)
            continue;
        if (flightPass) {
            Vec2f at = cell.mFlight->GetPosition();
            cell.mX = at.x;
            cell.mY = at.y;
        } else {
            // `k` counts the flying cells too, so a dish in flight leaves its column empty and its
            // neighbours do not close up.
            cell.mX = mX + float(kCellSize * k);
            cell.mY = mY;
        }
        if (menuStyle)
            cell.DrawMenuStyle(g);
        else
            cell.DrawBadgeStyle(g);
    }
}

void MenuGrid::Clear()
{
    mHitCell = nullptr;
    mContentWidth = 0;
    mContentHeight = 0;
    mRows.clear();
}

void MenuGrid::Fill(int restaurant)
{
    Clear();
    const MenuCatalog& menu = MenuCatalog::Instance();
    // Rows are one pixel apart with no gap after the last: three categories take three cell
    // heights plus 2 pixels.
    mContentHeight = float(menu.CategoryCount() * (kCellSize + 1) - 1);
    for (const auto& category : menu.Categories()) {
        MenuGridRow row;
        int slot = 0;
        for (const auto& [name, dish] : category) {
            if (dish->rank != restaurant)
                continue;
            // Counted only for dishes that pass the restaurant test, so the slots run from 0
            // without gaps for the skipped ones.
            dish->slot = slot++;
            row.AddCell(dish);
        }
        mContentWidth = std::max(mContentWidth, float(row.mCells.size() * kCellSize));
        mRows.push_back(std::move(row));
    }
    mHitCell = nullptr;
}

void MenuGrid::SortBySlot()
{
    // The order comes from the dishes' slots, not from where the cells stand now. `SelectOrSwap`
    // moves cells without changing slots, so whoever wants a swap to outlast a sort has to update
    // the slots as well.
    SortRows([](const RoomCell& a, const RoomCell& b) { return a.mDish->slot < b.mDish->slot; });
}

void MenuGrid::Draw(Graphics& g, bool menuStyle)
{
    ForVisibleRows(g, true, [&](MenuGridRow& row) { row.DrawCells(g, menuStyle, false); });
    ForVisibleRows(g, false, [&](MenuGridRow& row) { row.DrawCells(g, menuStyle, true); });
}

RoomCell* MenuGrid::GetSelectedCell()
{
    for (MenuGridRow& row : mRows) {
        for (RoomCell& cell : row.mCells) {
            if (cell.mSelected)
                return &cell;
        }
    }
    return nullptr;
}

void MenuGrid::ClearSelection()
{
    for (MenuGridRow& row : mRows) {
        for (RoomCell& cell : row.mCells)
            cell.mSelected = false;
    }
}

bool MenuGrid::SelectOrSwap(RoomCell* cell)
{
    if (!cell) {
        ClearSelection();
        return false;
    }
    RoomCell* selected = GetSelectedCell();
    if (!selected || selected == cell) {
        // With nothing selected the clicked cell becomes selected; a click on the selected cell
        // itself deselects it, and the listener hears only of the first case.
        cell->mSelected = !selected;
        if (!selected && mListener)
            mListener->OnCellSelected(cell);
        return false;
    }
    for (MenuGridRow& row : mRows) {
        int a = row.IndexOfDish(cell->mDish);
        int b = row.IndexOfDish(selected->mDish);
        // A swap needs both dishes in the same row; any other row is passed over.
        if (a < 0 || b < 0)
            continue;
        cell->mSelected = false;
        selected->mSelected = false;
        // The listener is called before the swap, while both pointers still lead to their own
        // dishes. It must not add or remove cells here, since `a` and `b` are used right after.
        if (mListener)
            mListener->OnCellsSwapped(cell, selected);
        std::swap(row.mCells[size_t(a)], row.mCells[size_t(b)]);
        return true;
    }
    // No row holds both dishes, so the selection moves to the clicked cell and nothing is swapped.
    selected->mSelected = false;
    cell->mSelected = true;
    if (mListener)
        mListener->OnCellSelected(cell);
    return false;
}

RoomCell* MenuGrid::FindCellByName(const std::string& name)
{
    for (MenuGridRow& row : mRows) {
        for (RoomCell& cell : row.mCells) {
            if (cell.mDish->name == name)
                return &cell;
        }
    }
    return nullptr;
}

int MenuGrid::RowOfDish(const std::string& name) const
{
    for (size_t i = 0; i < mRows.size(); ++i) {
        for (const RoomCell& cell : mRows[i].mCells) {
            if (cell.mDish->name == name)
                return int(i);
        }
    }
    return 0;
}

int MenuGrid::SlotOfDish(const MenuEntry* dish) const
{
    for (const MenuGridRow& row : mRows) {
        int index = row.IndexOfDish(dish);
        if (index >= 0)
            return index;
    }
    return -1;
}

void MenuGrid::CollectNames(std::vector<std::string>& names) const
{
    for (const MenuGridRow& row : mRows) {
        for (const RoomCell& cell : row.mCells)
            names.push_back(cell.mDish->name);
    }
}

int MenuGrid::RowScore(const MenuGridRow& row, int restaurant)
{
    int points = 0;
    for (size_t j = 0; j < row.mCells.size(); ++j) {
        const RoomCell& cell = row.mCells[j];
        if (!cell.mOwned)
            continue;
        // The column test comes before the shift, because shifting a 32-bit value by 32 or more is
        // undefined. A Value of 5 has bits 0 and 2 set, so the dish scores in the first and third
        // columns only.
        if (cell.mDish->rank != restaurant)
            points -= 2;
        else if (j < size_t(kValueBits) && (uint32_t(cell.mDish->value) >> j & 1u) != 0)
            points += 1;
    }
    return points;
}

int MenuGrid::ComputeScore(int restaurant) const
{
    int points = 0;
    for (const MenuGridRow& row : mRows)
        points += RowScore(row, restaurant);
    // Only the total is held at 0, so a row below zero still takes points from the others: rows of
    // 5 and -2 give 3, rows of 1 and -4 give 0.
    return std::max(points, 0);
}

bool MenuGrid::IsRowComplete(int row, int restaurant) const
{
    // The range is checked first, so a negative or too large row number is simply not complete.
    return row >= 0 && size_t(row) < mRows.size() && RowScore(mRows[size_t(row)], restaurant) == kFullRow;
}

int MenuGrid::GetMaxRating(int restaurant)
{
    return GetSettingsFile().GetSection("MenuMaxRaiting").GetInt(FormatString("Rank%d", restaurant), 0);
}

} // namespace Mivo
