#pragma once
// The music back end that plays tracker modules and decoded samples. `LoadSong` loads a
// module (MOD, S3M, XM, IT and the other formats libopenmpt reads), played from the order
// its offset names and once or looping as its no-loop flag says. `LoadSongSample` decodes
// an Ogg (or, when there is none, an MP3) song once into a WAV file below the user data
// folder ("cached\" + name + ".wav") and reads that file on later starts;
// `LoadSongWithIntro` joins an intro and a looped part into one sample that plays the
// intro once.
//
// A sample always starts from its beginning and loops as its load asked: the offset and
// no-loop arguments of `PlaySong` and `FadeInSong` are not used. Sample volumes use a
// 0..255 scale and module volumes 0..256, of which songs get at most 100. Songs are not
// unloaded and have no amplification. Owned by the application. Threads: main thread only.

#include "framework/sound/StreamingMusicInterface.h"

#include <cstdint>
#include <vector>

namespace Mivo {

class FModMusicInterface : public StreamingMusicInterface {
public:
    explicit FModMusicInterface(uintptr_t window);

    bool LoadSong(int id, const std::string& fileName) override;
    void PlaySong(int id, int offset, bool noLoop) override;
    void StopSong(int id) override;
    void PauseSong(int id) override;
    void ResumeSong(int id) override;
    void StopAllSongs() override;
    void FadeInSong(int id, int offset, double speed, bool noLoop) override;
    void FadeOutSong(int id, bool stopWhenSilent, double speed) override;
    void FadeOutAllSongs(bool stopWhenSilent, double speed) override;
    void SetSongVolume(int id, double volume) override;
    bool IsSongPlaying(int id) override;
    void SetVolume(double volume) override;

    // `introName` and `loopName` without extension; both must decode to the same format.
    virtual bool LoadSongWithIntro(int id, const std::string& introName, const std::string& loopName, bool loop);
    // `fileName` without extension.
    virtual bool LoadSongSample(int id, const std::string& fileName, bool loop);

    // The PCM of song `name` (without extension): from the cache when it is there, else
    // decoded from name + ".ogg" (or name + ".mp3") and written to the cache. False when
    // none can be read.
    bool DecodeToCache(const std::string& name, platform::PcmFormat& format, std::vector<uint8_t>& pcm);

private:
    void ApplyVolume(Song& song) override;
    void StartSample(Song& song);

    double globalVolume = 1.0;
    int sampleVolumeScale = 100;
};

} // namespace Mivo
