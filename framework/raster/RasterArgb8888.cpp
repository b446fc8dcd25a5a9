// Drawing variants for 32-bit 0xAARRGGBB destinations whose alpha stays meaningful.
//
// A blend composites the source "over" the destination's own alpha and divides by the
// resulting coverage, so colours stay straight (not premultiplied) in the destination and
// a faint source over a transparent pixel keeps its colour.

#include "framework/raster/RasterVariantsInternal.h"

namespace Mivo {

namespace {

struct Argb8888 {
    using Pixel = uint32_t;

    static void Opaque(Pixel* p, uint32_t rgb) { *p = 0xFF000000 | rgb; }

    // sr, sg, sb are the source's weighted terms (0..255). With weight a over destination
    // alpha Ad the coverage is L = 256 - (256 - Ad)(256 - a) / 256 and the result alpha
    // L - 1. L is 0 only for weight 0 over a transparent pixel: that pixel is left as it
    // is, which is also what any small weight over it amounts to.
    static void Composite(Pixel* p, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t a)
    {
        uint32_t d = *p;
        uint32_t da = d >> 24;
        uint32_t inv = 256 - a;
        uint32_t coverage = 256 - (((256 - da) * inv) >> 8);
        if (coverage == 0)
            return;
        uint32_t r = ((sr << 8) + ((((d >> 16) & 0xFF) * da) >> 8) * inv) / coverage;
        uint32_t g = ((sg << 8) + ((((d >> 8) & 0xFF) * da) >> 8) * inv) / coverage;
        uint32_t b = ((sb << 8) + (((d & 0xFF) * da) >> 8) * inv) / coverage;
        *p = ((coverage - 1) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
    }

    static void Straight(Pixel* p, uint32_t rgb, uint32_t a)
    {
        Composite(p, (((rgb >> 16) & 0xFF) * a) >> 8, (((rgb >> 8) & 0xFF) * a) >> 8, ((rgb & 0xFF) * a) >> 8, a);
    }

    static void Premultiplied(Pixel* p, uint32_t rgb, uint32_t a)
    {
        Composite(p, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, a);
    }

    // The cuts act on the 16.16 alpha: above 240.0 opaque, above 8.0 a blend, else
    // untouched. The blend keeps some of the colour interpolants' fraction bits (16 for
    // red, 8 for green, none for blue).
    static void Gouraud(Pixel* p, const RasterInterpolants& q)
    {
        using RasterPixel::Clamped;
        uint32_t alpha = Clamped(q.q[2]);
        uint32_t red = Clamped(q.q[3]);
        uint32_t green = Clamped(q.q[4]);
        uint32_t blue = Clamped(q.q[5]);
        if (alpha > 0xF00000) {
            Opaque(p, (((red >> 16) & 0xFF) << 16) | (((green >> 16) & 0xFF) << 8) | ((blue >> 16) & 0xFF));
        } else if (alpha > 0x80000) {
            uint32_t a = alpha >> 16;
            Composite(p, (a * red) >> 24, (a * (green >> 8)) >> 16, (a * (blue >> 16)) >> 8, a);
        }
    }
};

} // namespace

void FillArgb8888Group(RasterizerVariant* group)
{
    FillGroup<Argb8888>(group);
    // The plain copies write every pixel opaque and never read the destination, so the
    // 0x888 members serve here as well.
    group[RasterFlagTextured] = Rgb888TexturedOpaque();
    group[RasterFlagTextured | RasterFlagLinear] = Rgb888TexturedOpaqueFiltered();
}

} // namespace Mivo
