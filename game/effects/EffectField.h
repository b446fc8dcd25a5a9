#pragma once
// What the board effects read of the chip field and of the item catalogue, which live above
// this folder: the board implements `EffectField` over its field and hands it to the effects
// that walk the cells; the shell registers the item picture lookup once at start.
//
// Ownership: an effect reads the field only during its construction and `SetHints`; it keeps
// no pointer to it. Item pictures belong to the catalogue. Threads: main thread only.

#include "framework/graphics/Rect.h"

#include <vector>

namespace Mivo {

class Image;

// The field is 16 columns by 10 rows.
constexpr int kFieldColumns = 16;
constexpr int kFieldRows = 10;

// A possible move: the two cells it swaps.
struct EffectMove {
    int column1 = 0;
    int row1 = 0;
    int column2 = 0;
    int row2 = 0;

    bool operator==(const EffectMove&) const = default;
};

// The board's record of a scored cell: a first value (the item id for the dust and the knife),
// the points, and the place (a cell centre).
struct ScoreRecord {
    int value = 0;
    int points = 0;
    int x = 0;
    int y = 0;
};

class EffectField {
public:
    virtual ~EffectField() = default;
    // First column, first row, column count and row count of the playable area.
    virtual Rect GetActiveArea() const = 0;
    // The cell's item id; negative for an empty cell.
    virtual int GetItemId(int column, int row) const = 0;
    // The cell is active (part of the level's shape).
    virtual bool IsActive(int column, int row) const = 0;
    // The picture of the cell's item; null for none.
    virtual Image* GetItemPicture(int column, int row) const = 0;
    // The cell's pixel position: where its chip is drawn.
    virtual float GetCellPixelX(int column, int row) const = 0;
    virtual float GetCellPixelY(int column, int row) const = 0;
    // The pixel x of the column's left edge, plus half a cell with `centre`; the same for y.
    virtual int CellX(int column, bool centre) const = 0;
    virtual int CellY(int row, bool centre) const = 0;
};

// An item's pictures as the catalogue has them.
struct ItemPictures {
    Image* picture = nullptr;
    // The item's pieces strip (its picture file with "dust" appended): eight cells of the
    // item's size in a row, for the dust and the pieces the pepper bonus breaks it into.
    Image* dust = nullptr;
};

// The pictures of the item `id`; both null for an unknown id.
using ItemPictureLookup = ItemPictures (*)(int id);
// The lookup the dust and knife effects use; null to have none (every item has no pictures).
void SetItemPictureLookup(ItemPictureLookup lookup);
ItemPictures FindItemPictures(int id);

} // namespace Mivo
