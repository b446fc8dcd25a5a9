#pragma once
// What the two music back ends share: songs on streaming voices of a sound system of their
// own (one sub-mix of the program's audio output), a refill thread that keeps every playing
// voice fed, and the fade step.
//
// A back end derives from it and gives each operation its own rules; a song record holds
// the fade state that `UpdateFades` advances. Without an audio device every load fails.
//
// Ownership: the back end owns its songs and its refill thread, which it joins when
// destroyed. Threads: the operations run on the main thread; only the refill thread also
// touches the voices, through their own locks.

#include "framework/sound/MusicInterface.h"
#include "framework/sound/MusicStream.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Mivo {

class StreamingMusicInterface : public MusicInterface {
public:
    ~StreamingMusicInterface() override;

    void UpdateFades() override;
    // Refills every playing voice now; the refill thread does it every 20 ms.
    void PumpStreams();

protected:
    struct Song {
        std::shared_ptr<MusicStream> stream;
        double volume = 0;
        double volumeStep = 0; // change per update; 0 when no fade runs
        double volumeCap = 1.0;
        bool stopWhenSilent = false;
        bool loops = false; // the song's own loop setting, for back ends that keep one
        bool module = false; // a tracker module: positions are orders
    };

    StreamingMusicInterface();

    Song* Find(int id);
    // Replaces whatever song `id` held with one playing `source`; false when no voice can
    // be made for it (or there is no source: the id is then left empty).
    bool AddSong(int id, std::unique_ptr<MusicSource> source, bool loops, bool module = false);
    void RemoveSong(int id);
    void RemoveAllSongs();
    // Gives the song's voice the volume its back end derives from the song and the global
    // volume.
    virtual void ApplyVolume(Song& song) = 0;

    std::map<int, Song> songs;

private:
    void RefillLoop();

    std::unique_ptr<platform::SoundSystem> system;
    std::mutex liveMutex; // guards `live` and `quit`
    std::vector<std::shared_ptr<MusicStream>> live;
    std::condition_variable wake;
    bool quit = false;
    std::thread refill;
};

} // namespace Mivo
