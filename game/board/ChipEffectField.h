#pragma once
// The chip field as the effects library sees it: the effects that walk the cells (the chips'
// scale-in, the blink wave, the hint arrows) read the field through `EffectField`, which
// knows nothing of `ChipField`. The board keeps one over its field and hands it to them.
//
// Ownership: the view borrows the field, which must outlive it; the effects read it only
// while they are built. Threads: main thread only.

#include "game/effects/EffectField.h"

namespace Mivo {

class ChipField;

class ChipEffectField : public EffectField {
public:
    explicit ChipEffectField(const ChipField& field) : mField(field) {}

    // The field's active bounds as (first column, first row, columns, rows).
    Rect GetActiveArea() const override;
    // The cell's item id; negative for an empty cell and for a cell outside the grid.
    int GetItemId(int column, int row) const override;
    bool IsActive(int column, int row) const override;
    // The catalogue's picture of the cell's item; null for an empty cell.
    Image* GetItemPicture(int column, int row) const override;
    // Where the cell's chip is drawn now (its centre; the cell's centre at rest).
    float GetCellPixelX(int column, int row) const override;
    float GetCellPixelY(int column, int row) const override;
    int CellX(int column, bool centre) const override;
    int CellY(int row, bool centre) const override;

private:
    const ChipField& mField;
};

} // namespace Mivo
