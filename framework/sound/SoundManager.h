#pragma once
// The framework's sound effects: sounds loaded by id, their playbacks and the volumes.
// This is the interface the application object uses; without a sound back end every
// operation does nothing, which is also what a machine without an audio device gets.
//
// Ownership: the application owns its sound manager. Threads: main thread only.

#include "framework/sound/SoundInstance.h"

#include <cstdint>
#include <string>

namespace Mivo {

class SoundManager {
public:
    virtual ~SoundManager() = default;

    // Effects master volume 0..1, applied to every channel.
    virtual void SetVolume(double volume) { mVolume = volume; }
    // A new playback of the sound loaded under `id`; null when none is loaded or no channel
    // is free. The caller plays it with release-when-done or deletes it.
    virtual SoundInstance* CreatePlayback(int id)
    {
        (void)id;
        return nullptr;
    }
    // The system mixer's output volume, 0..1.
    virtual double GetMasterVolume() { return mMasterVolume; }
    virtual void SetMasterVolume(double volume) { mMasterVolume = volume; }
    // Binds the output to a new main window after a display-mode change (0 = none).
    virtual void AttachWindow(uintptr_t window, bool windowed)
    {
        (void)window;
        (void)windowed;
    }
    virtual void StopAllSounds() {}
    // The number of ids that hold a loaded sound.
    virtual int CountSounds() { return 0; }
    // Sounds are loaded into ids 0..255. The lowest id without a sound; -1 when none is free.
    virtual int FindUnusedSoundId() { return -1; }
    // Loads the file into `id`, releasing what it held; false when it cannot be read.
    virtual bool LoadSound(unsigned id, const std::string& fileName)
    {
        (void)id;
        (void)fileName;
        return false;
    }
    virtual void ReleaseSound(unsigned id) { (void)id; }
    // Volume factor and pan that new playbacks of `id` start with; false for an id above 255.
    virtual bool SetDefaultVolume(unsigned id, double volume)
    {
        (void)id;
        (void)volume;
        return false;
    }
    virtual bool SetDefaultPan(unsigned id, int pan)
    {
        (void)id;
        (void)pan;
        return false;
    }

    double mVolume = 1.0;
    double mMasterVolume = 1.0;
};

} // namespace Mivo
