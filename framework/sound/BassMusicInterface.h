#pragma once
// The music back end that streams songs from their files: ".wav", ".ogg" and ".mp3" songs
// (any letter case) play as streams, whose offsets are byte positions; any other extension
// names a tracker module, whose offsets are order numbers and whose amplification
// (0..1, 0.5 its own level) can be set.
//
// Owned by the application, which makes it on its main window. Threads: main thread only.

#include "framework/sound/StreamingMusicInterface.h"

#include <cstdint>

namespace Mivo {

class BassMusicInterface : public StreamingMusicInterface {
public:
    explicit BassMusicInterface(uintptr_t window);

    bool LoadSong(int id, const std::string& fileName) override;
    void PlaySong(int id, int offset, bool noLoop) override;
    void StopSong(int id) override;
    void PauseSong(int id) override;
    void ResumeSong(int id) override;
    void StopAllSongs() override;
    void UnloadSong(int id) override;
    void UnloadAllSongs() override;
    void PauseAllSongs() override;
    void ResumeAllSongs() override;
    void FadeInSong(int id, int offset, double speed, bool noLoop) override;
    void FadeOutSong(int id, bool stopWhenSilent, double speed) override;
    void FadeOutAllSongs(bool stopWhenSilent, double speed) override;
    void SetSongVolume(int id, double volume) override;
    void SetSongVolumeCap(int id, double volume) override;
    bool IsSongPlaying(int id) override;
    void SetVolume(double volume) override;
    void SetSongAmplification(int id, double amplification) override;

private:
    void ApplyVolume(Song& song) override;
    // Starts the stream: restarting at `offset` unless it is -1.
    void StartStream(Song& song, int offset, bool noLoop);

    double globalVolume = 1.0;
};

} // namespace Mivo
