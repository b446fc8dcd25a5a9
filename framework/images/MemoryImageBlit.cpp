#include "framework/images/AdditiveTable.h"
#include "framework/images/BlitKernelsInternal.h"
#include "framework/images/MemoryImage.h"
#include "framework/images/PixelBlendInternal.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Normal and additive blits of a memory image at an integer position. The routine for the
// path, source form and colour kind is chosen once per blit; the row loops are templates
// over the source form (32-bit pixels or palette indices).
//
//   normal, fast path  opaque destination and white colour: run lengths skip transparent
//                      runs, copy opaque runs, blend partial texels onto opaque pixels
//   normal, general    every other case: union coverage over the destination alpha
//   additive           saturating add, destination alpha kept; four cases by colour and
//                      source alpha

namespace Mivo {

namespace {

// ---- Source forms -------------------------------------------------------------------

struct DirectTexels {
    const uint32_t* mRow;
    uint32_t operator[](int i) const { return mRow[i]; }
    void Advance(int stride) { mRow += stride; }
    void Offset(int i) { mRow += i; }
};

struct PaletteTexels {
    const uint8_t* mRow;
    const uint32_t* mPalette;
    uint32_t operator[](int i) const { return mPalette[mRow[i]]; }
    void Advance(int stride) { mRow += stride; }
    void Offset(int i) { mRow += i; }
};

// The rectangle of a blit after both images' bounds cut it.
struct BlitArea {
    int mDestX, mDestY;
    int mSrcX, mSrcY;
    int mWidth, mHeight;
};

// Cuts the source rectangle to the source before any texel is read (a negative origin moves
// the destination along), then the destination rectangle to the destination.
bool ClipBlit(const Rect& srcRect, int x, int y, const Image& source, const Image& dest, BlitArea& area)
{
    const Rect src = srcRect.Intersection(Rect(0, 0, source.mWidth, source.mHeight));
    int destX = x + (src.mX - srcRect.mX), destY = y + (src.mY - srcRect.mY);
    const Rect destRect = Rect(destX, destY, src.mWidth, src.mHeight).Intersection(Rect(0, 0, dest.mWidth, dest.mHeight));
    area = {destRect.mX, destRect.mY, src.mX + (destRect.mX - destX), src.mY + (destRect.mY - destY),
            destRect.mWidth, destRect.mHeight};
    return area.mWidth > 0 && area.mHeight > 0;
}

// ---- Normal blit, fast path -----------------------------------------------------------

// A partial texel over an opaque pixel. Blue rounds its two products apart.
inline uint32_t BlendOntoOpaque(uint32_t s, uint32_t d)
{
    const uint32_t a = s >> 24, inv = 256 - a;
    uint32_t red = (((d >> 16) & 0xFF) * inv + ((s >> 16) & 0xFF) * a) >> 8;
    uint32_t green = (((d >> 8) & 0xFF) * inv + ((s >> 8) & 0xFF) * a) >> 8;
    uint32_t blue = (((d & 0xFF) * inv) >> 8) + (((s & 0xFF) * a) >> 8);
    return Blend::Pack(255, red, green, blue);
}

#if defined(__SSE2__)
// Two pixels, unpacked to 16-bit lanes, blended as `BlendOntoOpaque` does.
inline __m128i BlendOntoOpaque2(__m128i s, __m128i d)
{
    const __m128i blueLanes = _mm_set_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    __m128i inv = _mm_sub_epi16(_mm_set1_epi16(256), a);
    __m128i destTerm = _mm_mullo_epi16(d, inv);
    __m128i srcTerm = _mm_mullo_epi16(s, a);
    __m128i joint = _mm_srli_epi16(_mm_add_epi16(destTerm, srcTerm), 8);
    __m128i apart = _mm_add_epi16(_mm_srli_epi16(destTerm, 8), _mm_srli_epi16(srcTerm, 8));
    return _mm_or_si128(_mm_and_si128(blueLanes, apart), _mm_andnot_si128(blueLanes, joint));
}

inline __m128i BlendOntoOpaque4(__m128i s, __m128i d)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = BlendOntoOpaque2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    __m128i hi = BlendOntoOpaque2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    return _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(int(0xFF000000)));
}

template <typename Texels>
inline __m128i Load4(const Texels& t, int i)
{
    if constexpr (std::is_same_v<Texels, DirectTexels>)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.mRow + i));
    else
        return _mm_set_epi32(int(t[i + 3]), int(t[i + 2]), int(t[i + 1]), int(t[i]));
}
#endif

