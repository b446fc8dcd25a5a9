/*
 * Plays one wave from a buffer filled up front and steps its volume through fades. The constructor
 * fills the buffer, Play sets the starting volume and starts it, and OnTick then moves a running
 * fade. An explicit stop, a finished fade-out and the notification of a non-looping sound all meet
 * in Stop, which fires the callback, marks the sound finished and wakes the device. Once the
 * device has released the buffer, the calls that need one throw errSnd_e(8).
 */
#include "library/Sound_t.h"

#include "library/SoundDevice_t.h"
#include "library/errSnd_e.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Sound {
namespace {

int gLastHandle = 0; // handles count from 1 for the life of the process

// A lost buffer is asked back this many times, 10 ms apart, before the sound gives up.
constexpr int kRestoreAttempts = 100;

platform::Vec3 ToPlatformVector(const Vector3_t& v) { return {v.x, v.y, v.z}; }

} // namespace

int32_t LevelToMillibels(int level)
{
    if (level <= 0)
        return -10000;
    if (level > 100)
        return 0;
    // Level 50 gives 2000 x log10(0.5) = -602, cut towards zero, and level 1 gives -4000. Zero is
    // handled above because its logarithm has no finite value.
    return static_cast<int32_t>(2000.0 * std::log10(level / 100.0));
}

Sound_t::Sound_t(int group_, SoundDevice_t* device_, std::unique_ptr<platform::SoundBuffer> buffer_,
                 uint32_t bufferBytes_, std::unique_ptr<WaveFile_t> reader_, std::unique_ptr<NotifyEntry> notify_,
                 bool loop_, bool freeWhenDone_)
    : buffer(std::move(buffer_)), bufferBytes(bufferBytes_), reader(std::move(reader_)), loop(loop_),
      freeWhenDone(freeWhenDone_), notify(std::move(notify_)), device(device_), group(group_),
      handle(++gLastHandle)
{
    if (notify)
        notify->sound = this;
    if (buffer) {
        Fill(loop);
        buffer->SetCurrentPosition(0);
    }
}

Sound_t::~Sound_t()
{
    buffer.reset(); // no notification can fire once the buffer is gone
    if (notify)
        notify->event.Reset();
}

void Sound_t::ReleasePlayback()
{
    // A fade left running would reach its last tick and call Stop, which throws without a buffer.
    // Below, the reader goes before the wave bytes it may still point into.
    fading = false;
    buffer.reset(); // first: no notification can fire once the buffer is gone
    notify.reset();
    reader.reset();
    keptBytes.reset();
}

int32_t Sound_t::TargetVolume() const { return std::clamp(descrVolume + groupVolume, -9000, 0); }

void Sound_t::Play(uint32_t fadeInMs)
{
    if (!buffer)
        throw errSnd_e(8);
    // A buffer that had to be restored needs its wave data again before it can play.
    if (CheckRestore()) {
        Fill(false);
        Rewind();
    }
    if (fadeInMs > 0) {
        // A fade-in of 500 ms to a target of 0 takes 25 steps of 9000 / 25 = 360. Times under 20
        // ms still get one step, which also avoids a division by zero.
        fadeSteps = std::max<int32_t>(1, static_cast<int32_t>(fadeInMs / 20));
        fadeCount = 0;
        fadeVolume = -9000;
        fading = true;
        stopAfterFade = false;
        fadeStep = (TargetVolume() + 9000) / fadeSteps;
    } else {
        fadeVolume = TargetVolume();
    }
    buffer->SetVolume(fadeVolume);
    if (!StartBuffer())
        throw errSnd_e(32);
}

bool Sound_t::StartBuffer() { return buffer->Play(loop); }

void Sound_t::Stop()
{
    if (!buffer)
        throw errSnd_e(8);
    bool stopped = buffer->Stop();
    // The ending is dealt with right here, so a notification signalled up to now is dropped. A
    // failed stop is reported only at the end, after the callback, the finished mark and the wake.
    if (notify)
        notify->event.Reset();
    FireEndCallback();
    finished = true;
    device->Wake();
    if (!stopped)
        throw errSnd_e(31);
}

void Sound_t::Pause()
{
    if (!buffer)
        throw errSnd_e(8);
    // The flag makes a second Pause do nothing, and lets Resume start only what Pause halted.
    if (!paused) {
        paused = true;
        buffer->Stop();
    }
}

void Sound_t::Resume()
{
    if (!buffer)
        throw errSnd_e(8);
    if (paused) {
        paused = false;
        buffer->Play(loop);
    }
}

void Sound_t::Rewind() { SetPositionMs(0); }

