#include "game/effects/ImageDrawing.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "framework/images/ImageRegistry.h"

namespace Mivo {

bool DrawsIn3D()
{
    return ImageRegistry::GetGlobal()->IsHardwareRendering();
}

void DrawImageAt(Graphics& g, Image* image, float x, float y, const Rect& source, bool floatPosition)
{
    if (!image)
        return;
    const Rect whole(0, 0, image->GetWidth(), image->GetHeight());
    const Rect& rect = source.mWidth != 0 ? source : whole;
    if (floatPosition)
        g.DrawImageSubpixel(image, x, y, rect);
    else
        g.DrawImage(image, int(x), int(y), rect);
}

void DrawImageWithAlpha(Graphics& g, Image* image, float x, float y, const Rect& source, int alpha)
{
    if (!image)
        return;
    if (alpha != 255) {
        g.SetTintImages(true);
        g.SetColor(Color(255, 255, 255, alpha));
    }
    DrawImageAt(g, image, x, y, source, DrawsIn3D());
    if (alpha != 255)
        g.SetTintImages(false);
}

} // namespace Mivo
