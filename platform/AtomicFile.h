#pragma once
// Whole-file replacement that never leaves a half-written file behind.
//
// The bytes go to a temporary file beside the target, are flushed to the disk and then
// renamed over the target, whose folder is flushed in turn, so a reader sees either the old
// content or the new one, also after a power cut. Used for
// settings and for files the program saves. Thread-safe; two writers of the same file race
// only in which complete content wins.

#include <cstddef>
#include <string_view>

namespace platform {

// Replaces the file at `path` (the program's name, see `ResolvePath`) with `length` bytes.
// False when any step fails; the old file is then untouched and no temporary file remains.
bool ReplaceFileContents(std::string_view path, const void* data, size_t length);

// Tests: makes the next writes fail once `bytes` bytes have been written, as a full disk
// would; a negative value turns the fault off.
void InjectWriteFailureAfter(long long bytes);

} // namespace platform
