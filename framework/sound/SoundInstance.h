#pragma once
// One playback of a loaded sound, made by `SoundManager::CreatePlayback`.
//
// The sound manager owns every instance it hands out: the caller never deletes one, it
// either calls `Release` when done with it or plays it with auto-release, after which the
// manager reclaims the channel once the sound has ended. Volumes are factors 0..1 that
// multiply with the manager's master volume and the sound's default volume; pans are in
// millibels (negative = left). Main thread only.

namespace Mivo {

class SoundInstance {
public:
    virtual ~SoundInstance() = default;

    // Stops the playback and hands the channel back to the manager.
    virtual void Release() = 0;
    // The loaded sound's volume factor and pan, set by the manager at creation.
    virtual void SetDefaultVolume(double factor) = 0;
    virtual void SetDefaultPan(int pan) = 0;
    // Plays `steps` semitones higher (negative: lower), clamped to 100..100000 Hz.
    virtual void ShiftPitch(double steps) = 0;
    virtual void SetVolume(double factor) = 0;
    virtual void SetPan(int pan) = 0;
    // Restarts from the beginning; false when there is nothing to play.
    virtual bool Play(bool looping, bool autoRelease) = 0;
    // Stops and rewinds; also cancels auto-release.
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    // True once released; an auto-release instance that has played to its end releases
    // itself here.
    virtual bool IsReleased() = 0;
    virtual double GetVolume() = 0;
};

} // namespace Mivo
