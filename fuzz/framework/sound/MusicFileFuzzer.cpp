// Music files as the content may ship them, streamed as the music back ends stream them:
// each input is opened as an MP3 song and as a tracker module, read in refill-sized
// pieces for a bounded time, and sought: the song to its middle, the module to its first,
// middle and last order (a module without orders refuses them).

#include "framework/sound/ModuleMusicSource.h"
#include "framework/sound/Mp3PcmReader.h"

#include <cstdint>
#include <vector>

namespace {

// At most this much of a song is rendered per input, so that a long song cannot stall
// the fuzzer: a quarter second of 44.1 kHz stereo.
constexpr uint32_t kMaxBytes = 44100;
constexpr uint32_t kPiece = 4410;

void Drain(Mivo::MusicSource& source, std::vector<uint8_t>& scratch)
{
    for (uint32_t done = 0; done < kMaxBytes;) {
        uint32_t got = source.Read(scratch.data(), kPiece);
        if (got == 0)
            break;
        done += got;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    std::vector<uint8_t> scratch(kPiece);

    Mivo::Mp3PcmReader mp3;
    if (mp3.OpenMemory(bytes)) {
        Drain(mp3, scratch);
        mp3.Seek(mp3.TotalBytes() / 2);
        Drain(mp3, scratch);
    }

    if (auto module = Mivo::ModuleMusicSource::OpenMemory(bytes)) {
        module->SetAmplification(0.5);
        Drain(*module, scratch);
        const int last = module->OrderCount() - 1;
        for (int order : {0, last / 2, last}) {
            module->Seek(static_cast<uint64_t>(order));
            module->Read(scratch.data(), kPiece);
        }
    }
    return 0;
}
