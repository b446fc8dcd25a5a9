// Placeholders for the rotated, stretched, transformed and triangle blits of the memory
// image, so the class links until their real bodies land in files of their own; each draws
// nothing. Delete this file together with the commit that brings those bodies.

#include "framework/images/MemoryImage.h"

namespace Mivo {

void MemoryImage::BlitAtSubpixel(Image* source, float, float, const Rect&, const Rect&, const Color&, int)
{
    source->mUsedAsBlitSource = true;
}

void MemoryImage::BlitRotated(Image* source, float, float, const Rect&, const Rect&, const Color&, int, double, float,
                              float)
{
    source->mUsedAsBlitSource = true;
}

void MemoryImage::BlitStretched(Image* source, const Rect&, const Rect&, const Rect&, const Color&, int, bool)
{
    source->mUsedAsBlitSource = true;
}

void MemoryImage::BlitTransformed(Image* source, float, float, const Matrix3x3&, const Rect&, const Color&, int,
                                  const Rect&, bool)
{
    source->mUsedAsBlitSource = true;
}

void MemoryImage::BlitTexturedTriangles(Image* source, const RasterVertex*, int, const Rect&, const Color&, int,
                                        float, float, bool)
{
    source->mUsedAsBlitSource = true;
}

} // namespace Mivo
