// Matrix blits and textured triangle lists of the memory image, drawn by the software
// triangle rasterizer into this image's own pixels.

#include "framework/common/Matrix3x3.h"
#include "framework/images/MemoryImage.h"
#include "framework/raster/Rasterizer.h"

namespace Mivo {

namespace {

// An opaque destination (alpha flags forced to neither transparency nor partial alpha)
// needs no alpha bookkeeping.
int FormatCodeOf(const MemoryImage& image)
{
    // The two alpha flags count only while mForced is set; without it the image gets the ARGB code
    // even when both are false.
    return image.mForced && !image.mHasTrans && !image.mHasAlpha ? RasterFormatRgb888 : RasterFormatArgb8888;
}

} // namespace

void MemoryImage::BlitTransformed(Image* source, float x, float y, const Matrix3x3& matrix, const Rect& clip,
                                  const Color& color, int drawMode, const Rect& srcRect, bool linearFilter)
{
    source->mUsedAsBlitSource = true;
    // Without pixels nothing is drawn, yet the image is still marked as changed below.
    if (uint32_t* pixels = GetPixels()) {
        // The cast gives null for a source that is not a MemoryImage, and the callee then returns
        // without drawing. The clip is cut to this image so that no pixel outside its buffer is
        // written. The pitch is in bytes: a width of 100 gives 400.
        RasterizeTransformedQuad(dynamic_cast<MemoryImage*>(source), x, y, matrix,
                                 clip.Intersection(Rect(0, 0, mWidth, mHeight)), color, drawMode, srcRect, pixels,
                                 mWidth * 4, FormatCodeOf(*this), linearFilter);
    }
    MarkPixelsChanged();
}

void MemoryImage::BlitTexturedTriangles(Image* source, const RasterVertex* vertices, int triangleCount,
                                        const Rect& clip, const Color& color, int drawMode, float offsetX,
                                        float offsetY, bool linearFilter)
{
    source->mUsedAsBlitSource = true;
    if (uint32_t* pixels = GetPixels()) {
        RasterizeTriangleList(dynamic_cast<MemoryImage*>(source), vertices, triangleCount,
                              clip.Intersection(Rect(0, 0, mWidth, mHeight)), color, drawMode, pixels, mWidth * 4,
                              FormatCodeOf(*this), offsetX, offsetY, linearFilter);
    }
    MarkPixelsChanged();
}

// The source rectangle's corners, centred on 0, go through the matrix; its centre lands on
// (x - 0.5, y - 0.5), since the rasterizer samples pixels at their integer coordinates.
void MemoryImage::RasterizeTransformedQuad(MemoryImage* source, float x, float y, const Matrix3x3& matrix,
                                           const Rect& clip, const Color& color, int drawMode, const Rect& srcRect,
                                           void* pixels, int pitch, int formatCode, bool linearFilter)
{
    if (!source)
        return;
    const float w = float(srcRect.mWidth);
    const float h = float(srcRect.mHeight);
    const float sw = float(source->mWidth);
    const float sh = float(source->mHeight);
    // Texture coordinates are fractions of the whole source: a rectangle at x 16, 32 wide, in a
    // source 64 wide gives u0 = 0.25 and u1 = 0.75.
    const float u0 = float(srcRect.mX) / sw;
    const float v0 = float(srcRect.mY) / sh;
    const float u1 = (float(srcRect.mX) + w) / sw;
    const float v1 = (float(srcRect.mY) + h) / sh;
    RasterVertex quad[4] = {
        {-w / 2, -h / 2, u0, v0, 0xFFFFFFFF},
        {w / 2, -h / 2, u1, v0, 0xFFFFFFFF},
        {-w / 2, h / 2, u0, v1, 0xFFFFFFFF},
        {w / 2, h / 2, u1, v1, 0xFFFFFFFF},
    };
    for (RasterVertex& v : quad) {
        // The third component of 1 lets the matrix's translation take effect.
        Vector3 p = matrix.TransformVector(v.x, v.y, 1.0f);
        // With an identity matrix, a width of 4 and x = 10, the edges fall on 7.5 and 11.5, which
        // encloses the integer columns 8 to 11.
        v.x = p.x + x - 0.5f;
        v.y = p.y + y - 0.5f;
    }
    RasterizeTriangleStrip(quad, 4, source, color, drawMode, clip, pixels, pitch, formatCode, linearFilter, false);
}

void MemoryImage::RasterizeTriangleList(MemoryImage* source, const RasterVertex* vertices, int triangleCount,
                                        const Rect& clip, const Color& color, int drawMode, void* pixels, int pitch,
                                        int formatCode, float offsetX, float offsetY, bool linearFilter)
{
    if (!source)
        return;
    for (int t = 0; t < triangleCount; ++t) {
        // The triangle is copied because the offset is added to it and the caller's vertices are
        // const.
        RasterVertex tri[3];
        bool vertexColors = false;
        for (int i = 0; i < 3; ++i) {
            // Triangles share no vertices: triangle 2 reads entries 6, 7 and 8, so the array must
            // hold three per triangle.
            tri[i] = vertices[t * 3 + i];
            tri[i].x += offsetX;
            tri[i].y += offsetY;
            // Decided afresh for each triangle: one non-zero colour turns vertex colours on for
            // all three corners, and only a triangle with three zero colours is drawn without
            // them.
            vertexColors |= tri[i].color != 0;
        }
        RasterizeTriangleStrip(tri, 3, source, color, drawMode, clip, pixels, pitch, formatCode, linearFilter,
                               vertexColors);
    }
}

} // namespace Mivo
