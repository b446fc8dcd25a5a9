#pragma once
// The picture the program shows at start: a white border round the draw buffer and four
// bands in red, green, blue and white inside it, so that a glance (or a screenshot) tells
// whether the display shows the whole buffer in the right colours.

namespace Mivo {

class Graphics;

// Draws the picture over width x height pixels of `g`'s destination.
void DrawTestFrame(Graphics& g, int width, int height);

} // namespace Mivo
