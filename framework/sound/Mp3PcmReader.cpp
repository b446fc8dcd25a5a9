#include "framework/sound/Mp3PcmReader.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace Mivo {

namespace {

// libmpg123 before 1.27 needs one call before any handle is made; later ones ignore it.
void InitLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

// The file in memory, read by the decoder through the two callbacks below.
struct MemoryFile {
    std::vector<uint8_t> bytes;
    size_t position = 0;
};

mpg123_ssize_t ReadCallback(void* handle, void* destination, size_t count)
{
    auto* file = static_cast<MemoryFile*>(handle);
    size_t n = std::min(count, file->bytes.size() - file->position);
    if (n > 0)
        std::memcpy(destination, file->bytes.data() + file->position, n);
    file->position += n;
    return static_cast<mpg123_ssize_t>(n);
}

off_t Mp3SeekCallback(void* handle, off_t offset, int origin)
{
    auto* file = static_cast<MemoryFile*>(handle);
    off_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? off_t(file->position) : off_t(file->bytes.size());
    off_t target = base + offset;
    if (target < 0 || target > off_t(file->bytes.size()))
        return -1;
    file->position = static_cast<size_t>(target);
    return target;
}

} // namespace

struct Mp3PcmReader::Decoder {
    MemoryFile file;
    mpg123_handle* handle = nullptr;
    bool open = false;
    off_t frames = 0; // whole length, measured at opening

    ~Decoder()
    {
        if (open)
            mpg123_close(handle);
        if (handle)
            mpg123_delete(handle);
    }
};

Mp3PcmReader::Mp3PcmReader() = default;
Mp3PcmReader::~Mp3PcmReader() = default;

bool Mp3PcmReader::Open(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadSongFile(path, bytes)) {
        decoder.reset();
        return false;
    }
    return OpenMemory(std::move(bytes));
}

bool Mp3PcmReader::OpenMemory(std::vector<uint8_t> bytes)
{
    InitLibrary();
    decoder = std::make_unique<Decoder>();
    decoder->file.bytes = std::move(bytes);
    Decoder& d = *decoder;
    d.handle = mpg123_new(nullptr, nullptr);
    if (!d.handle)
        return false;
    mpg123_param(d.handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Signed 16-bit output at the file's own rate and channels, never converted.
    mpg123_format_none(d.handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(d.handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_replace_reader_handle(d.handle, ReadCallback, Mp3SeekCallback, nullptr) != MPG123_OK ||
        mpg123_open_handle(d.handle, &d.file) != MPG123_OK)
        return false;
    d.open = true;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_scan(d.handle) != MPG123_OK || mpg123_getformat(d.handle, &rate, &channels, &encoding) != MPG123_OK ||
        encoding != MPG123_ENC_SIGNED_16 || channels < 1 || channels > 2 || rate <= 0)
        return false;
    // A later frame of another format would change the layout under the reader's feet.
    mpg123_format_none(d.handle);
    mpg123_format(d.handle, rate, channels, encoding);
    d.frames = std::max<off_t>(mpg123_length(d.handle), 0);
    format = {static_cast<uint16_t>(channels), static_cast<uint32_t>(rate), 16};
    return d.frames > 0;
}

uint64_t Mp3PcmReader::TotalBytes() const
{
    return decoder && decoder->open ? uint64_t(decoder->frames) * format.BlockAlign() : 0;
}

uint32_t Mp3PcmReader::Read(uint8_t* destination, uint32_t bytes)
{
    if (!decoder || !decoder->open)
        return 0;
    bytes -= bytes % format.BlockAlign();
    uint32_t done = 0;
    while (done < bytes) {
        size_t got = 0;
        int result = mpg123_read(decoder->handle, destination + done, bytes - done, &got);
        done += static_cast<uint32_t>(got);
        if (result == MPG123_NEW_FORMAT)
            continue; // the format was fixed at opening; the notice carries no data
        if (result != MPG123_OK || got == 0)
            break; // the end, or a damaged stream
    }
    return done;
}

bool Mp3PcmReader::Seek(uint64_t position)
{
    if (!decoder || !decoder->open || position > TotalBytes())
        return false;
    return mpg123_seek(decoder->handle, static_cast<off_t>(position / format.BlockAlign()), SEEK_SET) >= 0;
}

} // namespace Mivo
