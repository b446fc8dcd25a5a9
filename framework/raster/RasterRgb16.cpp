// Drawing variants for 16-bit destinations, 5-6-5 and 5-5-5. The two layouts differ only
// in their shifts and masks; arithmetic, cuts and the choice of pixels are the same.
//
// An opaque write keeps each channel's top bits. A blend scales the destination word's
// fields in place by a 5-bit inverse weight and adds the packed, weighted source; nothing
// divides and nothing is dithered. The weights never let a field carry into the next.

#include "framework/raster/RasterVariantsInternal.h"

namespace Mivo {

namespace {

template <bool kIs565>
struct Rgb16 {
    using Pixel = uint16_t;
    static constexpr uint32_t kRedBlue = kIs565 ? 0xF81F : 0x7C1F;
    static constexpr uint32_t kGreen = kIs565 ? 0x07E0 : 0x03E0;

    // 0x00RRGGBB to a word; bit 15 of a 5-5-5 word is always 0.
    static uint32_t Pack(uint32_t c)
    {
        if constexpr (kIs565)
            return ((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F);
        else
            return ((c >> 9) & 0x7C00) | ((c >> 6) & 0x03E0) | ((c >> 3) & 0x001F);
    }

    // The destination keeps at most 31/32 of each field, even at weight 0.
    static uint32_t DestinationPart(uint32_t d, uint32_t a)
    {
        uint32_t inv = (255 - a) >> 3;
        return ((((d & kRedBlue) * inv) >> 5) & kRedBlue) | ((((d & kGreen) * inv) >> 5) & kGreen);
    }

    static void Opaque(Pixel* p, uint32_t rgb) { *p = Pixel(Pack(rgb)); }

    static void Straight(Pixel* p, uint32_t rgb, uint32_t a)
    {
        uint32_t weighted = ((((rgb & 0xFF00FF) * a) >> 8) & 0xFF00FF) | ((((rgb & 0xFF00) * a) >> 8) & 0xFF00);
        *p = Pixel(DestinationPart(*p, a) + Pack(weighted));
    }

    static void Premultiplied(Pixel* p, uint32_t rgb, uint32_t a) { *p = Pixel(DestinationPart(*p, a) + Pack(rgb)); }

    static void Gouraud(Pixel* p, const RasterInterpolants& q) { RasterPixel::GouraudIntegerParts<Rgb16>(p, q); }
};

} // namespace

void FillRgb565Group(RasterizerVariant* group)
{
    FillGroup<Rgb16<true>>(group);
}

void FillRgb555Group(RasterizerVariant* group)
{
    FillGroup<Rgb16<false>>(group);
}

} // namespace Mivo
