#pragma once
// 16-bit PCM decoded from an Ogg Vorbis file read through the pack-file layer.
//
// Used to load Ogg sounds whole and to stream Ogg songs. One thread at a time; the reader
// owns its open file.

#include "platform/SoundSystem.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Mivo {

class OggPcmReader {
public:
    OggPcmReader();
    ~OggPcmReader();
    OggPcmReader(const OggPcmReader&) = delete;
    OggPcmReader& operator=(const OggPcmReader&) = delete;

    // False when the file is missing or not Ogg Vorbis; the format is then undefined.
    bool Open(const std::string& path);
    const platform::PcmFormat& Format() const { return format; }
    // Total PCM bytes; 0 when unknown.
    uint64_t TotalBytes() const;
    // Up to `bytes` bytes of whole frames; 0 at the end or on a decoding error.
    uint32_t Read(uint8_t* destination, uint32_t bytes);
    // Moves to a byte position (rounded down to a frame); false past the end.
    bool Seek(uint64_t position);

private:
    struct Decoder;
    std::unique_ptr<Decoder> decoder;
    platform::PcmFormat format;
};

} // namespace Mivo
