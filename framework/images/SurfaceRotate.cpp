// Rotated (bilinear) and stretched (nearest pixel) blits onto a locked surface.
//
// Source positions step in 16.16 fixed point. The rotated scan works out per row the span of
// columns whose 2 x 2 sample lies inside the source rect, so the inner loop reads without
// bounds tests; every pixel of that span is written. The stretched loops use one per-channel
// form for every surface layout and skip only pixels that would not change anything: a
// normal pixel of alpha 0, an additive pixel whose whole native word is 0.

#include "framework/images/SurfaceBlitters.h"

#include "framework/images/SurfacePixelInternal.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Mivo::SurfaceBlitters {

using namespace Pixel;

namespace {

// Shares its subscript form with IndexedTexels, so the scans are compiled once per source kind and
// never test for a palette inside the loop.
struct DirectTexels {
    const uint32_t* mWords;
    uint32_t operator[](size_t i) const { return mWords[i]; }
};
// Position to index to word: the table needs an entry for every index value that occurs in the
// area read.
struct IndexedTexels {
    const uint32_t* mTable;
    const uint8_t* mIndices;
    uint32_t operator[](size_t i) const { return mTable[mIndices[i]]; }
};

template <typename Body>
void WithTexels(const uint32_t* words, const uint8_t* indices, Body&& body)
{
    // What the words mean is the caller's choice: BlitRotated passes ARGB colours, BlitStretched
    // passes premultiplied native words.
    if (indices)
        body(IndexedTexels{words, indices});
    else
        body(DirectTexels{words});
}

constexpr int kPos[3] = {16, 8, 0}; // red, green, blue in an ARGB word

// The 2 x 2 neighbourhood of a 16.16 position, alpha-weighted: mP[c] is the premultiplied
// channel sum still at its ARGB position and scaled by 256, mInv the destination's weight.
struct Sample {
    // The four alphas add up to at most 255, so even red's sum, 255 x 0xFF0000, fits in 32 bits.
    uint32_t mP[3];
    // 256 less the summed alphas, so between 1 and 256; it cannot wrap below zero.
    uint32_t mInv;

    uint32_t Q(int c) const { return (mP[c] >> kPos[c]) >> 8; } // the 8-bit filtered channel
};

// `at` is the top-left pixel of the neighbourhood; the pixels to its right, below and diagonal are
// read without a test, so the caller must have narrowed its span first.
template <bool ScaleByColorAlpha, typename Texels>
Sample Bilinear(const Texels& texels, size_t at, int stride, int32_t u, int32_t v, uint32_t colorAlpha)
{
    const uint32_t c[4] = {texels[at], texels[at + 1], texels[at + stride], texels[at + stride + 1]};
    // Forcing the fractions odd keeps them in 1..0xFFFF, so no product of two factors reaches 2^32
    // and wraps. The cost is a slight loss: at an exact pixel position the first weight is 65534,
    // an opaque pixel gets a = 254, and mInv ends at 2 rather than 0.
    const uint32_t fu = (uint32_t(u) & 0xFFFE) + 1, fv = (uint32_t(v) & 0xFFFE) + 1;
    const uint32_t w[4] = {((0x10000 - fu) * (0x10000 - fv)) >> 16, (fu * (0x10000 - fv)) >> 16,
                           ((0x10000 - fu) * fv) >> 16, (fu * fv) >> 16};
    Sample s{{0, 0, 0}, 256};
    for (int k = 0; k < 4; ++k) {
        uint32_t a = (w[k] * (c[k] >> 24)) >> 16;
        // Scaling here, before the subtraction and the sums, makes a faint colour weaken the
        // source and strengthen the destination together.
        if constexpr (ScaleByColorAlpha)
            a = (a * colorAlpha) >> 8;
        s.mInv -= a;
        for (int ch = 0; ch < 3; ++ch)
            s.mP[ch] += a * (c[k] & (0xFFu << kPos[ch]));
    }
    return s;
}

// -- Rotated pixel formulas, one per loop family. --

// The filtered channels reduced to the display's widths, plus the weakened destination.
struct RotGeneric {
    Channels mCh;
    uint32_t operator()(uint32_t d, const Sample& s) const
    {
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c)
            out |= ((s.mP[c] >> (kPos[c] + 16 - mCh.mBits[c])) << mCh.mShift[c]) +
                   ((((d & mCh.mMask[c]) * s.mInv) >> 8) & mCh.mMask[c]);
        return out;
    }
};

