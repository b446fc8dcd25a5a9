// The sound manager's file formats: plain and cached WAV files, Sun ".au" files, MP3 and
// Ogg Vorbis decoding, and writing the cache.

#include "framework/sound/DSoundManager.h"

#include "framework/resources/PakInterface.h"
#include "framework/sound/PcmDecoder.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/SoundSystem.h"

#include <cstring>
#include <vector>

namespace Mivo {

namespace {

// Seconds between 1601-01-01 and 1970-01-01, the two epochs of file times.
constexpr uint64_t kEpochDifference = 11644473600ull;
constexpr uint64_t kTicksPerSecond = 10000000ull;
// WriteCachedWav cuts the recorded name to this length and LoadWavFile reads no more than it, so
// both sides depend on the one value.
constexpr uint32_t kMaxDepNameLength = 255;
// Largest sound accepted, so that a corrupt size cannot ask for gigabytes.
constexpr uint64_t kMaxSoundBytes = 256ull << 20;

// A pack-layer file closed on every path, with little- and big-endian reads.
class InputFile {
public:
    explicit InputFile(const std::string& path) : handle(OpenPakFile(path, "rb")) {}
    ~InputFile()
    {
        if (handle)
            ClosePakFile(handle);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool IsOpen() const { return handle != nullptr; }
    // A short read counts as failure. The handle is used unchecked, so callers test IsOpen first.
    bool Read(void* destination, size_t bytes) { return ReadPakFile(destination, 1, bytes, handle) == bytes; }
    size_t ReadSome(void* destination, size_t bytes) { return ReadPakFile(destination, 1, bytes, handle); }
    bool Tag(const char* expected)
    {
        char tag[4];
        return Read(tag, 4) && std::memcmp(tag, expected, 4) == 0;
    }
    template <typename T>
    bool Little(T& value)
    {
        uint8_t bytes[sizeof(T)];
        if (!Read(bytes, sizeof(T)))
            return false;
        // Built from the last byte down, whatever the byte order of the machine: the bytes 22 56
        // (hex) become 0x5622, which is 22050. A failed read leaves the value as it was.
        value = 0;
        for (size_t i = sizeof(T); i-- > 0;)
            value = static_cast<T>((static_cast<uint64_t>(value) << 8) | bytes[i]);
        return true;
    }
    bool Big32(uint32_t& value)
    {
        uint8_t bytes[4];
        if (!Read(bytes, 4))
            return false;
        // The bytes are widened before shifting, since a byte of 128 or more moved up 24 bits
        // would overflow a signed int.
        value = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
        return true;
    }
    int64_t Tell() { return TellPakFile(handle); }
    bool Seek(int64_t position) { return SeekPakFile(handle, position, SEEK_SET) == 0; }
    // Bytes from the current position to the end; the position is kept.
    int64_t Remaining()
    {
        // Returns 0 when the end cannot be reached, so the loaders' size checks then reject the
        // sound.
        int64_t here = Tell();
        if (SeekPakFile(handle, 0, SEEK_END) != 0)
            return 0;
        int64_t end = Tell();
        Seek(here);
        return end - here;
    }

private:
    PakFileHandle* handle;
};

// A disk file being written, with little-endian writes that remember any failure.
class OutputFile {
public:
    explicit OutputFile(const std::string& path) : file(platform::File::Create(path)) {}
    bool IsOpen() const { return file != nullptr; }
    // After one failure the later writes are skipped, so a writer can issue all its fields and
    // check only Close.
    void Bytes(const void* data, size_t size) { ok = ok && file->Write(data, static_cast<uint32_t>(size)); }
    void Tag(const char* tag) { Bytes(tag, 4); }
    template <typename T>
    void Little(T value)
    {
        uint8_t bytes[sizeof(T)];
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
        Bytes(bytes, sizeof(T));
    }
    // The file is closed first, so that happens even when an earlier write failed.
    bool Close() { return file->Close() && ok; }

private:
    std::unique_ptr<platform::File> file;
    bool ok = true;
};

// XOR undoes itself, so the same call scrambles and restores. Key 0 stands for plain data, as in a
// WAV file with no "xor " chunk.
void Scramble(uint8_t* bytes, uint32_t size, uint8_t key)
{
    if (key == 0)
        return;
    for (uint32_t i = 0; i < size; ++i)
        bytes[i] ^= key;
}

// One 8-bit mu-law byte as a 16-bit linear sample. The magnitude falls as the code (with its
// top bit set) rises; the loudest code, 128, continues the step of 256 of its segment.
int16_t MuLawToLinear(uint8_t b)
{
    // Setting the top bit folds both signs onto the codes 128 to 255, so one table of segments
    // serves both; the original bit picks the sign at the end.
    int c = b | 0x80;
    int m;
    if (c >= 240)
        m = (255 - c) * 2;
    else if (c >= 224)
        m = (247 - c) * 4;
    else if (c >= 208)
        m = (235 - c) * 8;
    else if (c >= 192)
        m = (221 - c) * 16;
    else if (c >= 176)
        m = (206 - c) * 32;
    else if (c >= 160)
        m = 12192 - c * 64;
    else if (c >= 144)
        m = 22368 - c * 128;
    else
        m = 40672 - c * 256;
    // 0x80 gives 7904 * 4 = 31616 and 0x00 gives -31616; 0xFF and 0x7F both give 0.
    return static_cast<int16_t>((b & 0x80) ? m * 4 : -m * 4);
}

// The header words in the order they follow the ".snd" tag, all big-endian.
struct AuHeader {
    uint32_t offset = 0, size = 0, encoding = 0, rate = 0, channels = 0;
};

} // namespace

// Callers must have checked the id and that `system` exists. The buffer stays local until `fill`
// succeeds, so a failed load destroys it and never puts a half-filled one in the table.
template <typename Fill>
bool DSoundManager::MakeBuffer(unsigned id, const platform::PcmFormat& format, uint32_t bytes, Fill&& fill)
{
    auto buffer = system->CreateBuffer(format, bytes, 0);
    bufferSizes[id] = buffer ? buffer->Bytes() : 0;
    uint8_t *part = nullptr, *part2 = nullptr;
    uint32_t size = 0, size2 = 0;
    if (!buffer || !buffer->Lock(0, buffer->Bytes(), part, size, part2, size2))
        return false;
    // `fill` gets the size that was really locked, which can be smaller than the size requested,
    // and must keep to it.
    bool filled = fill(part, size);
    buffer->Unlock();
    if (!filled)
        return false;
    buffers[id] = std::move(buffer);
    return true;
}

bool DSoundManager::GetSourceFileTime(const std::string& path, uint64_t& time)
{
    time = 0;
    // This looks at the disk and not into pack files. A source found only in a pack has time 0
    // both when the cache is written and when it is checked, so its cache stays valid.
    if (!platform::File::OpenRead(path))
        return false;
    auto seconds = platform::FileWriteTime(path);
    if (!seconds)
        return false;
    // One second after the start of 1970 becomes 11644473601 * 10000000 = 116444736010000000.
    time = (static_cast<uint64_t>(*seconds) + kEpochDifference) * kTicksPerSecond;
    return true;
}

bool DSoundManager::LoadWavFile(unsigned id, const std::string& path)
{
    if (id >= kMaxSounds || !system)
        return false;
    InputFile file(path);
    uint32_t riffSize = 0;
    if (!file.IsOpen() || !file.Tag("RIFF") || !file.Little(riffSize) || !file.Tag("WAVE"))
        return false;
    // Used when no "fmt " chunk comes before the data: mono, 22050 Hz, 16 bits.
    platform::PcmFormat format{1, 22050, 16};
    uint8_t key = 0;
    for (;;) {
        char chunk[4];
        uint32_t chunkSize = 0;
        if (!file.Read(chunk, 4) || !file.Little(chunkSize))
            return false; // the end of the file came before a "data" chunk
        // Remembered because a branch may read less than the whole chunk; the seek at the end of
        // the loop starts from here.
        int64_t body = file.Tell();
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            uint16_t tag = 0, blockAlign = 0;
            uint32_t avgBytes = 0;
            if (!file.Little(tag) || !file.Little(format.channels) || !file.Little(format.samplesPerSec) ||
                !file.Little(avgBytes) || !file.Little(blockAlign) || !file.Little(format.bitsPerSample) || tag != 1)
                return false;
        } else if (std::memcmp(chunk, "dep ", 4) == 0) {
            uint16_t length = 0;
            if (!file.Little(length))
                return false;
            std::string source(std::min<uint32_t>(length, kMaxDepNameLength), '\0');
            uint64_t recorded = 0, current = 0;
            if (!file.Read(source.data(), source.size()) || !file.Little(recorded))
                return false;
            // The result is not needed: on failure `current` is 0, which differs from a recorded
            // real time, so a cache whose source has gone from the disk is stale.
            GetSourceFileTime(source, current);
            if (recorded != current)
                return false; // the source changed since the cache was written
        } else if (std::memcmp(chunk, "xor ", 4) == 0) {
            if (!file.Little(key))
                return false;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Checked before the buffer is made, so a size that the file cannot back never leads
            // to an allocation.
            if (chunkSize == 0 || chunkSize > kMaxSoundBytes || chunkSize > file.Remaining())
                return false;
            return MakeBuffer(id, format, chunkSize, [&](uint8_t* bytes, uint32_t size) {
                bool complete = file.Read(bytes, size); // whole frames: a trailing partial frame is dropped
                Scramble(bytes, size, key);
                return complete;
            });
        }
        // Chunks are taken to follow each other with no padding byte, as WriteCachedWav writes
        // them: the one-byte "xor " body is followed directly by "data".
        if (!file.Seek(body + chunkSize))
            return false;
    }
}

bool DSoundManager::LoadAuFile(unsigned id, const std::string& path)
{
    if (id >= kMaxSounds || !system)
        return false;
    InputFile file(path);
    AuHeader h;
    if (!file.IsOpen() || !file.Tag(".snd") || !file.Big32(h.offset) || !file.Big32(h.size) ||
        !file.Big32(h.encoding) || !file.Big32(h.rate) || !file.Big32(h.channels))
        return false;
    // Encoding 1 is mu-law, widened to 16 bits; encoding 2 is signed 8-bit PCM. The offset counts
    // from the start of the file.
    if ((h.encoding != 1 && h.encoding != 2) || h.channels < 1 || h.channels > 2 || h.rate == 0 ||
        !file.Seek(h.offset))
        return false;
    uint16_t bits = h.encoding == 1 ? 16 : 8;
    // Half the limit, because mu-law doubles in size. It also keeps `h.size * bits` within 32
    // bits: 128 MB * 16 is 2^31.
    if (h.size == 0 || h.size > kMaxSoundBytes / 2 || h.size > file.Remaining())
        return false;
    platform::PcmFormat format{static_cast<uint16_t>(h.channels), h.rate, bits};
    return MakeBuffer(id, format, h.size * bits / 8, [&](uint8_t* bytes, uint32_t size) {
        // Turns the buffer size back into source bytes: 8000 mu-law bytes need a 16000-byte
        // buffer, and 16000 / 2 is 8000 again.
        std::vector<uint8_t> data(size / (bits / 8));
        if (!file.Read(data.data(), data.size()))
            return false;
        if (h.encoding == 2) {
            // Moves signed samples to the unsigned form of 8-bit WAV data: -128 becomes 0 and 0
            // becomes 128.
            for (size_t i = 0; i < data.size(); ++i)
                bytes[i] = static_cast<uint8_t>(data[i] + 128);
        } else {
            for (size_t i = 0; i < data.size(); ++i) {
                int16_t sample = MuLawToLinear(data[i]);
                std::memcpy(bytes + 2 * i, &sample, 2);
            }
        }
        return true;
    });
}

bool DSoundManager::LoadCompressedFile(unsigned id, const std::string& path)
{
    if (id >= kMaxSounds || !system || !decodeCompressed)
        return false;
    platform::PcmFormat format;
    std::vector<uint8_t> pcm;
    // The PCM goes through a vector because its length, needed to make the buffer, is known only
    // after decoding.
    if (!DecodeWhole(*MakeDecoderFor(path), path, kMaxSoundBytes, format, pcm))
        return false;
    return MakeBuffer(id, format, static_cast<uint32_t>(pcm.size()), [&](uint8_t* bytes, uint32_t size) {
        std::memcpy(bytes, pcm.data(), size);
        return true;
    });
}

bool DSoundManager::WriteCachedWav(unsigned id, const std::string& cachePath, const std::string& sourceName)
{
    if (cachePath.empty() || id >= kMaxSounds || !buffers[id])
        return false;
    platform::SoundBuffer& buffer = *buffers[id];
    uint8_t *data = nullptr, *part2 = nullptr;
    uint32_t size = 0, size2 = 0;
    if (!buffer.Lock(0, buffer.Bytes(), data, size, part2, size2))
        return false;
    OutputFile file(cachePath);
    if (!file.IsOpen()) {
        // The buffer is locked from here on, so every way out has to unlock it.
        buffer.Unlock();
        return false;
    }
    const platform::PcmFormat& format = buffer.Format();
    uint64_t sourceTime = 0;
    GetSourceFileTime(sourceName, sourceTime);
    auto nameLength = static_cast<uint16_t>(std::min<size_t>(sourceName.size(), kMaxDepNameLength));

    file.Tag("RIFF");
    file.Little<uint32_t>(size + 36);
    file.Tag("WAVE");
    file.Tag("fmt ");
    file.Little<uint32_t>(16);
    file.Little<uint16_t>(1);
    file.Little<uint16_t>(format.channels);
    file.Little<uint32_t>(format.samplesPerSec);
    file.Little<uint32_t>(format.AvgBytesPerSec());
    file.Little<uint16_t>(format.BlockAlign());
    file.Little<uint16_t>(format.bitsPerSample);
    file.Tag("dep ");
    // Two bytes of length, the name and eight bytes of time: "sounds/click.mp3" has 16 characters,
    // so the chunk holds 26.
    file.Little<uint32_t>(nameLength + 10u);
    file.Little<uint16_t>(nameLength);
    file.Bytes(sourceName.data(), nameLength);
    file.Little<uint64_t>(sourceTime);
    // The key has to precede "data", because LoadWavFile stops at that chunk and unscrambles with
    // the key it has by then.
    file.Tag("xor ");
    file.Little<uint32_t>(1);
    file.Little<uint8_t>(kCacheKey);
    file.Tag("data");
    file.Little<uint32_t>(size);
    // Scrambled in place to avoid a second copy. Until the matching call below the buffer holds
    // unplayable bytes, so nothing may return in between.
    Scramble(data, size, kCacheKey);
    file.Bytes(data, size);
    Scramble(data, size, kCacheKey); // the buffer keeps its plain bytes
    bool written = file.Close();
    buffer.Unlock();
    if (!written)
        platform::RemoveFile(cachePath); // a partial cache would only be decoded again
    return written;
}

} // namespace Mivo
