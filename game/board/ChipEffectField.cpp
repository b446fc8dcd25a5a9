/*
 * Answers the effects' questions about cells by reading the chip field, without changing it. Item
 * and position queries check the grid bounds first, so an effect may ask about neighbours beyond
 * the edge.
 */
#include "game/board/ChipEffectField.h"

#include "game/board/ChipField.h"

namespace Mivo {

namespace {

} // namespace

Rect ChipEffectField::GetActiveArea() const
{
    return Rect(mField.FirstCol, mField.FirstRow, mField.Width, mField.Height);
}

int ChipEffectField::GetItemId(int column, int row) const
{
    return InBoard(column, row) ? mField.Cell(column, row).ItemId : kNoItem;
}

bool ChipEffectField::IsActive(int column, int row) const { return mField.IsActiveCell(column, row); }

Image* ChipEffectField::GetItemPicture(int column, int row) const
{
    // A cell outside the grid arrives here as `kNoItem`, just like an empty one.
    return ChipField::ChipPicture(GetItemId(column, row));
}

float ChipEffectField::GetCellPixelX(int column, int row) const
{
    // Outside the grid there is no chip to follow, so the centre is computed from the column
    // alone.
    return InBoard(column, row) ? mField.Cell(column, row).X : float(mField.CellX(column, true));
}

float ChipEffectField::GetCellPixelY(int column, int row) const
{
    return InBoard(column, row) ? mField.Cell(column, row).Y : float(mField.CellY(row, true));
}

int ChipEffectField::CellX(int column, bool centre) const { return mField.CellX(column, centre); }

int ChipEffectField::CellY(int row, bool centre) const { return mField.CellY(row, centre); }

} // namespace Mivo
