// Drawing variants for 32-bit destinations whose top byte carries no alpha. Blends mix
// red, green and blue with plain weights and no division, and every written pixel gets
// 0xFF in the top byte; the destination's top byte is never read.

#include "framework/raster/RasterVariantsInternal.h"

namespace Mivo {

namespace {

// Each of red, green and blue times a / 256, truncated. Red and blue share one multiply:
// a product stays below 2^16 within its own lane.
inline uint32_t Weighted(uint32_t rgb, uint32_t a)
{
    return ((((rgb & 0xFF00FF) * a) >> 8) & 0xFF00FF) | ((((rgb & 0xFF00) * a) >> 8) & 0xFF00);
}

struct Rgb888 {
    using Pixel = uint32_t;

    static void Opaque(Pixel* p, uint32_t rgb) { *p = 0xFF000000 | rgb; }

    // Sums never pass 255 per channel, so no channel carries into the next.
    static void Straight(Pixel* p, uint32_t rgb, uint32_t a)
    {
        *p = 0xFF000000 | (Weighted(rgb, a) + Weighted(*p, 255 - a));
    }

    static void Premultiplied(Pixel* p, uint32_t rgb, uint32_t a)
    {
        *p = 0xFF000000 | (rgb + Weighted(*p, 255 - a));
    }

    // The 16.16 cuts of the gouraud members, blending the interpolants' integer parts.
    static void Gouraud(Pixel* p, const RasterInterpolants& q) { RasterPixel::GouraudIntegerParts<Rgb888>(p, q); }
};

} // namespace

void FillRgb888Group(RasterizerVariant* group)
{
    FillGroup<Rgb888>(group);
}

RasterizerVariant Rgb888TexturedOpaque()
{
    return TexturedEntry<Rgb888, 0>();
}

RasterizerVariant Rgb888TexturedOpaqueFiltered()
{
    return TexturedEntry<Rgb888, RasterFlagLinear>();
}

} // namespace Mivo
