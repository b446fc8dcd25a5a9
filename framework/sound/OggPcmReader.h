#pragma once
// 16-bit PCM decoded from an Ogg Vorbis file read through the pack-file layer.
//
// Used to load Ogg sounds whole and to stream Ogg songs. One thread at a time; the reader
// owns its open file.

#include "framework/sound/PcmDecoder.h"

namespace Mivo {

class OggPcmReader final : public PcmDecoder {
public:
    OggPcmReader();
    ~OggPcmReader() override;

    bool Open(const std::string& path) override;
    uint64_t TotalBytes() const override;
    uint32_t Read(uint8_t* destination, uint32_t bytes) override;
    bool Seek(uint64_t position) override;

private:
    struct Decoder;
    std::unique_ptr<Decoder> decoder;
};

} // namespace Mivo
