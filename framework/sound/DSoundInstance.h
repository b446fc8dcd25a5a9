#pragma once
// A playback on the sound-buffer service: a private copy of the loaded sound's buffer, so
// that any number of playbacks of one sound run at their own volume, pan and pitch.
//
// Made only by `DSoundManager::CreatePlayback`, which owns it. Without a source buffer (the
// manager has no output) the instance exists but plays nothing. Main thread only.

#include "framework/sound/SoundInstance.h"

#include <cstdint>
#include <memory>

namespace platform {
class SoundBuffer;
class SoundSystem;
}

namespace Mivo {

class DSoundManager;

class DSoundInstance : public SoundInstance {
public:
    // Copies `source` into a buffer of `system`; both null make an inert instance.
    // `IsValid` is false when the copy could not be made.
    DSoundInstance(DSoundManager* manager, platform::SoundSystem* system, platform::SoundBuffer* source);
    ~DSoundInstance() override;

    bool IsValid() const { return valid; }

    void Release() override;
    void SetDefaultVolume(double factor) override;
    void SetDefaultPan(int pan) override;
    void ShiftPitch(double steps) override;
    void SetVolume(double factor) override;
    void SetPan(int pan) override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsReleased() override;
    double GetVolume() override { return volume; }

    // Stops the buffer but keeps the auto-release flag (the manager's stop-all).
    void Halt();
    // Applies the volume rule again after the manager's volume changed.
    void ApplyVolume();

    // Millibels for a linear volume factor: 0 at 1.0, silence (-10000) below about 0.043.
    static int32_t VolumeToMillibels(double volume);

private:
    DSoundManager* manager;
    std::unique_ptr<platform::SoundBuffer> buffer;
    bool valid = true;
    bool autoRelease = false;
    bool hasPlayed = false;
    bool released = false;
    int basePan = 0;
    double baseVolume = 1.0;
    int pan = 0;
    double volume = 1.0;
    uint32_t baseFrequency = 44100;
};

} // namespace Mivo
