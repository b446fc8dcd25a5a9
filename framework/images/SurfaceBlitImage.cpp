// Normal, additive and mirrored blits of a source picture onto a locked surface.
//
// The run walks read the source's run-length table: one byte per pixel counting the pixels
// of the same class from it to the end of its run within the row. A run is handled by the
// class of its first pixel, so the inner loops carry no per-pixel test. Normal blits class
// by alpha (transparent runs are skipped without reading the surface, opaque runs copied or
// scaled, partial runs blended); additive blits by black or not (black runs add nothing).
//
// 16-bit 5-6-5 and 5-5-5 surfaces blend the three channels in one multiplication through the
// spread word, with 5-bit weights; 32-bit surfaces blend red with blue and green apart. The
// runs of 32-bit surfaces drawn left to right go to the row kernels (BlitKernelsInternal.h),
// whole registers at a time: the partial runs of white blits, the visible spans of tinted
// blits and of white blits from palettized sources, and the white additive runs of 32-bit
// sources.

#include "framework/images/SurfaceBlitters.h"

#include "framework/images/BlitKernelsInternal.h"
#include "framework/images/SurfacePixelInternal.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace Mivo::SurfaceBlitters {

using namespace Pixel;

namespace {

// Asks for the cache lines of `bytes` bytes from `first` ahead of their use.
template <int ForWrite>
void Prefetch(const void* first, size_t bytes)
{
    const char* at = static_cast<const char*>(first);
    for (size_t b = 0; b < bytes; b += 64)
        __builtin_prefetch(at + b, ForWrite);
    if (bytes > 0)
        __builtin_prefetch(at + bytes - 1, ForWrite);
}

// Words of a source read per pixel index: straight, or through the index bytes; `From(i)`
// is the row kernels' view of the words from index i on, `Prefetch` asks for `count` of them
// (the colour table of indices stays in the cache by itself).
struct DirectWords {
    static constexpr BlitKernels::SourceForm kForm = BlitKernels::kDirect;
    const uint32_t* mWords;
    uint32_t operator[](size_t i) const { return mWords[i]; }
    BlitKernels::Texels From(size_t i) const { return {mWords + i, nullptr, nullptr}; }
    void Prefetch(size_t i, int count) const { SurfaceBlitters::Prefetch<0>(mWords + i, size_t(count) * 4); }
};
struct IndexedWords {
    static constexpr BlitKernels::SourceForm kForm = BlitKernels::kPalette;
    const uint32_t* mTable;
    const uint8_t* mIndices;
    uint32_t operator[](size_t i) const { return mTable[mIndices[i]]; }
    BlitKernels::Texels From(size_t i) const { return {nullptr, mIndices + i, mTable}; }
    void Prefetch(size_t i, int count) const { SurfaceBlitters::Prefetch<0>(mIndices + i, size_t(count)); }
};

// Runs of 32-bit surfaces drawn left to right go to the row kernels.
template <typename Word, int Dir>
constexpr bool kByRows = Dir > 0 && sizeof(Word) == sizeof(uint32_t);

// Spans shorter than this are drawn pixel by pixel even where a row kernel serves: the
// kernels' masked loads and stores of a part register, and the call, cost more than a few
// pixels' formulas. Glyph rows are mostly such spans.
constexpr int kShortSpan = 8;

template <typename Body>
void WithWords(const uint32_t* words, const uint8_t* indices, Body&& body)
{
    if (indices)
        body(IndexedWords{words, indices});
    else
        body(DirectWords{words});
}

// Calls `pixel(dest, sourceIndex)` for every pixel of the rect.
template <typename Word, typename PixelFn>
void ForEachPixel(const Target& target, int srcWidth, int x, int y, const Rect& r, PixelFn&& pixel)
{
    for (int j = 0; j < r.mHeight; ++j) {
        Word* dest = Row<Word>(target, y + j) + x;
        const size_t base = size_t(r.mY + j) * size_t(srcWidth) + size_t(r.mX);
        for (int i = 0; i < r.mWidth; ++i)
            pixel(dest + i, base + i);
    }
}

// Calls `row(dest, sourceIndex)` for each row of the rect: `dest` is the pixel of its first
// source pixel. `Dir` is +1, or -1 when mirrored.
template <typename Word, int Dir, typename Words, typename RowFn>
void ForEachRow(const Target& target, const Source& source, const Words& native, int x, int y, const Rect& r,
                RowFn&& row)
{
    for (int j = 0; j < r.mHeight; ++j) {
        Word* dest = Row<Word>(target, y + j) + x + (Dir < 0 ? r.mWidth - 1 : 0);
        const size_t base = size_t(r.mY + j) * size_t(source.mWidth) + size_t(r.mX);
        if (j + 1 < r.mHeight) {
            // The surface and the picture are far larger than the cache: the next row of
            // each is fetched while this one is drawn. The run lengths above all: each run
            // waits for its length before anything of it can start.
            const size_t next = base + size_t(source.mWidth);
            Prefetch<0>(source.mRuns + next, size_t(r.mWidth));
            native.Prefetch(next, r.mWidth);
            Prefetch<1>(Row<Word>(target, y + j + 1) + x, size_t(r.mWidth) * sizeof(Word));
        }
        row(dest, base);
    }
}

// Walks each row run by run: `run(dest, sourceIndex, count)` handles `count` pixels alike,
// classed by the source word at the run's start.
template <typename Word, int Dir, typename Words, typename RunFn>
void ForEachRun(const Target& target, const Source& source, const Words& native, int x, int y, const Rect& r,
                RunFn&& run)
{
    ForEachRow<Word, Dir>(target, source, native, x, y, r, [&](Word* dest, size_t base) {
        for (int i = 0; i < r.mWidth;) {
            const int count = std::min<int>(source.mRuns[base + i], r.mWidth - i);
            run(dest, base + i, count);
            dest += count * Dir;
            i += count;
        }
    });
}

// Walks each row left to right by visible spans: the runs that are not transparent and
// follow one another make one call of `span(dest, sourceIndex, count)`, for the row kernels
// whose one formula serves every visible class. Glyphs, whose rows are a few short runs, take
// a call a span instead of a call a run.
template <typename Word, typename Words, typename SpanFn>
void ForEachVisibleSpan(const Target& target, const Source& source, const Words& native, int x, int y, const Rect& r,
                        SpanFn&& span)
{
    ForEachRow<Word, 1>(target, source, native, x, y, r, [&](Word* dest, size_t base) {
        const auto runEnd = [&](int i) { return i + std::min<int>(source.mRuns[base + i], r.mWidth - i); };
        const auto visible = [&](int i) { return (native[base + size_t(i)] >> 24) != 0; };
        for (int i = 0; i < r.mWidth;) {
            int end = runEnd(i);
            if (visible(i)) {
                while (end < r.mWidth && visible(end))
                    end = runEnd(end);
                span(dest + i, base + size_t(i), end - i);
            }
            i = end;
        }
    });
}

// Runs `body` with the direction as a compile-time step.
template <typename Body>
void WithDirection(bool mirrored, Body&& body)
{
    if (mirrored)
        body(std::integral_constant<int, -1>{});
    else
        body(std::integral_constant<int, 1>{});
}

// Ordered layouts take a difference form; the others a per-channel form with rounding.
struct BlendOrdered32 {
    uint32_t operator()(uint32_t d, uint32_t c) const
    {
        const uint32_t ca = c >> 24;
        const uint32_t rb = ((d & 0xFF00FF) + ((((c & 0xFF00FF) - (d & 0xFF00FF)) * ca) >> 8)) & 0xFF00FF;
        const uint32_t g = ((d & 0xFF00) + ((((c & 0xFF00) - (d & 0xFF00)) * ca) >> 8)) & 0xFF00;
        return rb | g;
    }
};

template <typename S>
struct BlendOrderedSpread {
    uint32_t operator()(uint32_t d, uint32_t c) const
    {
        const uint32_t xs = Spread<S>(d);
        return Fold((xs + (((S::FromArgb(c) - xs) * (c >> 27)) >> 5)) & S::K);
    }
};

// 32-bit surfaces round after weighting the colour channel, 16-bit ones weight the mask.
template <bool ThirtyTwo>
struct BlendChannels {
    Channels mCh;
    uint32_t operator()(uint32_t d, uint32_t c) const
    {
        const uint32_t ca = c >> 24;
        uint32_t out = 0;
        for (int k = 0; k < 3; ++k) {
            const uint32_t m = mCh.mMask[k], c8 = (c >> (16 - 8 * k)) & 0xFF;
            const uint32_t colorPart = ThirtyTwo ? m * ((c8 * ca) >> 8) : (m * c8 * ca) >> 8;
            out += ((((d & m) * (256 - ca)) + (m >> 1) + colorPart) >> 8) & m;
        }
        return out;
    }
};

// -- Native words over the surface (colour white). --

template <typename L>
uint32_t Over(uint32_t d, uint32_t n, const Channels& ch)
{
    const uint32_t na = n >> 24;
    if constexpr (std::is_same_v<L, Layout32>) {
        return n + ((((d & 0xFF00FF) * (256 - na)) >> 8) & 0xFF00FF) + ((((d & 0xFF00) * (256 - na)) >> 8) & 0xFF00);
    } else if constexpr (SpreadLayout<L>) {
        return Scale5<typename L::SpreadT>(d, (256 - na) >> 3) + n;
    } else {
        uint32_t out = n;
        for (int k = 0; k < 3; ++k)
            out += (((d & ch.mMask[k]) * (256 - na)) >> 8) & ch.mMask[k];
        return out;
    }
}

// -- Native words modulated by a colour. `Scale` is an opaque pixel under a colour of alpha
//    255; `Blend` every other visible pixel, with the destination weight inv. --

// One factor for all three channels: the spread layouts and 32-bit surfaces.
template <typename L>
struct GreyTint {
    uint32_t mK;
    uint32_t Scale(uint32_t n) const
    {
        if constexpr (std::is_same_v<L, Layout32>)
            return (((n & 0xFF00) * mK) >> 8 & 0xFF00) | (((n & 0xFF00FF) * mK) >> 8 & 0xFF00FF);
        else
            return Scale5<typename L::SpreadT>(n & 0xFFFF, mK);
    }
    // The row kernels' form of a 32-bit tint.
    BlitKernels::SurfaceTint Lanes(uint32_t alpha) const { return {{0xFF00FF, 0xFF00, 0}, {mK, mK, 0}, alpha}; }
    uint32_t Blend(uint32_t d, uint32_t n, uint32_t inv) const
    {
        if constexpr (std::is_same_v<L, Layout32>) {
            return ((((d & 0xFF00) * inv) + ((n & 0xFF00) * mK)) >> 8 & 0xFF00) |
                   ((((d & 0xFF00FF) * inv) + ((n & 0xFF00FF) * mK)) >> 8 & 0xFF00FF);
        } else {
            using S = typename L::SpreadT;
            return Fold((((Spread<S>(n & 0xFFFF) * mK) + Spread<S>(d) * (inv >> 3)) >> 5) & S::K);
        }
    }
};

struct ChannelTint {
    Channels mCh;
    uint32_t mMod[3];
    uint32_t Scale(uint32_t n) const
    {
        uint32_t out = 0;
        for (int k = 0; k < 3; ++k)
            out |= ((n & mCh.mMask[k]) * mMod[k]) >> 8 & mCh.mMask[k];
        return out;
    }
    BlitKernels::SurfaceTint Lanes(uint32_t alpha) const
    {
        return {{mCh.mMask[0], mCh.mMask[1], mCh.mMask[2]}, {mMod[0], mMod[1], mMod[2]}, alpha};
    }
    uint32_t Blend(uint32_t d, uint32_t n, uint32_t inv) const
    {
        uint32_t out = 0;
        for (int k = 0; k < 3; ++k)
            out |= (((d & mCh.mMask[k]) * inv) + ((n & mCh.mMask[k]) * mMod[k])) >> 8 & mCh.mMask[k];
        return out;
    }
};

// Opaque runs of a 32-bit source copied left to right are one block copy.
template <typename Word, int Dir, typename Words>
void CopyRun(Word* dest, const Words& native, size_t at, int count)
{
    if constexpr (kByRows<Word, Dir> && std::is_same_v<Words, DirectWords>) {
        std::memcpy(dest, native.mWords + at, size_t(count) * 4);
    } else {
        for (int i = 0; i < count; ++i, dest += Dir)
            *dest = Word(native[at + i]);
    }
}

template <typename Word, int Dir, typename Words, typename OverFn>
void WalkWhiteRuns(const Target& target, const Source& source, const Words& native, int x, int y, const Rect& r,
                   const OverFn& over)
{
    const auto overRow = BlitKernels::Kernels().mSurfaceOverRow[Words::kForm];
    if constexpr (kByRows<Word, Dir> && std::is_same_v<Words, IndexedWords>) {
        // The over formula copies an opaque word: a palettized picture needs no block copies.
        ForEachVisibleSpan<Word>(target, source, native, x, y, r, [&](Word* dest, size_t at, int count) {
            if (count >= kShortSpan) {
                overRow(native.From(at), count, dest);
                return;
            }
            for (int i = 0; i < count; ++i)
                dest[i] = over(dest[i], native[at + size_t(i)]);
        });
        return;
    }
    ForEachRun<Word, Dir>(target, source, native, x, y, r, [&](Word* dest, size_t at, int count) {
        const uint32_t na = native[at] >> 24;
        if (na == 0)
            return;
        if (na == 255) {
            CopyRun<Word, Dir>(dest, native, at, count);
            return;
        }
        if constexpr (kByRows<Word, Dir>) {
            overRow(native.From(at), count, dest);
            return;
        }
        for (int i = 0; i < count; ++i, dest += Dir)
            *dest = Word(over(uint32_t(*dest), native[at + i]));
    });
}

// A colour of alpha 255 scales opaque runs without reading the surface; a translucent colour
// blends them like partial runs. `invOf[na]` = 256 - na x alpha / 255.
template <typename Word, int Dir, bool ScaleOpaque, typename Words, typename Tint>
void WalkTintRuns(const Target& target, const Source& source, const Words& native, int x, int y, const Rect& r,
                  const Tint& tint, const uint32_t* invOf, uint32_t alpha)
{
    if constexpr (kByRows<Word, Dir>) {
        // A span mixes the classes: each word is scaled or blended by its own alpha.
        const auto tintRow = BlitKernels::Kernels().mSurfaceTintRow[Words::kForm];
        const BlitKernels::SurfaceTint lanes = tint.Lanes(alpha);
        ForEachVisibleSpan<Word>(target, source, native, x, y, r, [&](Word* dest, size_t at, int count) {
            if (count >= kShortSpan) {
                tintRow(native.From(at), count, dest, lanes);
                return;
            }
            for (int i = 0; i < count; ++i) {
                const uint32_t n = native[at + size_t(i)];
                dest[i] = ScaleOpaque && n >> 24 == 255 ? tint.Scale(n) : tint.Blend(dest[i], n, invOf[n >> 24]);
            }
        });
        return;
    }
    ForEachRun<Word, Dir>(target, source, native, x, y, r, [&](Word* dest, size_t at, int count) {
        const uint32_t na = native[at] >> 24;
        if (na == 0)
            return;
        if (ScaleOpaque && na == 255) {
            for (int i = 0; i < count; ++i, dest += Dir)
                *dest = Word(tint.Scale(native[at + i]));
            return;
        }
        for (int i = 0; i < count; ++i, dest += Dir) {
            const uint32_t n = native[at + i];
            *dest = Word(tint.Blend(uint32_t(*dest), n, invOf[n >> 24]));
        }
    });
}

template <typename Word, int Dir, typename Words, typename Tint>
void WalkTint(const Target& target, const Source& source, const Words& native, int x, int y, const Rect& r,
              const Tint& tint, const Color& color)
{
    uint32_t invOf[256];
    const uint32_t a = AlphaOf(color);
    for (uint32_t na = 0; na < 256; ++na)
        invOf[na] = 256 - (na * a) / 255;
    if (a == 255)
        WalkTintRuns<Word, Dir, true>(target, source, native, x, y, r, tint, invOf, a);
    else
        WalkTintRuns<Word, Dir, false>(target, source, native, x, y, r, tint, invOf, a);
}

// Saturating adds of native words, white or scaled by the colour's modulators.
struct AddWhite {
    Channels mCh;
    uint32_t operator()(uint32_t d, uint32_t n) const
    {
        return Saturate(mCh, [&](int k) { return ((d & mCh.mMask[k]) + (n & mCh.mMask[k])) >> mCh.mShift[k]; });
    }
};
struct AddTinted {
    Channels mCh;
    uint32_t mMod[3];
    uint32_t operator()(uint32_t d, uint32_t n) const
    {
        return Saturate(mCh, [&](int k) {
            return ((d & mCh.mMask[k]) >> mCh.mShift[k]) + (mMod[k] * ((n & mCh.mMask[k]) >> mCh.mShift[k])) / 256;
        });
    }
};

// The white add on a spread layout: all three channels summed in one word, and a channel
// that carried into its gap filled to its full width (the saturation tables' min(i, max)).
template <typename S>
struct AddWhiteSpread {
    uint32_t operator()(uint32_t d, uint32_t n) const
    {
        const uint32_t sum = Spread<S>(d) + Spread<S>(n & 0xFFFF);
        const uint32_t carry = sum & ~S::K & (S::K << 1);
        return Fold((sum | (carry - S::Width(carry))) & S::K);
    }
};

template <typename Word, int Dir, typename Words, typename AddFn>
void WalkAddRuns(const Target& target, const Source& source, const Words& native, int x, int y, const Rect& r,
                 const AddFn& add, bool byteChannels)
{
    const auto addRow = BlitKernels::Kernels().mSurfaceAddRow;
    ForEachRun<Word, Dir>(target, source, native, x, y, r, [&](Word* dest, size_t at, int count) {
        if ((native[at] & 0xFFFFFF) == 0)
            return;
        if constexpr (kByRows<Word, Dir> && std::is_same_v<Words, DirectWords> &&
                      std::is_same_v<AddFn, AddWhite>) {
            // The saturation tables of 8-bit channels hold min(i, 255): a saturating byte add.
            if (byteChannels) {
                addRow(native.mWords + at, count, dest);
                return;
            }
        }
        for (int i = 0; i < count; ++i, dest += Dir)
            *dest = Word(add(uint32_t(*dest), native[at + i]));
    });
}

} // namespace

