#include "framework/images/BlitKernelsInternal.h"
#include "framework/images/MemoryImage.h"
#include "framework/images/PiecePlacementInternal.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Normal and additive blits of a memory image at an integer position. The row kernel for the
// path, source form and colour kind is chosen once per blit (BlitKernelsInternal.h) and runs
// on whole rows.
//
//   normal, fast path  opaque destination and white colour: run lengths skip transparent
//                      runs, copy opaque runs, blend partial texels onto opaque pixels
//   normal, general    every other case: union coverage over the destination alpha; a
//                      palettized source keeps what each entry of its colour table gives
//                      under the last colour, so over opaque pixels a channel is one
//                      multiply and add
//   additive           saturating add, destination alpha kept; four cases by colour and
//                      source alpha; an untinted source with partial alpha keeps its
//                      alpha-weighted texels and adds them as they stand
//   pieces             many small rectangles of one source (a layer's glyphs), placed and
//                      clipped here: in normal mode each is cut to its ink, and a
//                      palettized source's terms and kernel are chosen once for all

namespace Mivo {

namespace {

// The rectangle of a blit after both images' bounds cut it.
struct BlitArea {
    int mDestX, mDestY;
    int mSrcX, mSrcY;
    int mWidth, mHeight;
};

// Cuts the source rectangle to the source before any texel is read (a negative origin moves
// the destination along), then the destination rectangle to the destination. Inlined into
// every blit: a run of glyph pieces clips each of its few-pixel pieces.
[[gnu::always_inline]] inline bool ClipBlit(const Rect& srcRect, int x, int y, const Image& source,
                                            const Image& dest, BlitArea& area)
{
    const Rect src = srcRect.Intersection(Rect(0, 0, source.mWidth, source.mHeight));
    int destX = x + (src.mX - srcRect.mX), destY = y + (src.mY - srcRect.mY);
    const Rect destRect = Rect(destX, destY, src.mWidth, src.mHeight).Intersection(Rect(0, 0, dest.mWidth, dest.mHeight));
    area = {destRect.mX, destRect.mY, src.mX + (destRect.mX - destX), src.mY + (destRect.mY - destY),
            destRect.mWidth, destRect.mHeight};
    return area.mWidth > 0 && area.mHeight > 0;
}

// ---- Row drivers ----------------------------------------------------------------------

// Asks for a destination row a few rows ahead: destination rows lie a frame's width apart,
// a stride the hardware prefetcher picks up late.
inline void PrefetchRow(const uint32_t* row, int width)
{
#if defined(__SSE2__)
    for (int i = 0; i < width; i += 16)
        _mm_prefetch(reinterpret_cast<const char*>(row + i), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(row + width - 1), _MM_HINT_T0);
#else
    (void)row;
    (void)width;
#endif
}

constexpr int kPrefetchRows = 2;

using BlitKernels::Texels;

// The index of the area's first texel in the source's rows.
size_t StartOf(const MemoryImage& source, const BlitArea& area)
{
    return size_t(area.mSrcY) * size_t(source.mWidth) + size_t(area.mSrcX);
}

// The source's texels at the area's first texel: its 32-bit pixels, or its indices into
// `palette` (the source's own colour table unless another is given).
Texels TexelsAt(MemoryImage& source, const BlitArea& area, const uint32_t* palette = nullptr)
{
    const size_t start = StartOf(source, area);
    if (source.mPaletteColors)
        return {nullptr, source.mPaletteIndices + start, palette ? palette : source.mPaletteColors};
    return {source.GetPixels() + start, nullptr, nullptr};
}

// The area's first destination pixel.
uint32_t* DestAt(uint32_t* destPixels, int destStride, const BlitArea& area)
{
    return destPixels + size_t(area.mDestY) * size_t(destStride) + size_t(area.mDestX);
}

// Runs `row(texels, destRow, y)` over every row of the area; `t` starts at the area's first
// texel and moves down by `srcStride` texels a row.
template <typename RowFn>
void ForEachRow(Texels t, int srcStride, uint32_t* destPixels, int destStride, const BlitArea& area, RowFn row)
{
    uint32_t* dest = DestAt(destPixels, destStride, area);
    // Rows that follow each other in memory are one stream, which the hardware fetches ahead.
    const int prefetchRows = area.mWidth == destStride ? 0 : kPrefetchRows;
    for (int y = 0; y < std::min(prefetchRows, area.mHeight); ++y)
        PrefetchRow(dest + size_t(y) * size_t(destStride), area.mWidth);
    for (int y = 0; y < area.mHeight; ++y, dest += destStride) {
        if (prefetchRows > 0 && y + prefetchRows < area.mHeight)
            PrefetchRow(dest + size_t(kPrefetchRows) * size_t(destStride), area.mWidth);
        row(t, dest, y);
        if (t.mIndices)
            t.mIndices += srcStride;
        else
            t.mPixels += srcStride;
    }
}

template <typename RowFn>
void ForEachRow(MemoryImage& source, uint32_t* destPixels, int destStride, const BlitArea& area, RowFn row)
{
    ForEachRow(TexelsAt(source, area), source.mWidth, destPixels, destStride, area, row);
}

BlitKernels::SourceForm FormOf(const MemoryImage& source)
{
    return source.mPaletteColors ? BlitKernels::kPalette : BlitKernels::kDirect;
}

BlitKernels::Tint ChannelsOf(const Color& c)
{
    return {uint32_t(c.GetRed() & 0xFF), uint32_t(c.GetGreen() & 0xFF), uint32_t(c.GetBlue() & 0xFF),
            uint32_t(c.GetAlpha() & 0xFF)};
}

// The terms of `palette` under the colour, from `cache` when it holds that colour.
const BlitKernels::PaletteTerms& PaletteTermsFor(std::unique_ptr<BlitKernels::PaletteTermsCache>& cache,
                                                 const uint32_t* palette, const BlitKernels::Tint& c,
                                                 BlitKernels::TintKind kind)
{
    if (!cache)
        cache = std::make_unique<BlitKernels::PaletteTermsCache>();
    for (int i = 0; i < cache->mUsed; ++i) {
        const BlitKernels::PaletteTerms& terms = cache->mTerms[i];
        const BlitKernels::Tint& built = terms.mTint;
        if (terms.mKind == kind && built.mRed == c.mRed && built.mGreen == c.mGreen && built.mBlue == c.mBlue &&
            built.mAlpha == c.mAlpha)
            return terms;
    }
    int slot = cache->mUsed;
    if (slot < BlitKernels::PaletteTermsCache::kColors) {
        ++cache->mUsed;
    } else {
        slot = cache->mOldest;
        cache->mOldest = (slot + 1) % BlitKernels::PaletteTermsCache::kColors;
    }
    BlitKernels::BuildPaletteTerms(palette, c, kind, cache->mTerms[slot]);
    return cache->mTerms[slot];
}

BlitKernels::TintKind TintKindOf(const Color& color, const BlitKernels::Tint& c)
{
    if (color == Color::White)
        return BlitKernels::kTintWhite;
    return c.mRed == c.mGreen && c.mGreen == c.mBlue ? BlitKernels::kTintGrey : BlitKernels::kTintOther;
}

} // namespace

void MemoryImage::BlitAt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    source->mUsedAsBlitSource = true;
    if (drawMode == DRAWMODE_NORMAL)
        BlitNormal(source, x, y, srcRect, color);
    else if (drawMode == DRAWMODE_ADDITIVE)
        BlitAdditive(source, x, y, srcRect, color);
}

