// Symbolic names of the result codes of the display, 3D and sound layers.
//
// The display and renderer check every step that can fail and log the step together
// with the name of the code it returned. The codes are the 32-bit result values those
// layers report (the "DDERR_", "D3DERR_" and "DSERR_" families plus a few general
// ones).
//
// Threads: any thread.
#pragma once

#include <cstdint>
#include <string>

namespace Mivo {

// The symbol of `code`, e.g. "DDERR_OUTOFVIDEOMEMORY" for 0x8876017C. A code the table
// does not know gives its value in lower-case hexadecimal without prefix ("12345").
std::string GetDirectXErrorString(uint32_t code);

} // namespace Mivo
