#pragma once
// An audio output that plays only when a test says so: `Advance` pulls the frames of that
// many milliseconds from every open stream, on the calling thread, so that mixing and
// notifications happen at exact, repeatable times. Install it with
// `platform::SetActiveAudioOutput(&output)` before opening streams.
//
// [X] any number of streams, each at its own rate and channel count
// [X] captures what was pulled, for comparison with expected audio
// [X] `refuseOpen` simulates a machine without an audio device
// [ ] real-time pacing

#include "platform/AudioOutput.h"

#include <mutex>
#include <vector>

namespace platform {

class TestAudioOutput final : public AudioOutput {
public:
    std::unique_ptr<AudioStream> Open(uint32_t rate, uint16_t channels, AudioPull pull) override;

    // Pulls the frames due in the next `ms` milliseconds (fractions carry over).
    void Advance(uint32_t ms);
    // The frames pulled so far from the first stream opened, when `capture` is set.
    const std::vector<int16_t>& Captured() const { return captured; }
    int OpenStreams() const;

    bool capture = false;
    bool refuseOpen = false;

private:
    struct Stream;
    friend struct Stream;
    mutable std::mutex mutex;
    std::vector<Stream*> streams;
    std::vector<int16_t> captured;
};

} // namespace platform
