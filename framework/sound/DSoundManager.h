#pragma once
// The sound manager on the platform's sound-buffer service.
//
// Each of the 256 ids holds one static buffer loaded from a WAV file, a Sun ".au" file or,
// with the decode flag, an MP3 or Ogg Vorbis file. Decoded sounds are written to a cache
// of WAV files below the user data folder ("cached\" + name + ".wav") that records the
// source file and its modification time, so later starts read the cache instead of
// decoding again; the cached PCM is XOR-scrambled with a one-byte key stored in the file.
// The manager's buffers are one sub-mix of the program's audio output.
//
// Made by the application's start-up with its main window (0 when sound is off: every load
// then succeeds without loading and playbacks play nothing) and owned by it. It owns the
// loaded buffers and the 32 channel instances. Threads: as SoundManager.h.

#include "framework/sound/DSoundInstance.h"
#include "framework/sound/SoundManager.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class SoundBuffer;
class SoundSystem;
struct PcmFormat;
}

namespace Mivo {

class DSoundManager : public SoundManager {
public:
    // The key every cache file written by this program is scrambled with.
    static constexpr uint8_t kCacheKey = 0x5A;

    // `window` 0 leaves the manager inert; `decodeCompressed` also loads ".mp3" and ".ogg"
    // sounds.
    DSoundManager(uintptr_t window, bool decodeCompressed);
    ~DSoundManager() override;

    bool IsInitialized() override { return system != nullptr; }
    int LoadSoundByName(const std::string& name) override;
    bool LoadSound(unsigned id, const std::string& name) override;
    void ReleaseSound(unsigned id) override;
    void SetVolume(double volume) override;
    bool SetDefaultVolume(unsigned id, double volume) override;
    bool SetDefaultPan(unsigned id, int pan) override;
    SoundInstance* CreatePlayback(int id) override;
    void FreeAllSounds() override;
    void FreeAllPlaybacks() override;
    double GetMasterVolume() override;
    void SetMasterVolume(double volume) override;
    void AttachWindow(uintptr_t window, bool windowed) override;
    void StopAllSounds() override;
    int FindUnusedSoundId() override;
    int CountSounds() override;

    // The effects volume every instance is multiplied by.
    double GetVolume() const { return volume; }

    // Fill the id's buffer from one file (read through the pack-file layer); false when the
    // file is missing, malformed or stale (a cache whose source has changed).
    bool LoadWavFile(unsigned id, const std::string& path);
    bool LoadAuFile(unsigned id, const std::string& path);
    // MP3 (".mp3") or Ogg Vorbis (any other name), only when made with `decodeCompressed`.
    bool LoadCompressedFile(unsigned id, const std::string& path);
    // Writes the id's buffer as a cache file recording `sourceName` and its write time.
    bool WriteCachedWav(unsigned id, const std::string& cachePath, const std::string& sourceName);

    // The file's last-write time as a Windows file time (100 ns ticks since 1601); false,
    // with 0, when it cannot be opened on the disk.
    static bool GetSourceFileTime(const std::string& path, uint64_t& time);

private:
    // A new buffer for `id` holding `bytes` bytes, filled by `fill` (which gets the locked
    // bytes and reports success); false when it cannot be made or filled.
    template <typename Fill>
    bool MakeBuffer(unsigned id, const platform::PcmFormat& format, uint32_t bytes, Fill&& fill);
    int FindFreeChannel();
    void ReleaseFinishedPlaybacks();

    std::array<std::unique_ptr<platform::SoundBuffer>, kMaxSounds> buffers;
    std::array<std::string, kMaxSounds> fileNames;
    std::array<uint32_t, kMaxSounds> bufferSizes{};
    std::array<double, kMaxSounds> baseVolumes;
    std::array<int, kMaxSounds> basePans{};
    std::array<std::unique_ptr<DSoundInstance>, kMaxChannels> playbacks;
    double volume = 1.0;
    uint32_t lastReleaseTick = 0;
    std::unique_ptr<platform::SoundSystem> system;
    bool decodeCompressed;
};

} // namespace Mivo
