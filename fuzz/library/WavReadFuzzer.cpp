// Arbitrary bytes as a RIFF WAVE file in memory, and as a decoded wave block: open, then
// read the whole data in uneven pieces, rewind and read again. Only errSnd_e may escape.

#include "library/WaveFile_t.h"
#include "library/errSnd_e.h"

#include <cstdint>
#include <vector>

namespace {

void ReadAll(Sound::WaveFile_t& reader)
{
    std::vector<uint8_t> out(777);
    uint32_t total = 0, got = 0;
    while (reader.Read(out.data(), static_cast<uint32_t>(out.size()), &got) > 0 && total < (64u << 20))
        total += got;
    reader.Rewind();
    reader.Read(out.data(), 13, &got);
    reader.GetLengthMs();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        Sound::WaveWavFile_t wav;
        wav.OpenMemory(data, static_cast<uint32_t>(size));
        ReadAll(wav);
    } catch (const errSnd_e&) {
    }
    try {
        Sound::WaveWavFile_t decoded;
        decoded.OpenDecoded(data, static_cast<uint32_t>(size));
        ReadAll(decoded);
    } catch (const errSnd_e&) {
    }
    return 0;
}
