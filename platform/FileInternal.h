#pragma once
// What the readers and writers of files in this folder (File.cpp, MappedFile.cpp,
// AtomicFile.cpp, Debug.cpp) share.

#include <string>

namespace platform {

// Opens the existing regular file at `resolved` (a path `ResolvePath` has already resolved)
// for reading; -1 when it is missing or cannot be read, and when it is anything but a regular
// file: a folder, a pipe, a device or a socket planted under a file's name is a file that
// will not open. Opening never waits (a pipe would wait for a writer) and never touches a
// device. The descriptor reads as any other (blocking, closed on exec).
int OpenRegularForReading(const std::string& resolved);

// Makes a write beyond the process's file-size limit (`ulimit -f`) fail with EFBIG, which
// the writers report as a failed write, instead of ending the whole program by SIGXFSZ.
// Done once per process, and only while the signal has its default action: a handler that
// the program installed stays. Any thread.
void ReportFileSizeLimitAsError();

} // namespace platform
