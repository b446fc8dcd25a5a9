#pragma once
// The pieces both room grids draw their cells from: the button face, the buy and in-room
// signs and the price. Pictures and font are the loaded resources; a piece whose resource is
// missing is left out. Main thread only.

namespace Mivo {

class Graphics;
class Image;

// Cel columns of `IMAGE_SHOPBUTTON`.
enum CellFace { kFaceNormal = 0, kFaceHover = 1, kFaceDisabled = 2, kFaceSelected = 3 };

// The face's cel of `IMAGE_SHOPBUTTON` at (x, y).
void DrawCellFace(Graphics& g, float x, float y, int face);
// A sign in the cell's top-left corner, 2 pixels in.
void DrawCellSign(Graphics& g, Image* image, float x, float y);
// The price in white `FONT_DEFAULT`, right-aligned on x + 92, near the cell's bottom.
void DrawCellPrice(Graphics& g, int price, float x, float y);

} // namespace Mivo
