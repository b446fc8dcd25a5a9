#pragma once
// The framework's sound effects: sounds loaded by id, their playbacks and the volumes.
// This is the interface the application object uses; without a sound back end every
// operation does nothing, which is also what a machine without an audio device gets.
//
// Ownership: the application owns its sound manager. Threads: main thread only.

#include "framework/sound/SoundInstance.h"

#include <cstdint>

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

    double mVolume = 1.0;
    double mMasterVolume = 1.0;
};

} // namespace Mivo
