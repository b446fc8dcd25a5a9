#pragma once
// Whole-file replacement that never leaves a half-written file behind.
//
// The bytes go to a temporary file of this write alone beside the target, are flushed to the
// disk and then renamed over the target, whose folder is flushed in turn, so a reader sees
// either the old content or the new one, also after a power cut. Used for settings and for
// files the program saves. Thread-safe, and safe between processes: each write has its own
// temporary file, created new (never an existing name, never through a link), so two writers
// of the same file, in one process or in two, race only in which complete content wins.
//
// A temporary file is "<target>.<six letters or digits>.tmp" and stays locked while it is
// written. One that nobody holds was left by a write that never ended (a kill, a power cut);
// the next write of the same target removes it, and the one of the older form
// "<target>.tmp" too.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Replaces the file at `path` (the program's name, see `ResolvePath`) with `length` bytes.
// False when any step fails (no room, no right to write, a file-size limit, an I/O error);
// the old file is then untouched and no temporary file remains.
bool ReplaceFileContents(std::string_view path, const void* data, size_t length);

// Tests: makes the next writes fail once `bytes` bytes have been written, as a full disk
// would; a negative value turns the fault off.
void InjectWriteFailureAfter(long long bytes);

// Tests: called with the temporary file's path once it is created and locked, before a byte
// is written to it, in every later write; null turns it off. Lets a test run another writer
// between the steps of this one.
void SetTemporaryFileHook(void (*hook)(const std::string& temporaryPath));

} // namespace platform