void MemoryImage::BlitNormal(Image* source, int x, int y, const Rect& srcRect, const Color& color)
{
    source->mUsedAsBlitSource = true;
    auto* src = dynamic_cast<MemoryImage*>(source);
    if (!src)
        return;
    BlitArea area;
    if (ClipBlit(srcRect, x, y, *src, *this, area)) {
        uint32_t* pixels = GetPixels();
        const int stride = mWidth;
        const BlitKernels::RowKernels& kernels = BlitKernels::Kernels();
        const BlitKernels::SourceForm form = FormOf(*src);
        if (!mHasAlpha && !mHasTrans && color == Color::White) {
            const auto fastRow = kernels.mFastRow[form];
            const uint8_t* runs = src->GetAlphaRunLengths();
            const size_t start = StartOf(*src, area);
            ForEachRow(*src, pixels, stride, area, [&](const Texels& t, uint32_t* dest, int row) {
                fastRow(t, runs + start + size_t(row) * size_t(src->mWidth), area.mWidth, dest);
            });
        } else {
            const BlitKernels::Tint c = ChannelsOf(color);
            const BlitKernels::TintKind kind = TintKindOf(color, c);
            if (form == BlitKernels::kPalette) {
                const BlitKernels::PaletteTerms& terms = PaletteTermsFor(src->mPaletteTerms, src->mPaletteColors, c, kind);
                kernels.mPaletteTermsRows[kind](TexelsAt(*src, area), src->GetAlphaRunLengths() + StartOf(*src, area),
                                                src->mWidth, terms, area.mWidth, area.mHeight,
                                                DestAt(pixels, stride, area), stride, c);
            } else {
                const auto generalRow = kernels.mGeneralRow[kind];
                ForEachRow(*src, pixels, stride, area,
                           [&](const Texels& t, uint32_t* dest, int) { generalRow(t, area.mWidth, dest, c); });
            }
        }
    }
    MarkPixelsChanged();
}