void BlitBlendColors(const Target& target, const Format& format, const Source& source, int x, int y,
                     const Rect& srcRect)
{
    const Channels ch(target, format);
    WithLayout(target, format.mRGBOrder, [&]<typename L>(L) {
        using Word = typename L::Word;
        auto walk = [&](auto blend) {
            WithWords(source.mColors, source.mIndices, [&](auto colors) {
                ForEachPixel<Word>(target, source.mWidth, x, y, srcRect, [&](Word* dest, size_t at) {
                    *dest = Word(blend(uint32_t(*dest), colors[at]));
                });
            });
        };
        if constexpr (std::is_same_v<L, Layout32>) {
            if (format.mRGBOrder)
                walk(BlendOrdered32{});
            else
                walk(BlendChannels<true>{ch});
        } else if constexpr (SpreadLayout<L>) {
            walk(BlendOrderedSpread<typename L::SpreadT>{});
        } else {
            walk(BlendChannels<false>{ch});
        }
    });
}

void BlitCopy(const Target& target, const Source& source, int x, int y, const Rect& srcRect)
{
    WithLayout(target, false, [&]<typename L>(L) {
        using Word = typename L::Word;
        WithWords(source.mNative, source.mIndices, [&](auto native) {
            if constexpr (sizeof(Word) == sizeof(uint32_t) && std::is_same_v<decltype(native), DirectWords>) {
                // Native words of a 32-bit surface are its pixels: opaque rows copy whole.
                // They are the source's own converted copy, never the target's pixels.
                if (!source.mHasTrans) {
                    for (int j = 0; j < srcRect.mHeight; ++j) {
                        const size_t base = size_t(srcRect.mY + j) * size_t(source.mWidth) + size_t(srcRect.mX);
                        std::memcpy(Row<Word>(target, y + j) + x, native.mWords + base,
                                     size_t(srcRect.mWidth) * sizeof(Word));
                    }
                    return;
                }
            }
            if (source.mHasTrans) {
                ForEachPixel<Word>(target, source.mWidth, x, y, srcRect, [&](Word* dest, size_t at) {
                    const uint32_t n = native[at];
                    if (n >> 24)
                        *dest = Word(n);
                });
            } else {
                ForEachPixel<Word>(target, source.mWidth, x, y, srcRect,
                                   [&](Word* dest, size_t at) { *dest = Word(native[at]); });
            }
        });
    });
}

