/*
 * Draws the parts of a cell at fixed offsets from the corner the caller passes; the price leaves
 * its font and white colour set in `g`, so a caller that needs its own saves the state around it.
 */
#include "game/meta/CellPainting.h"

#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "game/effects/ImageDrawing.h"
#include "game/shell/ResourceId.h"

#include <string>

namespace Mivo {

void DrawCellFace(Graphics& g, float x, float y, int face)
{
    if (Image* faces = Res::IMAGE_SHOPBUTTON)
        DrawImageWithAlpha(g, faces, x, y, faces->GetCellRect(face, 0), 255);
}

void DrawCellSign(Graphics& g, Image* image, float x, float y)
{
    DrawImageWithAlpha(g, image, x + 2, y + 2, Rect(), 255);
}

void DrawCellPrice(Graphics& g, int price, float x, float y)
{
    Font* font = Res::FONT_DEFAULT;
    if (!font)
        return;
    std::wstring text = std::to_wstring(price);
    g.SetFont(font);
    g.SetColor(Color(255, 255, 255, 255));
    // Right-aligned by taking off the text's width: at x = 200 a price 30 wide starts at 262 and
    // ends at 292.
    g.DrawString(text, int(x) + 92 - font->StringWidth(text), int(y) - font->GetHeight() + font->GetAscent() + 98);
}

} // namespace Mivo
