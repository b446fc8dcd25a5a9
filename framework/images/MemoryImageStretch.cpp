// Stretched blits of the memory image: a nearest-pixel path and a separable area filter,
// straight and mirrored.
//
// The area filter runs two passes over buffers of "cells" (blue, green, red, alpha
// accumulators). The horizontal pass spreads each source column over the destination
// columns it covers (or, when enlarging, interpolates between two columns); the vertical
// pass does the same with the rows of the horizontal result. Weights are 257 horizontally
// and 256 vertically, so a fully covered 255 comes out as 255 after the final >> 16.
// Colours are averaged straight (not premultiplied), so transparent texels' colours bleed
// into the edges of the result.
//
// White normal stretches write straight into the destination. Tinted, additive and mirrored
// ones first stretch into a picture of the destination's size (nothing under it, so the
// stretched colours and coverage stay as they are) and then draw that picture with the
// ordinary blit, which tints and adds.

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/images/BlitKernelsInternal.h"
#include "framework/images/MemoryImage.h"
#include "framework/images/PixelBlendInternal.h"

namespace Mivo {

namespace {

// Laid out as the kernels' cells: four 32-bit accumulators in byte order.
struct Cell {
    int32_t b = 0, g = 0, r = 0, a = 0;

    static int32_t* Accumulators(Cell* cells) { return &cells->b; }
    static const int32_t* Accumulators(const Cell* cells) { return &cells->b; }

    // The same for a weight of 0..257: each channel times the weight stays below 2^16, so
    // red with blue and alpha with green share one multiply.
    void AddSmall(uint32_t texel, uint32_t w)
    {
        const uint32_t rb = (texel & 0xFF00FF) * w;
        const uint32_t ag = ((texel >> 8) & 0xFF00FF) * w;
        b += int32_t(rb & 0xFFFF);
        r += int32_t(rb >> 16);
        g += int32_t(ag & 0xFFFF);
        a += int32_t(ag >> 16);
    }
};
static_assert(sizeof(Cell) == BlitKernels::kCellChannels * sizeof(int32_t));

// A filtered cell (straight channels and coverage a, each 0..255) over a pixel. Over an
// opaque pixel the two products round apart. Over any other the cell is composed once: its
// coverage joins the pixel's alpha and the colours mix by their shares of the result, so a
// transparent pixel takes the filtered colour as it is rather than darkened by its coverage.
uint32_t ComposeFiltered(uint32_t red, uint32_t green, uint32_t blue, uint32_t a, uint32_t d)
{
    const uint32_t da = d >> 24;
    if (da == 255) {
        auto mix = [&](uint32_t c, int shift) {
            return ((((((d >> shift) & 0xFF) * (256 - a)) >> 8) + ((c * a) >> 8)) & 0xFF) << shift;
        };
        return 0xFF000000 | mix(red, 16) | mix(green, 8) | mix(blue, 0);
    }
    const uint32_t newA = da + ((255 - da) * a) / 255;
    const uint32_t sourceShare = a * 255, destShare = da * (255 - a), total = newA * 255;
    auto mix = [&](uint32_t c, int shift) {
        const uint32_t value = (c * sourceShare + ((d >> shift) & 0xFF) * destShare + total / 2) / total;
        return std::min<uint32_t>(value, 255) << shift;
    };
    return (newA << 24) | mix(red, 16) | mix(green, 8) | mix(blue, 0);
}

} // namespace

uint32_t BlitKernels::ComposeFilteredPixel(uint32_t straight, uint32_t dest)
{
    const uint32_t a = straight >> 24;
    if (a == 0)
        return dest;
    return ComposeFiltered((straight >> 16) & 0xFF, (straight >> 8) & 0xFF, straight & 0xFF, a, dest);
}

namespace {

// Runs row(line, columns, count, out) for every row of `dest` (in `pixels`, rows `stride`
// apart) whose nearest source row lies in the picture, with the source columns of the
// destination columns that do; the columns grow along the row, so those form one run.
template <typename RowFn>
void SampleNearest(const MemoryImage& source, const uint32_t* texels, const Rect& dest, const DoubleRect& from,
                   uint32_t* pixels, int stride, RowFn row)
{
    const double stepX = from.mWidth / dest.mWidth;
    const double stepY = from.mHeight / dest.mHeight;
    std::vector<int32_t> columns(size_t(dest.mWidth));
    int first = dest.mWidth, end = 0;
    for (int j = 0; j < dest.mWidth; ++j) {
        const int c = int(from.mX + j * stepX);
        columns[size_t(j)] = c;
        if (c >= 0 && c < source.mWidth) {
            first = std::min(first, j);
            end = j + 1;
        }
    }
    if (first >= end)
        return;
    for (int i = 0; i < dest.mHeight; ++i) {
        const int sourceRow = int(from.mY + i * stepY);
        if (sourceRow < 0 || sourceRow >= source.mHeight)
            continue;
        const uint32_t* line = texels + size_t(sourceRow) * size_t(source.mWidth);
        uint32_t* out = pixels + size_t(dest.mY + i) * size_t(stride) + size_t(dest.mX);
        row(line, columns.data() + first, end - first, out + first);
    }
}

// The source columns (or rows) the shrinking pass reads: from the floor of the rectangle's
// start, as many as its fractional extent covers, cut to the picture. Positions left of
// the picture are dropped from the front, so that what is read never runs past the
// rectangle's far end.
struct UsedRange {
    int first;
    int count;
};

UsedRange UsedSourceRange(double start, double extent, int size)
{
    int first = int(std::floor(start));
    int count = int(std::ceil(start - first + extent));
    if (first < 0) {
        count += first;
        first = 0;
    }
    count = std::min(count, size - first);
    return {first, count};
}

// The horizontal pass, planned once per call: which cells each source column feeds and
// with what weights. Rows have width + 4 cells (cell 0 is a margin; destination column j
// is cell j + 1).
class HorizontalFilter {
public:
    HorizontalFilter(const DoubleRect& src, UsedRange cols, int width, int sourceWidth)
        : mCols(cols), mShrinking(width <= src.mWidth)
    {
        if (mShrinking) {
            // Each used column spreads over the one or two cells it covers.
            const double o = width / src.mWidth;
            mWeights.reserve(size_t(cols.count));
            for (int i = 0; i < cols.count; ++i) {
                const double t = o * (cols.first - src.mX) + 1 + o * i;
                const int m = int(t);
                const int n = int(t + o);
                mWeights.push_back(m == n ? Weights{m, 0, int(o * 257), 0}
                                          : Weights{m, 0, int((n - t) * 257), int((t + o - n) * 257)});
            }
            return;
        }
        // Enlarging: each cell between two source columns. The far column of the last cell
        // lies past the rectangle with a weight of 0 up to rounding; columns are held to the
        // rectangle and the picture.
        const double l = width == 1 ? src.mWidth / width : (src.mWidth - 1) / (width - 1);
        const int lastColumn = std::max(std::min(sourceWidth, int(std::ceil(src.mX + src.mWidth))) - 1, 0);
        mTaps.reserve(size_t(width));
        for (int i = 1; i <= width; ++i) {
            const double p = l * (i - 1) + src.mX;
            const int ip = int(p);
            const int o = int((1 - (p - ip)) * 257);
            mTaps.push_back({std::clamp(ip, 0, lastColumn), std::clamp(ip + 1, 0, lastColumn), o, 257 - o});
        }
    }

