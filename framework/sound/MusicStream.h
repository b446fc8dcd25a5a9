#pragma once
// One song playing on a streaming voice: a looping ring buffer of the sound-buffer service
// that `Pump` keeps filled from the song's source ahead of the play cursor.
//
// A song that loops starts again at its source's loop start when the source ends (a module
// loops by itself); one that does not stops once the last byte has been heard. Every operation takes the stream's own
// lock, so the main thread and the refill thread may both call it. `Pump` must run more often than
// the ring's length (half a second) for the song to play without gaps.

#include "framework/sound/MusicSource.h"
#include "platform/SoundSystem.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace Mivo {

class MusicStream {
public:
    // Null when the voice cannot be made for the source's format.
    static std::unique_ptr<MusicStream> Create(platform::SoundSystem& system, std::unique_ptr<MusicSource> source);

    // Starts playing: from `position` (in the source's unit: bytes, or a module's order)
    // when it is not -1, else from where the song is.
    void Play(int64_t position, bool loop);
    // Changes whether the song loops without moving it.
    void SetLooping(bool loop);
    void Stop();
    void Pause();
    void Resume();
    bool IsPlaying() const;
    bool IsPaused() const { return paused; }
    // Volume as linear amplitude 0..1.
    void SetVolume(double amplitude);
    // A module's amplification (MusicSource::SetAmplification); heard once the ring has
    // played what it already holds.
    void SetAmplification(double factor);
    // Refills the ring up to the play cursor and stops a finished song.
    void Pump();

private:
    MusicStream(std::unique_ptr<platform::SoundBuffer> buffer, std::unique_ptr<MusicSource> source);
    // Writes `bytes` bytes at `offset` of the ring from the source.
    void Fill(uint32_t offset, uint32_t bytes);
    uint32_t ReadSource(uint8_t* destination, uint32_t bytes);
    bool Playing() const;
    void Halt();
    uint8_t SilenceByte() const;

    mutable std::mutex mutex;
    std::unique_ptr<platform::SoundBuffer> buffer;
    std::unique_ptr<MusicSource> source;
    uint32_t writeOffset = 0;  // where the next refill writes in the ring
    uint32_t lastCursor = 0;
    uint64_t played = 0;       // bytes heard since the start
    uint64_t written = 0;      // bytes of song written since the start
    bool sourceEnded = false;  // the end of a song that does not loop has been written
    bool looping = false;
    bool paused = false;
    bool started = false;      // played at least once since its load or its stop
};

} // namespace Mivo
