/*
 * Reads whole song files through the pack-file layer, unpacks WAV files to PCM, and serves PCM
 * from memory as a music source. `ReadWavPcm` builds on `ReadSongFile`, and its format and samples
 * are what a `MemoryMusicSource` takes. That source keeps one read position, which `Read` and
 * `Seek` hold on a frame boundary so that channels and sample bytes stay in step.
 */
#include "framework/sound/MusicSource.h"

#include "framework/resources/PakInterface.h"
#include "library/WaveFile_t.h"
#include "library/err_e.h"

#include <algorithm>
#include <cstring>

namespace Mivo {

namespace {

// Zero channels are refused here too, as the block size that sources divide by would then be 0.
bool IsPlayable(const platform::PcmFormat& format)
{
    return (format.channels == 1 || format.channels == 2) && (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
           format.samplesPerSec > 0;
}

} // namespace

// `loopStart` is limited by `pcm.size()`, so `pcm` must be declared before it in the class to be
// filled first.
MemoryMusicSource::MemoryMusicSource(const platform::PcmFormat& pcmFormat, std::vector<uint8_t> bytes, uint64_t loop)
    : format(pcmFormat), pcm(std::move(bytes)), loopStart(std::min<uint64_t>(loop, pcm.size()))
{
    // Drops an incomplete last frame: 1002 bytes of 16-bit stereo become 1000.
    pcm.resize(pcm.size() - pcm.size() % format.BlockAlign());
}

uint32_t MemoryMusicSource::Read(uint8_t* destination, uint32_t bytes)
{
    bytes -= bytes % format.BlockAlign();
    auto count = static_cast<uint32_t>(std::min<uint64_t>(bytes, pcm.size() - position));
    std::memcpy(destination, pcm.data() + position, count);
    position += count;
    return count;
}

bool MemoryMusicSource::Seek(uint64_t to)
{
    // The very end is a valid target; the next `Read` then returns 0.
    if (to > pcm.size())
        return false;
    position = to - to % format.BlockAlign();
    return true;
}

bool ReadSongFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    PakFileHandle* file = OpenPakFile(path, "rb");
    if (!file)
        return false;
    bool ok = SeekPakFile(file, 0, SEEK_END) == 0;
    int64_t size = ok ? TellPakFile(file) : -1;
    // The size is checked before the buffer grows, so an oversized file is refused without
    // allocating for it.
    ok = size >= 0 && static_cast<uint64_t>(size) <= kMaxSongBytes + 4096 && SeekPakFile(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = ReadPakFile(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    ClosePakFile(file);
    return ok;
}

// On failure `format` and `pcm` may already have been changed.
bool ReadWavPcm(const std::string& path, platform::PcmFormat& format, std::vector<uint8_t>& pcm)
{
    std::vector<uint8_t> file;
    if (!ReadSongFile(path, file))
        return false;
    try {
        Sound::WaveWavFile_t wave;
        wave.OpenMemory(file.data(), static_cast<uint32_t>(file.size()));
        if (wave.format.formatTag != 1)
            return false;
        format = {wave.format.channels, wave.format.samplesPerSec, wave.format.bitsPerSample};
        if (!IsPlayable(format))
            return false;
        // The size a header claims is capped by the file's own, so a 1 MB file claiming 3 GB
        // allocates 1 MB. The buffer then shrinks to what was really read.
        pcm.resize(std::min<uint64_t>(wave.GetDataSize(), file.size()));
        uint32_t read = 0;
        wave.Read(pcm.data(), static_cast<uint32_t>(pcm.size()), &read);
        pcm.resize(read);
        return !pcm.empty();
    } catch (const err_e&) {
        return false; // the reader reports a malformed file by throwing
    }
}

} // namespace Mivo
