#pragma once
// How a drawing operation combines the source with the destination. Carried by
// `Graphics` into every image operation; each operation defines the arithmetic.

namespace Mivo {

enum DrawMode : int {
    DRAWMODE_NORMAL = 0,   // alpha blend over the destination
    DRAWMODE_ADDITIVE = 1, // add to the destination, saturating
};

} // namespace Mivo