// Blends a run of partial texels [from, from + n) onto opaque pixels. A tail shorter than
// four still blends as one vector when the row has room for the read; its lanes past the
// run keep their pixels.
template <typename Texels>
void BlendRunOntoOpaque(const Texels& t, int from, int n, int rowWidth, uint32_t* dest)
{
    int i = from;
    const int end = from + n;
#if defined(__SSE2__)
    for (; i + 4 <= end; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), BlendOntoOpaque4(Load4(t, i), d));
    }
    if (i < end && i + 4 <= rowWidth) {
        const __m128i lanes = _mm_set_epi32(3, 2, 1, 0);
        const __m128i inRun = _mm_cmplt_epi32(lanes, _mm_set1_epi32(end - i));
        __m128i* p = reinterpret_cast<__m128i*>(dest + i);
        const __m128i d = _mm_loadu_si128(p);
        const __m128i blended = BlendOntoOpaque4(Load4(t, i), d);
        _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(inRun, blended), _mm_andnot_si128(inRun, d)));
        return;
    }
#endif
    for (; i < end; ++i)
        dest[i] = BlendOntoOpaque(t[i], dest[i]);
}

template <typename Texels>
void FastRow(Texels t, const uint8_t* runs, int width, uint32_t* dest)
{
    for (int x = 0; x < width;) {
        const int n = std::min<int>(runs[x], width - x);
        const uint32_t alpha = t[x] >> 24;
        if (alpha == 255) {
            // Short runs copy inline; a library call costs more than the copy.
            bool copied = false;
            if constexpr (std::is_same_v<Texels, DirectTexels>) {
                if (n > 16) {
                    std::memcpy(dest + x, t.mRow + x, size_t(n) * sizeof(uint32_t));
                    copied = true;
                }
            }
            for (int i = x; !copied && i < x + n; ++i)
                dest[i] = t[i];
        } else if (alpha != 0) {
            BlendRunOntoOpaque(t, x, n, width, dest);
        }
        x += n;
    }
}

// ---- Normal blit, general path ---------------------------------------------------------

// Union alpha and source share for every (coverage, destination alpha) pair, so the general
// path needs no division per pixel.
struct OverTable {
    uint8_t mNewAlpha[256][256];
    uint8_t mShare[256][256];

    OverTable()
    {
        for (uint32_t m = 0; m < 256; ++m)
            for (uint32_t d = 0; d < 256; ++d) {
                const Blend::OverWeights w = Blend::OverWeightsFor(m, d);
                mNewAlpha[m][d] = uint8_t(w.mNewAlpha);
                mShare[m][d] = uint8_t(w.mShare);
            }
    }
};

const OverTable& GetOverTable()
{
    static const OverTable table;
    return table;
}

enum class Tint { White, Grey, Other };

struct TintColor {
    uint32_t mRed, mGreen, mBlue, mAlpha;
};

template <Tint kind>
inline uint32_t BlendGeneral(uint32_t s, uint32_t d, const TintColor& c, const OverTable& table)
{
    const uint32_t sA = s >> 24;
    const uint32_t m = kind == Tint::White ? sA : (sA * c.mAlpha) / 255;
    if (m == 0)
        return d;
    const uint32_t dA = d >> 24;
    const uint32_t newA = table.mNewAlpha[m][dA];
    const uint32_t l = table.mShare[m][dA], inv = 256 - l;
    const uint32_t sr = (s >> 16) & 0xFF, sg = (s >> 8) & 0xFF, sb = s & 0xFF;
    const uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
    uint32_t red, green, blue;
    if constexpr (kind == Tint::White) {
        red = (sr * l + dr * inv) >> 8;
        green = (sg * l + dg * inv) >> 8;
        blue = ((sb * l) >> 8) + ((db * inv) >> 8);
    } else if constexpr (kind == Tint::Grey) {
        const uint32_t v = c.mRed;
        red = (((sr * v) >> 8) * l + dr * inv) >> 8;
        blue = ((((sb * v) >> 8) * l) >> 8) + ((db * inv) >> 8);
        green = (((sg * l * v) >> 8) + dg * inv) >> 8;
    } else {
        red = (sr * l * c.mRed + ((dr * inv) << 8)) >> 16;
        green = (((sg * l * c.mGreen) >> 8) + dg * inv) >> 8;
        blue = ((sb * l * c.mBlue) >> 16) + ((db * inv) >> 8);
    }
    return Blend::Pack(newA, red, green, blue);
}

