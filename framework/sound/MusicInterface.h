#pragma once
// Music: songs addressed by integer ids, loaded, played from a position, paused, stopped and
// faded, each with its own volume and volume cap under one global music volume.
//
// This base is the silent back end: every load fails, nothing plays, and every other
// operation does nothing. The application picks a back end at start-up and calls
// `UpdateFades` once per logic update, so a fade speed is a volume change per update.
// Volumes are 0..1; an offset of -1 keeps a song's position, any other offset is a byte
// position in a decoded song or an order number in a tracker module.
//
// Ownership: the application owns its back end. Threads: main thread only.

#include <string>

namespace Mivo {

class MusicInterface {
public:
    virtual ~MusicInterface() = default;

    // False when the file cannot be loaded.
    virtual bool LoadSong(int id, const std::string& fileName)
    {
        (void)id;
        (void)fileName;
        return false;
    }
    // Plays at the song's volume cap.
    virtual void PlaySong(int id, int offset, bool noLoop) { (void)id, (void)offset, (void)noLoop; }
    virtual void StopSong(int id) { (void)id; }
    virtual void PauseSong(int id) { (void)id; }
    virtual void ResumeSong(int id) { (void)id; }
    virtual void StopAllSongs() {}
    virtual void UnloadSong(int id) { (void)id; }
    virtual void UnloadAllSongs() {}
    virtual void PauseAllSongs() {}
    virtual void ResumeAllSongs() {}
    // Starts the song at its current volume, rising by `speed` per update up to its cap.
    virtual void FadeInSong(int id, int offset, double speed, bool noLoop)
    {
        (void)id, (void)offset, (void)speed, (void)noLoop;
    }
    // Lowers the volume by `speed` per update; at silence the song stops when asked.
    virtual void FadeOutSong(int id, bool stopWhenSilent, double speed) { (void)id, (void)stopWhenSilent, (void)speed; }
    virtual void FadeOutAllSongs(bool stopWhenSilent, double speed) { (void)stopWhenSilent, (void)speed; }
    virtual void SetSongVolume(int id, double volume) { (void)id, (void)volume; }
    // Lowers the song's volume to the cap at once; fades in stop at the cap.
    virtual void SetSongVolumeCap(int id, double volume) { (void)id, (void)volume; }
    virtual bool IsSongPlaying(int id)
    {
        (void)id;
        return false;
    }
    // The global music volume.
    virtual void SetVolume(double volume) { (void)volume; }
    // A tracker module's amplification; other songs have none.
    virtual void SetSongAmplification(int id, double amplification) { (void)id, (void)amplification; }
    // One fade step of every song.
    virtual void UpdateFades() {}
};

} // namespace Mivo
