#pragma once
// A tracker module (MOD, S3M, XM, IT and the other formats libopenmpt reads) rendered to
// 44.1 kHz 16-bit stereo as it plays.
//
// Positions are order numbers: a seek starts the order's first row. The module loops by
// itself, from its own restart position, when told to; otherwise it ends after its last
// order. Amplification scales the module's own level. One thread at a time (the stream's
// lock).

#include "framework/sound/MusicSource.h"

struct openmpt_module;

namespace Mivo {

class ModuleMusicSource final : public MusicSource {
public:
    // Null when the file is missing (read through the pack-file layer) or not a module.
    static std::unique_ptr<ModuleMusicSource> Open(const std::string& path);
    static std::unique_ptr<ModuleMusicSource> OpenMemory(const std::vector<uint8_t>& bytes);
    ~ModuleMusicSource() override;
    ModuleMusicSource(const ModuleMusicSource&) = delete;
    ModuleMusicSource& operator=(const ModuleMusicSource&) = delete;

    const platform::PcmFormat& Format() const override { return format; }
    uint32_t Read(uint8_t* destination, uint32_t bytes) override;
    // Starts order `position` at row 0; false for an order the module does not have.
    bool Seek(uint64_t position) override;
    void SetLooping(bool loop) override;
    void SetAmplification(double factor) override;

    int OrderCount() const;
    // The order the next rendered frame belongs to.
    int CurrentOrder() const;

private:
    explicit ModuleMusicSource(openmpt_module* module);

    openmpt_module* module;
    platform::PcmFormat format{2, 44100, 16};
};

} // namespace Mivo