template <Tint kind, typename Texels>
void GeneralRow(Texels t, int width, uint32_t* dest, const TintColor& c)
{
    const OverTable& table = GetOverTable();
    for (int i = 0; i < width; ++i)
        dest[i] = BlendGeneral<kind>(t[i], dest[i], c, table);
}

// ---- Additive blit --------------------------------------------------------------------

using BlitKernels::AddKind;
using BlitKernels::AddWeights;

template <AddKind kind>
inline uint32_t AddTexel(uint32_t s, uint32_t d, const AddWeights& k)
{
    const AdditiveTable& t = kAdditiveTable;
    const uint32_t sA = s >> 24;
    const uint32_t sr = (s >> 16) & 0xFF, sg = (s >> 8) & 0xFF, sb = s & 0xFF;
    uint32_t red, green, blue;
    if constexpr (kind == AddKind::White) {
        red = sr, green = sg, blue = sb;
    } else if constexpr (kind == AddKind::WhiteAlpha) {
        red = (sr * sA) >> 8, green = (sg * sA) >> 8, blue = (sb * sA) >> 8;
    } else if constexpr (kind == AddKind::Tinted) {
        red = (sr * k.mRed) >> 8, green = (sg * k.mGreen) >> 8, blue = (sb * k.mBlue) >> 8;
    } else {
        red = (sr * k.mRed * sA) >> 16, green = (sg * k.mGreen * sA) >> 16;
        blue = (((sb * k.mBlue) >> 8) * sA) >> 8;
    }
    return (d & 0xFF000000) | (uint32_t(t[((d >> 16) & 0xFF) + red]) << 16) |
           (uint32_t(t[((d >> 8) & 0xFF) + green]) << 8) | t[(d & 0xFF) + blue];
}

#if defined(__SSE2__)
// Two texels in 16-bit lanes: the amount each adds, as `AddTexel` computes it.
template <AddKind kind>
inline __m128i AddAmount2(__m128i s, __m128i k)
{
    if constexpr (kind == AddKind::WhiteAlpha) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        return _mm_srli_epi16(_mm_mullo_epi16(s, a), 8);
    } else if constexpr (kind == AddKind::Tinted) {
        return _mm_srli_epi16(_mm_mullo_epi16(s, k), 8);
    } else {
        // Red and green: (s k sA) >> 16 is the high half of (s k) * sA. Blue rounds twice.
        const __m128i blueLanes = _mm_set_epi16(0, 0, 0, -1, 0, 0, 0, -1);
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        __m128i sk = _mm_mullo_epi16(s, k);
        __m128i joint = _mm_mulhi_epu16(sk, a);
        __m128i apart = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(sk, 8), a), 8);
        return _mm_or_si128(_mm_and_si128(blueLanes, apart), _mm_andnot_si128(blueLanes, joint));
    }
}

template <AddKind kind>
inline __m128i AddTexels4(__m128i s, __m128i d, __m128i k)
{
    const __m128i colorMask = _mm_set1_epi32(0x00FFFFFF);
    __m128i amount;
    if constexpr (kind == AddKind::White) {
        amount = s;
    } else {
        const __m128i zero = _mm_setzero_si128();
        amount = _mm_packus_epi16(AddAmount2<kind>(_mm_unpacklo_epi8(s, zero), k),
                                  AddAmount2<kind>(_mm_unpackhi_epi8(s, zero), k));
    }
    // A saturating byte add is the table lookup T[d + amount]; the alpha byte adds nothing.
    return _mm_adds_epu8(d, _mm_and_si128(amount, colorMask));
}
#endif

// `wide` is the AVX2 kernel when the processor has one (direct texels only).
template <AddKind kind, typename Texels>
void AdditiveRow(Texels t, int width, uint32_t* dest, const AddWeights& k, BlitKernels::AddRowFn wide)
{
    int i = 0;
    if constexpr (std::is_same_v<Texels, DirectTexels>)
        if (wide)
            i = wide(t.mRow, width, dest, k);
#if defined(__SSE2__)
    const __m128i kLanes = _mm_set_epi16(0, short(k.mRed), short(k.mGreen), short(k.mBlue), 0, short(k.mRed),
                                         short(k.mGreen), short(k.mBlue));
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000));
    for (; i + 4 <= width; i += 4) {
        const __m128i s = Load4(t, i);
        // With alpha weighting, transparent texels add nothing: skip the store.
        if constexpr (kind == AddKind::WhiteAlpha || kind == AddKind::TintedAlpha)
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), _mm_setzero_si128())) == 0xFFFF)
                continue;
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), AddTexels4<kind>(s, d, kLanes));
    }
