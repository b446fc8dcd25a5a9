/*
 * Gives a playback its own copy of a loaded buffer and turns linear volumes, pans and pitch steps
 * into settings of that copy. Default and per-playback values are stored apart and combined
 * whenever one changes. The manager's volume is read afresh in ApplyVolume, so the manager must
 * call that after changing it. Release only stops and marks the instance; the manager destroys it
 * once IsReleased returns true.
 */
#include "framework/sound/DSoundInstance.h"

#include "framework/sound/DSoundManager.h"
#include "platform/SoundSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Mivo {

namespace {

constexpr int32_t kSilence = -10000;
constexpr double kMinFrequency = 100;
constexpr double kMaxFrequency = 100000;

// A new buffer holding the same format and bytes as `source`; null when it cannot be made.
std::unique_ptr<platform::SoundBuffer> CopyBuffer(platform::SoundSystem& system, platform::SoundBuffer& source)
{
    auto copy = system.CreateBuffer(source.Format(), source.Bytes(), 0);
    if (!copy)
        return nullptr;
    uint8_t *from = nullptr, *from2 = nullptr, *to = nullptr, *to2 = nullptr;
    uint32_t fromSize = 0, fromSize2 = 0, toSize = 0, toSize2 = 0;
    if (!source.Lock(0, source.Bytes(), from, fromSize, from2, fromSize2))
        return nullptr;
    bool locked = copy->Lock(0, copy->Bytes(), to, toSize, to2, toSize2);
    if (locked) {
        std::memcpy(to, from, std::min(fromSize, toSize));
        copy->Unlock();
    }
    source.Unlock();
    return locked ? std::move(copy) : nullptr;
}

} // namespace

DSoundInstance::DSoundInstance(DSoundManager* owner, platform::SoundSystem* system, platform::SoundBuffer* source)
    : manager(owner)
{
    if (system && source) {
        buffer = CopyBuffer(*system, *source);
        // Only a failed copy clears the flag; with a null system or source it stays true, so the
        // manager accepts the inert instance.
        valid = buffer != nullptr;
        if (buffer)
            baseFrequency = buffer->Format().samplesPerSec;
    }
    ApplyVolume();
}

DSoundInstance::~DSoundInstance() = default;

int32_t DSoundInstance::VolumeToMillibels(double volume)
{
    // Written as a negated test so that NaN counts as silence too.
    if (!(volume > 0))
        return kSilence;
    // 1.0 gives log10(10) - 1 = 0; 0.5 gives about -605; 0.04 gives about -2021, which is below
    // the cut-off and becomes silence.
    auto millibels = static_cast<int32_t>((std::log10(volume * 9 + 1) - 1) * 2333);
    return millibels < -2000 ? kSilence : millibels;
}

void DSoundInstance::ApplyVolume()
{
    if (buffer)
        buffer->SetVolume(VolumeToMillibels(manager->GetVolume() * baseVolume * volume));
}

void DSoundInstance::Release()
{
    Stop();
    released = true;
}

void DSoundInstance::SetDefaultVolume(double factor)
{
    baseVolume = factor;
    ApplyVolume();
}

void DSoundInstance::SetDefaultPan(int newPan)
{
    basePan = newPan;
    if (buffer)
        buffer->SetPan(basePan + pan);
}

void DSoundInstance::ShiftPitch(double steps)
{
    if (!buffer)
        return;
    // Twelve steps double the rate: a 22050 Hz sound plays at 44100 Hz for 12 and at 11025 Hz for
    // -12.
    double hz = std::clamp(baseFrequency * std::pow(2.0, steps / 12), kMinFrequency, kMaxFrequency);
    buffer->SetFrequency(static_cast<uint32_t>(hz));
}

void DSoundInstance::SetVolume(double factor)
{
    volume = factor;
    ApplyVolume();
}

void DSoundInstance::SetPan(int newPan)
{
    pan = newPan;
    if (buffer)
        buffer->SetPan(pan + basePan);
}

bool DSoundInstance::Play(bool looping, bool release)
{
    // Stop also clears autoRelease, so it has to come before the new flag is stored.
    Stop();
    hasPlayed = true;
    autoRelease = release;
    return buffer && buffer->Play(looping);
}

void DSoundInstance::Halt()
{
    if (!buffer)
        return;
    buffer->Stop();
    buffer->SetCurrentPosition(0);
}

void DSoundInstance::Stop()
{
    Halt();
    autoRelease = false;
}

bool DSoundInstance::IsPlaying()
{
    return hasPlayed && buffer && (buffer->GetStatus() & platform::SoundBuffer::kPlaying) != 0;
}

bool DSoundInstance::IsReleased()
{
    // Asking changes the state: the first call that finds an auto-release playback no longer
    // playing releases it. Without a buffer that is the first call after Play.
    if (!released && autoRelease && hasPlayed && !IsPlaying())
        Release();
    return released;
}

} // namespace Mivo
