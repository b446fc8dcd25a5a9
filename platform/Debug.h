#pragma once
// The debugger output of the original program. Here it is the standard error stream, one
// write per message so that lines from several threads do not interleave.

#include <string_view>

namespace platform {

void DebugOutput(std::string_view text);

} // namespace platform
