/*
 * Swings one scale factor between two bounds and rebuilds a transform from it. `Draw` reads only
 * that transform, so a changed centre or scale shows after the next `Step`.
 */
#include "game/board/ArrowPulse.h"

#include "framework/app/MivoAppBase.h"
#include "framework/graphics/Graphics.h"

namespace Mivo {

ArrowPulse::ArrowPulse(int x1, int y1, int x2, int y2)
    : CentreX(float(x1 + x2) * 0.5f), CentreY(float(y1 + y2) * 0.5f), PulseAxis(x1 == x2 ? 1 : 0)
{
}

void ArrowPulse::Step()
{
    float& scale = PulseAxis == 1 ? ScaleY : ScaleX;
    scale += PulseStep;
    if (PulseStep > 0 && scale >= 1.1f)
        PulseStep = -PulseStep;
    else if (PulseStep < 0 && scale <= 0.9f)
        PulseStep = -PulseStep;
    Transform.Reset();
    // Scaling comes before the move; the other way round it would multiply the centre as well and
    // the picture would drift.
    Transform.Scale(ScaleX, ScaleY);
    Transform.Translate(CentreX, CentreY);
}

void ArrowPulse::Draw(Graphics& g, Image* image)
{
    if (image == nullptr)
        return;
    if (gMivoAppBase != nullptr && gMivoAppBase->IsHardwareRendering())
        g.DrawImageTransformedSubpixel(image, Transform, 0, 0);
    else
        g.DrawImageTransformed(image, Transform, 0, 0);
}

} // namespace Mivo
