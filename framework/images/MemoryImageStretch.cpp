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

#include "framework/images/MemoryImage.h"
#include "framework/images/PixelBlendInternal.h"

namespace Mivo {

namespace {

struct Cell {
    int32_t b = 0, g = 0, r = 0, a = 0;

    void Add(uint32_t texel, int32_t w)
    {
        b += int32_t(texel & 0xFF) * w;
        g += int32_t((texel >> 8) & 0xFF) * w;
        r += int32_t((texel >> 16) & 0xFF) * w;
        a += int32_t(texel >> 24) * w;
    }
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
    void Add(const Cell& c, int32_t w)
    {
        b += c.b * w;
        g += c.g * w;
        r += c.r * w;
        a += c.a * w;
    }
};

// The general white blend of a texel over a pixel, with straight alpha. An opaque texel
// always gives alpha 255 and share 255, which needs no division.
inline uint32_t BlendWhite(uint32_t s, uint32_t d)
{
    uint32_t sa = s >> 24;
    if (sa == 255) {
        uint32_t rb = (((s & 0xFF0000) * 255 + (d & 0xFF0000)) >> 8) & 0xFF0000;
        uint32_t g = (((s & 0xFF00) * 255 + (d & 0xFF00)) >> 8) & 0xFF00;
        uint32_t b = ((s & 0xFF) * 255) >> 8; // blue's destination part (d x 1) >> 8 is 0
        return 0xFF000000 | rb | g | b;
    }
    uint32_t da = d >> 24;
    uint32_t newA = da + ((255 - da) * sa) / 255;
    uint32_t l = (sa * 255) / newA; // newA >= sa >= 1
    uint32_t inv = 256 - l;
    uint32_t r = ((((s >> 16) & 0xFF) * l + ((d >> 16) & 0xFF) * inv) >> 8) & 0xFF;
    uint32_t g = ((((s >> 8) & 0xFF) * l + ((d >> 8) & 0xFF) * inv) >> 8) & 0xFF;
    uint32_t b = ((((s & 0xFF) * l) >> 8) + (((d & 0xFF) * inv) >> 8)) & 0xFF;
    return (newA << 24) | (r << 16) | (g << 8) | b;
}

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

// Calls put(pixel, texel) for every pixel of `dest` (in `pixels`, rows `stride` apart) with
// the nearest texel of the source area `from`; samples outside the picture are skipped.
template <typename Put>
void SampleNearest(const MemoryImage& source, const uint32_t* texels, const Rect& dest, const DoubleRect& from,
                   uint32_t* pixels, int stride, Put put)
{
    const double stepX = from.mWidth / dest.mWidth;
    const double stepY = from.mHeight / dest.mHeight;
    // Source columns once per call; -1 marks a sample outside the picture.
    std::vector<int> columns(size_t(dest.mWidth));
    for (int j = 0; j < dest.mWidth; ++j) {
        const int c = int(from.mX + j * stepX);
        columns[size_t(j)] = c >= 0 && c < source.mWidth ? c : -1;
    }
    for (int i = 0; i < dest.mHeight; ++i) {
        const int row = int(from.mY + i * stepY);
        if (row < 0 || row >= source.mHeight)
            continue;
        const uint32_t* line = texels + size_t(row) * size_t(source.mWidth);
        uint32_t* out = pixels + size_t(dest.mY + i) * size_t(stride) + size_t(dest.mX);
        for (int j = 0; j < dest.mWidth; ++j)
            if (columns[size_t(j)] >= 0)
                put(out[j], line[columns[size_t(j)]]);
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
        for (int i = 1; i <= width; ++i) {
            const double p = l * (i - 1) + src.mX;
            const int ip = int(p);
            const int o = int((1 - (p - ip)) * 257);
            mWeights.push_back({std::clamp(ip, 0, lastColumn), std::clamp(ip + 1, 0, lastColumn), o, 257 - o});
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
        for (size_t i = 0; i < mWeights.size(); ++i) {
            const Weights& w = mWeights[i];
            out[i + 1].Add(line[w.a], w.wa);
            out[i + 1].Add(line[w.b], w.wb);
        }
    }

private:
    // Shrinking: first cell a and the weights into a and a + 1. Enlarging: the two source
    // columns a and b and their weights.
    struct Weights {
        int a, b, wa, wb;
    };
    UsedRange mCols;
    bool mShrinking;
    std::vector<Weights> mWeights;
};

void AddRow(Cell* to, const Cell* from, int cells, int w)
{
    if (w == 0)
        return;
    for (int c = 0; c < cells; ++c)
        to[c].Add(from[c], w);
}

// Both passes into height + 4 rows of cells (destination row i is row i + 1). Shrinking
// streams: each source row is filtered horizontally and at once spread over the one or two
// destination rows it covers. Enlarging interpolates between two filtered rows, so all of
// them are kept.
void FilterBoth(const uint32_t* pixels, int stride, UsedRange rows, const DoubleRect& src, const HorizontalFilter& h,
                int width, int height, std::vector<Cell>& out)
{
    const int cells = width + 4;
    out.assign(size_t(height + 4) * cells, Cell());
    if (height <= src.mHeight) {
        std::vector<Cell> line(static_cast<size_t>(cells));
        const double t = height / src.mHeight;
        const double base = (rows.first - src.mY) * t + 1;
        for (int i = 0; i < rows.count; ++i) {
            std::fill(line.begin(), line.end(), Cell());
            h.Row(pixels + size_t(rows.first + i) * stride, line.data());
            const double w = base + t * i;
            const int o = int(std::floor(w));
            const int p = int(std::floor(w + t));
            if (o == p) {
                AddRow(&out[size_t(o) * cells], line.data(), cells, int(t * 256));
            } else {
                AddRow(&out[size_t(o) * cells], line.data(), cells, int((p - w) * 256));
                AddRow(&out[size_t(p) * cells], line.data(), cells, int((w + t - p) * 256));
            }
        }
        return;
    }
    std::vector<Cell> filtered(size_t(rows.count) * cells);
    for (int i = 0; i < rows.count; ++i)
        h.Row(pixels + size_t(rows.first + i) * stride, &filtered[size_t(i) * cells]);
    const double u = height == 1 ? src.mHeight / height : (src.mHeight - 1) / (height - 1);
    for (int r = 1; r <= height; ++r) {
        const double q = (src.mY - int(src.mY)) + u * (r - 1);
        const int iq = std::clamp(int(q), 0, rows.count - 1);
        const int w = int((1 - (q - int(q))) * 256);
        AddRow(&out[size_t(r) * cells], &filtered[size_t(iq) * cells], cells, w);
        AddRow(&out[size_t(r) * cells], &filtered[size_t(std::min(iq + 1, rows.count - 1)) * cells], cells, 256 - w);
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
        SampleNearest(*source, pixels, destRect, srcRect, dest, mWidth, [](uint32_t& out, uint32_t s) {
            if (s >> 24)
                out = BlendWhite(s, out);
        });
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
    std::vector<Cell> vertical;
    FilterBoth(pixels, source->mWidth, rows, srcRect, HorizontalFilter(srcRect, cols, width, source->mWidth), width,
               height, vertical);

    const int cellsPerRow = width + 4;
    for (int i = 0; i < height; ++i) {
        const Cell* row = &vertical[size_t(i + 1) * cellsPerRow + 1];
        uint32_t* out = dest + size_t(destRect.mY + i) * mWidth + destRect.mX;
        for (int j = 0; j < width; ++j) {
            const uint32_t a = uint32_t(row[j].a >> 16) & 0xFF;
            if (a == 0)
                continue;
            auto channel = [](int32_t acc) { return uint32_t(acc >> 16) & 0xFF; };
            out[j] = ComposeFiltered(channel(row[j].r), channel(row[j].g), channel(row[j].b), a, out[j]);
        }
    }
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
                      [](uint32_t& out, uint32_t s) { out = s; });
        picture.MarkPixelsChanged();
    } else {
        picture.StretchFiltered(source, whole, from, Color::White, DRAWMODE_NORMAL);
    }
    if (mirrored)
        picture.MirrorRows();
    DrawPicture(picture, dest.mX, dest.mY, color, drawMode);
}

} // namespace Mivo
