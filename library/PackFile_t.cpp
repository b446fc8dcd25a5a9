/*
 * Reads or writes a compressed file as one unit, the constructor choosing the direction. For
 * reading, it checks the header against the real file size and inflates everything into the
 * buffer, which then serves reads and seeks. For writing, each call feeds the deflate stream,
 * whose output collects in the same buffer until the finish step puts header and data on disk. An
 * error sets a flag that later calls test.
 */
#include "library/PackFile_t.h"

#include "platform/File.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Deflate cannot compress better than 1032 to 1 (a 258-byte match coded in two bits), so a
// header claiming more than that is damaged and must not make us allocate its U bytes.
constexpr uint64_t kMaxDeflateRatio = 1032;

bool ReadU32(platform::File& file, uint32_t& value)
{
    uint8_t bytes[4];
    uint32_t count = 0;
    if (!file.Read(bytes, 4, count) || count != 4)
        return false;
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

void PutU32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

PackFile_t::PackFile_t(std::unique_ptr<platform::File> handle_, bool writing_)
    : handle(std::move(handle_)), writing(writing_)
{
    if (!handle)
        failed = true;
    else if (writing)
        PrepareForWriting();
    else
        LoadForReading();
}

PackFile_t::~PackFile_t() { Finish(); }

void PackFile_t::LoadForReading()
{
    if (!ReadU32(*handle, uncompressedSize) || !ReadU32(*handle, compressedSize)) {
        failed = true;
        return;
    }
    std::optional<uint32_t> fileSize = handle->Size();
    // The test for 8 bytes comes first so that the subtraction cannot wrap. With C = 10, a U of up
    // to 10320 passes; the product is computed in 64 bits and cannot overflow.
    bool sane = fileSize && *fileSize >= 8 && compressedSize <= *fileSize - 8 &&
                uncompressedSize <= kMaxDeflateRatio * compressedSize;
    if (!sane) {
        failed = true;
        return;
    }
    try {
        std::vector<uint8_t> input(compressedSize);
        uint32_t count = 0;
        buffer.resize(uncompressedSize);
        if (!handle->Read(input.data(), compressedSize, count) || count != compressedSize || !InflateAll(input))
            failed = true;
    } catch (const std::bad_alloc&) {
        failed = true;
    }
}

bool PackFile_t::InflateAll(const std::vector<uint8_t>& input)
{
    z_stream inflater{};
    inflater.next_in = const_cast<Bytef*>(input.data());
    inflater.avail_in = static_cast<uInt>(input.size());
    // An empty file still needs somewhere for a stray output byte to go, so that a stream
    // with content is caught rather than reported as a buffer error.
    uint8_t spare = 0;
    inflater.next_out = buffer.empty() ? &spare : buffer.data();
    inflater.avail_out = buffer.empty() ? 1 : static_cast<uInt>(buffer.size());
    if (inflateInit(&inflater) != Z_OK)
        return false;
    int result = inflate(&inflater, Z_FINISH);
    // Both conditions are needed: a stream that ends before U bytes fails on the total, and one
    // that needs more room than the buffer has does not reach Z_STREAM_END.
    bool complete = result == Z_STREAM_END && inflater.total_out == uncompressedSize;
    inflateEnd(&inflater);
    return complete;
}

void PackFile_t::PrepareForWriting()
{
    try {
        buffer.resize(capacity);
    } catch (const std::bad_alloc&) {
        failed = true;
        return;
    }
    if (deflateInit(&stream, 1) != Z_OK) {
        failed = true;
        return;
    }
    // Set only after deflateInit succeeded, so that Finish ends no state that was never set up.
    streamReady = true;
    stream.next_out = buffer.data();
    stream.avail_out = capacity;
}

// Runs deflate until the input is used up or, with Z_FINISH, the stream has ended, and returns
// true only with output space left over. A Z_BUF_ERROR is not treated as a failure, since it only
// means that this call could make no progress.
bool PackFile_t::Deflate(int flush)
{
    for (;;) {
        int result = deflate(&stream, flush);
        if (result == Z_STREAM_ERROR)
            return false;
        bool done = flush == Z_FINISH ? result == Z_STREAM_END : stream.avail_in == 0;
        if (done && stream.avail_out > 0)
            return true;
        if (stream.avail_out == 0) {
            // Keeps the capacity within 32 bits: it can reach 858 steps, 4,290,000,000 bytes, and
            // the next step is refused.
            if (uint64_t(capacity) + kGrowStep > UINT32_MAX)
                return false;
            // Resizing may move the buffer, so the write position is kept as an offset and the
            // pointer rebuilt from it.
            size_t offset = static_cast<size_t>(stream.next_out - buffer.data());
            try {
                buffer.resize(capacity + kGrowStep);
            } catch (const std::bad_alloc&) {
                return false;
            }
            capacity += kGrowStep;
            stream.next_out = buffer.data() + offset;
            stream.avail_out = kGrowStep;
        }
    }
}

int PackFile_t::Read(void* destination, uint32_t length, uint32_t* count)
{
    if (failed)
        return -1;
    // `readPos` never passes `uncompressedSize`, so the subtraction cannot wrap. At the end of the
    // content a read succeeds with a count of 0.
    uint32_t n = writing ? 0 : std::min(length, uncompressedSize - readPos);
    if (n)
        std::memcpy(destination, buffer.data() + readPos, n);
    readPos += n;
    if (count)
        *count = n;
    return 0;
}

int PackFile_t::Write(const void* source, uint32_t length, uint32_t* count)
{
    if (failed || !writing)
        return -1;
    // Set before compressing, so that Finish reports a write that failed. A write of zero bytes
    // counts as well and yields a file with U = 0.
    written = true;
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(source));
    stream.avail_in = length;
    if (!Deflate(Z_NO_FLUSH)) {
        failed = true;
        return -1;
    }
    if (count)
        *count = length;
    return 0;
}

int PackFile_t::Seek(int origin, int32_t offset, uint32_t* newPosition)
{
    if (failed)
        return -1;
    if (writing) {
        if (newPosition)
            *newPosition = writePos;
        return 0;
    }
    uint32_t base = origin == 1 ? readPos : origin == 2 ? uncompressedSize : 0;
    // A negative offset works through unsigned wraparound: from base 100, an offset of -30 gives
    // 70.
    uint32_t target = base + static_cast<uint32_t>(offset);
    readPos = std::min(target, uncompressedSize);
    if (newPosition)
        *newPosition = readPos;
    return 0;
}

bool PackFile_t::WriteOut()
{
    // The stream must be finished first, because only then are its totals final. They are checked
    // because the header has 32 bits for each.
    if (!Deflate(Z_FINISH) || stream.total_in > UINT32_MAX || stream.total_out > UINT32_MAX)
        return false;
    uint8_t header[8];
    PutU32(header, static_cast<uint32_t>(stream.total_in));
    PutU32(header + 4, static_cast<uint32_t>(stream.total_out));
    return handle->Write(header, 8) && handle->Write(buffer.data(), static_cast<uint32_t>(stream.total_out));
}

bool PackFile_t::Finish()
{
    if (finished)
        return true;
    finished = true;
    bool ok = true;
    // A stream that failed part way writes nothing, not even the header, and a writer that
    // received no data just closes its handle.
    if (writing && written)
        ok = !failed && WriteOut();
    // Comes after WriteOut, which still needs the deflate state and the buffer.
    if (streamReady)
        deflateEnd(&stream);
    streamReady = false;
    buffer = {};
    if (handle && !handle->Close())
        ok = false;
    return ok;
}