template <typename S>
struct RotSpread {
    uint32_t operator()(uint32_t d, const Sample& s) const
    {
        // The inverse weight drops to 0..32 for the one-multiplication scale: 256 becomes 32 and
        // keeps the destination's channels, while the 2 left by an opaque pixel becomes 0 and
        // removes them. The fold comes last, after both spread words are added.
        const uint32_t q = (s.Q(0) << 16) | (s.Q(1) << 8) | s.Q(2);
        return Fold((((Spread<S>(d) * (s.mInv >> 3)) >> 5) & S::K) + S::FromArgb(q));
    }
};

struct RotOrdered32 {
    uint32_t operator()(uint32_t d, const Sample& s) const
    {
        uint32_t out = 0;
        // Adding needs no clamp: source and destination weights total 256, so a channel stays at
        // or below 255 and cannot carry into the next byte. The top byte is stored as 0.
        for (int c = 0; c < 3; ++c)
            out += (s.Q(c) + ((((d >> kPos[c]) & 0xFF) * s.mInv) >> 8)) << kPos[c];
        return out;
    }
};

struct RotTinted {
    Channels mCh;
    // With the one added, channel 255 multiplies by 256 and cancels the shift by 8 exactly,
    // leaving that channel untinted.
    uint32_t mPlusOne[3]; // colour channel + 1
    uint32_t operator()(uint32_t d, const Sample& s) const
    {
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c)
            out |= ((((s.mP[c] >> 8) * mPlusOne[c]) >> (kPos[c] + 16 - mCh.mBits[c])) << mCh.mShift[c]) +
                   ((((d & mCh.mMask[c]) * s.mInv) >> 8) & mCh.mMask[c]);
        return out;
    }
};

struct RotAdditive {
    Channels mCh;
    uint32_t mK[3]; // a x channel / 255
    uint32_t operator()(uint32_t d, const Sample& s) const
    {
        // Red is cut to the display's width before the multiplication because its sum already
        // fills 32 bits; green and blue have room to multiply first and keep more precision. Alpha
        // enters through mK alone, so the scan must not scale by it too.
        const uint32_t added[3] = {((s.mP[0] >> (32 - mCh.mBits[0])) * mK[0]) >> 8,
                                   (s.mP[1] * mK[1]) >> (32 - mCh.mBits[1]),
                                   (s.mP[2] * mK[2]) >> (24 - mCh.mBits[2])};
        // Both terms are at most 2^bits - 1, so their sum stays within the saturation table.
        return Saturate(mCh, [&](int c) { return added[c] + ((d & mCh.mMask[c]) >> mCh.mShift[c]); });
    }
};

// Narrows [first, last] so that a position starting at p0 and stepping by `step` keeps its
// 2 x 2 neighbourhood inside 0 .. extent - 1; false when the row shows nothing. Worked in 64
// bits so that large extents cannot wrap.
bool NarrowSpan(int32_t p0, int32_t step, int extent, bool horizontal, int& first, int& last)
{
    const int64_t size = int64_t(extent) * 65536, p = p0;
    if (step < 0) {
        // A falling position that starts below zero never comes back. The test is also needed
        // because division truncates toward zero, so a slightly negative bound would still admit
        // column 0.
        if (p0 < 0)
            return false;
        first = int(std::max<int64_t>(first, (size - p - 0x27FFF) / step));
        last = int(std::min<int64_t>(last, horizontal ? (0x7FFF - p) / step : -(p / step)));
    } else if (step > 0) {
        if ((p0 >> 16) >= extent - 1)
            return false;
        first = int(std::max<int64_t>(first, (0x10000 - p) / step));
        last = int(std::min<int64_t>(last, (size - p - 0x17FFF) / step));
    } else if (p0 < 0 || p >= int64_t(extent - 1) * 65536) {
        return false;
    }
    return true;
}

// What stays constant over the scan. The pivot and the computed positions are relative to mSrc's
// corner; mCosF and mSinF are the source steps in u and v for one column to the right.
struct RotateScan {
    DoubleRect mArea;
    float mX, mY, mCx, mCy, mCos, mSin;
    int32_t mCosF, mSinF;
    Rect mSrc;
    int mStride;
};