    // Adds one source row (the picture's whole row) into `out`.
    void Row(const uint32_t* line, Cell* out) const
    {
        if (mShrinking) {
            // Shrinking weights are 0..257: each is 257 times the part of a cell a column
            // covers, truncated.
            line += mCols.first;
            for (int i = 0; i < mCols.count; ++i) {
                const Weights& w = mWeights[size_t(i)];
                out[w.a].AddSmall(line[i], uint32_t(w.wa));
                if (w.wb)
                    out[w.a + 1].AddSmall(line[i], uint32_t(w.wb));
            }
            return;
        }
        BlitKernels::Kernels().mFilterTaps(line, mTaps.data(), int(mTaps.size()), Cell::Accumulators(out + 1));
    }

private:
    // Shrinking: per used column, the first cell a and the weights into a and a + 1.
    struct Weights {
        int a, b, wa, wb;
    };
    UsedRange mCols;
    bool mShrinking;
    std::vector<Weights> mWeights;
    // Enlarging: per destination column, its two source columns and their weights.
    std::vector<BlitKernels::FilterTap> mTaps;
};

// Zeroed cells for one call. Small stretches come by the hundred a frame (particles), so up
// to this many cells they share one buffer of their thread rather than allocate each time;
// nothing a stretch calls stretches again. Larger ones fill `own`.
constexpr size_t kSharedCells = 1 << 14;

Cell* ZeroCells(size_t count, std::vector<Cell>& own)
{
    thread_local std::vector<Cell> shared;
    std::vector<Cell>& cells = count <= kSharedCells ? shared : own;
    cells.assign(count, Cell());
    return cells.data();
}

void AddRow(Cell* to, const Cell* from, int cells, int w)
{
    if (w == 0)
        return;
    BlitKernels::Kernels().mAddWeightedCells(Cell::Accumulators(to), Cell::Accumulators(from),
                                             cells * BlitKernels::kCellChannels, w);
}

// Both passes; `row(i, cells)` takes destination row i's cells (destination column j is cell
// j + 1) as each row is done. Shrinking streams into height + 4 rows of cells (destination
// row i is row i + 1): each source row is filtered horizontally and at once spread over the
// one or two destination rows it covers. Enlarging keeps every filtered source row and
// weighs each destination row out of two of them.
template <typename RowFn>
void FilterBoth(const uint32_t* pixels, int stride, UsedRange rows, const DoubleRect& src, const HorizontalFilter& h,
                int width, int height, RowFn row)
{
    const int cells = width + 4;
    std::vector<Cell> own;
    if (height <= src.mHeight) {
        // height + 4 rows of output, then the line being filtered
        Cell* out = ZeroCells(size_t(height + 5) * cells, own);
        Cell* line = out + size_t(height + 4) * cells;
        const double t = height / src.mHeight;
        const double base = (rows.first - src.mY) * t + 1;
        for (int i = 0; i < rows.count; ++i) {
            std::fill(line, line + cells, Cell());
            h.Row(pixels + size_t(rows.first + i) * stride, line);
            const double w = base + t * i;
            const int o = int(std::floor(w));
            const int p = int(std::floor(w + t));
            if (o == p) {
                AddRow(out + size_t(o) * cells, line, cells, int(t * 256));
            } else {
                AddRow(out + size_t(o) * cells, line, cells, int((p - w) * 256));
                AddRow(out + size_t(p) * cells, line, cells, int((w + t - p) * 256));
            }
        }
        for (int i = 0; i < height; ++i)
            row(i, out + size_t(i + 1) * cells);
        return;
    }
    // every filtered source row, then the output row
    Cell* filtered = ZeroCells(size_t(rows.count + 1) * cells, own);
    Cell* out = filtered + size_t(rows.count) * cells;
    for (int i = 0; i < rows.count; ++i)
        h.Row(pixels + size_t(rows.first + i) * stride, filtered + size_t(i) * cells);
    const auto weigh = BlitKernels::Kernels().mWeighCellPair;
    const double u = height == 1 ? src.mHeight / height : (src.mHeight - 1) / (height - 1);
    for (int r = 1; r <= height; ++r) {
        const double q = (src.mY - int(src.mY)) + u * (r - 1);
        const int iq = std::clamp(int(q), 0, rows.count - 1);
        const int w = int((1 - (q - int(q))) * 256);
        weigh(Cell::Accumulators(out), Cell::Accumulators(filtered + size_t(iq) * cells),
              Cell::Accumulators(filtered + size_t(std::min(iq + 1, rows.count - 1)) * cells),
              cells * BlitKernels::kCellChannels, w);
        row(r - 1, out);
    }
}

} // namespace

bool MemoryImage::ClipStretchRects(const Rect& srcRect, const Rect& clip, const Rect& destRect,
                                   DoubleRect& clippedSrc, Rect& clippedDest)
{
    clippedDest = destRect.Intersection(clip);
    if (clippedDest.mWidth <= 0 || clippedDest.mHeight <= 0)
        return false; // also keeps the scales below from dividing by a zero size
    const double scaleX = double(srcRect.mWidth) / destRect.mWidth;
    const double scaleY = double(srcRect.mHeight) / destRect.mHeight;
    clippedSrc.mX = (clippedDest.mX - destRect.mX) * scaleX + srcRect.mX;
    clippedSrc.mY = (clippedDest.mY - destRect.mY) * scaleY + srcRect.mY;
    clippedSrc.mWidth = srcRect.mWidth + (clippedDest.mWidth - destRect.mWidth) * scaleX;
    clippedSrc.mHeight = srcRect.mHeight + (clippedDest.mHeight - destRect.mHeight) * scaleY;
    return clippedSrc.mWidth > 0 && clippedSrc.mHeight > 0;
}

void MemoryImage::BlitStretched(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                const Color& color, int drawMode, bool fast)
{
    source->mUsedAsBlitSource = true;
    DoubleRect src;
    Rect dest;
    if (!ClipStretchRects(srcRect, clip.Intersection(Rect(0, 0, mWidth, mHeight)), destRect, src, dest))
        return;
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (fast)
        StretchFast(image, dest, src, color, drawMode);
    else
        StretchFiltered(image, dest, src, color, drawMode);
}

void MemoryImage::StretchFast(MemoryImage* source, const Rect& destRect, const DoubleRect& srcRect,
                              const Color& color, int drawMode)
{
    if (color != Color::White || drawMode != DRAWMODE_NORMAL) {
        DrawStretchedPicture(source, destRect, srcRect, color, drawMode, true, false);
        return;
    }
    uint32_t* dest = GetPixels();
    const uint32_t* pixels = source ? source->GetPixels() : nullptr;
    if (dest && pixels) {
        SampleNearest(*source, pixels, destRect, srcRect, dest, mWidth, BlitKernels::Kernels().mNearestRow);
    }
    MarkPixelsChanged();
}

void MemoryImage::StretchFiltered(MemoryImage* source, const Rect& destRect, const DoubleRect& srcRect,
                                  const Color& color, int drawMode)
{
    if (color != Color::White || drawMode != DRAWMODE_NORMAL) {
        DrawStretchedPicture(source, destRect, srcRect, color, drawMode, false, false);
        return;
    }
    uint32_t* dest = GetPixels();
    const uint32_t* pixels = source ? source->GetPixels() : nullptr;
    if (!dest || !pixels)
        return;
    const UsedRange cols = UsedSourceRange(srcRect.mX, srcRect.mWidth, source->mWidth);
    const UsedRange rows = UsedSourceRange(srcRect.mY, srcRect.mHeight, source->mHeight);
    if (cols.count < 1 || rows.count <= 0)
        return;
    const int width = destRect.mWidth;
    const int height = destRect.mHeight;
    const auto compose = BlitKernels::Kernels().mComposeFiltered;
    FilterBoth(pixels, source->mWidth, rows, srcRect, HorizontalFilter(srcRect, cols, width, source->mWidth), width,
               height, [&](int i, const Cell* cells) {
                   compose(Cell::Accumulators(cells + 1), width, dest + size_t(destRect.mY + i) * mWidth + destRect.mX);
               });
    MarkPixelsChanged();
}

void MemoryImage::BlitStretchedMirrored(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                        const Color& color, int drawMode, bool fast)
{
    source->mUsedAsBlitSource = true;
    const Rect dest = destRect.Intersection(clip.Intersection(Rect(0, 0, mWidth, mHeight)));
    DoubleRect from;
    if (!MapMirroredStretchSource(destRect, srcRect, dest, from))
        return;
    DrawStretchedPicture(dynamic_cast<MemoryImage*>(source), dest, from, color, drawMode, fast, true);
}

bool MemoryImage::MapMirroredStretchSource(const Rect& destRect, const Rect& srcRect, const Rect& clipped,
                                           DoubleRect& source)
{
    if (clipped.mWidth <= 0 || clipped.mHeight <= 0)
        return false; // also keeps the scales from dividing by a zero size
    const double scaleX = double(srcRect.mWidth) / destRect.mWidth;
    const double scaleY = double(srcRect.mHeight) / destRect.mHeight;
    // The destination's right edge shows the source's left edge, so the cut is measured
    // from the right.
    source.mX = srcRect.mX + scaleX * (destRect.mX + destRect.mWidth - clipped.mX - clipped.mWidth);
    source.mY = srcRect.mY + scaleY * (clipped.mY - destRect.mY);
    source.mWidth = srcRect.mWidth + scaleX * (clipped.mWidth - destRect.mWidth);
    source.mHeight = srcRect.mHeight + scaleY * (clipped.mHeight - destRect.mHeight);
    return source.mWidth > 0 && source.mHeight > 0;
}

void MemoryImage::DrawStretchedPicture(MemoryImage* source, const Rect& dest, const DoubleRect& from,
                                       const Color& color, int drawMode, bool fast, bool mirrored)
{
    const uint32_t* texels = source ? source->GetPixels() : nullptr;
    if (!texels || !GetPixels() || dest.mWidth <= 0 || dest.mHeight <= 0)
        return;
    MemoryImage picture(mOwnerApp);
    picture.CreateBlank(dest.mWidth, dest.mHeight);
    const Rect whole(0, 0, dest.mWidth, dest.mHeight);
    if (fast) {
        SampleNearest(*source, texels, whole, from, picture.GetPixels(), dest.mWidth,
                      BlitKernels::Kernels().mGatherRow);
        picture.MarkPixelsChanged();
    } else {
        picture.StretchFiltered(source, whole, from, Color::White, DRAWMODE_NORMAL);
    }
    if (mirrored)
        picture.MirrorRows();
    DrawPicture(picture, dest.mX, dest.mY, color, drawMode);
}

} // namespace Mivo
