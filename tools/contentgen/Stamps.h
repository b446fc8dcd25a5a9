#pragma once
// Composition through the framework's drawing context: small pictures ("stamps") placed,
// turned and faded onto a larger one with `Graphics`, the way the game itself draws.

#include "tools/contentgen/Canvas.h"

#include <vector>

namespace Mivo::ContentGen {

struct Stamp {
    Canvas picture;
    int x = 0; // top-left corner before turning
    int y = 0;
    double angle = 0; // radians, about the picture's centre
    int alpha = 255;
};

// `base` with every stamp drawn over it in order.
Canvas Compose(const Canvas& base, const std::vector<Stamp>& stamps);

} // namespace Mivo::ContentGen