template <typename Word, bool ScaleByColorAlpha, typename Texels, typename PixelFn>
void ScanRotated(const Target& target, const RotateScan& g, const Texels& texels, uint32_t colorAlpha,
                 const PixelFn& pixel)
{
    // Columns and rows treat a fractional area differently: width 10.5 gives columns 0..9, height
    // 10.5 gives rows 0..10.
    const int x0 = int(g.mArea.mX), y0 = int(g.mArea.mY), lastColumn = int(g.mArea.mWidth - 1);
    const float t = float(x0) - g.mCx - g.mX;
    const size_t base = size_t(g.mSrc.mY) * size_t(g.mStride) + size_t(g.mSrc.mX);
    for (int j = 0; j < g.mArea.mHeight; ++j) {
        const float dy = float(y0 + j) - g.mCy - g.mY;
        // Maps the destination pixel back into the source: offset from the pivot, rotated, pivot
        // added again. Each row starts afresh from the floats, so the rounding of the fixed-point
        // steps builds up only along one row.
        const int32_t u0 = int32_t((g.mCx + g.mCos * t - g.mSin * dy) * 65536);
        const int32_t v0 = int32_t((g.mCy + g.mSin * t + g.mCos * dy) * 65536);
        int first = 0, last = lastColumn;
        // The second call narrows what the first left, so the span satisfies both axes; an empty
        // intersection shows as first > last.
        if (!NarrowSpan(u0, g.mCosF, g.mSrc.mWidth, true, first, last) ||
            !NarrowSpan(v0, g.mSinF, g.mSrc.mHeight, false, first, last) || first > last)
            continue;
        int32_t u = u0 + first * g.mCosF, v = v0 + first * g.mSinF;
        Word* dest = Row<Word>(target, y0 + j) + x0 + first;
        for (int i = first; i <= last; ++i, ++dest, u += g.mCosF, v += g.mSinF) {
            // The narrowed span keeps u and v non-negative, which the unsigned conversions depend
            // on.
            const size_t at = base + size_t(v >> 16) * size_t(g.mStride) + size_t(u >> 16);
            *dest = Word(pixel(uint32_t(*dest), Bilinear<ScaleByColorAlpha>(texels, at, g.mStride, u, v, colorAlpha)));
        }
    }
}

// -- Stretched pixel formulas. Each answers false for a pixel it leaves alone. --

struct StretchWhite {
    Channels mCh;
    bool operator()(uint32_t d, uint32_t n, uint32_t& out) const
    {
        const uint32_t na = n >> 24;
        if (na == 0)
            return false;
        // The native word is already premultiplied, so it is added unscaled. At na = 255 the
        // destination's weight is 1/256, which rounds to nothing in channels of up to 8 bits. A
        // 32-bit surface also receives the word's alpha byte.
        out = n;
        for (int c = 0; c < 3; ++c)
            out += (((d & mCh.mMask[c]) * (256 - na)) >> 8) & mCh.mMask[c];
        return true;
    }
};

struct StretchTinted {
    Channels mCh;
    uint32_t mMod[3];
    uint32_t mAlphaOf[256]; // na x colour alpha / 255
    bool operator()(uint32_t d, uint32_t n, uint32_t& out) const
    {
        const uint32_t a = mAlphaOf[n >> 24];
        if (a == 0)
            return false;
        out = 0;
        // Both products are summed before the shift, so their fractions combine instead of being
        // rounded away separately.
        for (int c = 0; c < 3; ++c)
            out += ((((d & mCh.mMask[c]) * (256 - a)) + ((n & mCh.mMask[c]) * mMod[c])) >> 8) & mCh.mMask[c];
        return true;
    }
};

struct StretchAddWhite {
    Channels mCh;
    bool operator()(uint32_t d, uint32_t n, uint32_t& out) const
    {
        // Tests the whole word, not the alpha: a word of alpha 0 with colour bits still adds
        // light.
        if (n == 0)
            return false;
        out = Saturate(mCh, [&](int c) { return ((d & mCh.mMask[c]) + (n & mCh.mMask[c])) >> mCh.mShift[c]; });
        return true;
    }
};

struct StretchAddTinted {
    Channels mCh;
    uint32_t mMod[3];
    bool operator()(uint32_t d, uint32_t n, uint32_t& out) const
    {
        if (n == 0)
            return false;
        out = Saturate(mCh, [&](int c) {
            // The channels are shifted down before the multiplication, and the division is by 256,
            // so a modulator of 255 turns 255 into 254.
            return ((d & mCh.mMask[c]) >> mCh.mShift[c]) + (mMod[c] * ((n & mCh.mMask[c]) >> mCh.mShift[c])) / 256;
        });
        return true;
    }
};

