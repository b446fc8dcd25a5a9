#pragma once
// Software triangle rasterizer: draws strips of textured or gouraud-shaded triangles into
// 32-bit or 16-bit pixel buffers when no hardware renderer draws them.
//
// A call clips each triangle of the strip to a clip rectangle, converts the resulting
// polygon to 16.16 fixed point and hands it, as a fan, to one routine of a table of drawing
// variants. The variant is chosen once per call from the texture, the colour and the
// caller's flags, so no routine tests a flag per pixel. `InitRasterizerTable` fills that
// table; the first draw calls it, so the table is ready before any triangle is drawn.
//
// Ownership: the rasterizer owns nothing it is given. Threads: any thread may draw; the
// pool of clipped vertices is per thread, and the destination buffer is the caller's to
// guard.

#include <cstdint>

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"

namespace Mivo {

class MemoryImage;

// The caller's vertex: destination pixel coordinates (a pixel is sampled at its integer
// coordinate, so geometry covering pixel areas is placed half a pixel up and left),
// texture coordinates 0..1 across the whole texture, and a packed 0xAARRGGBB colour.
struct RasterVertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    uint32_t color = 0;
};

// Destination format codes. Any other code draws as `Argb8888`.
enum RasterPixelFormat : int {
    RasterFormatArgb8888 = 0x8888, // 32-bit 0xAARRGGBB whose alpha stays meaningful
    RasterFormatRgb888 = 0x888,    // 32-bit, top byte carries no alpha (written 0xFF)
    RasterFormatRgb565 = 0x565,    // 16-bit, 5-6-5 red, green, blue
    RasterFormatRgb555 = 0x555,    // 16-bit, 5-5-5, bit 15 always written 0
};

// The five bits that select a variant within its format's group of 32.
enum RasterFlags : unsigned {
    RasterFlagLinear = 1,      // bilinear texture filtering
    RasterFlagModulate = 2,    // modulate by the constant colour
    RasterFlagVertexColor = 4, // interpolate per-vertex colours
    RasterFlagAlpha = 8,       // alpha-blend over the destination
    RasterFlagTextured = 16,   // textured
};

// A texture as the rasterizer sees it: 32-bit 0xAARRGGBB texels, row-major, and the
// picture's alpha facts (whether any texel is fully transparent, whether any has partial
// alpha). The pixels are borrowed for the duration of the call.
struct RasterTextureSource {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    bool hasTransparency = false;
    bool hasPartialAlpha = false;
};

// Draws a triangle strip: triangle j uses vertices (j, j+1, j+2) for even j and
// (j, j+2, j+1) for odd j. Fewer than 3 vertices draw nothing. `texture` may be null
// (untextured: only vertex colours draw). `color` modulates unless it is opaque white.
// `drawMode` is accepted and not read: software drawing always blends normally. Pixels are
// written only inside `clip` (left x, top y, last column x + width - 1 and last row
// y + height - 1 act as the right and bottom bounds with a top-left fill rule); `clip`
// must lie inside the destination. `destPitch` is in bytes.
void RasterizeTriangleStrip(const RasterVertex* vertices, int count, const RasterTextureSource* texture,
                            const Color& color, int drawMode, const Rect& clip, void* destPixels, int destPitch,
                            int format, bool linear, bool vertexColors);

// The same with a memory image as texture (null for none): its alpha flags are brought up
// to date first and its 32-bit pixels are sampled.
void RasterizeTriangleStrip(const RasterVertex* vertices, int count, MemoryImage* texture, const Color& color,
                            int drawMode, const Rect& clip, void* destPixels, int destPitch, int format, bool linear,
                            bool vertexColors);

// Fills the table of drawing variants, once per process and thread-safely; later calls do
// nothing. Drawing calls it itself, so an explicit call is never required.
void InitRasterizerTable();

} // namespace Mivo
