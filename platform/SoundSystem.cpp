/*
 * Creates sound systems and their buffers, and carries out the calls that control playback.
 * `Create` joins a system to the process-wide mixer, which may replace the requested format with
 * that of the open stream. A buffer enters its system's list when made and leaves it when
 * destroyed. The playback calls produce no sound themselves: they change the buffer's voice under
 * the system's mutex, the lock shared by all buffers of that system.
 */
#include "platform/SoundSystem.h"

#include "platform/SoundMixer.h"
#include "platform/SoundSystemInternal.h"

#include <algorithm>
#include <cstring>

namespace platform {

SoundSystem::SoundSystem(uint32_t rate_, uint16_t channels_) : rate(rate_), channels(channels_) {}

// Only a system that `Create` attached is detached. Detaching happens in the body, while the
// members that a running mix may use still exist.
SoundSystem::~SoundSystem()
{
    if (attached)
        SoundMixer::Instance().Detach(this);
}

std::unique_ptr<SoundSystem> SoundSystem::CreateUnattached(uint32_t rate, uint16_t channels)
{
    if (rate == 0 || channels < 1 || channels > 2)
        return nullptr;
    return std::unique_ptr<SoundSystem>(new SoundSystem(rate, channels));
}

std::unique_ptr<SoundSystem> SoundSystem::Create(uint32_t rate, uint16_t channels)
{
    std::unique_ptr<SoundSystem> system = CreateUnattached(rate, channels);
    // `Attach` overwrites the system's rate and channels with those of the stream. If it fails,
    // `attached` is still false, so destroying the system here does not call `Detach`.
    if (!system || !SoundMixer::Instance().Attach(system.get(), system->rate, system->channels))
        return nullptr;
    system->attached = true;
    return system;
}

std::unique_ptr<SoundBuffer> SoundSystem::CreateBuffer(const PcmFormat& format, uint32_t bytes, uint32_t flags)
{
    bool supported = (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
                     (format.channels == 1 || format.channels == 2) && format.samplesPerSec > 0;
    // The format is checked before the division, as zero channels would make the block size 0. A
    // size below one frame is refused, so a buffer has at least one frame.
    if (!supported || bytes / format.BlockAlign() == 0)
        return nullptr;
    // With 16-bit stereo a frame is 4 bytes, so a request for 10 bytes gives 8.
    uint32_t whole = bytes / format.BlockAlign() * format.BlockAlign();
    std::unique_ptr<SoundBuffer> buffer(new SoundBuffer(*this, format, whole, flags));
    std::lock_guard lock(mutex);
    buffers.push_back(buffer.get());
    return buffer;
}

void SoundSystem::SetListener(const Listener3DParams& params)
{
    std::lock_guard lock(mutex);
    listener = params;
}

Listener3DParams SoundSystem::GetListener() const
{
    // The returned copy is made before the lock is released, so it cannot mix old and new values.
    std::lock_guard lock(mutex);
    return listener;
}

SoundBuffer::SoundBuffer(SoundSystem& system_, const PcmFormat& format_, uint32_t bytes_, uint32_t flags_)
    : system(system_), format(format_), bytes(bytes_), flags(flags_), voice(std::make_unique<VoiceState>())
{
    // Silence is the midpoint of the sample range: 0x80 for unsigned 8-bit samples, 0 for signed
    // 16-bit ones.
    voice->data.assign(bytes, format.bitsPerSample == 8 ? 0x80 : 0);
    voice->frames = bytes / format.BlockAlign();
    voice->is3D = (flags & k3D) != 0;
    voice->muteAtMaxDistance = (flags & kMuteAtMaxDistance) != 0;
}

// The buffer leaves the list before its members, and with them the voice, are destroyed.
SoundBuffer::~SoundBuffer()
{
    std::lock_guard lock(system.mutex);
    auto& list = system.buffers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool SoundBuffer::Lock(uint32_t offset, uint32_t length, uint8_t*& part1, uint32_t& size1, uint8_t*& part2,
                       uint32_t& size2)
{
    if (offset >= bytes || length == 0 || length > bytes)
        return false;
    // The bytes never move, so callers write them without holding the mixer's lock; a
    // caller writes only where the play cursor is not.
    uint8_t* base = voice->data.data();
    // In a buffer of 1000 bytes, 300 bytes from offset 900 give 100 bytes at 900 and 200 at the
    // start. Without a wrap the second part is null with size 0.
    part1 = base + offset;
    size1 = std::min(length, bytes - offset);
    part2 = size1 < length ? base : nullptr;
    size2 = length - size1;
    return true;
}

void SoundBuffer::Unlock() {}

// Does not move the cursor, so a stopped buffer resumes where it was. On a playing buffer only the
// loop setting can change.
bool SoundBuffer::Play(bool loop)
{
    std::lock_guard lock(system.mutex);
    voice->playing = true;
    voice->looping = loop;
    return true;
}

bool SoundBuffer::Stop()
{
    // Events are gathered under the lock but set after it is released, so a thread they wake can
    // call into the buffer without waiting for this one.
    std::vector<Event*> stopEvents;
    {
        std::lock_guard lock(system.mutex);
        voice->playing = false;
        for (const Notification& n : voice->notifications)
            if (n.offset == kStopOffset)
                stopEvents.push_back(n.event);
    }
    for (Event* event : stopEvents)
        event->Set();
    return true;
}

uint32_t SoundBuffer::GetStatus() const
{
    std::lock_guard lock(system.mutex);
    uint32_t status = voice->playing ? uint32_t(kPlaying) : 0u;
    // `Stop` leaves `looping` as it was, so it is reported only while the buffer plays.
    if (voice->playing && voice->looping)
        status |= kLooping;
    return status;
}

bool SoundBuffer::GetCurrentPosition(uint32_t& playCursor) const
{
    std::lock_guard lock(system.mutex);
    // `position` holds the frame in its upper 32 bits and the fraction of a frame in the lower 32.
    // The fraction is dropped, so the cursor is always a whole-frame byte offset.
    playCursor = static_cast<uint32_t>(voice->position >> 32) * format.BlockAlign();
    return true;
}

bool SoundBuffer::SetCurrentPosition(uint32_t offset)
{
    if (offset > bytes)
        return false;
    std::lock_guard lock(system.mutex);
    // Rounds down to a frame and keeps the cursor inside the data. With 400 bytes of 4-byte
    // frames, offset 400 is accepted but becomes frame 99, which reads back as 396.
    uint64_t frame = std::min(offset / format.BlockAlign(), voice->frames - 1);
    voice->position = frame << 32;
    return true;
}

bool SoundBuffer::SetVolume(int32_t millibels)
{
    std::lock_guard lock(system.mutex);
    voice->volume = std::clamp(millibels, -10000, 0);
    return true;
}

int32_t SoundBuffer::GetVolume() const
{
    std::lock_guard lock(system.mutex);
    return voice->volume;
}

bool SoundBuffer::SetPan(int32_t millibels)
{
    std::lock_guard lock(system.mutex);
    voice->pan = std::clamp(millibels, -10000, 10000);
    return true;
}

bool SoundBuffer::SetFrequency(uint32_t hz)
{
    std::lock_guard lock(system.mutex);
    voice->frequency = hz;
    return true;
}

bool SoundBuffer::SetNotificationPositions(const std::vector<Notification>& positions)
{
    // The whole list is checked before anything is stored, so one bad entry leaves the previous
    // notifications in force. `kStopOffset` is exempt from the range check because it is a marker,
    // not a position.
    for (const Notification& n : positions)
        if ((n.offset != kStopOffset && n.offset >= bytes) || !n.event)
            return false;
    std::lock_guard lock(system.mutex);
    voice->notifications = positions;
    return true;
}

bool SoundBuffer::Set3DParams(const Sound3DParams& params)
{
    // `flags` is set only at construction, so it can be read without the lock.
    if (!(flags & k3D))
        return false;
    std::lock_guard lock(system.mutex);
    voice->params3D = params;
    return true;
}

bool SoundBuffer::Get3DParams(Sound3DParams& params) const
{
    if (!(flags & k3D))
        return false;
    std::lock_guard lock(system.mutex);
    params = voice->params3D;
    return true;
}

} // namespace platform
