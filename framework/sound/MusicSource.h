#pragma once
// Where a playing song's PCM comes from: a compressed file decoded while it plays (Ogg
// Vorbis, MP3: framework/sound/PcmDecoder.h), PCM held in memory (WAV songs and decoded
// samples, with an optional loop start so that an intro plays once before the looped
// part), or a tracker module rendered as it plays (framework/sound/ModuleMusicSource.h).
//
// A source is read by its stream's refill thread and set up by the main thread, one at a
// time (the stream's lock, framework/sound/MusicStream.h).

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
    // Moves to a position in the song's own unit: a byte position from the start for PCM
    // (rounded down to a frame), an order number for a module. False when there is none.
    virtual bool Seek(uint64_t position) = 0;
    // Where a loop starts again, in bytes.
    virtual uint64_t LoopStart() const { return 0; }
    // A source that loops by itself (a module, with its own restart position) is told
    // whether to; the stream loops the others by seeking to LoopStart.
    virtual void SetLooping(bool loop) { (void)loop; }
    // A module's amplification as a factor of its own level (1 unchanged); others ignore it.
    virtual void SetAmplification(double factor) { (void)factor; }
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

// The largest song file or decoded song held in memory: ten minutes of 44.1 kHz stereo.
constexpr uint64_t kMaxSongBytes = 10ull * 60 * 44100 * 4;

// The bytes of a file read through the pack-file layer; false when it is missing or longer
// than kMaxSongBytes.
bool ReadSongFile(const std::string& path, std::vector<uint8_t>& bytes);
// The PCM of a WAV file read through the pack-file layer; false when it is missing, not
// PCM or not 8/16-bit mono/stereo.
bool ReadWavPcm(const std::string& path, platform::PcmFormat& format, std::vector<uint8_t>& pcm);

} // namespace Mivo