#else
    (void)wide;
#endif
    for (; i < width; ++i)
        dest[i] = AddTexel<kind>(t[i], dest[i], k);
}

// ---- Row drivers ----------------------------------------------------------------------

// Runs `row(texels, destRow)` over every row of the area, with the source in either form.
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

// Runs `row(texels, destRow, y)` over every row of the area, with the source in either form.
template <typename RowFn>
void ForEachRow(MemoryImage& source, uint32_t* destPixels, int destStride, const BlitArea& area, RowFn row)
{
    const size_t srcStart = size_t(area.mSrcY) * size_t(source.mWidth) + size_t(area.mSrcX);
    uint32_t* dest = destPixels + size_t(area.mDestY) * size_t(destStride) + size_t(area.mDestX);
    auto run = [&](auto t) {
        for (int y = 0; y < std::min(kPrefetchRows, area.mHeight); ++y)
            PrefetchRow(dest + size_t(y) * size_t(destStride), area.mWidth);
        for (int y = 0; y < area.mHeight; ++y, dest += destStride, t.Advance(source.mWidth)) {
            if (y + kPrefetchRows < area.mHeight)
                PrefetchRow(dest + size_t(kPrefetchRows) * size_t(destStride), area.mWidth);
            row(t, dest, y);
        }
    };
    if (source.mPaletteColors)
        run(PaletteTexels{source.mPaletteIndices + srcStart, source.mPaletteColors});
    else
        run(DirectTexels{source.GetPixels() + srcStart});
}

TintColor ChannelsOf(const Color& c)
{
    return {uint32_t(c.GetRed() & 0xFF), uint32_t(c.GetGreen() & 0xFF), uint32_t(c.GetBlue() & 0xFF),
            uint32_t(c.GetAlpha() & 0xFF)};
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
        if (!mHasAlpha && !mHasTrans && color == Color::White) {
            const uint8_t* runs = src->GetAlphaRunLengths();
            const size_t start = size_t(area.mSrcY) * size_t(src->mWidth) + size_t(area.mSrcX);
            const BlitKernels::FastRowFn wide = BlitKernels::GetWideFastRow();
            ForEachRow(*src, pixels, stride, area, [&](auto t, uint32_t* dest, int row) {
                const uint8_t* rowRuns = runs + start + size_t(row) * size_t(src->mWidth);
                if constexpr (std::is_same_v<decltype(t), DirectTexels>)
                    if (wide)
                        return wide(t.mRow, rowRuns, area.mWidth, dest);
                FastRow(t, rowRuns, area.mWidth, dest);
            });
        } else {
            const TintColor c = ChannelsOf(color);
            const Tint kind = color == Color::White                          ? Tint::White
                              : (c.mRed == c.mGreen && c.mGreen == c.mBlue) ? Tint::Grey
                                                                             : Tint::Other;
            ForEachRow(*src, pixels, stride, area, [&](auto t, uint32_t* dest, int) {
                switch (kind) {
                case Tint::White: GeneralRow<Tint::White>(t, area.mWidth, dest, c); break;
                case Tint::Grey: GeneralRow<Tint::Grey>(t, area.mWidth, dest, c); break;
                case Tint::Other: GeneralRow<Tint::Other>(t, area.mWidth, dest, c); break;
                }
            });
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
        const TintColor c = ChannelsOf(color);
        // The colour's weight per channel, scaled by its own alpha.
        const AddWeights k = {c.mRed * c.mAlpha / 255, c.mGreen * c.mAlpha / 255, c.mBlue * c.mAlpha / 255};
        const AddKind kind = white ? (src->mHasAlpha ? AddKind::WhiteAlpha : AddKind::White)
                                   : (src->mHasAlpha ? AddKind::TintedAlpha : AddKind::Tinted);
        const BlitKernels::AddRowFn wide = BlitKernels::GetWideAddRow(kind);
        ForEachRow(*src, pixels, mWidth, area, [&](auto t, uint32_t* dest, int) {
            switch (kind) {
            case AddKind::White: AdditiveRow<AddKind::White>(t, area.mWidth, dest, k, wide); break;
            case AddKind::WhiteAlpha: AdditiveRow<AddKind::WhiteAlpha>(t, area.mWidth, dest, k, wide); break;
            case AddKind::Tinted: AdditiveRow<AddKind::Tinted>(t, area.mWidth, dest, k, wide); break;
            case AddKind::TintedAlpha: AdditiveRow<AddKind::TintedAlpha>(t, area.mWidth, dest, k, wide); break;
            }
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
