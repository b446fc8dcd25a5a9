#pragma once
// The process's own command line, for programs whose entry function takes no arguments.
// Thread-safe.

#include <string>
#include <vector>

namespace platform {

// The program path followed by its arguments, as the process was started; empty when the
// system does not tell.
std::vector<std::string> ProcessArguments();

} // namespace platform
