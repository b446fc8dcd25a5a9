#pragma once
// Sounds: one sound buffer with the wave reader that feeds it.
//
// `Sound_t` holds its whole wave in its buffer; `StreamingSound_t` plays a ring of segments
// that the mixer thread refills from the wave file. Both share the volume rule (description
// volume plus group millibels, clamped to -9000..0), fades stepped by the mixer thread's
// 20 ms tick, the end callback, pause, resume and rewind. The device (library/SoundDevice_t.h)
// makes and owns sounds; every call runs under the device's lock. Failures throw errSnd_e.
// A finished sound keeps only its record: the device releases its playback (buffer, reader,
// wave bytes) so that a long game's sounds do not pile up in memory.
//
// Fade frame table (one row per mixer tick, `steps` = milliseconds / 20, at least 1):
//   Play(fade-in)   volume -9000, then + step on each of `steps` ticks; the fade then ends
//   FadeOut(ms)     volume v, then + (-9000 - v) / steps on each tick; the last tick stops
//   a group volume change during a fade-in ends it at once at the new target; during a
//   fade-out it is stored and used by the next play

#include "library/VectorMath.h"
#include "library/WaveFile_t.h"
#include "platform/Event.h"
#include "platform/SoundSystem.h"

#include <cstdint>
#include <memory>

namespace Sound {

class SoundDevice_t;

// The event a buffer signals at its notification positions, and the sound it belongs to.
struct NotifyEntry {
    platform::Event event{true};
    class Sound_t* sound = nullptr;
};

// Called once when a sound ends, on the thread that ends it, under the device's lock.
using EndCallback_t = int (*)(int handle, int32_t argument);

// What a 3D sound can be placed by: a 4 x 4 matrix (library/VectorMath.h) that the sound
// reads once, then tells the model it is done with it.
class Model_t {
public:
    virtual ~Model_t() = default;
    virtual const Matrix4_t& GetMatrix() = 0;
    virtual void OnMatrixUsed() = 0;
};

class Sound_t {
public:
    // Takes the buffer, reader and entry; fills the buffer and sets its position to 0.
    Sound_t(int group, SoundDevice_t* device, std::unique_ptr<platform::SoundBuffer> buffer, uint32_t bufferBytes,
            std::unique_ptr<WaveFile_t> reader, std::unique_ptr<NotifyEntry> notify, bool loop, bool freeWhenDone);
    virtual ~Sound_t();
    Sound_t(const Sound_t&) = delete;
    Sound_t& operator=(const Sound_t&) = delete;

    void Play(uint32_t fadeInMs);
    void Stop();
    void Pause();
    virtual void Resume();
    virtual void Rewind();
    NotifyEntry* GetNotifyEvent() { return notify.get(); }
    // The buffer reached a notification position; true asks the device to rebuild its wait list.
    virtual bool OnNotify();
    void SetEndCallback(EndCallback_t callback, int32_t argument);
    int FireEndCallback();
    void FadeOut(uint32_t ms);
    // One mixer tick; true when the tick stopped the sound.
    bool OnTick(uint32_t ms);
    int GetLengthMs() { return reader ? reader->GetLengthMs() : 0; }
    virtual bool IsStreamed() const { return false; }

    void SetDescrVolume(int32_t millibels, bool apply);
    void SetGroupVolume(int32_t millibels, bool apply);
    // Refills the whole buffer from the start of the wave; `loopFill` repeats a short wave.
    void Fill(bool loopFill);
    // Brings back a lost buffer; true when it had to.
    bool CheckRestore();
    void SetPositionMs(uint32_t ms);
    void PlaceByModel(Model_t* model, const Vector3_t& position, const Vector3_t& coneOrientation);

    int Handle() const { return handle; }
    int Group() const { return group; }
    bool Finished() const { return finished; }
    void MarkFinished() { finished = true; }
    // Gives a sound up after an error the mixer cannot recover from: no fade, finished.
    void Abandon()
    {
        fading = false;
        finished = true;
    }
    // Frees what only playing needs (the buffer, the reader with its file, the wave bytes)
    // once the sound has finished; it stays known by its handle, and reports not playing.
    void ReleasePlayback();
    bool FreeWhenDone() const { return freeWhenDone; }
    void SetFreeWhenDone() { freeWhenDone = true; }
    bool Fading() const { return fading; }
    platform::SoundBuffer* Buffer() const { return buffer.get(); }
    // Keeps the wave bytes the reader borrows alive as long as the sound.
    void KeepBytes(std::shared_ptr<const void> bytes) { keptBytes = std::move(bytes); }

protected:
    // Starts the buffer at the end of Play; false when it refuses.
    virtual bool StartBuffer();
    uint8_t SilenceByte() const { return reader && reader->format.bitsPerSample == 8 ? 0x80 : 0; }
    int32_t TargetVolume() const;

    std::unique_ptr<platform::SoundBuffer> buffer;
    uint32_t bufferBytes;
    std::unique_ptr<WaveFile_t> reader;
    bool loop;
    bool freeWhenDone;
    std::unique_ptr<NotifyEntry> notify;
    SoundDevice_t* device;
    EndCallback_t endCallback = nullptr;
    int32_t endArgument = 0;
    int32_t descrVolume = 0;
    int32_t groupVolume = 0;
    int group;
    bool finished = false;
    bool fading = false;
    bool stopAfterFade = false;
    bool paused = false;
    int32_t fadeSteps = 0;
    int32_t fadeCount = 0;
    int32_t fadeVolume = 0;
    int32_t fadeStep = 0;
    Model_t* model = nullptr;
    Vector3_t modelPosition;
    Vector3_t modelConeOrientation;
    int handle;
    std::shared_ptr<const void> keptBytes;
};

class StreamingSound_t final : public Sound_t {
public:
    StreamingSound_t(int group, SoundDevice_t* device, std::unique_ptr<platform::SoundBuffer> buffer,
                     uint32_t bufferBytes, std::unique_ptr<WaveFile_t> reader, std::unique_ptr<NotifyEntry> notify,
                     uint32_t segmentBytes, bool loop, bool freeWhenDone);

    void Resume() override;
    void Rewind() override;
    // Refills the segment just played with the next part of the wave, and ends the sound
    // once the whole wave has been heard.
    bool OnNotify() override;
    bool IsStreamed() const override { return true; }

private:
    bool StartBuffer() override;
    void FillSegment(uint8_t* bytes);

    uint32_t lastPlayPosition = 0;
    uint32_t playedBytes = 0;
    uint32_t segmentBytes;
    uint32_t writeCursor = 0;
    bool endReached = false;
};

// A level 0..100 as millibels: 0 or less -10000, above 100 0, else 2000 x log10(level/100).
int32_t LevelToMillibels(int level);

} // namespace Sound
