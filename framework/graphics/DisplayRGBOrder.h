#pragma once
// Whether the screen's masks put red above green above blue (blue mask < green mask < red
// mask). The display sets it whenever it creates a surface; the surface blitters read it to
// choose their channel-order forms. Process-wide; atomic because the loading thread may
// create surfaces while the main thread draws.

#include <atomic>

namespace Mivo {

inline std::atomic<bool> DisplayRGBOrder{true};

} // namespace Mivo
