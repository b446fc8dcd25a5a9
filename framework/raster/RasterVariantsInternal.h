#pragma once
// The drawing variants as templates: one gouraud and one textured shader, instantiated per
// destination format and flag combination. A format policy supplies the destination word
// and its writes:
//   using Pixel;
//   static void Opaque(Pixel*, uint32_t rgb);             rgb is 0x00RRGGBB
//   static void Straight(Pixel*, uint32_t rgb, uint32_t a);  source weighted by a here
//   static void Premultiplied(Pixel*, uint32_t rgb, uint32_t a);  source already weighted
//   static void Gouraud(Pixel*, const RasterInterpolants&);  the cuts at 240.0 and 8.0
//
// Channel arithmetic throughout truncates; a factor of 0..255 is applied as (c x k) >> 8.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "framework/raster/RasterScanInternal.h"

namespace Mivo {

namespace RasterPixel {

// Negative interpolants come from stepping a little past a vertex of value 0; they read
// as 0 rather than as a huge unsigned value.
inline uint32_t Clamped(int32_t value)
{
    return uint32_t(std::max(value, 0));
}

// The gouraud cuts of formats that blend the interpolants' integer parts: above 240.0 the
// pixel is written opaque, above 8.0 blended straight, else left untouched.
template <typename Format>
void GouraudIntegerParts(typename Format::Pixel* p, const RasterInterpolants& q)
{
    uint32_t alpha = Clamped(q.q[2]);
    uint32_t rgb = (((Clamped(q.q[3]) >> 16) & 0xFF) << 16) | (((Clamped(q.q[4]) >> 16) & 0xFF) << 8) |
                   ((Clamped(q.q[5]) >> 16) & 0xFF);
    if (alpha > 0xF00000)
        Format::Opaque(p, rgb);
    else if (alpha > 0x80000)
        Format::Straight(p, rgb, alpha >> 16);
}

// Red, green and blue of a packed word, each scaled by its own factor; alpha dropped.
inline uint32_t Scale(uint32_t c, uint32_t kr, uint32_t kg, uint32_t kb)
{
    return ((((c & 0xFF0000) * kr) & 0xFF000000) | (((c & 0xFF00) * kg) & 0xFF0000) | (((c & 0xFF) * kb) & 0xFF00)) >>
           8;
}

// Nearest texel: an index at or past the texel count reads transparent black. There is no
// clamping per axis: a column past the width reads into the next row.
inline uint32_t FetchNearest(const RasterTexture& t, int32_t u, int32_t v)
{
    uint32_t index = (uint32_t(v) >> 16) * uint32_t(t.width) + (uint32_t(u) >> 16);
    return index < uint32_t(t.texelCount) ? t.pixels[index] : 0;
}

inline uint32_t TexelAt(const RasterTexture& t, uint32_t index)
{
    return index < uint32_t(t.texelCount) ? t.pixels[index] : 0;
}

// Bilinear texel from half-texel-shifted coordinates, premultiplied: each texel's weight
// is scaled by its alpha, so transparent texels add nothing. The fractions are odd
// (1..0xFFFF) so that no weight product overflows 32 bits; the result's alpha is at most
// 254.
inline uint32_t FetchFiltered(const RasterTexture& t, int32_t u, int32_t v)
{
    uint32_t i0 = uint32_t(v >> 16) * uint32_t(t.width) + uint32_t(u >> 16);
    uint32_t fx = (uint32_t(u) & 0xFFFE) + 1;
    uint32_t fy = (uint32_t(v) & 0xFFFE) + 1;
    uint32_t t00 = TexelAt(t, i0);
    uint32_t t10 = TexelAt(t, i0 + 1);
    uint32_t t01 = TexelAt(t, i0 + uint32_t(t.width));
    uint32_t t11 = TexelAt(t, i0 + uint32_t(t.width) + 1);
    uint32_t w00 = (((0x10000 - fx) * (0x10000 - fy)) >> 16) * (t00 >> 24) >> 16;
    uint32_t w10 = ((fx * (0x10000 - fy)) >> 16) * (t10 >> 24) >> 16;
    uint32_t w01 = (((0x10000 - fx) * fy) >> 16) * (t01 >> 24) >> 16;
    uint32_t w11 = ((fx * fy) >> 16) * (t11 >> 24) >> 16;
    // Red and blue share one multiply per texel: with weights summing to at most 254 no
    // lane carries into the next.
    uint32_t rb = (t00 & 0xFF00FF) * w00 + (t10 & 0xFF00FF) * w10 + (t01 & 0xFF00FF) * w01 + (t11 & 0xFF00FF) * w11;
    uint32_t g = (t00 & 0xFF00) * w00 + (t10 & 0xFF00) * w10 + (t01 & 0xFF00) * w01 + (t11 & 0xFF00) * w11;
    return ((w00 + w10 + w01 + w11) << 24) | ((rb >> 8) & 0xFF00FF) | ((g >> 8) & 0xFF00);
}

// Weight of a constant factor where no alpha-blend flag is set: 255 gives 254.
inline uint32_t WeightOf(uint32_t k)
{
    return (k * 255) >> 8;
}

} // namespace RasterPixel

template <class Format, bool kModulated>
struct GouraudShader {
    using Pixel = typename Format::Pixel;
    static constexpr bool kTextured = false;
    static constexpr bool kColored = true;
    static constexpr bool kFiltered = false;

