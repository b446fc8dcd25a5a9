/*
 * Draws pictures at a position or under a transform, choosing sub-pixel or integer drawing by the
 * current renderer mode. `DrawImageWithAlpha` sets the tint and passes through `DrawImageAt`; that
 * function and `DrawImageTransformedAt` both settle the source rectangle first, after the null
 * check, because settling it reads the image's size.
 */
#include "game/effects/ImageDrawing.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "framework/images/ImageRegistry.h"

namespace Mivo {
namespace {

// The source rectangle, or the whole picture for one of width 0.
Rect SourceOrWhole(const Image& image, const Rect& source)
{
    // Only the width decides: a rectangle of width 0 and height 50 still selects the whole
    // picture.
    return source.mWidth != 0 ? source : Rect(0, 0, image.GetWidth(), image.GetHeight());
}

} // namespace

bool DrawsIn3D()
{
    // Asked afresh on each call, so a change of renderer shows in the next draw.
    return ImageRegistry::GetGlobal()->IsHardwareRendering();
}

size_t SparkDrawStride(size_t softwareStride)
{
    return DrawsIn3D() ? 1 : softwareStride;
}

void DrawImageAt(Graphics& g, Image* image, float x, float y, const Rect& source, bool floatPosition)
{
    if (!image)
        return;
    const Rect rect = SourceOrWhole(*image, source);
    if (floatPosition)
        g.DrawImageSubpixel(image, x, y, rect);
    else
        g.DrawImage(image, Graphics::ToPixel(x), Graphics::ToPixel(y), rect); // content positions are not bounded
}

void DrawImageWithAlpha(Graphics& g, Image* image, float x, float y, const Rect& source, int alpha)
{
    if (!image)
        return;
    // At 255 the caller's colour and tinting stay in force, so an already tinted context still
    // tints the picture.
    if (alpha != 255) {
        g.SetTintImages(true);
        g.SetColor(Color(255, 255, 255, alpha));
    }
    DrawImageAt(g, image, x, y, source, DrawsIn3D());
    if (alpha != 255)
        g.SetTintImages(false);
}

void DrawImageTransformedAt(Graphics& g, Image* image, const PlaneTransform& transform, const Rect& source)
{
    if (!image)
        return;
    const Rect part = SourceOrWhole(*image, source);
    if (DrawsIn3D())
        g.DrawImageTransformedSubpixel(image, transform, part, 0, 0);
    else
        g.DrawImageTransformed(image, transform, part, 0, 0);
}

} // namespace Mivo
