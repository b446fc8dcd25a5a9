/*
 * Paints from back to front: black over the whole buffer, then the bands, then the border strips
 * along the edges, with 4 black pixels left between border and bands.
 */
#include "game/shell/TestFrame.h"

#include "framework/graphics/Graphics.h"

namespace Mivo {

namespace {
constexpr int kBorder = 4;
constexpr int kMargin = 8; // from the buffer's edge to the bands
} // namespace

void DrawTestFrame(Graphics& g, int width, int height)
{
    g.SetColor(Color::Black);
    g.FillRect(0, 0, width, height);
    // Rounds down: width 803 gives 787 / 4 = 196, leaving 3 spare black pixels at the right.
    const int bandWidth = (width - 2 * kMargin) / 4;
    const int bands[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    for (int i = 0; i < 4; ++i) {
        g.SetColor(Color(bands[i]));
        g.FillRect(kMargin + i * bandWidth, kMargin, bandWidth, height - 2 * kMargin);
    }
    g.SetColor(Color::White);
    g.FillRect(0, 0, width, kBorder);
    g.FillRect(0, height - kBorder, width, kBorder);
    g.FillRect(0, 0, kBorder, height);
    g.FillRect(width - kBorder, 0, kBorder, height);
}

} // namespace Mivo
