#pragma once
// What the buffer operations and the mixer share about one buffer's playback state.
// Every field is guarded by the owning SoundSystem's mutex.

#include "platform/SoundSystem.h"

#include <vector>

namespace platform {

struct VoiceState {
    std::vector<uint8_t> data;
    uint32_t frames = 0;         // whole frames in `data`
    uint64_t position = 0;       // play cursor in frames, 32.32 fixed point
    bool playing = false;
    bool looping = false;
    int32_t volume = 0;          // millibels
    int32_t pan = 0;             // millibels
    uint32_t frequency = 0;      // 0: the format's rate
    std::vector<SoundBuffer::Notification> notifications;
    bool is3D = false;
    bool muteAtMaxDistance = false;
    Sound3DParams params3D;
};

// Left and right gains of a voice from its volume, pan and (for 3D voices) its placement
// relative to the listener.
struct VoiceGains {
    float left = 1, right = 1;
};
VoiceGains ComputeGains(const VoiceState& voice, const Listener3DParams& listener);

float MillibelsToGain(int32_t millibels);

} // namespace platform