void BlitRuns(const Target& target, const Source& source, int x, int y, const Rect& srcRect, const Color& color,
              bool mirrored)
{
    const Channels ch(target);
    uint32_t mod[3];
    for (int k = 0; k < 3; ++k)
        mod[k] = Modulator(color, k);
    const bool white = IsOpaqueWhite(color), grey = mod[0] == mod[1] && mod[1] == mod[2];
    WithLayout(target, true, [&]<typename L>(L) {
        using Word = typename L::Word;
        WithWords(source.mNative, source.mIndices, [&](const auto& native) {
            WithDirection(mirrored, [&]<int Dir>(std::integral_constant<int, Dir>) {
                if (white) {
                    WalkWhiteRuns<Word, Dir>(target, source, native, x, y, srcRect,
                                             [&](uint32_t d, uint32_t n) { return Over<L>(d, n, ch); });
                    return;
                }
                if constexpr (!std::is_same_v<L, LayoutOther16>) {
                    if (grey) {
                        const GreyTint<L> tint{std::is_same_v<L, Layout32> ? mod[0] : mod[0] >> 3};
                        WalkTint<Word, Dir>(target, source, native, x, y, srcRect, tint, color);
                        return;
                    }
                }
                const ChannelTint tint{ch, {mod[0], mod[1], mod[2]}};
                WalkTint<Word, Dir>(target, source, native, x, y, srcRect, tint, color);
            });
        });
    });
}

