// The strip call with a memory image as texture: the image's alpha flags are brought up to
// date and its 32-bit pixels are handed to the rasterizer as a texture view.

#include "framework/images/MemoryImage.h"
#include "framework/raster/Rasterizer.h"

namespace Mivo {

void RasterizeTriangleStrip(const RasterVertex* vertices, int count, MemoryImage* texture, const Color& color,
                            int drawMode, const Rect& clip, void* destPixels, int destPitch, int format, bool linear,
                            bool vertexColors)
{
    if (!texture) {
        RasterizeTriangleStrip(vertices, count, static_cast<const RasterTextureSource*>(nullptr), color, drawMode,
                               clip, destPixels, destPitch, format, linear, vertexColors);
        return;
    }
    texture->UpdateAlphaFlags();
    RasterTextureSource view{texture->GetPixels(), texture->mWidth, texture->mHeight, texture->mHasTrans,
                             texture->mHasAlpha};
    RasterizeTriangleStrip(vertices, count, &view, color, drawMode, clip, destPixels, destPitch, format, linear,
                           vertexColors);
}

} // namespace Mivo
