// The mixer: every playing buffer resampled (nearest frame), scaled by its gains and summed
// into one float accumulator, then clipped to 16 bits.
//
// Each voice is mixed in runs that end at its next notification position or at its end,
// so that notifications fire exactly when the cursor passes their offset; a run uses one
// kernel chosen for the voice's sample format and the output's channel count.

#include "platform/SoundSystem.h"
#include "platform/SoundSystemInternal.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

template <int Bits>
float Sample(const uint8_t* p)
{
    if constexpr (Bits == 8)
        return (static_cast<int>(*p) - 128) * (1.0f / 128);
    else
        return static_cast<int16_t>(p[0] | p[1] << 8) * (1.0f / 32768);
}

using Kernel = void (*)(const uint8_t* data, uint64_t& position, uint64_t step, VoiceGains gains, float* out,
                        uint32_t frames);

template <int Bits, int SourceChannels, int OutChannels>
void MixRun(const uint8_t* data, uint64_t& position, uint64_t step, VoiceGains gains, float* out, uint32_t frames)
{
    constexpr int kFrameBytes = Bits / 8 * SourceChannels;
    uint64_t pos = position;
    for (uint32_t i = 0; i < frames; ++i, pos += step) {
        const uint8_t* frame = data + (pos >> 32) * kFrameBytes;
        float left = Sample<Bits>(frame);
        float right = SourceChannels == 2 ? Sample<Bits>(frame + Bits / 8) : left;
        if constexpr (OutChannels == 2) {
            out[2 * i] += left * gains.left;
            out[2 * i + 1] += right * gains.right;
        } else {
            out[i] += 0.5f * (left * gains.left + right * gains.right);
        }
    }
    position = pos;
}

Kernel PickKernel(const PcmFormat& format, int outChannels)
{
    static constexpr Kernel kTable[2][2][2] = {
        {{MixRun<8, 1, 1>, MixRun<8, 1, 2>}, {MixRun<8, 2, 1>, MixRun<8, 2, 2>}},
        {{MixRun<16, 1, 1>, MixRun<16, 1, 2>}, {MixRun<16, 2, 1>, MixRun<16, 2, 2>}},
    };
    return kTable[format.bitsPerSample == 16][format.channels == 2][outChannels == 2];
}

Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
Vec3 Normalized(Vec3 a)
{
    float length = Length(a);
    return length > 0 ? Vec3{a.x / length, a.y / length, a.z / length} : a;
}

// The voice's position in the listener's frame: x right, y up, z front.
Vec3 RelativePosition(const Sound3DParams& p, const Listener3DParams& listener)
{
    if (p.mode == 1)
        return p.position;
    Vec3 front = Normalized(listener.front);
    Vec3 top = Normalized(listener.top);
    Vec3 right = Cross(top, front);
    Vec3 rel = Sub(p.position, listener.position);
    return {Dot(rel, right), Dot(rel, top), Dot(rel, front)};
}

float DistanceGain(const Sound3DParams& p, float distance, float rolloff, bool muteBeyondMax)
{
    if (muteBeyondMax && distance > p.maxDistance)
        return 0;
    float minimum = std::max(p.minDistance, 1e-6f);
    float d = std::min(distance, p.maxDistance);
    if (d <= minimum)
        return 1;
    return minimum / (minimum + rolloff * (d - minimum));
}

// Inside the inner cone full volume, outside the outer cone the cone's outside volume, and
// a straight blend in millibels between the two.
float ConeGain(const Sound3DParams& p, Vec3 soundToListener)
{
    if (p.insideConeAngle >= 360 || Length(soundToListener) == 0 || Length(p.coneOrientation) == 0)
        return 1;
    float cosine = Dot(Normalized(p.coneOrientation), Normalized(soundToListener));
    float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
    float inner = p.insideConeAngle / 2.0f, outer = std::max(inner, p.outsideConeAngle / 2.0f);
    float t = angle <= inner ? 0 : angle >= outer ? 1 : (angle - inner) / (outer - inner);
    return MillibelsToGain(static_cast<int32_t>(t * p.coneOutsideVolume));
}

} // namespace

float MillibelsToGain(int32_t millibels)
{
    return millibels <= -10000 ? 0.0f : std::pow(10.0f, millibels / 2000.0f);
}

