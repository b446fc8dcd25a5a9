#pragma once
// The product version that the build stamps into the program.
//
// The build passes the project's version to one source file, which keeps it in the program
// behind a marker; `ReadProductVersion` finds that marker in a program file, so that the
// version can be read from the file as the desktop reads a program's version resource. The
// application takes its own version this way at construction; demos and crash reports carry
// it.
//
// Threads: any thread.

#include <string>

namespace Mivo {

// The version of this build, e.g. "0.1".
const char* BuiltProductVersion();

// The version stamped into the program file `path`; "" when the file cannot be read or
// carries no stamp. A file's answer is remembered for the rest of the run.
std::string ReadProductVersion(const std::string& path);

} // namespace Mivo
