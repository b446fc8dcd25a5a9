/*
 * Keeps the list of attached sound systems and feeds their sum to one output stream. The stream's
 * callback runs `Pull`, which lets each system add itself to a float buffer and converts the total
 * to 16-bit samples. `Attach` and `Detach` open and close the stream under `lifecycle` and change
 * the list under `mixing`. Where both locks are needed, `lifecycle` comes first; `Pull` takes only
 * `mixing`.
 */
#include "platform/SoundMixer.h"

#include "platform/SoundSystem.h"

#include <algorithm>
#include <cmath>

namespace platform {

SoundMixer& SoundMixer::Instance()
{
    // Never destroyed: sound systems held by static objects detach during exit.
    static SoundMixer* mixer = new SoundMixer();
    return *mixer;
}

void SoundMixer::SetMasterVolume(double volume)
{
    std::lock_guard lock(mixing);
    masterVolume = std::clamp(volume, 0.0, 1.0);
}

double SoundMixer::GetMasterVolume() const
{
    std::lock_guard lock(mixing);
    return masterVolume;
}

int SoundMixer::AttachedCount() const
{
    std::lock_guard lock(mixing);
    return static_cast<int>(systems.size());
}

bool SoundMixer::IsOpen() const
{
    std::lock_guard lock(lifecycle);
    return stream != nullptr;
}

bool SoundMixer::Attach(SoundSystem* system, uint32_t& systemRate, uint16_t& systemChannels)
{
    std::lock_guard lock(lifecycle);
    if (!stream) {
        {
            // The format is set before the stream opens, because `Pull` sizes its buffer by
            // `channels` and may be called before `Open` returns.
            std::lock_guard mix(mixing);
            rate = systemRate;
            channels = systemChannels;
        }
        stream = ActiveAudioOutput().Open(systemRate, systemChannels,
                                          [this](int16_t* out, uint32_t frames) { Pull(out, frames); });
        if (!stream)
            return false;
    }
    std::lock_guard mix(mixing);
    systemRate = rate;
    systemChannels = channels;
    systems.push_back(system);
    return true;
}

void SoundMixer::Detach(SoundSystem* system)
{
    std::lock_guard lock(lifecycle);
    bool last = false;
    {
        // `Pull` holds `mixing` for a whole mix, so once this block ends no mix can still be using
        // `system`.
        std::lock_guard mix(mixing);
        systems.erase(std::remove(systems.begin(), systems.end(), system), systems.end());
        last = systems.empty();
    }
    // Closing waits for a running pull, which takes `mixing`: it is not held here.
    if (last)
        stream.reset();
}

void SoundMixer::Pull(int16_t* out, uint32_t frames)
{
    std::lock_guard lock(mixing);
    // Starts from silence each time, since the systems add to what is there.
    accumulator.assign(size_t(frames) * channels, 0.0f);
    for (SoundSystem* system : systems)
        system->MixInto(accumulator.data(), frames);
    ToPcm16(accumulator.data(), out, accumulator.size(), static_cast<float>(masterVolume));
}

// Clips only after scaling, so a loud sum can be saved by a low gain: 1.6 at gain 0.5 gives 26214,
// while 1.0 at gain 1 gives 32768 and is clipped to 32767.
void SoundMixer::ToPcm16(const float* mix, int16_t* out, size_t samples, float gain)
{
    const float scale = gain * 32768.0f;
    for (size_t i = 0; i < samples; ++i)
        out[i] = static_cast<int16_t>(std::lrint(std::clamp(mix[i] * scale, -32768.0f, 32767.0f)));
}

} // namespace platform