void MemoryImage::BlitAdditive(Image* source, int x, int y, const Rect& srcRect, const Color& color)
{
    source->mUsedAsBlitSource = true;
    auto* src = dynamic_cast<MemoryImage*>(source);
    if (!src)
        return;
    BlitArea area;
    if (ClipBlit(srcRect, x, y, *src, *this, area)) {
        uint32_t* pixels = GetPixels();
        const bool white = color == Color::White;
        const BlitKernels::Tint c = ChannelsOf(color);
        // The colour's weight per channel, scaled by its own alpha.
        const BlitKernels::AddWeights k = {c.mRed * c.mAlpha / 255, c.mGreen * c.mAlpha / 255,
                                           c.mBlue * c.mAlpha / 255};
        using BlitKernels::AddKind;
        AddKind kind = white ? (src->mHasAlpha ? AddKind::WhiteAlpha : AddKind::White)
                             : (src->mHasAlpha ? AddKind::TintedAlpha : AddKind::Tinted);
        Texels texels;
        if (kind == AddKind::WhiteAlpha) {
            // The source's cached alpha-weighted texels are added as they stand.
            const uint32_t* amounts = src->GetAdditiveAmounts();
            texels = src->mPaletteColors ? TexelsAt(*src, area, amounts)
                                         : Texels{amounts + StartOf(*src, area), nullptr, nullptr};
            kind = AddKind::White;
        } else {
            texels = TexelsAt(*src, area);
        }
        BlitKernels::Kernels().mAddRows[FormOf(*src)][int(kind)](texels, src->mWidth, area.mWidth, area.mHeight,
                                                                  DestAt(pixels, mWidth, area), mWidth, k);
    }
    MarkPixelsChanged();
}

