#include "framework/images/DDImage.h"

// Rotated, stretched and mirrored-stretched blits onto the surface.

namespace Mivo {

void DDImage::BlitRotated(Image*, float, float, const Rect&, const Rect&, const Color&, int, double, float, float) {}

void DDImage::BlitStretched(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}

void DDImage::BlitStretchedMirrored(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}

bool DDImage::MapMirroredStretchSource(const Rect&, const Rect&, const Rect&, DoubleRect&)
{
    return false;
}

} // namespace Mivo