VoiceGains ComputeGains(const VoiceState& voice, const Listener3DParams& listener)
{
    float volume = MillibelsToGain(voice.volume);
    VoiceGains gains{volume, volume};
    if (voice.pan < 0)
        gains.right *= MillibelsToGain(voice.pan);
    else if (voice.pan > 0)
        gains.left *= MillibelsToGain(-voice.pan);
    if (!voice.is3D || voice.params3D.mode == 2)
        return gains;

    const Sound3DParams& p = voice.params3D;
    Vec3 rel = RelativePosition(p, listener);
    float distance = Length(rel);
    float gain = DistanceGain(p, distance, listener.rolloffFactor, voice.muteAtMaxDistance);
    Vec3 worldToListener = p.mode == 1 ? Vec3{-p.position.x, -p.position.y, -p.position.z}
                                       : Sub(listener.position, p.position);
    gain *= ConeGain(p, worldToListener);
    float side = distance > 0 ? std::clamp(rel.x / distance, -1.0f, 1.0f) : 0.0f;
    gains.left *= gain * std::min(1.0f, 1.0f - side);
    gains.right *= gain * std::min(1.0f, 1.0f + side);
    return gains;
}

void SoundSystem::MixVoice(SoundBuffer& buffer, float* out, uint32_t frames)
{
    VoiceState& voice = *buffer.voice;
    const PcmFormat& format = buffer.format;
    uint32_t blockAlign = format.BlockAlign();
    Kernel kernel = PickKernel(format, channels);
    VoiceGains gains = ComputeGains(voice, listener);
    uint32_t sourceRate = voice.frequency ? voice.frequency : format.samplesPerSec;
    uint64_t step = std::max<uint64_t>(1, (uint64_t(sourceRate) << 32) / rate);

    uint32_t done = 0;
    while (done < frames && voice.playing) {
        uint32_t current = static_cast<uint32_t>(voice.position >> 32);
        // The run ends where the cursor first passes a notification offset, or at the end.
        uint32_t limit = voice.frames;
        for (const SoundBuffer::Notification& n : voice.notifications)
            if (n.offset != SoundBuffer::kStopOffset && n.offset / blockAlign + 1 > current)
                limit = std::min(limit, n.offset / blockAlign + 1);
        uint64_t toLimit = ((uint64_t(limit) << 32) - voice.position + step - 1) / step;
        uint32_t run = static_cast<uint32_t>(std::min<uint64_t>(frames - done, std::max<uint64_t>(toLimit, 1)));
        kernel(voice.data.data(), voice.position, step, gains, out + size_t(done) * channels, run);
        done += run;

        uint32_t reached = static_cast<uint32_t>(std::min<uint64_t>(voice.position >> 32, voice.frames));
        for (const SoundBuffer::Notification& n : voice.notifications)
            if (n.offset != SoundBuffer::kStopOffset && n.offset / blockAlign + 1 > current &&
                n.offset / blockAlign + 1 <= reached)
                firedEvents.push_back(n.event);
        if ((voice.position >> 32) < voice.frames)
            continue;
        if (voice.looping) {
            voice.position -= uint64_t(voice.frames) << 32;
            voice.position %= uint64_t(voice.frames) << 32;
        } else {
            voice.playing = false;
            voice.position = 0;
            for (const SoundBuffer::Notification& n : voice.notifications)
                if (n.offset == SoundBuffer::kStopOffset)
                    firedEvents.push_back(n.event);
        }
    }
}

void SoundSystem::Mix(int16_t* out, uint32_t frames)
{
    {
        std::lock_guard lock(mutex);
        accumulator.assign(size_t(frames) * channels, 0.0f);
        firedEvents.clear();
        for (SoundBuffer* buffer : buffers)
            if (buffer->voice->playing)
                MixVoice(*buffer, accumulator.data(), frames);
        for (size_t i = 0; i < accumulator.size(); ++i)
            out[i] = static_cast<int16_t>(std::lrint(std::clamp(accumulator[i] * 32768.0f, -32768.0f, 32767.0f)));
    }
    for (Event* event : firedEvents)
        event->Set();
}

} // namespace platform
