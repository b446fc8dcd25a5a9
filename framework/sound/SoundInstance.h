#pragma once
// One playback of a loaded sound, made by `SoundManager::CreatePlayback`. With
// release-when-done the sound manager frees it after it ends. Main thread only.

namespace Mivo {

class SoundInstance {
public:
    virtual ~SoundInstance() = default;
    // Pan in hundredths of a decibel, negative = left.
    virtual void SetPan(int pan) { (void)pan; }
    virtual bool Play(bool looping, bool releaseWhenDone)
    {
        (void)looping;
        (void)releaseWhenDone;
        return false;
    }
};

} // namespace Mivo