template <typename Word, typename Words, typename PixelFn>
void ScanStretched(const Target& target, const Words& native, int stride, const Rect& dest, const DoubleRect& from,
                   bool mirrored, const PixelFn& pixel)
{
    // `dest` must not be empty, since its sizes are divisors. Width 2 stretched to 4 steps by
    // 32768 and reads columns 0, 0, 1, 1. Truncating the step keeps the last sample from passing
    // the area's end.
    const int32_t stepX = int32_t(from.mWidth * 65536 / dest.mWidth);
    const int32_t stepY = int32_t(from.mHeight * 65536 / dest.mHeight);
    const int32_t startX = int32_t(from.mX * 65536);
    const int step = mirrored ? -1 : 1;
    int32_t rowPos = int32_t(from.mY * 65536);
    for (int j = 0; j < dest.mHeight; ++j, rowPos += stepY) {
        // Mirroring reverses only the destination walk; the source is still read left to right.
        Word* p = Row<Word>(target, dest.mY + j) + dest.mX + (mirrored ? dest.mWidth - 1 : 0);
        const size_t row = size_t(rowPos >> 16) * size_t(stride);
        int32_t columnPos = startX;
        for (int i = 0; i < dest.mWidth; ++i, p += step, columnPos += stepX) {
            uint32_t out;
            if (pixel(uint32_t(*p), native[row + size_t(columnPos >> 16)], out))
                *p = Word(out);
        }
    }
}

} // namespace

void BlitRotated(const Target& target, const Format& format, const Source& source, const Rect& srcRect,
                 const DoubleRect& area, float x, float y, float cx, float cy, double angle, const Color& color,
                 bool additive)
{
    const double c = std::cos(angle), s = std::sin(angle);
    // The float pair places each row's start and the fixed pair steps along it, so both must come
    // from the same angle.
    const RotateScan g{area, x, y, cx, cy, float(c), float(s), int32_t(c * 65536), int32_t(s * 65536), srcRect,
                       source.mWidth};
    const Channels ch(target, format);
    const bool white = IsOpaqueWhite(color);
    const uint32_t alpha = AlphaOf(color);
    // The spread forms put red on top, but a blue-first 5-6-5 surface has the same green mask.
    // Passing the order sends such a surface to the generic formula.
    WithLayout(target, format.mRGBOrder, [&]<typename L>(L) {
        using Word = typename L::Word;
        WithTexels(source.mColors, source.mIndices, [&](const auto& texels) {
            auto scan = [&]<bool Scale>(const auto& pixel) {
                ScanRotated<Word, Scale>(target, g, texels, alpha, pixel);
            };
            // Additive is tested before white because its formula covers white too, with every
            // modulator at 255.
            if (additive) {
                scan.template operator()<false>(RotAdditive{ch, {Modulator(color, 0), Modulator(color, 1),
                                                                 Modulator(color, 2)}});
            } else if (!white) {
                scan.template operator()<true>(RotTinted{ch, {ChannelOf(color, 0) + 1, ChannelOf(color, 1) + 1,
                                                              ChannelOf(color, 2) + 1}});
            } else if constexpr (SpreadLayout<L>) {
                scan.template operator()<false>(RotSpread<typename L::SpreadT>{});
            } else if constexpr (std::is_same_v<L, Layout32>) {
                if (format.mRGBOrder)
                    scan.template operator()<false>(RotOrdered32{});
                else
                    scan.template operator()<false>(RotGeneric{ch});
            } else {
                scan.template operator()<false>(RotGeneric{ch});
            }
        });
    });
}

void BlitStretched(const Target& target, const Format& format, const Source& source, const Rect& dest,
                   const DoubleRect& from, const Color& color, bool additive, bool mirrored)
{
    const Channels ch(target, format);
    const uint32_t mod[3] = {Modulator(color, 0), Modulator(color, 1), Modulator(color, 2)};
    const bool white = IsOpaqueWhite(color);
    WithLayout(target, false, [&]<typename L>(L) {
        using Word = typename L::Word;
        WithTexels(source.mNative, source.mIndices, [&](const auto& native) {
            auto scan = [&](const auto& pixel) {
                ScanStretched<Word>(target, native, source.mWidth, dest, from, mirrored, pixel);
            };
            if (additive && white) {
                scan(StretchAddWhite{ch});
            } else if (additive) {
                scan(StretchAddTinted{ch, {mod[0], mod[1], mod[2]}});
            } else if (white) {
                scan(StretchWhite{ch});
            } else {
                StretchTinted tinted{ch, {mod[0], mod[1], mod[2]}, {}};
                // Filled once per call to save a division per pixel. With colour alpha 128, na =
                // 128 gives 16384 / 255 = 64, and na = 1 gives 0, so that pixel is skipped.
                for (uint32_t na = 0; na < 256; ++na)
                    tinted.mAlphaOf[na] = na * AlphaOf(color) / 255;
                scan(tinted);
            }
        });
    });
}

} // namespace Mivo::SurfaceBlitters
