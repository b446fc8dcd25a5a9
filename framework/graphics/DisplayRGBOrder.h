#pragma once
// Whether the screen's masks put red above green above blue (blue mask < green mask < red
// mask). The display sets it whenever it creates a surface; the surface blitters read it to
// choose their channel-order forms. Process-wide, written only while the display lock is
// held and no drawing runs.

namespace Mivo {

inline bool DisplayRGBOrder = false;

} // namespace Mivo
