/*
 * Loads an arrow picture matching the move's direction, owns it and draws it with an endless
 * pulse.
 */
#include "game/board/TipArrow.h"

#include "framework/app/MivoAppBase.h"
#include "framework/images/Image.h"

namespace Mivo {

TipArrow::TipArrow(int x1, int y1, int x2, int y2)
    : ImageName(x1 == x2 ? "images/tips/vert" : "images/tips/horz"), Pulse(x1, y1, x2, y2)
{
    // Without the application object nothing is loaded and ArrowImage stays null.
    if (gMivoAppBase != nullptr)
        ArrowImage = gMivoAppBase->GetImage(ImageName);
}

TipArrow::~TipArrow() { delete ArrowImage; }

void TipArrow::UpdateSmooth(float step)
{
    (void)step;
    Pulse.Step();
}

void TipArrow::Draw(Graphics* g) { Pulse.Draw(*g, ArrowImage); }

} // namespace Mivo
