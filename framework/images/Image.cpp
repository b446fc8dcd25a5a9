/*
 * Holds what an image has whatever its pixel storage: its size, the grid of cells it is divided
 * into and an optional animation. The drawing calls are defaults for derived classes to replace,
 * and those with no simpler call to build on draw nothing. Outlines and spans are broken down into
 * FillRectangle and pieces into BlitAt, so they draw only where those two are overridden.
 */
#include "framework/images/Image.h"

#include "framework/images/PiecePlacementInternal.h"

namespace Mivo {

namespace {

// A grid of fewer than one row or column (a bad manifest value) counts as one.
int AtLeastOne(int n)
{
    return n < 1 ? 1 : n;
}

} // namespace

Image::Image() = default;

// The animation is cloned, so neither image sees later changes to the other's. mUsedAsBlitSource
// is not carried over.
Image::Image(const Image& other)
    : mWidth(other.mWidth), mHeight(other.mHeight), mRows(other.mRows), mColumns(other.mColumns),
      mAnimation(other.mAnimation ? std::make_unique<ImageAnimation>(*other.mAnimation) : nullptr)
{
}

Image::~Image() = default;

int Image::GetCellWidth() const
{
    // Whole-number division: a width of 100 in 3 columns gives cells of 33, and the last pixel
    // column belongs to no cell.
    return mWidth / AtLeastOne(mColumns);
}

int Image::GetCellHeight() const
{
    return mHeight / AtLeastOne(mRows);
}

Rect Image::GetCellRect(int cel) const
{
    // Cells count along each row first: with 4 columns, cel 6 is column 2 of row 1. Nothing checks
    // the range, so a cel past the grid gives a rect outside the picture.
    int columns = AtLeastOne(mColumns);
    return GetCellRect(cel % columns, cel / columns);
}

Rect Image::GetCellRect(int column, int row) const
{
    int width = GetCellWidth();
    int height = GetCellHeight();
    return Rect(width * column, height * row, width, height);
}

void Image::CopyCellLayout(const Image& other)
{
    // The size stays this image's own, so the same grid can give cells of another size here.
    mColumns = other.mColumns;
    mRows = other.mRows;
    mAnimation = other.mAnimation ? std::make_unique<ImageAnimation>(*other.mAnimation) : nullptr;
}

bool Image::FillConvexPolygon(const Point*, int, const Rect&, const Color&, int, int, int, bool)
{
    return false;
}

void Image::FillRectangle(const Rect&, const Color&, int) {}

void Image::OutlineRectangle(const Rect& rect, const Color& color, int drawMode)
{
    // The outline covers w + 1 by h + 1 pixels, as the far edges lie on x + w and y + h. The sides
    // leave out the corner rows, since a translucent or additive colour would show twice there.
    // For Rect(0, 0, 4, 3) the rows are y = 0 and 3, and the sides fill y = 1 to 2.
    const int x = rect.mX, y = rect.mY, w = rect.mWidth, h = rect.mHeight;
    FillRectangle(Rect(x, y, w + 1, 1), color, drawMode);
    FillRectangle(Rect(x, y + h, w + 1, 1), color, drawMode);
    FillRectangle(Rect(x, y + 1, 1, h - 1), color, drawMode);
    FillRectangle(Rect(x + w, y + 1, 1, h - 1), color, drawMode);
}

void Image::ClearRectangle(const Rect&) {}

void Image::DrawLineSegment(double, double, double, double, const Color&, int) {}

void Image::DrawSmoothLine(double, double, double, double, const Color&, int) {}

void Image::FillSpans(const Span* spans, int count, const Color& color, int drawMode)
{
    for (int i = 0; i < count; ++i)
        FillRectangle(Rect(spans[i].mX, spans[i].mY, spans[i].mWidth, 1), color, drawMode);
}

void Image::FillSpansWithCoverage(const Span*, int, const Color&, int, const unsigned char*, int, int, int, int) {}

void Image::BlitAt(Image*, int, int, const Rect&, const Color&, int) {}

bool Image::BlitCovers(Image*)
{
    return false;
}

void Image::BlitAtSubpixel(Image*, float, float, const Rect&, const Rect&, const Color&, int) {}

void Image::BlitRotated(Image*, float, float, const Rect&, const Rect&, const Color&, int, double, float, float) {}

void Image::BlitStretched(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}

void Image::BlitTransformed(Image*, float, float, const Matrix3x3&, const Rect&, const Color&, int, const Rect&,
                            bool)
{
}

void Image::BlitTexturedTriangles(Image*, const RasterVertex*, int, const Rect&, const Color&, int, float, float,
                                  bool)
{
}

void Image::BlitPieces(Image* source, const BlitPiece* pieces, int count, const PieceFrame& frame,
                       const Color& color, int drawMode)
{
    // Each placed rect is turned back into its source area by the piece's shift, so a piece is
    // moved but never scaled.
    ForEachPlacedPiece(*source, pieces, count, frame, &BlitPiece::mSrc,
                       [&](const Rect& dest, const PieceShift& shift) {
                           BlitAt(source, dest.mX, dest.mY, shift.ToSource(dest), color, drawMode);
                       });
}

void Image::BlitMirrored(Image*, int, int, const Rect&, const Color&, int) {}

void Image::BlitStretchedMirrored(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}

} // namespace Mivo
