#pragma once
// A ".cdf" file: one zlib stream behind an 8-byte header, read or written whole.
//
// Layout (little-endian): uncompressed size U (4 bytes), compressed size C (4 bytes), then C
// bytes of zlib data (RFC 1950) that inflate to exactly U bytes. Reading inflates the whole
// file when it opens and then serves reads and seeks from memory. Writing deflates at level
// 1 into a memory buffer that grows in 5,000,000-byte steps, and writes the file at `Finish`.
// A damaged file still opens; its first `Read` or `Seek` then fails. The object owns the file
// handle. One thread at a time.

#include <cstdint>
#include <memory>
#include <vector>

#include <zlib.h>

namespace platform {
class File;
}

class PackFile_t {
public:
    // Output buffer step while writing.
    static constexpr uint32_t kGrowStep = 5'000'000;

    // Takes over `handle` (may be null, which fails the stream). Never throws.
    PackFile_t(std::unique_ptr<platform::File> handle, bool writing);
    // Finishes a written file when `Finish` was not called, ignoring failures.
    ~PackFile_t();
    PackFile_t(const PackFile_t&) = delete;
    PackFile_t& operator=(const PackFile_t&) = delete;

    // 0 on success, -1 once the stream has failed.
    int Read(void* destination, uint32_t length, uint32_t* count);
    int Write(const void* source, uint32_t length, uint32_t* count);
    // Reading: moves within the content, a target past the end goes to the end. Writing:
    // always position 0 and changes nothing.
    int Seek(int origin, int32_t offset, uint32_t* newPosition);
    // U from the header while reading (0 when no header could be read); 0 while writing.
    uint32_t UncompressedSize() const { return uncompressedSize; }
    bool Failed() const { return failed; }

    // Writes a file that received data (header, then the stream) and closes the handle.
    // False when the file could not be written completely or closed. Later calls do nothing.
    bool Finish();

private:
    void LoadForReading();
    bool InflateAll(const std::vector<uint8_t>& input);
    void PrepareForWriting();
    bool Deflate(int flush);
    bool WriteOut();

    uint32_t capacity = kGrowStep;
    std::unique_ptr<platform::File> handle;
    z_stream stream{};
    bool streamReady = false; // deflate state initialised and not yet ended
    bool written = false;
    bool writing;
    std::vector<uint8_t> buffer; // content (reading) or compressed output (writing)
    uint32_t readPos = 0;
    uint32_t writePos = 0;
    uint32_t uncompressedSize = 0;
    uint32_t compressedSize = 0;
    bool failed = false;
    bool finished = false;
};
