#pragma once
// An image sheet: one picture and the cells (source rectangles) into which animated sprites
// cut it, read from a section of the game's INI text:
//
//     ImageFile=images/coin      the picture, as the image cache knows it
//     AlphaFile=                 a separate alpha picture, empty for none
//     Attributes=nopal           loading flags handed to the image cache with the paths
//     Rects=0,0,32,32;32,0,16,16 cells x,y,width,height; numbers a piece lacks repeat the
//                                piece before it
//     ColCount=4                 with RowCount: a grid of the first cell's size
//     RowCount=2
//     ActiveRect=0               the cell drawn until a sprite picks another
//
// Sheets are shared through the process-wide cache (ImageSheetCache.h); a sprite that must
// change one draws from a private copy (`CopyFrom`).
//
// Ownership: the picture belongs to the image cache that loaded it, never to the sheet.
// Threads: main thread and, while the game loads, the loading thread; no lock.

#include "framework/graphics/Rect.h"

#include <string>
#include <vector>

namespace Mivo {

class Graphics;
class Image;
class IniSection;
class PlaneTransform;

class ImageSheet {
public:
    // Fills the sheet from a section (keys compare ignoring case). Always true. An
    // "ActiveRect" outside the cells (or a sheet without cells) leaves an empty active cell,
    // which draws nothing.
    bool Parse(const IniSection& section);
    // Reads the INI file through the pack-file layer and parses its section "Main" (an empty
    // one when the file has none). False when the file cannot be read.
    bool LoadFile(const std::string& fileName);
    // Takes the picture pointer, the cells, the active cell and the name of `other`; the
    // three file strings stay as they are.
    void CopyFrom(const ImageSheet& other);

    // Makes cell `index` active; false, with an empty active cell, when there is no such cell.
    bool SetActiveCell(int index);

    // The active cell at (x, y), or centred on it (less half the cell in integer halves).
    // Float position in 3D mode, else truncated. Nothing without a picture.
    void Draw(Graphics& g, float x, float y, bool centred) const;
    // The active cell under `transform`, centred on its origin: float path in 3D mode,
    // integer path otherwise. Nothing without a picture.
    void DrawTransformed(Graphics& g, const PlaneTransform& transform) const;

    std::string mImageFile;
    std::string mAlphaFile;
    std::string mAttributes;
    // Not owned; null until the image cache has loaded it.
    Image* mImage = nullptr;
    std::vector<Rect> mCells;
    // What the next draw uses: a copy of one cell (or a tile rectangle a tiled sprite sets).
    Rect mActiveCell;
    // The key under which the sheet is cached; empty for one that is not.
    std::string mName;
};

} // namespace Mivo
