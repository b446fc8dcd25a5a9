#pragma once
// Where a playing song's PCM comes from: a file decoded while it plays (Ogg Vorbis), or
// PCM held in memory (WAV songs and pre-decoded samples) with an optional loop start so that
// an intro plays once before the looped part.
//
// A source is read by its stream's refill thread only; one thread at a time.

#include "framework/sound/OggPcmReader.h"
#include "platform/SoundSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class MusicSource {
public:
    virtual ~MusicSource() = default;
    virtual const platform::PcmFormat& Format() const = 0;
    // Up to `bytes` bytes of whole frames; 0 at the end.
    virtual uint32_t Read(uint8_t* destination, uint32_t bytes) = 0;
    // Moves to a byte position from the start (rounded down to a frame); false past the end.
    virtual bool Seek(uint64_t position) = 0;
    // Where a loop starts again, in bytes.
    virtual uint64_t LoopStart() const { return 0; }
};

// PCM in memory.
class MemoryMusicSource final : public MusicSource {
public:
    MemoryMusicSource(const platform::PcmFormat& format, std::vector<uint8_t> pcm, uint64_t loopStart = 0);
    const platform::PcmFormat& Format() const override { return format; }
    uint32_t Read(uint8_t* destination, uint32_t bytes) override;
    bool Seek(uint64_t position) override;
    uint64_t LoopStart() const override { return loopStart; }

private:
    platform::PcmFormat format;
    std::vector<uint8_t> pcm;
    uint64_t loopStart;
    uint64_t position = 0;
};

// An Ogg Vorbis file decoded as it plays.
class OggMusicSource final : public MusicSource {
public:
    // Null when the file is missing or not Ogg Vorbis.
    static std::unique_ptr<OggMusicSource> Open(const std::string& path);
    const platform::PcmFormat& Format() const override { return reader.Format(); }
    uint32_t Read(uint8_t* destination, uint32_t bytes) override { return reader.Read(destination, bytes); }
    bool Seek(uint64_t position) override;

private:
    OggPcmReader reader;
};

// The PCM of a WAV file read through the pack-file layer; false when it is missing, not
// PCM or not 8/16-bit mono/stereo.
bool ReadWavPcm(const std::string& path, platform::PcmFormat& format, std::vector<uint8_t>& pcm);
// The whole PCM of an Ogg Vorbis file; false when it cannot be decoded.
bool ReadOggPcm(const std::string& path, platform::PcmFormat& format, std::vector<uint8_t>& pcm);

} // namespace Mivo
