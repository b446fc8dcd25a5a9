/*
 * Serves reads, seeks, writes and size queries on a block of memory, and passes the same calls on
 * an open file to whichever storage owns it. A descriptor with an owner sends each call to that
 * storage and passes itself along; without one it works on its own buffer, and once that is gone
 * reads and seeks do nothing. The buffer keeps its position at or below its size, which the length
 * arithmetic in reading relies on.
 */
#include "library/FileDescr_t.h"

#include "library/PackFile_t.h"
#include "library/Stg_t.h"
#include "library/errStg_e.h"
#include "platform/File.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t PowerOfTwoAtLeast(uint64_t n)
{
    // Doubles from 1, so 0 gives 1 and 5 gives 8 (1, 2, 4, 8). The 64-bit counter lets the loop
    // reach a power above the 32-bit range instead of wrapping to 0 and running on.
    uint64_t capacity = 1;
    while (capacity < n)
        capacity <<= 1;
    return static_cast<uint32_t>(capacity);
}

} // namespace

MemFileBuffer::MemFileBuffer(const void* source, uint32_t length, bool copy) : size(length), open(true)
{
    if (!copy) {
        data = static_cast<uint8_t*>(const_cast<void*>(source));
        return;
    }
    capacity = PowerOfTwoAtLeast(length);
    storage = std::make_unique<uint8_t[]>(capacity);
    data = storage.get();
    owned = true;
    if (source && length)
        std::memcpy(data, source, length);
}

MemFileBuffer::~MemFileBuffer() = default;

void MemFileBuffer::Read(void* destination, uint32_t length, uint32_t* count)
{
    if (!open)
        return;
    // The subtraction cannot wrap while the position stays within the size; at the end it gives 0,
    // and the read reports 0 bytes.
    uint32_t n = std::min(length, size - position);
    if (n)
        std::memcpy(destination, data + position, n);
    position += n;
    if (count)
        *count = n;
}

void MemFileBuffer::Seek(int origin, int32_t offset, uint32_t* newPosition)
{
    if (!open)
        return;
    uint32_t target = position;
    if (origin == 0)
        target = static_cast<uint32_t>(offset);
    else if (origin == 1)
        target = position + static_cast<uint32_t>(offset);
    else if (origin == 2)
        target = size + static_cast<uint32_t>(offset);
    // A negative offset works through unsigned wrap-around: from position 10, -3 gives 7. Going
    // before the start, such as -5 from position 2, wraps to a huge number and so lands on 0 like
    // a target past the end.
    position = target > size ? 0 : target;
    if (newPosition)
        *newPosition = position;
}

bool MemFileBuffer::Write(const void* source, uint32_t length, uint32_t* count)
{
    if (!open || !owned)
        return true;
    uint64_t end = uint64_t(position) + length;
    if (end > kMaxCapacity)
        return false;
    // With capacity 8, position 6 and 5 new bytes, the end is 11 and the buffer grows to 16. The
    // old block is released only after its bytes are copied, so a failed allocation leaves the
    // file as it was.
    if (end > capacity) {
        uint32_t grown = PowerOfTwoAtLeast(end);
        std::unique_ptr<uint8_t[]> bigger(new (std::nothrow) uint8_t[grown]);
        if (!bigger)
            return false;
        if (size)
            std::memcpy(bigger.get(), data, size);
        storage = std::move(bigger);
        data = storage.get();
        capacity = grown;
    }
    if (length)
        std::memcpy(data + position, source, length);
    // Bytes behind the written range are cut off: writing 2 bytes at position 4 of a 10-byte file
    // leaves 6.
    size = static_cast<uint32_t>(end);
    position = size;
    if (count)
        *count = length;
    return true;
}

FileDescr_t::FileDescr_t(Stg_t* owner_, std::string name_, int writable_)
    : owner(owner_), name(std::move(name_)), writable(writable_)
{
}

FileDescr_t::~FileDescr_t() = default;

int FileDescr_t::Read(void* destination, uint32_t length, uint32_t* count)
{
    if (owner)
        return owner->ReadFile(this, destination, length, count);
    if (buffer)
        buffer->Read(destination, length, count);
    return 0;
}

int FileDescr_t::Seek(int origin, int32_t offset, uint32_t* newPosition)
{
    if (owner)
        return owner->Seek(this, origin, offset, newPosition);
    if (buffer)
        buffer->Seek(origin, offset, newPosition);
    return 0;
}

uint32_t FileDescr_t::GetSize()
{
    if (owner)
        return owner->GetSize(this);
    return buffer ? buffer->size : 0;
}

void FileDescr_t::Close()
{
    // The owner may destroy this object during the call, so no member can be touched after it.
    if (owner)
        owner->CloseFile(this);
    else
        buffer.reset();
}

std::unique_ptr<FileDescr_t> CreateMemoryFileDescr(const void* data, uint32_t length, int copy)
{
    auto descr = std::make_unique<FileDescr_t>(nullptr, std::string(), 0);
    descr->buffer = std::make_unique<MemFileBuffer>(data, length, copy != 0);
    return descr;
}

int ReadFileChecked(FileDescr_t* descr, void* destination, uint32_t length, uint32_t* count)
{
    if (!descr)
        throw errStg_e("", "", errStg_e::kInvalidArgument, errStg_e::kReadFile);
    return descr->Read(destination, length, count);
}

uint32_t GetFileSizeChecked(FileDescr_t* descr)
{
    if (!descr)
        throw errStg_e("", "", errStg_e::kInvalidArgument, errStg_e::kSizeMode);
    return descr->GetSize();
}
