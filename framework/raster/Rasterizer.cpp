// The front of the rasterizer: variant choice once per call, clipping of each triangle of
// the strip, conversion to 16.16 and drawing the clipped polygon as a fan.

#include <algorithm>
#include <cmath>
#include <mutex>

#include "framework/raster/RasterizerInternal.h"

namespace Mivo {

RasterizerVariant RasterizerVariantTable[kRasterTableSize] = {};

namespace {

constexpr int kMaxPolygon = 16;

// Float to 16.16, truncated toward zero. Values beyond the 32-bit range (texture
// coordinates far outside 0..1, say) saturate instead of being undefined.
int32_t ToFixed(double value)
{
    double fixed = value * 65536.0;
    if (!(fixed > -2147483648.0))
        return fixed < 0.0 ? INT32_MIN : 0; // negative overflow, or NaN
    if (fixed >= 2147483647.0)
        return INT32_MAX;
    return int32_t(fixed);
}

struct StripSetup {
    RasterizerVariant variant;
    RasterTexture texture;
    RasterColor color;
    RasterClipBounds clipBounds;
    float left, right, top, bottom;
    bool textured;
    bool vertexColors;
};

unsigned SelectFlags(const RasterTextureSource* texture, const Color& color, bool linear, bool vertexColors)
{
    unsigned flags = 0;
    if (texture)
        flags |= RasterFlagTextured;
    if (color != Color::White)
        flags |= RasterFlagModulate;
    if (texture && (texture->hasPartialAlpha || texture->hasTransparency || linear))
        flags |= RasterFlagAlpha;
    if (linear)
        flags |= RasterFlagLinear;
    if (vertexColors)
        flags |= RasterFlagVertexColor;
    return flags;
}

RasterFixedVertex ToFixedVertex(const RasterVertex& v, const StripSetup& s, int textureHeight)
{
    RasterFixedVertex f{};
    f.x = ToFixed(v.x);
    f.y = ToFixed(v.y);
    if (s.textured) {
        f.u = ToFixed(double(v.u) * s.texture.width);
        f.v = ToFixed(double(v.v) * textureHeight);
    }
    if (s.vertexColors) {
        f.alpha = int32_t((v.color >> 24) & 0xFF) << 16;
        f.red = int32_t((v.color >> 16) & 0xFF) << 16;
        f.green = int32_t((v.color >> 8) & 0xFF) << 16;
        f.blue = int32_t(v.color & 0xFF) << 16;
    }
    return f;
}

void DrawTriangle(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, const StripSetup& s,
                  int textureHeight, void* dest, uint32_t pitch)
{
    const RasterVertex* polygon[kMaxPolygon];
    int n = ClipTriangle(a, b, c, s.left, s.right, s.top, s.bottom, polygon);
    if (n < 3)
        return;
    RasterFixedVertex fixed[kMaxPolygon];
    for (int i = 0; i < n; ++i)
        fixed[i] = ToFixedVertex(*polygon[i], s, textureHeight);
    // A fan around the first vertex; each call gets its three records side by side.
    RasterFixedVertex tri[3] = {fixed[0], fixed[1], fixed[2]};
    s.variant(tri, dest, pitch, &s.texture, &s.color, &s.clipBounds);
    for (int j = 3; j < n; ++j) {
        tri[1] = fixed[j - 1];
        tri[2] = fixed[j];
        s.variant(tri, dest, pitch, &s.texture, &s.color, &s.clipBounds);
    }
}

} // namespace

int RasterGroupOffset(int format)
{
    switch (format) {
    case RasterFormatRgb888: return 0x20;
    case RasterFormatRgb565: return 0x40;
    case RasterFormatRgb555: return 0x60;
    default: return 0x00;
    }
}

void RasterizeTriangleNothing(const RasterFixedVertex*, void*, uint32_t, const RasterTexture*, const RasterColor*,
                              const RasterClipBounds*)
{
}

// Filled once for the process: the first draw makes the table ready whatever thread it runs
// on, and a later explicit call (the game's constructor makes one) finds it done and does not
// write it again under a thread that may be drawing.
void InitRasterizerTable()
{
    static std::once_flag filled;
    std::call_once(filled, [] {
        FillArgb8888Group(RasterizerVariantTable + 0x00);
        FillRgb888Group(RasterizerVariantTable + 0x20);
        FillRgb565Group(RasterizerVariantTable + 0x40);
        FillRgb555Group(RasterizerVariantTable + 0x60);
    });
}

void RasterizeTriangleStrip(const RasterVertex* vertices, int count, const RasterTextureSource* texture,
                            const Color& color, int /*drawMode*/, const Rect& clip, void* destPixels, int destPitch,
                            int format, bool linear, bool vertexColors)
{
    InitRasterizerTable();
    unsigned flags = SelectFlags(texture, color, linear, vertexColors);
    StripSetup s{};
    s.variant = RasterizerVariantTable[flags + unsigned(RasterGroupOffset(format))];
    s.color = {color.GetAlpha(), color.GetRed(), color.GetGreen(), color.GetBlue()};
    s.textured = texture != nullptr;
    s.vertexColors = vertexColors;
    // An empty picture has no texels: every fetch then reads transparent black without
    // touching the pixel pointer.
    if (texture)
        s.texture = {texture->pixels, std::max(texture->width, 0),
                     texture->pixels ? std::max(texture->width, 0) * std::max(texture->height, 0) : 0};
    // The right and bottom bounds are the last pixel's own coordinate; the fill rule then
    // leaves that column and row out, and the span clamp holds to the same limits.
    s.left = float(clip.mX);
    s.top = float(clip.mY);
    s.right = float(clip.mX + clip.mWidth - 1);
    s.bottom = float(clip.mY + clip.mHeight - 1);
    s.clipBounds = {clip.mX, clip.mY, clip.mX + clip.mWidth - 1, clip.mY + clip.mHeight - 1};
    if (count < 3 || !s.variant || !destPixels || clip.mWidth <= 0 || clip.mHeight <= 0)
        return;
    int textureHeight = texture ? texture->height : 0;
    for (int j = 0; j + 2 < count; ++j) {
        const RasterVertex* a = &vertices[j];
        const RasterVertex* b = &vertices[j + 1];
        const RasterVertex* c = &vertices[j + 2];
        if (j & 1)
            std::swap(b, c);
        DrawTriangle(a, b, c, s, textureHeight, destPixels, uint32_t(destPitch));
    }
}

} // namespace Mivo
