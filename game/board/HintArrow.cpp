/*
 * Shows a pulsing arrow for a fixed number of updates, counting them beside the pulse; once
 * finished, both updating and drawing do nothing.
 */
#include "game/board/HintArrow.h"

#include "framework/graphics/Graphics.h"
#include "game/shell/ResourceId.h"

namespace Mivo {

HintArrow::HintArrow(int x1, int y1, int x2, int y2)
    : ArrowImage(x1 == x2 ? Res::IMAGE_HINT_VERT : Res::IMAGE_HINT_HORZ), Pulse(x1, y1, x2, y2)
{
}

void HintArrow::Update()
{
    if (Finished)
        return;
    // The 100th update still steps the pulse, but Draw shows nothing from then on.
    if (++Ticks >= kLifeTicks)
        Finished = true;
    Pulse.Step();
}

void HintArrow::Draw(Graphics* g, float alpha)
{
    if (Finished)
        return;
    bool tinted = g->GetTintImages();
    Color color = g->GetColor();
    if (alpha != 255.0f) {
        g->SetTintImages(true);
        g->SetColor(Color(255, 255, 255, int(alpha)));
    }
    Pulse.Draw(*g, ArrowImage);
    g->SetTintImages(tinted);
    g->SetColor(color);
}

} // namespace Mivo
