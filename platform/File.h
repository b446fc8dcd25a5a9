#pragma once
// One open file on the disk, read or written as raw bytes with a 32-bit position.
//
// Names are the program's own: either separator and any letter case (see
// platform/FileSystem.h, `ResolvePath`). A `File` owns its descriptor and closes it when
// destroyed; `Close` reports a failed close. One thread at a time uses a `File`; separate
// `File` objects may be used from separate threads.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class File {
public:
    // An existing regular file opened for reading; null when it is missing, cannot be read
    // or is no regular file (a folder, a pipe, a device). Opening never waits.
    static std::unique_ptr<File> OpenRead(std::string_view path);
    // A file created for writing, emptied when it exists; null on failure. A write beyond
    // the process's file-size limit then fails instead of ending the program.
    static std::unique_ptr<File> Create(std::string_view path);

    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Reads up to `length` bytes; `count` receives the number read (0 at the end).
    // False on a read error.
    bool Read(void* destination, uint32_t length, uint32_t& count);
    // Writes all `length` bytes; false when fewer could be written.
    bool Write(const void* source, uint32_t length);
    // Moves the position by `offset` from the start (origin 0), the current position (1) or
    // the end (2). The new position, or nullopt when it would fall before the start or past
    // 4 GB; the position is then unchanged.
    std::optional<uint32_t> Seek(int origin, int32_t offset);
    // The size in bytes; nullopt on failure or past 4 GB.
    std::optional<uint32_t> Size();
    // Closes the descriptor; false when the system reports that buffered data was lost.
    // Further calls do nothing and return true.
    bool Close();

private:
    explicit File(int descriptor) : fd(descriptor) {}
    int fd;
};

// The C library's stream on an existing regular file, opened for reading with `mode` ("r",
// "rb", "rt"); null as for `File::OpenRead`, or when the mode is not one for reading.
std::FILE* OpenReadStream(std::string_view path, const char* mode);

// The whole of an existing regular file; nullopt as for `File::OpenRead`, or when reading
// it fails.
std::optional<std::string> ReadRegularFile(std::string_view path);

// Makes a read-only file writable for its owner. Symbolic links are left alone. False when
// the file's attributes cannot be read.
bool ClearReadOnly(std::string_view path);

} // namespace platform
