#pragma once
// A read-only view of a whole file in memory.
//
// The pack-file layer serves its entries straight from such a view, so a pack is never copied
// into memory as a whole. The view stays valid until the object is destroyed; the bytes never
// change while it lives. Any thread may read the bytes; opening and destroying belong to one.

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
    uint64_t Size() const { return size_; }

private:
    MappedFile(const uint8_t* data, uint64_t size) : data_(data), size_(size) {}

    const uint8_t* data_;
    uint64_t size_;
};

} // namespace platform
