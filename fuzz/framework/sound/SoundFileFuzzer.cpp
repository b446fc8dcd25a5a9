// Sound files as the content may ship them: each input is read as a WAV (plain or cached),
// a Sun audio file, an Ogg Vorbis sound, an MP3 sound and a WAV song.

#include "framework/sound/DSoundManager.h"
#include "framework/sound/MusicSource.h"
#include "fuzz/ScratchPath.h"
#include "platform/test/TestAudioOutput.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Setup {
    Setup()
    {
        platform::SetActiveAudioOutput(&output);
        manager = std::make_unique<Mivo::DSoundManager>(1, true);
    }
    platform::TestAudioOutput output;
    std::unique_ptr<Mivo::DSoundManager> manager;
    Mivo::Fuzzing::ScratchPath file{"mivo-sound-fuzz-", ".bin"};
    Mivo::Fuzzing::ScratchPath mp3File{"mivo-sound-fuzz-", ".mp3"};
    std::string path = file.Path().string();
    std::string mp3Path = mp3File.Path().string();
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    for (const std::string& path : {setup.path, setup.mp3Path}) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    setup.manager->LoadWavFile(0, setup.path);
    setup.manager->LoadAuFile(1, setup.path);
    setup.manager->LoadCompressedFile(2, setup.path);
    setup.manager->LoadCompressedFile(3, setup.mp3Path);
    platform::PcmFormat format;
    std::vector<uint8_t> pcm;
    Mivo::ReadWavPcm(setup.path, format, pcm);
    return 0;
}
