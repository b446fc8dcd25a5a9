#pragma once
// The framework's sound effects: up to 256 sounds loaded by id (0..255) and played through
// up to 32 channels, each channel holding one `SoundInstance`.
//
// This is the interface the application object and the resource manager use; the real
// manager is `DSoundManager`. Every operation of this base does nothing (loads fail, no
// playback is made), which lets tests stand in for a manager by overriding a few.
//
// Ownership: the application owns its sound manager, and the manager owns the instances it
// makes. Threads: main thread, except that manifest groups may load their sounds on the
// loading thread; there is no lock.

#include "framework/sound/SoundInstance.h"

#include <cstdint>
#include <string>

namespace Mivo {

class SoundManager {
public:
    static constexpr int kMaxSounds = 256;
    static constexpr int kMaxChannels = 32;

    virtual ~SoundManager() = default;

    // True when sounds really play (an output device was opened).
    virtual bool IsInitialized() { return false; }
    // The id already loaded from `name` (exact match), else a new load into the highest free
    // id; -1 when no id is free or the load fails.
    virtual int LoadSoundByName(const std::string& name)
    {
        (void)name;
        return -1;
    }
    // Loads `name` (without extension: the cache, ".wav", ".mp3", ".ogg", ".au" are tried)
    // into `id`, releasing what it held; false for an id above 255 or when no file can be
    // read.
    virtual bool LoadSound(unsigned id, const std::string& name)
    {
        (void)id;
        (void)name;
        return false;
    }
    virtual void ReleaseSound(unsigned id) { (void)id; }
    // Effects volume 0..1, applied to every channel at once.
    virtual void SetVolume(double volume) { (void)volume; }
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
    // A new playback of `id` on a free channel; null when no channel is free or nothing is
    // loaded under the id. The manager owns it (see SoundInstance.h).
    virtual SoundInstance* CreatePlayback(int id)
    {
        (void)id;
        return nullptr;
    }
    // Releases every loaded sound; the names stay.
    virtual void FreeAllSounds() {}
    // Deletes every channel's instance.
    virtual void FreeAllPlaybacks() {}
    // The master volume of the program's whole output, 0..1.
    virtual double GetMasterVolume() { return 1.0; }
    virtual void SetMasterVolume(double volume) { (void)volume; }
    // Binds the output to a new main window after a display-mode change.
    virtual void AttachWindow(uintptr_t window, bool windowed)
    {
        (void)window;
        (void)windowed;
    }
    // Stops every channel; each instance keeps its auto-release flag, so finished
    // auto-release playbacks are still reclaimed.
    virtual void StopAllSounds() {}
    // The lowest id without a sound; -1 when none is free.
    virtual int FindUnusedSoundId() { return -1; }
    // The number of ids that hold a loaded sound.
    virtual int CountSounds() { return 0; }
};

} // namespace Mivo
