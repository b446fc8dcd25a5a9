#include "framework/images/DDImage.h"

// Surface blitters: fills, lines, antialiased lines, normal, additive and mirrored blits
// written straight into the locked surface.

namespace Mivo {

bool DDImage::FillRectangleNormal(const Rect&, const Color&)
{
    return false;
}

bool DDImage::FillRectangleAdditive(const Rect&, const Color&)
{
    return false;
}

bool DDImage::BlitNormal(Image*, int, int, const Rect&, const Color&)
{
    return false;
}

bool DDImage::BlitAdditive(Image*, int, int, const Rect&, const Color&)
{
    return false;
}

bool DDImage::DrawLineNormal(double, double, double, double, const Color&)
{
    return false;
}

bool DDImage::DrawLineAdditive(double, double, double, double, const Color&)
{
    return false;
}

bool DDImage::DrawSmoothLineNormal(double, double, double, double, const Color&)
{
    return false;
}

bool DDImage::DrawSmoothLineAdditive(double, double, double, double, const Color&)
{
    return false;
}

bool DDImage::BlitMirroredNormal(Image*, int, int, const Rect&, const Color&)
{
    return false;
}

bool DDImage::BlitMirroredAdditive(Image*, int, int, const Rect&, const Color&)
{
    return false;
}

} // namespace Mivo
