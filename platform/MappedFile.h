#pragma once
// A read-only view of a whole file in memory, and reads from the file at any offset.
//
// The pack-file layer reads its directory from such a view, so a pack is never copied into
// memory as a whole. The view stays valid until the object is destroyed, but touching a
// page of it that the file no longer holds (someone cut the file short meanwhile) kills the
// process with SIGBUS; `ReadAt` instead reads what the file holds now and never faults, so
// the pack-file layer reads entries with it. Any thread may read; opening and destroying
// belong to one.

#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {

class MappedFile {
public:
    // Maps the existing file `path` (any separator, any letter case, see ResolvePath).
    // Null when it is missing, not a regular file, empty or cannot be mapped.
    static std::unique_ptr<MappedFile> Open(std::string_view path);

    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const uint8_t* Data() const { return data_; }
    // The size when the file was opened.
    uint64_t Size() const { return size_; }
    // Copies up to `count` bytes from `offset` of the file into `out`; the number copied,
    // short when the file now ends before, 0 on a read error.
    size_t ReadAt(uint64_t offset, void* out, size_t count) const;

private:
    MappedFile(const uint8_t* data, uint64_t size, int fd) : data_(data), size_(size), fd_(fd) {}

    const uint8_t* data_;
    uint64_t size_;
    int fd_;
};

} // namespace platform
