/*
 * Reads PCM bytes from a RIFF WAVE file or a decoded block, and holds the format record's
 * conversions and the base reader's descriptor handling. Open finds the format and the data by
 * scanning chunks, while OpenDecoded takes both from a fixed header; Read then works from
 * `dataStart`, `dataSize` and `position` alone. `position` shadows the descriptor's own offset, so
 * code that seeks the file must set it too. The scan answers trouble with false, which Open turns
 * into errSnd_e 6.
 */
#include "library/WaveFile_t.h"

#include "library/errSnd_e.h"
#include "library/errStg_e.h"

#include <algorithm>
#include <cstring>

namespace Sound {
namespace {

// Built from shifts, so neither the machine's byte order nor the alignment of `p` matters.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Packs a chunk name in the order U32 reads it, so that words from the file compare directly:
// "RIFF" is 0x46464952.
constexpr uint32_t Tag(const char (&t)[5]) { return uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 | uint32_t(uint8_t(t[2])) << 16 | uint32_t(uint8_t(t[3])) << 24; }

// A RIFF scan over one descriptor; any short read or impossible seek ends it.
class RiffScanner {
public:
    explicit RiffScanner(FileDescr_t& f) : file(f), size(f.GetSize()) {}

    bool ReadWord(uint32_t& value)
    {
        uint8_t bytes[4];
        uint32_t count = 0;
        file.Read(bytes, 4, &count);
        value = U32(bytes);
        return count == 4;
    }
    bool ReadBytes(uint8_t* out, uint32_t length)
    {
        uint32_t count = 0;
        file.Read(out, length, &count);
        return count == length;
    }
    uint32_t Position()
    {
        uint32_t position = 0;
        // A relative seek by 0 moves nothing and reports the current offset.
        file.Seek(1, 0, &position);
        return position;
    }
    // Moves forward by `length` bytes; false when that leaves the file.
    bool Skip(uint64_t length)
    {
        // Summed in 64 bits: in 32 bits, position 100 plus a length of 0xFFFFFFF0 would wrap to 84
        // and pass the check as a jump backwards.
        uint64_t target = uint64_t(Position()) + length;
        // Landing exactly on the end is allowed; the next ReadWord then comes up short and ends
        // the scan.
        if (target > size)
            return false;
        uint32_t reached = 0;
        file.Seek(0, static_cast<int32_t>(target), &reached);
        return reached == target;
    }
    uint32_t Size() const { return size; }

private:
    FileDescr_t& file;
    uint32_t size;
};

} // namespace

WaveFormat_t WaveFormat_t::FromBytes(const uint8_t* bytes, uint32_t length)
{
    // The zero-filled copy lets a short record be parsed at fixed offsets: a 16-byte one has no
    // extraSize, which reads as 0.
    uint8_t full[kBytes] = {};
    std::memcpy(full, bytes, std::min(length, kBytes));
    WaveFormat_t f;
    f.formatTag = U16(full);
    f.channels = U16(full + 2);
    f.samplesPerSec = U32(full + 4);
    f.avgBytesPerSec = U32(full + 8);
    f.blockAlign = U16(full + 12);
    f.bitsPerSample = U16(full + 14);
    f.extraSize = U16(full + 16);
    return f;
}

// Writes the offsets that FromBytes reads, so the two must change together; `out` needs room for
// kBytes bytes.
void WaveFormat_t::ToBytes(uint8_t* out) const
{
    auto put16 = [&](int at, uint16_t v) { out[at] = uint8_t(v), out[at + 1] = uint8_t(v >> 8); };
    auto put32 = [&](int at, uint32_t v) { put16(at, uint16_t(v)), put16(at + 2, uint16_t(v >> 16)); };
    put16(0, formatTag);
    put16(2, channels);
    put32(4, samplesPerSec);
    put32(8, avgBytesPerSec);
    put16(12, blockAlign);
    put16(14, bitsPerSample);
    put16(16, extraSize);
}

bool ReadRiffHeader(FileDescr_t* file, WaveFormat_t* format, uint32_t* dataSize, uint32_t* dataStart)
{
    if (!file || !format || !dataSize || !dataStart)
        return false;
    *dataSize = 0;
    try {
        RiffScanner scan(*file);
        uint32_t id = 0, riffSize = 0, form = 0;
        // The RIFF size is read only to step past it; chunks are checked against the size of the
        // file itself.
        if (!scan.ReadWord(id) || !scan.ReadWord(riffSize) || !scan.ReadWord(form) || id != Tag("RIFF") ||
            form != Tag("WAVE"))
            return false;
        bool haveFormat = false, haveData = false;
        for (;;) {
            uint32_t chunk = 0, length = 0;
            if (!scan.ReadWord(chunk) || !scan.ReadWord(length))
                return false;
            // Chunks are padded to an even length, so one of 5 bytes takes 6. The 64-bit sum keeps
            // a length of 0xFFFFFFFF from wrapping to 0.
            uint64_t padded = uint64_t(length) + (length & 1);
            if (chunk == Tag("fmt ") && !haveFormat) {
                // Only the record's 18 bytes are kept; an extensible format's tail is skipped.
                if (length < 14)
                    return false;
                uint8_t bytes[WaveFormat_t::kBytes];
                uint32_t keep = std::min(length, WaveFormat_t::kBytes);
                if (!scan.ReadBytes(bytes, keep))
                    return false;
                *format = WaveFormat_t::FromBytes(bytes, keep);
                haveFormat = true;
                // Returning before the skip means that a cut-off tail of this chunk does no harm
                // once the data is known.
                if (haveData)
                    return true;
                // `keep` bytes are already consumed: a 40-byte chunk leaves 22 to skip.
                if (!scan.Skip(padded - keep))
                    return false;
            } else if (chunk == Tag("data") && !haveData) {
                *dataStart = scan.Position();
                // A data chunk claiming more than the file holds is cut to what is there.
                *dataSize = std::min(length, scan.Size() - std::min(scan.Size(), *dataStart));
                haveData = true;
                if (haveFormat)
                    return true;
                // Going on to look for the format needs the whole chunk to fit in the file, so a
                // cut-off data chunk is accepted only when the format came first.
                if (!scan.Skip(padded))
                    return false;
            } else if (!scan.Skip(padded)) {
                return false;
            }
        }
    } catch (const errStg_e&) {
        return false;
    }
}

WaveFile_t::~WaveFile_t() { ReleaseFile(); }

void WaveFile_t::ReleaseFile()
{
    // `file` is cleared first, so a repeated call closes nothing twice; `ownedFile` goes last
    // because `closing` may be the very object it owns.
    FileDescr_t* closing = file;
    file = nullptr;
    if (closing) {
        try {
            closing->Close();
        } catch (const errStg_e&) {
            // Nothing was written through a reader; a failed close loses nothing.
        }
    }
    ownedFile.reset();
}

void WaveFile_t::Close() { ReleaseFile(); }

void WaveFile_t::OpenMemory(const void* data, uint32_t size)
{
    // Assigning `ownedFile` destroys the descriptor it held, which `file` may still point to, so
    // that one is closed first.
    ReleaseFile();
    ownedFile = CreateMemoryFileDescr(data, size, 0);
    Open(ownedFile.get());
}

WaveWavFile_t::~WaveWavFile_t() = default;

void WaveWavFile_t::Open(FileDescr_t* descr)
{
    if (file && file != descr)
        ReleaseFile(); // a file opened earlier; OpenMemory has already released its own
    // Taken before the scan, so that ReleaseFile also closes a descriptor whose header turns out
    // bad.
    file = descr;
    if (!ReadRiffHeader(file, &format, &dataSize, &dataStart)) {
        ReleaseFile();
        throw errSnd_e(6);
    }
    // The scan may end past the data (a "fmt " chunk after it); reads start at the data.
    file->Seek(0, static_cast<int32_t>(dataStart), nullptr);
    // Counted from the start of the file, not of the data.
    position = dataStart;
}

void WaveWavFile_t::OpenDecoded(const void* data, uint32_t size)
{
    constexpr uint32_t kHeader = WaveFormat_t::kBytes + 4;
    // Released before the check, so a refused block still leaves the reader closed.
    ReleaseFile();
    if (!data || size < kHeader)
        throw errSnd_e(6);
    auto* bytes = static_cast<const uint8_t*>(data);
    ownedFile = CreateMemoryFileDescr(data, size, 0);
    file = ownedFile.get();
    format = WaveFormat_t::FromBytes(bytes, WaveFormat_t::kBytes);
    // The stored count is cut to what the block holds: 1022 bytes leave room for at most 1000
    // after the 22-byte header.
    dataSize = std::min(U32(bytes + WaveFormat_t::kBytes), size - kHeader);
    dataStart = position = kHeader;
    file->Seek(0, kHeader, nullptr);
}

uint32_t WaveWavFile_t::Read(void* destination, uint32_t bytes, uint32_t* bytesRead)
{
    if (!file)
        throw errSnd_e(8);
    // Set before the storage is touched, so the caller sees 0 if that read throws.
    if (bytesRead)
        *bytesRead = 0;
    uint32_t end = dataStart + dataSize;
    // With the data at 44, 100 bytes long, and `position` 140, a request for 10 bytes gets 4; at
    // the end it gets 0.
    uint32_t count = std::min(bytes, position < end ? end - position : 0);
    uint32_t got = 0;
    if (count)
        file->Read(destination, count, &got);
    // Advances by what was really read, which keeps `position` in step with the descriptor after a
    // short read.
    position += got;
    if (bytesRead)
        *bytesRead = got;
    return got;
}

int WaveWavFile_t::GetLengthMs()
{
    if (format.avgBytesPerSec == 0)
        return 0;
    // Multiplied in 64 bits, since 32 would overflow above about 4 MB of data; 176400 bytes at
    // 88200 a second give 2000 ms.
    return static_cast<int>(uint64_t(dataSize) * 1000 / format.avgBytesPerSec);
}

void WaveWavFile_t::Rewind()
{
    // A reader that has found no data yet has `dataStart` 0, and rewinding it does nothing. Close
    // leaves `dataStart` as it was, so rewinding a closed reader throws 8 instead.
    if (dataStart == 0)
        return;
    if (!file)
        throw errSnd_e(8);
    file->Seek(0, static_cast<int32_t>(dataStart), nullptr);
    position = dataStart;
}

} // namespace Sound
