#pragma once
// Shared inside framework/raster: the records every drawing variant receives, the variant
// table, the clipper and the per-format table fillers.

#include <cstdint>

#include "framework/raster/Rasterizer.h"

namespace Mivo {

// A polygon vertex in 16.16 fixed point. Colour channels are value x 65536; u and v are in
// texels. Fields the chosen variant does not need are left unset.
struct RasterFixedVertex {
    int32_t x;
    int32_t y;
    int32_t alpha;
    int32_t red;
    int32_t green;
    int32_t blue;
    int32_t u;
    int32_t v;
};

struct RasterTexture {
    const uint32_t* pixels;
    int width;
    int texelCount; // width x height; any index at or past it reads as texel 0
};

// The constant colour, each channel 0..255.
struct RasterColor {
    int alpha;
    int red;
    int green;
    int blue;
};

// Pixels a variant may write: columns left .. right - 1 and rows top .. bottom - 1. Every
// span is clamped to it, so a degenerate sliver whose 16.16 slopes overflow still cannot
// write outside the clip rectangle.
struct RasterClipBounds {
    int left;
    int top;
    int right;
    int bottom;
};

// Draws one triangle. The three vertex records are left unchanged (a fan hands the same
// first vertex to every call).
using RasterizerVariant = void (*)(const RasterFixedVertex* vertices, void* destPixels, uint32_t destPitch,
                                   const RasterTexture* texture, const RasterColor* color,
                                   const RasterClipBounds* clip);

constexpr int kRasterTableSize = 128;
constexpr int kRasterGroupSize = 32;

// Index = flags + the format's group offset. Empty entries draw nothing.
extern RasterizerVariant RasterizerVariantTable[kRasterTableSize];

// Group offset of a format code; unknown codes select the 0x8888 group.
int RasterGroupOffset(int format);

void RasterizeTriangleNothing(const RasterFixedVertex*, void*, uint32_t, const RasterTexture*, const RasterColor*,
                              const RasterClipBounds*);

// Each fills the 32 entries of its group.
void FillArgb8888Group(RasterizerVariant* group);
void FillRgb888Group(RasterizerVariant* group);
void FillRgb565Group(RasterizerVariant* group);
void FillRgb555Group(RasterizerVariant* group);

// The 0x888 members that also serve entries 0x10 and 0x11 of the 0x8888 group.
RasterizerVariant Rgb888TexturedOpaque();
RasterizerVariant Rgb888TexturedOpaqueFiltered();

// Clips a triangle to the bounds (right and bottom are the last pixel's coordinate, kept
// inclusively). Fills `out` with up to 7 polygon vertex references and returns their
// number: 0 or at least 3. Created vertices live in a per-thread pool and stay valid until
// the next call on the same thread.
int ClipTriangle(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, float left, float right,
                 float top, float bottom, const RasterVertex** out);

} // namespace Mivo