    void operator()(Pixel* p, const RasterInterpolants& q) const { Format::Gouraud(p, q); }
};

// Gouraud members: with modulation, the vertex colours are multiplied by the constant
// colour once, on copies, before scanning.
template <class Format, bool kModulated>
void GouraudVariant(const RasterFixedVertex* vertices, void* dest, uint32_t pitch, const RasterTexture*,
                    const RasterColor* color, const RasterClipBounds* clip)
{
    GouraudShader<Format, kModulated> shader;
    if constexpr (kModulated) {
        RasterFixedVertex copies[3] = {vertices[0], vertices[1], vertices[2]};
        for (RasterFixedVertex& v : copies) {
            v.alpha = int32_t((uint32_t(v.alpha) * uint32_t(color->alpha)) >> 8);
            v.red = int32_t((uint32_t(v.red) * uint32_t(color->red)) >> 8);
            v.green = int32_t((uint32_t(v.green) * uint32_t(color->green)) >> 8);
            v.blue = int32_t((uint32_t(v.blue) * uint32_t(color->blue)) >> 8);
        }
        RasterScan::Scan(shader, copies, dest, pitch, *clip);
    } else {
        RasterScan::Scan(shader, vertices, dest, pitch, *clip);
    }
}

// Textured members. Flags: L filtered, M constant colour, V vertex colours, A blend.
template <class Format, bool L, bool M, bool V, bool A>
struct TexturedShader {
    using Pixel = typename Format::Pixel;
    static constexpr bool kTextured = true;
    static constexpr bool kColored = V;
    static constexpr bool kFiltered = L;
    static constexpr bool kHasK = M || V;

    RasterTexture texture;
    uint32_t ka, kr, kg, kb; // the constant colour
    uint32_t plainWeight;    // weight from ka where K is constant

    TexturedShader(const RasterTexture* t, const RasterColor* c)
        : texture(*t), ka(uint32_t(c->alpha) & 0xFF), kr(uint32_t(c->red) & 0xFF), kg(uint32_t(c->green) & 0xFF),
          kb(uint32_t(c->blue) & 0xFF), plainWeight(RasterPixel::WeightOf(ka))
    {
    }

    struct Factors {
        uint32_t a, r, g, b;
    };

    Factors FactorsAt(const RasterInterpolants& q) const
    {
        using RasterPixel::Clamped;
        if constexpr (V && M)
            return {(ka * Clamped(q.q[2])) >> 24, (kr * Clamped(q.q[3])) >> 24, (kg * Clamped(q.q[4])) >> 24,
                    (kb * Clamped(q.q[5])) >> 24};
        else if constexpr (V)
            return {Clamped(q.q[2]) >> 16, Clamped(q.q[3]) >> 16, Clamped(q.q[4]) >> 16, Clamped(q.q[5]) >> 16};
        else
            return {ka, kr, kg, kb};
    }

    void operator()(Pixel* p, const RasterInterpolants& q) const
    {
        using namespace RasterPixel;
        uint32_t s = L ? FetchFiltered(texture, q.q[0], q.q[1]) : FetchNearest(texture, q.q[0], q.q[1]);
        if constexpr (!A && !kHasK) {
            // Plain copy: the texel's colour whatever its alpha.
            Format::Opaque(p, s & 0xFFFFFF);
            return;
        } else {
            uint32_t a;
            if constexpr (A) {
                uint32_t sa = s >> 24;
                if (sa <= 8) // the cut tests the texel's own alpha, before any factor
                    return;
                a = sa;
            }
            if constexpr (kHasK) {
                Factors k = FactorsAt(q);
                s = Scale(s, k.r, k.g, k.b);
                if constexpr (L)
                    s = Scale(s, k.a, k.a, k.a); // a filtered texel stays premultiplied
                if constexpr (A)
                    a = (k.a * a) >> 8;
                else
                    a = (V ? WeightOf(k.a) : plainWeight);
            }
            s &= 0xFFFFFF;
            if (a >= 240)
                Format::Opaque(p, s);
            else if constexpr (L)
                Format::Premultiplied(p, s, a);
            else
                Format::Straight(p, s, a);
        }
    }
};

template <class Format, bool L, bool M, bool V, bool A>
void TexturedVariant(const RasterFixedVertex* vertices, void* dest, uint32_t pitch, const RasterTexture* texture,
                     const RasterColor* color, const RasterClipBounds* clip)
{
    TexturedShader<Format, L, M, V, A> shader(texture, color);
    RasterScan::Scan(shader, vertices, dest, pitch, *clip);
}

template <class Format, unsigned kFlags>
constexpr RasterizerVariant TexturedEntry()
{
    return &TexturedVariant<Format, (kFlags & RasterFlagLinear) != 0, (kFlags & RasterFlagModulate) != 0,
                            (kFlags & RasterFlagVertexColor) != 0, (kFlags & RasterFlagAlpha) != 0>;
}

template <class Format, unsigned... kFlags>
void FillTexturedEntries(RasterizerVariant* group, std::integer_sequence<unsigned, kFlags...>)
{
    ((group[RasterFlagTextured | kFlags] = TexturedEntry<Format, kFlags>()), ...);
}

// Fills a format's 32 entries: untextured without vertex colours draws nothing; vertex
// colours select the gouraud members (L and A ignored); every textured combination has a
// member of its own.
template <class Format>
void FillGroup(RasterizerVariant* group)
{
    for (unsigned flags = 0; flags < RasterFlagTextured; ++flags) {
        if (!(flags & RasterFlagVertexColor))
            group[flags] = &RasterizeTriangleNothing;
        else if (flags & RasterFlagModulate)
            group[flags] = &GouraudVariant<Format, true>;
        else
            group[flags] = &GouraudVariant<Format, false>;
    }
    FillTexturedEntries<Format>(group, std::make_integer_sequence<unsigned, 16>());
}

} // namespace Mivo
