#pragma once
// Sound buffers mixed into the program's audio output: the service the sound code plays
// through.
//
// A `SoundSystem` is one sub-mix of the process-wide output (platform/SoundMixer.h): it
// mixes every playing `SoundBuffer` of its own into that output, resampled to the output's
// rate by cubic interpolation. A buffer holds PCM bytes (8-bit unsigned or 16-bit signed,
// mono or stereo) that callers write through a two-part `Lock`; it plays once or in a loop
// from its play cursor, at a volume and pan in millibels (0 full, -10000 silent) and a
// frequency.
// Notification positions set an event when the play cursor passes a byte offset, or when
// the buffer stops (`kStopOffset`). Buffers made with `k3D` are placed relative to the
// system's listener: distance attenuation, cone volume and pan are computed here.
//
// Threads: every call may come from any thread; the mixer runs on the output's thread.
// Buffers must be destroyed before their system.

#include "platform/AudioOutput.h"
#include "platform/Event.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

struct PcmFormat {
    uint16_t channels = 2;
    uint32_t samplesPerSec = 22050;
    uint16_t bitsPerSample = 16;
    uint16_t BlockAlign() const { return static_cast<uint16_t>(channels * bitsPerSample / 8); }
    uint32_t AvgBytesPerSec() const { return samplesPerSec * BlockAlign(); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

// Placement of a 3D buffer. Mode 0 places it in the world, 1 relative to the listener,
// 2 turns the 3D processing off.
struct Sound3DParams {
    Vec3 position;
    Vec3 velocity;
    uint32_t insideConeAngle = 360; // degrees
    uint32_t outsideConeAngle = 360;
    Vec3 coneOrientation{0, 0, 1};
    int32_t coneOutsideVolume = 0; // millibels
    float minDistance = 1.0f;
    float maxDistance = 1.0e9f;
    uint32_t mode = 0;
};

struct Listener3DParams {
    Vec3 position;
    Vec3 velocity;
    Vec3 front{0, 0, 1};
    Vec3 top{0, 1, 0};
    float distanceFactor = 1.0f;
    float rolloffFactor = 1.0f;
    float dopplerFactor = 1.0f;
};

class SoundSystem;
struct VoiceState;

class SoundBuffer {
public:
    enum Flags : uint32_t {
        k3D = 0x10,
        kMuteAtMaxDistance = 0x20000, // silent beyond the maximum distance
    };
    enum Status : uint32_t { kPlaying = 1, kBufferLost = 2, kLooping = 4 };
    static constexpr uint32_t kStopOffset = 0xFFFFFFFFu;

    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    uint32_t Bytes() const { return bytes; }
    const PcmFormat& Format() const { return format; }

    // Write access to `length` bytes from `offset`, in up to two parts when the range wraps
    // past the end. False for an offset or length outside the buffer. Unlock ends it.
    bool Lock(uint32_t offset, uint32_t length, uint8_t*& part1, uint32_t& size1, uint8_t*& part2, uint32_t& size2);
    void Unlock();

    bool Play(bool loop);
    // Stops at the current cursor and signals the stop notifications.
    bool Stop();
    uint32_t GetStatus() const;
    bool GetCurrentPosition(uint32_t& playCursor) const;
    bool SetCurrentPosition(uint32_t offset); // false past the end
    bool SetVolume(int32_t millibels);       // clamped to -10000..0
    int32_t GetVolume() const;
    bool SetPan(int32_t millibels);           // -10000 left only .. 10000 right only
    bool SetFrequency(uint32_t hz);           // 0 restores the format's rate
    // Replaces the notification positions; false for an offset outside the buffer.
    struct Notification {
        uint32_t offset;
        Event* event;
    };
    bool SetNotificationPositions(const std::vector<Notification>& positions);
    // False on a buffer made without k3D.
    bool Set3DParams(const Sound3DParams& params);
    bool Get3DParams(Sound3DParams& params) const;
    bool Restore() { return true; } // buffers live in memory and are never lost

private:
    friend class SoundSystem;
    SoundBuffer(SoundSystem& system, const PcmFormat& format, uint32_t bytes, uint32_t flags);

    SoundSystem& system;
    PcmFormat format;
    uint32_t bytes;
    uint32_t flags;
    std::unique_ptr<VoiceState> voice; // guarded by the system's mutex
};

class SoundSystem {
public:
    // A system mixed into the process-wide output; null when there is no device. `rate` and
    // `channels` are the format the output opens at when this is its first system; later
    // systems are mixed at the format already open (see OutputRate).
    static std::unique_ptr<SoundSystem> Create(uint32_t rate = 22050, uint16_t channels = 2);
    // A system without an output, mixed only by calling Mix (tests and benchmarks).
    static std::unique_ptr<SoundSystem> CreateUnattached(uint32_t rate, uint16_t channels);
    ~SoundSystem();

    // A silent, stopped buffer of `bytes` bytes (rounded down to whole frames); null for a
    // format other than 8/16-bit mono/stereo or for no bytes.
    std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes, uint32_t flags);
    void SetListener(const Listener3DParams& params);
    Listener3DParams GetListener() const;
    uint32_t OutputRate() const { return rate; }
    uint16_t OutputChannels() const { return channels; }

    // Mixes `frames` frames of every playing buffer into `out` (interleaved 16-bit), for a
    // system made by CreateUnattached only.
    void Mix(int16_t* out, uint32_t frames);

private:
    friend class SoundBuffer;
    friend class SoundMixer;
    SoundSystem(uint32_t rate, uint16_t channels);
    // Adds `frames` frames of every playing buffer to `mix` (full scale 1.0) and signals
    // the notifications the play cursors passed.
    void MixInto(float* mix, uint32_t frames);
    void MixVoice(SoundBuffer& buffer, float* mix, uint32_t frames);

    uint32_t rate;
    uint16_t channels;
    bool attached = false;
    mutable std::mutex mutex; // guards every buffer's voice and the listener
    std::vector<SoundBuffer*> buffers;
    Listener3DParams listener;
    std::vector<float> accumulator; // Mix's own, for unattached systems
    std::vector<Event*> firedEvents;
};

} // namespace platform
