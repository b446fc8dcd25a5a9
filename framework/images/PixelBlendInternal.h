#pragma once
// Integer blend formulas shared by the memory image's fills, lines and blits. Pixels are
// 0xAARRGGBB with straight alpha. Every formula is exact to the bit: callers and tests
// depend on the precise rounding, so none may be "simplified".

#include <cstdint>

namespace Mivo::Blend {

constexpr uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// The coverage weights of the "over" blend of a coverage a (0..255) onto a pixel of alpha d:
// the union alpha and the source's share of it.
struct OverWeights {
    uint32_t mNewAlpha;
    uint32_t mShare; // l: 0..255
};

constexpr OverWeights OverWeightsFor(uint32_t a, uint32_t d)
{
    uint32_t newAlpha = d + ((255 - d) * a) / 255;
    return {newAlpha, newAlpha ? (a * 255) / newAlpha : 0};
}

// The blend of colour `rgb` (0x..RRGGBB) over `dest` with weights already computed for the
// destination's alpha. Red and blue share one word: each product fits its own 16-bit field.
constexpr uint32_t OverWith(uint32_t rgb, const OverWeights& w, uint32_t dest)
{
    if (w.mNewAlpha == 0)
        return dest;
    const uint32_t l = w.mShare, inv = 256 - l;
    uint32_t rb = (((rgb & 0xFF00FF) * l + (dest & 0xFF00FF) * inv) >> 8) & 0xFF00FF;
    uint32_t g = (((rgb & 0xFF00) * l + (dest & 0xFF00) * inv) >> 8) & 0xFF00;
    return (w.mNewAlpha << 24) | rb | g;
}

// The translucent blend of colour `rgb` with coverage `a` over `dest`.
constexpr uint32_t Over(uint32_t rgb, uint32_t a, uint32_t dest)
{
    return OverWith(rgb, OverWeightsFor(a, dest >> 24), dest);
}

// A fill of one colour at one coverage: the weights for every destination alpha, so the
// fill divides 256 times per call instead of once per pixel.
struct FillWeights {
    uint32_t mRgb;
    OverWeights mByDestAlpha[256];

    FillWeights(uint32_t rgb, uint32_t alpha) : mRgb(rgb & 0xFFFFFF)
    {
        for (uint32_t d = 0; d < 256; ++d)
            mByDestAlpha[d] = OverWeightsFor(alpha, d);
    }

    uint32_t BlendPixel(uint32_t dest) const { return OverWith(mRgb, mByDestAlpha[dest >> 24], dest); }
};

} // namespace Mivo::Blend
