#pragma once
// The machine's audio output: streams of interleaved signed 16-bit frames that the device
// pulls from a callback.
//
// The active output is SDL's default audio device unless a test installed another
// (platform/test/TestAudioOutput.h). Opening fails, returning null, when there is no audio
// device: callers then run silent. The pull callback runs on the output's own thread (SDL's
// audio thread, or the test's thread inside `Advance`).

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// Fills `frames` frames of `channels` interleaved samples at `out`.
using AudioPull = std::function<void(int16_t* out, uint32_t frames)>;

// An open stream; destroying it stops the pulls (no pull runs after the destructor).
class AudioStream {
public:
    virtual ~AudioStream() = default;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // A running stream at `rate` frames per second, or null when no device can be opened.
    virtual std::unique_ptr<AudioStream> Open(uint32_t rate, uint16_t channels, AudioPull pull) = 0;
};

AudioOutput& ActiveAudioOutput();
// Installs a test output; null restores the SDL output. Only while no stream is open.
void SetActiveAudioOutput(AudioOutput* output);

} // namespace platform
