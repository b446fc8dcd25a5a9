#pragma once
// The music back end. The base is the silent back end, every operation doing nothing; it is
// chosen when sound is off. The application calls `UpdateFades` once per logic update.
//
// Ownership: the application owns its music back end. Threads: main thread only.

namespace Mivo {

class MusicInterface {
public:
    virtual ~MusicInterface() = default;
    // Global music volume 0..1.
    virtual void SetVolume(double volume) { mVolume = volume; }
    virtual void StopAllSongs() {}
    // One fade step of every song.
    virtual void UpdateFades() {}

    double mVolume = 1.0;
};

} // namespace Mivo
