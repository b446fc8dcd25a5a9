#pragma once
// What the writers of files in this folder (File.cpp, AtomicFile.cpp) share.

namespace platform {

// Makes a write beyond the process's file-size limit (`ulimit -f`) fail with EFBIG, which
// the writers report as a failed write, instead of ending the whole program by SIGXFSZ.
// Done once per process, and only while the signal has its default action: a handler that
// the program installed stays. Any thread.
void ReportFileSizeLimitAsError();

} // namespace platform
