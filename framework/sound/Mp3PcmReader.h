#pragma once
// 16-bit PCM decoded from an MPEG audio file (MP3, and layers I and II) through libmpg123.
//
// The file is read whole through the pack-file layer, then decoded from memory as it is
// asked for; its length is measured once at opening, so seeks and the total size are exact
// (gapless: an encoder's delay and padding are left out). One thread at a time.

#include "framework/sound/PcmDecoder.h"

namespace Mivo {

class Mp3PcmReader final : public PcmDecoder {
public:
    Mp3PcmReader();
    ~Mp3PcmReader() override;

    bool Open(const std::string& path) override;
    // As Open, on the bytes of a file already in memory.
    bool OpenMemory(std::vector<uint8_t> bytes);
    uint64_t TotalBytes() const override;
    uint32_t Read(uint8_t* destination, uint32_t bytes) override;
    bool Seek(uint64_t position) override;

private:
    struct Decoder;
    std::unique_ptr<Decoder> decoder;
};

} // namespace Mivo