void MemoryImage::BlitPieces(Image* source, const BlitPiece* pieces, int count, const PieceFrame& frame,
                             const Color& color, int drawMode)
{
    if (drawMode != DRAWMODE_NORMAL) {
        Image::BlitPieces(source, pieces, count, frame, color, drawMode);
        return;
    }
    auto* src = dynamic_cast<MemoryImage*>(source);
    if (!src || count == 0 || !src->mPaletteColors) {
        ForEachPlacedPiece(*source, pieces, count, frame, &BlitPiece::mInk,
                           [&](const Rect& ink, const PieceShift& shift) {
                               BlitNormal(source, ink.mX, ink.mY, shift.ToSource(ink), color);
                           });
        return;
    }
    // A palettized picture (a font's glyphs) is drawn as `BlitNormal` draws it, with the
    // kernel (and the colour's terms) chosen once for every piece. Each piece's ink is cut
    // once, by the clip and the source's bounds; the clip lies inside this image.
    src->mUsedAsBlitSource = true;
    const uint8_t* runs = src->GetAlphaRunLengths();
    uint32_t* pixels = GetPixels();
    const Rect wholeSource(0, 0, src->mWidth, src->mHeight);
    auto forEachArea = [&](auto&& draw) {
        ForEachPlacedPiece(*src, pieces, count, frame, &BlitPiece::mInk,
                           [&](const Rect& clipped, const PieceShift& shift) {
                               const Rect ink = clipped.Intersection(shift.ToDest(wholeSource));
                               if (ink.mWidth > 0 && ink.mHeight > 0)
                                   draw(BlitArea{ink.mX, ink.mY, ink.mX - shift.mX, ink.mY - shift.mY, ink.mWidth,
                                                 ink.mHeight});
                           });
    };
    if (!mHasAlpha && !mHasTrans && color == Color::White) {
        const auto rows = BlitKernels::Kernels().mPaletteFastRows;
        forEachArea([&](const BlitArea& area) {
            rows(TexelsAt(*src, area), src->mWidth, area.mWidth, area.mHeight, DestAt(pixels, mWidth, area), mWidth);
        });
    } else {
        const BlitKernels::Tint c = ChannelsOf(color);
        const BlitKernels::TintKind kind = TintKindOf(color, c);
        const BlitKernels::PaletteTerms& terms =
            PaletteTermsFor(src->mPaletteTerms, src->mPaletteColors, c, kind);
        const auto rows = BlitKernels::Kernels().mPaletteTermsRows[kind];
        forEachArea([&](const BlitArea& area) {
            rows(TexelsAt(*src, area), runs + StartOf(*src, area), src->mWidth, terms, area.mWidth, area.mHeight,
                 DestAt(pixels, mWidth, area), mWidth, c);
        });
    }
    MarkPixelsChanged();
}

// The cut source rect is turned left to right into a picture of its own and drawn by the
// straight blits; a cut at the source's right edge moves the destination, which shows that
// edge on its left.
void MemoryImage::BlitMirrored(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    source->mUsedAsBlitSource = true;
    auto* src = dynamic_cast<MemoryImage*>(source);
    if (!src)
        return;
    const Rect inside = srcRect.Intersection(Rect(0, 0, src->mWidth, src->mHeight));
    if (inside.mWidth <= 0 || inside.mHeight <= 0)
        return;
    const Rect dest(x + (srcRect.mX + srcRect.mWidth) - (inside.mX + inside.mWidth), y + inside.mY - srcRect.mY,
                    inside.mWidth, inside.mHeight);
    const DoubleRect from(inside.mX, inside.mY, inside.mWidth, inside.mHeight);
    DrawStretchedPicture(src, dest, from, color, drawMode, true, true);
}

void MemoryImage::DrawPicture(MemoryImage& picture, int x, int y, const Color& color, int drawMode)
{
    picture.UpdateAlphaFlags();
    const Rect whole(0, 0, picture.mWidth, picture.mHeight);
    if (drawMode == DRAWMODE_ADDITIVE)
        BlitAdditive(&picture, x, y, whole, color);
    else
        BlitNormal(&picture, x, y, whole, color);
}

void MemoryImage::MirrorRows()
{
    uint32_t* pixels = GetPixels();
    for (int y = 0; y < mHeight; ++y)
        std::reverse(pixels + size_t(y) * size_t(mWidth), pixels + size_t(y + 1) * size_t(mWidth));
    MarkPixelsChanged();
}

} // namespace Mivo
