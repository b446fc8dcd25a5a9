/*
 * Plays one song through a looping ring buffer that is refilled behind the play cursor. Play seeks
 * the source and fills the whole ring; each Pump then measures how far the cursor moved and
 * overwrites bytes already heard. Both write through Fill, where ReadSource copies song data,
 * loops back or pads with silence. Comparing played with written tells when the last real byte has
 * been heard. The controls take the mutex, while helpers such as Halt and Playing expect it to be
 * held already.
 */
#include "framework/sound/MusicStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Mivo {

namespace {

constexpr uint32_t kRingMs = 500;

int32_t AmplitudeToMillibels(double amplitude)
{
    // The negated test also catches NaN, so log10 only sees positive values; an amplitude of 0.5
    // gives about -602.
    if (!(amplitude > 0))
        return -10000;
    return static_cast<int32_t>(std::max(-10000.0, std::min(0.0, 2000 * std::log10(amplitude))));
}

} // namespace

std::unique_ptr<MusicStream> MusicStream::Create(platform::SoundSystem& system, std::unique_ptr<MusicSource> source)
{
    const platform::PcmFormat& format = source->Format();
    // At 44.1 kHz 16-bit stereo this is 176400 / 1000 * 500 = 88000 bytes. Dividing first loses a
    // little length, but the multiple of 500 keeps whole 1, 2 or 4-byte frames.
    auto buffer = system.CreateBuffer(format, format.AvgBytesPerSec() / 1000 * kRingMs, 0);
    if (!buffer)
        return nullptr;
    return std::unique_ptr<MusicStream>(new MusicStream(std::move(buffer), std::move(source)));
}

MusicStream::MusicStream(std::unique_ptr<platform::SoundBuffer> ring, std::unique_ptr<MusicSource> pcm)
    : buffer(std::move(ring)), source(std::move(pcm))
{
}

uint32_t MusicStream::ReadSource(uint8_t* destination, uint32_t bytes)
{
    uint32_t done = 0;
    bool justLooped = false; // a loop that gives nothing at once would never end
    while (done < bytes && !sourceEnded) {
        uint32_t got = source->Read(destination + done, bytes - done);
        done += got;
        written += got;
        if (got > 0)
            justLooped = false;
        else if (looping && !justLooped && source->Seek(source->LoopStart()))
            justLooped = true;
        else
            sourceEnded = true;
    }
    // Padding is not added to written, so the silence after a song does not delay its end.
    std::memset(destination + done, SilenceByte(), bytes - done);
    return done;
}

uint8_t MusicStream::SilenceByte() const
{
    // 8-bit PCM is unsigned with its midpoint at 0x80; 16-bit PCM is signed around 0.
    return buffer->Format().bitsPerSample == 8 ? 0x80 : 0;
}

void MusicStream::Fill(uint32_t offset, uint32_t bytes)
{
    uint8_t *part1 = nullptr, *part2 = nullptr;
    uint32_t size1 = 0, size2 = 0;
    // A failed lock leaves writeOffset alone, so the next Pump tries the same region again.
    if (bytes == 0 || !buffer->Lock(offset, bytes, part1, size1, part2, size2))
        return;
    // A region that crosses the ring's end comes back in two parts, which must be read in this
    // order to keep the song continuous.
    ReadSource(part1, size1);
    if (part2)
        ReadSource(part2, size2);
    buffer->Unlock();
    writeOffset = (offset + bytes) % buffer->Bytes();
}

void MusicStream::Play(int64_t position, bool loop)
{
    std::lock_guard lock(mutex);
    buffer->Stop();
    looping = loop;
    source->SetLooping(loop);
    paused = false;
    // After Stop or a finished song, started is false, so even position -1 begins again at 0.
    if (position >= 0 || !started) {
        if (!source->Seek(static_cast<uint64_t>(std::max<int64_t>(position, 0))))
            source->Seek(0);
        sourceEnded = false;
        written = played = 0;
        lastCursor = 0;
        buffer->SetCurrentPosition(0);
        Fill(0, buffer->Bytes());
    }
    started = true;
    buffer->Play(true);
}

void MusicStream::SetLooping(bool loop)
{
    std::lock_guard lock(mutex);
    looping = loop;
    source->SetLooping(loop);
}

void MusicStream::SetAmplification(double factor)
{
    std::lock_guard lock(mutex);
    source->SetAmplification(factor);
}

void MusicStream::Stop()
{
    std::lock_guard lock(mutex);
    Halt();
}

// Stop and Pump share this because std::mutex is not recursive: Pump could not call Stop while
// holding it.
void MusicStream::Halt()
{
    buffer->Stop();
    paused = false;
    started = false;
}

void MusicStream::Pause()
{
    std::lock_guard lock(mutex);
    if (Playing()) {
        buffer->Stop();
        paused = true;
    }
}

void MusicStream::Resume()
{
    std::lock_guard lock(mutex);
    // A song already heard to its end is not restarted, as the ring would only repeat old data.
    if (started && !Playing() && !(sourceEnded && played >= written))
        buffer->Play(true);
    paused = false;
}

bool MusicStream::IsPlaying() const
{
    std::lock_guard lock(mutex);
    return Playing();
}

bool MusicStream::Playing() const
{
    return (buffer->GetStatus() & platform::SoundBuffer::kPlaying) != 0;
}

void MusicStream::SetVolume(double amplitude)
{
    std::lock_guard lock(mutex);
    buffer->SetVolume(AmplitudeToMillibels(amplitude));
}

void MusicStream::Pump()
{
    std::lock_guard lock(mutex);
    if (!Playing())
        return;
    uint32_t cursor = 0;
    buffer->GetCurrentPosition(cursor);
    uint32_t size = buffer->Bytes();
    // Adding size handles the wrap: in an 88000-byte ring, moving from 87000 to 1000 counts 2000.
    // A full lap between two calls would go uncounted.
    played += (cursor + size - lastCursor) % size;
    lastCursor = cursor;
    if (sourceEnded && played >= written) {
        Halt();
        return;
    }
    // The bytes between the last write and the cursor have been heard and can be replaced,
    // all but the frame just before the cursor, which the mixer's interpolation still reads.
    uint32_t heard = (cursor + size - writeOffset) % size;
    uint32_t frame = buffer->Format().BlockAlign();
    Fill(writeOffset, heard > frame ? heard - frame : 0);
}

} // namespace Mivo
