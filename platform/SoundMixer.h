#pragma once
// The program's one audio output: a single stream of the active output
// (platform/AudioOutput.h) into which every sound system of the process is mixed, the
// whole mix then scaled by the master volume.
//
// Each sound stack of the program (the framework's sound manager, each music back end, the
// game team's sound library, the desktop's notification sounds) is one `SoundSystem`: a
// sub-mix of its own buffers at its own volumes. A system attaches when it is made and
// detaches when it is destroyed; the stream opens with the first system and closes after
// the last, so making or destroying one never interrupts the others. The stream runs at
// the format the first system asked for; every voice is resampled to it.
//
// The mixer lives for the whole process (it is never destroyed, so systems held by static
// objects may detach during exit). Threads: any thread may call; the mix runs on the
// output's thread.

#include "platform/AudioOutput.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class SoundSystem;

class SoundMixer {
public:
    static SoundMixer& Instance();

    // Scales the whole mix, 0..1 (clamped). Kept for the process, also while no stream is
    // open; 1 until set.
    void SetMasterVolume(double volume);
    double GetMasterVolume() const;

    // Systems mixed into the stream, and whether the stream is open.
    int AttachedCount() const;
    bool IsOpen() const;

    // Clips a float mix (full scale 1.0) to 16-bit samples after scaling it by `gain`.
    static void ToPcm16(const float* mix, int16_t* out, size_t samples, float gain);

private:
    friend class SoundSystem;
    SoundMixer() = default;

    // Adds `system`, opening the stream at `rate` and `channels` when none is open. False
    // when no stream can be opened; the rate and channels the system is mixed at are
    // returned in the arguments.
    bool Attach(SoundSystem* system, uint32_t& rate, uint16_t& channels);
    // Removes `system`; no mix of it runs after this returns. Closes the stream after the
    // last system.
    void Detach(SoundSystem* system);
    void Pull(int16_t* out, uint32_t frames);

    mutable std::mutex lifecycle; // serialises opening and closing the stream
    mutable std::mutex mixing; // guards `systems`, `accumulator` and the format
    std::vector<SoundSystem*> systems;
    std::vector<float> accumulator;
    uint32_t rate = 0;
    uint16_t channels = 0;
    double masterVolume = 1.0; // guarded by `mixing`
    std::unique_ptr<AudioStream> stream;
};

} // namespace platform
