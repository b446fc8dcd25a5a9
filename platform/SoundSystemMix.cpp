// The mixing half of the sound system: every playing buffer resampled to the output's
// rate by cubic (Catmull-Rom) interpolation through the four frames around the cursor,
// scaled by its gains and summed into one float mix.
//
// Each voice is mixed in runs that end at its next notification position or at its end,
// so that notifications fire exactly when the cursor passes their offset; a run uses one
// kernel chosen for the voice's sample format and the output's channel count. Every voice
// goes through the same interpolation, at any ratio of rates: a 1 kHz tone comes out with
// everything else more than 50 dB below it from sources of 11 kHz up (the tests measure it).
// There is no low-pass filter, so a source above the output's rate keeps what lies above the
// output's Nyquist frequency, folded down.

#include "platform/SoundSystem.h"

#include "platform/SoundMixer.h"
#include "platform/SoundSystemInternal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

// A sample as a signed 16-bit value; 8-bit samples are scaled up.
template <int Bits>
int32_t Sample(const uint8_t* p)
{
    if constexpr (Bits == 8)
        return (static_cast<int32_t>(*p) - 128) * 256;
    else
        return static_cast<int16_t>(p[0] | p[1] << 8);
}

// The frames a run reads. The interpolation reads one frame before the cursor and two
// after it: beyond the ends these are the frames at the other end of a looping buffer,
// and the end frames themselves of one that stops.
struct VoiceFrames {
    const uint8_t* data;
    int64_t count;
    bool looping;

    int64_t Index(int64_t i) const
    {
        if (i >= 0 && i < count)
            return i;
        if (looping)
            return (i % count + count) % count;
        return std::clamp<int64_t>(i, 0, count - 1);
    }
};

// The weights, in 1/32768ths, of the four frames around the cursor in the Catmull-Rom
// spline through the middle two. A weighted sum of 16-bit samples stays within 31 bits
// (the weights' magnitudes add up to at most 1.25).
struct CubicWeights {
    int32_t w[4];
    template <int Bits>
    int32_t Apply(const uint8_t* p0, const uint8_t* p1, const uint8_t* p2, const uint8_t* p3) const
    {
        return w[0] * Sample<Bits>(p0) + w[1] * Sample<Bits>(p1) + w[2] * Sample<Bits>(p2) + w[3] * Sample<Bits>(p3);
    }
};

// The weights for 1024 steps between two frames, so that a frame costs a look-up and
// integer sums: a step of 1/1024 frame moves a tone's samples by less than 16 bits show.
constexpr int kWeightStepsLog2 = 10;
constexpr float kWeightScale = 32768.0f;

const CubicWeights* WeightTable()
{
    static const std::vector<CubicWeights> table = [] {
        std::vector<CubicWeights> weights(size_t(1) << kWeightStepsLog2);
        for (size_t i = 0; i < weights.size(); ++i) {
            double t = double(i) / double(weights.size()), t2 = t * t, t3 = t2 * t;
            auto fixed = [](double w) { return static_cast<int32_t>(std::lround(w * kWeightScale)); };
            int32_t w0 = fixed(-0.5 * t3 + t2 - 0.5 * t);
            int32_t w2 = fixed(-1.5 * t3 + 2 * t2 + 0.5 * t);
            int32_t w3 = fixed(0.5 * t3 - 0.5 * t2);
            weights[i] = {{w0, int32_t(kWeightScale) - w0 - w2 - w3, w2, w3}}; // they add up to 1 exactly
        }
        return weights;
    }();
    return table.data();
}

using Kernel = void (*)(const VoiceFrames& frames, uint64_t& position, uint64_t step, VoiceGains gains, float* out,
                        uint32_t count);

// Adds one frame to `out`, with `gains` taking the sample's scale along.
template <int SourceChannels, int OutChannels>
inline void AddFrame(float left, float right, VoiceGains gains, float* out)
{
    if constexpr (SourceChannels == 1)
        right = left;
    if constexpr (OutChannels == 2) {
        out[0] += left * gains.left;
        out[1] += right * gains.right;
    } else {
        out[0] += 0.5f * (left * gains.left + right * gains.right);
    }
}

// `count` source frames from `frames` as they are, at one output frame each.
template <int Bits, int SourceChannels, int OutChannels>
void MixFrames(const uint8_t* frames, VoiceGains gains, float* out, uint32_t count)
{
    constexpr int kFrameBytes = Bits / 8 * SourceChannels;
    constexpr int kRightOffset = Bits / 8;
    VoiceGains scaled{gains.left / 32768.0f, gains.right / 32768.0f};
    for (uint32_t i = 0; i < count; ++i, frames += kFrameBytes) {
        auto left = static_cast<float>(Sample<Bits>(frames));
        auto right = SourceChannels == 2 ? static_cast<float>(Sample<Bits>(frames + kRightOffset)) : left;
        AddFrame<SourceChannels, OutChannels>(left, right, scaled, out + size_t(i) * OutChannels);
    }
}