void Sound_t::SetPositionMs(uint32_t ms)
{
    if (!buffer)
        throw errSnd_e(8);
    // At 176400 bytes a second, 1500 ms is offset 264600. The product is taken in 64 bits because
    // 30000 ms would already overflow 32.
    uint64_t offset = uint64_t(ms) * reader->format.avgBytesPerSec / 1000;
    if (offset > UINT32_MAX || !buffer->SetCurrentPosition(static_cast<uint32_t>(offset)))
        throw errSnd_e(30);
}

bool Sound_t::OnNotify()
{
    if (notify)
        notify->event.Reset();
    if (!loop) {
        Stop();
        Rewind();
    }
    return false;
}

void Sound_t::SetEndCallback(EndCallback_t callback, int32_t argument)
{
    endCallback = callback;
    endArgument = argument;
}

int Sound_t::FireEndCallback()
{
    if (!endCallback)
        return 0;
    // The pointer is cleared before the call, so a callback that stops this sound again by its
    // handle is not called a second time.
    EndCallback_t callback = endCallback;
    endCallback = nullptr;
    return callback(handle, endArgument);
}

void Sound_t::FadeOut(uint32_t ms)
{
    fadeSteps = std::max<int32_t>(1, static_cast<int32_t>(ms / 20));
    fadeCount = 0;
    fadeVolume = buffer ? buffer->GetVolume() : 0;
    fading = true;
    stopAfterFade = true;
    // From -600 over 200 ms this is -8400 / 10 = -840 a tick, which reaches -9000 on the tenth.
    fadeStep = (-9000 - fadeVolume) / fadeSteps;
}

bool Sound_t::OnTick(uint32_t)
{
    if (!fading)
        return false;
    ++fadeCount;
    fadeVolume += fadeStep;
    if (buffer)
        buffer->SetVolume(fadeVolume);
    if (fadeCount < fadeSteps)
        return false;
    fading = false;
    if (!stopAfterFade)
        return false;
    Stop();
    return true;
}

void Sound_t::SetDescrVolume(int32_t millibels, bool apply)
{
    descrVolume = millibels;
    if (apply && buffer)
        buffer->SetVolume(TargetVolume());
}

void Sound_t::SetGroupVolume(int32_t millibels, bool apply)
{
    groupVolume = millibels;
    if (!apply || !buffer)
        return;
    // The sign of the step tells the direction: a fade-out moves down, so its step is negative.
    if (fading && fadeStep < 1)
        return; // a fade-out keeps going down; the new level counts from the next play
    fading = false;
    buffer->SetVolume(TargetVolume());
}

void Sound_t::Fill(bool loopFill)
{
    if (!buffer)
        throw errSnd_e(8);
    CheckRestore();
    uint8_t *bytes = nullptr, *wrapped = nullptr;
    uint32_t size = 0, wrappedSize = 0;
    if (!buffer->Lock(0, bufferBytes, bytes, size, wrapped, wrappedSize))
        throw errSnd_e(11);
    reader->Rewind();
    uint32_t filled = 0;
    reader->Read(bytes, size, &filled);
    // A short wave repeats when filling for a loop; a wave that gives nothing on a second
    // pass ends the repetition, so an empty reader cannot hold the fill for ever.
    while (loopFill && filled > 0 && filled < size) {
        reader->Rewind();
        uint32_t more = 0;
        reader->Read(bytes + filled, size - filled, &more);
        if (more == 0)
            break;
        filled += more;
    }
    std::memset(bytes + filled, SilenceByte(), size - filled);
    buffer->Unlock();
}

bool Sound_t::CheckRestore()
{
    if (!buffer)
        throw errSnd_e(8);
    if (!(buffer->GetStatus() & platform::SoundBuffer::kBufferLost))
        return false;
    // This can hold the caller for about a second. Failure throws, so false from this method means
    // the buffer was not lost.
    for (int attempt = 0; attempt < kRestoreAttempts; ++attempt) {
        if (buffer->Restore())
            return true;
        platform::Sleep(10);
    }
    throw errSnd_e(10);
}

void Sound_t::PlaceByModel(Model_t* model_, const Vector3_t& position, const Vector3_t& coneOrientation)
{
    model = model_;
    modelPosition = position;
    modelConeOrientation = coneOrientation;
    // The current parameters are read first so that only position and cone orientation change. The
    // model must not be null.
    platform::Sound3DParams params;
    if (!buffer || !buffer->Get3DParams(params))
        throw errSnd_e(23);
    const Matrix4_t& matrix = model->GetMatrix();
    params.position = ToPlatformVector(Math::TransformCoord(position, matrix));
    params.coneOrientation = ToPlatformVector(Math::TransformCoordStrict(coneOrientation, matrix));
    buffer->Set3DParams(params);
    model->OnMatrixUsed();
}

} // namespace Sound
