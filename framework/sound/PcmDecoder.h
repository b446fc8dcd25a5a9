#pragma once
// A compressed sound file decoded to 16-bit PCM: the common face of the Ogg Vorbis and MP3
// decoders, which load sounds whole and stream songs.
//
// A decoder reads its file through the pack-file layer and owns what it opened. It is a
// music source (framework/sound/MusicSource.h), so a song can stream from it directly.
// One thread at a time.

#include "framework/sound/MusicSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class PcmDecoder : public MusicSource {
public:
    PcmDecoder() = default;
    PcmDecoder(const PcmDecoder&) = delete;
    PcmDecoder& operator=(const PcmDecoder&) = delete;

    // False when the file is missing or not of the decoder's kind; the decoder then reads
    // nothing.
    virtual bool Open(const std::string& path) = 0;
    // Total PCM bytes; 0 when unknown.
    virtual uint64_t TotalBytes() const = 0;
    // Reads up to `bytes` bytes of whole frames; 0 at the end or on a decoding error.
    uint32_t Read(uint8_t* destination, uint32_t bytes) override = 0;
    // Moves to a byte position (rounded down to a frame); false past the end.
    bool Seek(uint64_t position) override = 0;
    // The decoded PCM's format, known once Open succeeded.
    const platform::PcmFormat& Format() const override { return format; }

protected:
    platform::PcmFormat format;
};

// The decoder for a file name's extension: MP3 for ".mp3" (any case), Ogg Vorbis otherwise.
std::unique_ptr<PcmDecoder> MakeDecoderFor(const std::string& path);

// The whole PCM of `path` through `decoder`; false when it cannot be opened, is empty or
// is longer than `maxBytes`. A stream shorter than its length said ends in silence.
bool DecodeWhole(PcmDecoder& decoder, const std::string& path, uint64_t maxBytes, platform::PcmFormat& format,
                 std::vector<uint8_t>& pcm);

} // namespace Mivo
