#include "game/effects/ImageSheet.h"

#include "framework/graphics/Graphics.h"
#include "game/effects/ImageDrawing.h"
#include "game/shell/IniFile.h"
#include "library/StrParser_t.h"

#include <climits>
#include <cstdint>
#include <cstdio>

namespace Mivo {
namespace {

// The pieces of "Rects": each scans as "%d,%d,%d,%d" and what it lacks keeps the values of
// the piece before it.
std::vector<Rect> ParseRects(const std::string& text)
{
    std::vector<std::string> pieces;
    com_string::SplitString(text.c_str(), ';', pieces);
    std::vector<Rect> cells;
    Rect last;
    for (const std::string& piece : pieces) {
        std::sscanf(piece.c_str(), "%d,%d,%d,%d", &last.mX, &last.mY, &last.mWidth, &last.mHeight);
        cells.push_back(last);
    }
    return cells;
}

// The grid repeats the first cell row by row, skipping the first cell itself. Content never
// comes near the limits; they keep a broken file from filling the memory or overflowing.
void AddGrid(std::vector<Rect>& cells, int columns, int rows)
{
    constexpr int64_t kMaxGridCells = 65536;
    if (columns <= 0 || rows <= 0 || int64_t(columns) * rows > kMaxGridCells)
        return;
    const Rect first = cells.front();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int64_t x = first.mX + int64_t(column) * first.mWidth;
            const int64_t y = first.mY + int64_t(row) * first.mHeight;
            if ((row != 0 || column != 0) && x >= INT_MIN && x <= INT_MAX && y >= INT_MIN && y <= INT_MAX)
                cells.emplace_back(int(x), int(y), first.mWidth, first.mHeight);
        }
    }
}

} // namespace

bool ImageSheet::Parse(const IniSection& section)
{
    section.GetString("ImageFile", "", mImageFile);
    section.GetString("AlphaFile", "", mAlphaFile);
    section.GetString("Attributes", "", mAttributes);
    const int columns = section.GetInt("ColCount", 0);
    const int rows = section.GetInt("RowCount", 0);
    std::string rects;
    section.GetString("Rects", "", rects);
    mCells = ParseRects(rects);

    if (!mCells.empty())
        AddGrid(mCells, columns, rows);
    SetActiveCell(section.GetInt("ActiveRect", 0));
    return true;
}

bool ImageSheet::LoadFile(const std::string& fileName)
{
    IniFile file;
    if (!file.Load(fileName, true))
        return false;
    return Parse(file.GetSection("Main"));
}

void ImageSheet::CopyFrom(const ImageSheet& other)
{
    mImage = other.mImage;
    mCells = other.mCells;
    mActiveCell = other.mActiveCell;
    mName = other.mName;
}

bool ImageSheet::SetActiveCell(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= mCells.size()) {
        mActiveCell = Rect();
        return false;
    }
    mActiveCell = mCells[static_cast<size_t>(index)];
    return true;
}

void ImageSheet::Draw(Graphics& g, float x, float y, bool centred) const
{
    if (!mImage)
        return;
    if (centred) {
        x -= float(mActiveCell.mWidth / 2);
        y -= float(mActiveCell.mHeight / 2);
    }
    // An empty active cell stands for "no cell", not for the whole picture.
    if (mActiveCell.mWidth <= 0 || mActiveCell.mHeight <= 0)
        return;
    DrawImageAt(g, mImage, x, y, mActiveCell, DrawsIn3D());
}

void ImageSheet::DrawTransformed(Graphics& g, const PlaneTransform& transform) const
{
    if (!mImage || mActiveCell.mWidth <= 0 || mActiveCell.mHeight <= 0)
        return;
    if (DrawsIn3D())
        g.DrawImageTransformedSubpixel(mImage, transform, mActiveCell, 0, 0);
    else
        g.DrawImageTransformed(mImage, transform, mActiveCell, 0, 0);
}

} // namespace Mivo
