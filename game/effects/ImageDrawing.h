#pragma once
// The small drawing helpers shared by the sprites, image holders and particles: the test for
// the 3D mode, the one-call draw of a picture with an alpha, and the draw that every holder
// ends with.
//
// In 3D mode pictures go to float positions (the sub-pixel draws); otherwise positions are
// truncated toward zero and the integer draws are used. Threads: main thread only.

#include "framework/graphics/Rect.h"

#include <cstddef>

namespace Mivo {

class Graphics;
class Image;
class PlaneTransform;

// True while the application draws through the 3D renderer.
bool DrawsIn3D();

// The index step between the sparks an effect draws: 1 in 3D mode, `softwareStride` in
// software, where drawing every spark costs too much.
size_t SparkDrawStride(size_t softwareStride);

// `source` of `image` (the whole picture when its width is 0) with its top-left corner at
// (x, y): at the float position when `floatPosition`, else at (x, y) truncated toward zero.
// Nothing for a null image.
void DrawImageAt(Graphics& g, Image* image, float x, float y, const Rect& source, bool floatPosition);

// The picture at (x, y) with an alpha: when `alpha` is not 255, tinting goes on with white at
// that alpha and is switched off afterwards (not restored). Float position in 3D mode.
// `source` of `image` (the whole picture when its width is 0) centred on the origin under
// `transform`: the sub-pixel draw in 3D mode, else the integer one. Nothing for a null image.
void DrawImageTransformedAt(Graphics& g, Image* image, const PlaneTransform& transform, const Rect& source);

void DrawImageWithAlpha(Graphics& g, Image* image, float x, float y, const Rect& source, int alpha);

} // namespace Mivo
