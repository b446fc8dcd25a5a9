#pragma once
// An open file of a storage, and the growable byte buffer behind memory files.
//
// A descriptor with an owner is served by that storage (library/Stg_t.h): the disk storage
// destroys it in `CloseFile`, the memory storage keeps it as long as the file exists. A
// free-standing descriptor (`CreateMemoryFileDescr`) reads a block of memory; its creator
// destroys it. One thread at a time uses a descriptor.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class File;
}
class Stg_t;
class PackFile_t;

// Bytes of a memory file with a read/write position.
struct MemFileBuffer {
    uint8_t* data = nullptr;
    uint32_t position = 0;
    uint32_t size = 0;
    uint32_t capacity = 0;
    bool owned = false; // the buffer allocated `data` and frees it
    bool open = false;

    // The largest capacity a buffer grows to; a write past it fails.
    static constexpr uint32_t kMaxCapacity = 0x80000000u;

    // With `copy`, the buffer allocates the smallest power of two that holds `length` bytes
    // (at least 1) and copies the block; without, it borrows `data`, which must outlive it.
    // Throws std::bad_alloc.
    MemFileBuffer(const void* source, uint32_t length, bool copy);
    ~MemFileBuffer();
    MemFileBuffer(const MemFileBuffer&) = delete;
    MemFileBuffer& operator=(const MemFileBuffer&) = delete;

    // Copies up to `length` bytes from the position; a closed buffer does nothing.
    void Read(void* destination, uint32_t length, uint32_t* count);
    // Moves the position (origin 0 start, 1 current, 2 end, other: unchanged); a target past
    // the end puts it at 0. A closed buffer does nothing.
    void Seek(int origin, int32_t offset, uint32_t* newPosition);
    // Writes at the position and makes its end the file's end. Only an open, owned buffer
    // takes writes; others do nothing and return true. False, with nothing changed, when
    // the file would grow past kMaxCapacity or memory runs out.
    bool Write(const void* source, uint32_t length, uint32_t* count);

private:
    std::unique_ptr<uint8_t[]> storage; // `data` when owned
};

class FileDescr_t {
public:
    enum Kind { kPlain = 0, kCompressed = 1 };

    FileDescr_t(Stg_t* owner, std::string name, int writable);
    virtual ~FileDescr_t();

    // Served by the owner's ReadFile, Seek, GetSize and CloseFile, or by the buffer of a
    // free-standing descriptor. Storage failures throw errStg_e.
    int Read(void* destination, uint32_t length, uint32_t* count);
    int Seek(int origin, int32_t offset, uint32_t* newPosition);
    uint32_t GetSize();
    // Ends the use of the file. A free-standing descriptor frees its buffer and stays
    // valid, now reading nothing; after the disk storage's close the descriptor is gone.
    void Close();

    Stg_t* owner;
    std::string name; // last path component, normalised
    int writable;
    int kind = kPlain; // any other value fails every access with code 22
    // The open object, one of the three by the storage that made the descriptor.
    std::unique_ptr<platform::File> file;  // plain disk file
    std::unique_ptr<PackFile_t> pack;      // compressed disk file
    std::unique_ptr<MemFileBuffer> buffer; // memory file or free-standing block
};

// A free-standing descriptor (no owner, empty name, read only) over a block of memory;
// with `copy` 0 the block is borrowed and must outlive the descriptor.
std::unique_ptr<FileDescr_t> CreateMemoryFileDescr(const void* data, uint32_t length, int copy);

// `FileDescr_t::Read` and `GetSize` that refuse a null descriptor with code 2 (mode 8 and 3).
int ReadFileChecked(FileDescr_t* descr, void* destination, uint32_t length, uint32_t* count);
uint32_t GetFileSizeChecked(FileDescr_t* descr);
