#pragma once
// Pixel arithmetic shared by the surface blitters: the surface layouts as types, so that a
// loop is instantiated once per layout and picked by one switch before the scan; row
// addressing with the signed pitch; the spread word of the 16-bit layouts; the additive
// saturation through the display's tables.

#include "framework/images/SurfaceBlitters.h"

#include <cstddef>
#include <cstdint>

namespace Mivo::SurfaceBlitters::Pixel {

// The three channels of a surface: its masks with the display's widths, shifts and tables.
struct Channels {
    uint32_t mMask[3];
    int mBits[3];
    int mShift[3];
    const int* mTable[3];

    Channels(const Target& target, const Format& format)
        : mMask{target.mRedMask, target.mGreenMask, target.mBlueMask},
          mBits{format.mBits[0], format.mBits[1], format.mBits[2]},
          mShift{format.mShifts[0], format.mShifts[1], format.mShifts[2]},
          mTable{format.mAddTables[0], format.mAddTables[1], format.mAddTables[2]}
    {
    }
    explicit Channels(const Target& target) : Channels(target, Format{}) {}
};

// 16-bit layouts whose channels spread into one word with gaps between them: K is the mask of
// the spread channels, so one multiplication scales all three.
struct Spread565 {
    static constexpr uint32_t K = 0x7E0F81F;
    // From the carry bits above the channels (bits 5, 16, 27), the carries shifted down to
    // each channel's lowest bit: carry - Width(carry) fills each carried channel.
    static constexpr uint32_t Width(uint32_t carry) { return ((carry & 0x10020) >> 5) | ((carry & 0x8000000) >> 6); }
    // An ARGB word spread without packing it first.
    static constexpr uint32_t FromArgb(uint32_t c)
    {
        return ((c & 0xFC00) << 11) + ((c >> 3) & 0x1F) + ((c >> 8) & 0xF800);
    }
};
struct Spread555 {
    static constexpr uint32_t K = 0x3E07C1F;
    static constexpr uint32_t Width(uint32_t carry) { return carry >> 5; }
    static constexpr uint32_t FromArgb(uint32_t c)
    {
        return ((c >> 3) & 0x1F) | ((c >> 9) & 0x7C00) | ((c & 0xF800) << 10);
    }
};

template <typename SpreadT>
constexpr uint32_t Spread(uint32_t p)
{
    return (p | (p << 16)) & SpreadT::K;
}

constexpr uint32_t Fold(uint32_t x) { return (x | (x >> 16)) & 0xFFFF; }

// A whole 16-bit pixel scaled by f / 32 (f 0..32) in one multiplication.
template <typename SpreadT>
constexpr uint32_t Scale5(uint32_t p, uint32_t f)
{
    return Fold(((Spread<SpreadT>(p) * f) >> 5) & SpreadT::K);
}

// Surface layouts. `Word` is the stored pixel; a 16-bit layout stores a result's low 16 bits.
struct Layout32 {
    using Word = uint32_t;
};
struct Layout565 {
    using Word = uint16_t;
    using SpreadT = Spread565;
};
struct Layout555 {
    using Word = uint16_t;
    using SpreadT = Spread555;
};
struct LayoutOther16 {
    using Word = uint16_t;
};

template <typename L>
concept SpreadLayout = requires { typename L::SpreadT; };

template <typename Word>
Word* Row(const Target& target, int y)
{
    const ptrdiff_t step = target.mPitch / int32_t(sizeof(Word));
    return static_cast<Word*>(target.mFirst) + ptrdiff_t(y) * step;
}

// Runs `body` with a value of the surface's layout type; false (nothing run) for a bit count
// other than 16 or 32. `bySpread` tells 5-6-5 and 5-5-5 apart by the green mask; without it
// every 16-bit surface is `LayoutOther16`.
template <typename Body>
bool WithLayout(const Target& target, bool bySpread, Body&& body)
{
    if (target.mBitCount == 32) {
        body(Layout32{});
        return true;
    }
    if (target.mBitCount != 16)
        return false;
    if (bySpread && target.mGreenMask == 0x7E0)
        body(Layout565{});
    else if (bySpread && target.mGreenMask == 0x3E0)
        body(Layout555{});
    else
        body(LayoutOther16{});
    return true;
}

// Or of the channels' saturated sums, index_c computed by `indexOf(c)`.
template <typename IndexOf>
inline uint32_t Saturate(const Channels& ch, IndexOf&& indexOf)
{
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c)
        out |= uint32_t(ch.mTable[c][indexOf(c)]) << ch.mShift[c];
    return out;
}

// The colour's alpha and its channel c (0 red, 1 green, 2 blue), each its low byte as in the
// packed colour: a channel outside 0..255 must not index past the saturation tables.
inline uint32_t AlphaOf(const Color& color) { return uint32_t(color.GetAlpha()) & 0xFF; }
inline uint32_t ChannelOf(const Color& color, int c)
{
    return uint32_t(c == 0 ? color.GetRed() : c == 1 ? color.GetGreen() : color.GetBlue()) & 0xFF;
}
// The channel weighted by the alpha: a x c / 255.
inline uint32_t Modulator(const Color& color, int c) { return AlphaOf(color) * ChannelOf(color, c) / 255; }

inline bool IsOpaqueWhite(const Color& color) { return color == Color::White; }

} // namespace Mivo::SurfaceBlitters::Pixel