// One output frame from the four source frames at `p`; `gains` carry the weights' scale.
template <int Bits, int SourceChannels, int OutChannels>
inline void MixFrame(const uint8_t* const p[4], const CubicWeights& w, VoiceGains gains, float* out)
{
    constexpr int kRightOffset = Bits / 8;
    auto left = static_cast<float>(w.Apply<Bits>(p[0], p[1], p[2], p[3]));
    float right = left;
    if constexpr (SourceChannels == 2)
        right = static_cast<float>(
            w.Apply<Bits>(p[0] + kRightOffset, p[1] + kRightOffset, p[2] + kRightOffset, p[3] + kRightOffset));
    AddFrame<SourceChannels, OutChannels>(left, right, gains, out);
}

constexpr uint64_t kUnitStep = uint64_t(1) << 32;

template <int Bits, int SourceChannels, int OutChannels>
void MixRun(const VoiceFrames& frames, uint64_t& position, uint64_t step, VoiceGains gains, float* out, uint32_t count)
{
    constexpr int kFrameBytes = Bits / 8 * SourceChannels;
    constexpr int kPhaseShift = 32 - kWeightStepsLog2;
    const CubicWeights* weights = WeightTable();
    VoiceGains scaled{gains.left / (kWeightScale * 32768.0f), gains.right / (kWeightScale * 32768.0f)};
    uint64_t pos = position;
    uint32_t i = 0;
    while (i < count) {
        auto index = static_cast<int64_t>(pos >> 32);
        const uint8_t* p[4];
        if (index >= 1 && index + 2 < frames.count) {
            // Inside the buffer the four frames follow one another: every output frame up
            // to the last one whose neighbours are all there is mixed without a test.
            uint64_t end = uint64_t(frames.count - 2) << 32;
            auto inside = static_cast<uint32_t>(std::min<uint64_t>(count - i, (end - pos + step - 1) / step));
            if (step == kUnitStep && static_cast<uint32_t>(pos) == 0) {
                // On whole frames at the source's own rate the spline passes through the
                // frames themselves: the weights are 0, 1, 0, 0.
                MixFrames<Bits, SourceChannels, OutChannels>(frames.data + index * kFrameBytes, gains,
                                                             out + size_t(i) * OutChannels, inside);
                i += inside;
                pos += uint64_t(inside) << 32;
                continue;
            }
            for (uint32_t n = 0; n < inside; ++n, ++i, pos += step) {
                const uint8_t* base = frames.data + ((pos >> 32) - 1) * kFrameBytes;
                p[0] = base, p[1] = base + kFrameBytes, p[2] = base + 2 * kFrameBytes, p[3] = base + 3 * kFrameBytes;
                MixFrame<Bits, SourceChannels, OutChannels>(p, weights[static_cast<uint32_t>(pos) >> kPhaseShift],
                                                            scaled, out + size_t(i) * OutChannels);
            }
            continue;
        }
        for (int k = 0; k < 4; ++k)
            p[k] = frames.data + frames.Index(index - 1 + k) * kFrameBytes;
        MixFrame<Bits, SourceChannels, OutChannels>(p, weights[static_cast<uint32_t>(pos) >> kPhaseShift], scaled,
                                                    out + size_t(i) * OutChannels);
        ++i;
        pos += step;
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
        VoiceFrames source{voice.data.data(), voice.frames, voice.looping};
        uint32_t current = static_cast<uint32_t>(voice.position >> 32);
        // The run ends where the cursor first passes a notification offset, or at the end.
        uint32_t limit = voice.frames;
        for (const SoundBuffer::Notification& n : voice.notifications)
            if (n.offset != SoundBuffer::kStopOffset && n.offset / blockAlign + 1 > current)
                limit = std::min(limit, n.offset / blockAlign + 1);
        uint64_t toLimit = ((uint64_t(limit) << 32) - voice.position + step - 1) / step;
        uint32_t run = static_cast<uint32_t>(std::min<uint64_t>(frames - done, std::max<uint64_t>(toLimit, 1)));
        kernel(source, voice.position, step, gains, out + size_t(done) * channels, run);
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

void SoundSystem::MixInto(float* mix, uint32_t frames)
{
    std::lock_guard lock(mutex);
    firedEvents.clear();
    for (SoundBuffer* buffer : buffers)
        if (buffer->voice->playing)
            MixVoice(*buffer, mix, frames);
    // Signalled before the lock is released, so that no event of a buffer being destroyed
    // is set after its owner has gone.
    for (Event* event : firedEvents)
        event->Set();
}

void SoundSystem::Mix(int16_t* out, uint32_t frames)
{
    accumulator.assign(size_t(frames) * channels, 0.0f);
    MixInto(accumulator.data(), frames);
    SoundMixer::ToPcm16(accumulator.data(), out, accumulator.size(), 1.0f);
}

} // namespace platform