void BlitAdditiveRuns(const Target& target, const Format& format, const Source& source, int x, int y,
                      const Rect& srcRect, const Color& color, bool mirrored)
{
    const Channels ch(target, format);
    const bool white = IsOpaqueWhite(color);
    bool byteChannels = true;
    for (int k = 0; k < 3; ++k)
        byteChannels = byteChannels && ch.mBits[k] == 8 && ch.mShift[k] % 8 == 0 && ch.mShift[k] < 24 &&
                       ch.mMask[k] == 0xFFu << ch.mShift[k];
    WithLayout(target, true, [&]<typename L>(L) {
        using Word = typename L::Word;
        WithWords(source.mNative, source.mIndices, [&](const auto& native) {
            WithDirection(mirrored, [&]<int Dir>(std::integral_constant<int, Dir>) {
                auto walk = [&](const auto& add) {
                    WalkAddRuns<Word, Dir>(target, source, native, x, y, srcRect, add, byteChannels);
                };
                if (!white)
                    walk(AddTinted{ch, {Modulator(color, 0), Modulator(color, 1), Modulator(color, 2)}});
                else if constexpr (SpreadLayout<L>)
                    walk(AddWhiteSpread<typename L::SpreadT>{});
                else
                    walk(AddWhite{ch});
            });
        });
    });
}

} // namespace Mivo::SurfaceBlitters
