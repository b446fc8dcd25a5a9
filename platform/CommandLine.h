#pragma once
// The process's own command line, for programs whose entry function takes no arguments.
// Thread-safe.

#include <string>
#include <vector>

namespace platform {

// The program path followed by its arguments, as the process was started; empty when the
// system does not tell.
std::vector<std::string> ProcessArguments();

// Makes ProcessArguments return `arguments` instead, for an application object run inside a
// test runner whose own arguments are not the program's; an empty list restores the real ones.
void SetProcessArguments(std::vector<std::string> arguments);

} // namespace platform
