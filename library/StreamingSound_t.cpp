/*
 * Plays a long wave through a small looping ring buffer that is refilled one segment at a time.
 * Each OnNotify call writes the segment at `writeCursor`, adds the distance the play cursor has
 * moved to `playedBytes`, and advances. FillSegment sets `endReached` when the reader runs dry;
 * the sound ends only once enough bytes have been played as well.
 */
#include "library/Sound_t.h"

#include "library/SoundDevice_t.h"
#include "library/errSnd_e.h"

#include <cstring>

namespace Sound {

StreamingSound_t::StreamingSound_t(int group_, SoundDevice_t* device_, std::unique_ptr<platform::SoundBuffer> buffer_,
                                   uint32_t bufferBytes_, std::unique_ptr<WaveFile_t> reader_,
                                   std::unique_ptr<NotifyEntry> notify_, uint32_t segmentBytes_, bool loop_,
                                   bool freeWhenDone_)
    : Sound_t(group_, device_, std::move(buffer_), bufferBytes_, std::move(reader_), std::move(notify_), loop_,
              freeWhenDone_),
      segmentBytes(segmentBytes_)
{
}

bool StreamingSound_t::StartBuffer()
{
    // The ring always plays looping; the end of the wave is found by counting bytes.
    return buffer->SetCurrentPosition(0) && buffer->Play(true);
}

void StreamingSound_t::Resume()
{
    if (!buffer)
        throw errSnd_e(8);
    if (paused) {
        paused = false;
        buffer->Play(true);
    }
}

void StreamingSound_t::Rewind()
{
    if (!buffer || !reader)
        throw errSnd_e(8);
    // These values describe one pass through the wave and must be cleared together, or OnNotify
    // would count the next pass from old positions.
    lastPlayPosition = playedBytes = writeCursor = 0;
    endReached = false;
    if (CheckRestore())
        Fill(false);
    reader->Rewind();
    if (!buffer->SetCurrentPosition(0))
        throw errSnd_e(30);
}

void StreamingSound_t::FillSegment(uint8_t* bytes)
{
    if (endReached) {
        // Silence replaces the old audio, which the looping ring would otherwise play again while
        // the tail is heard.
        std::memset(bytes, SilenceByte(), segmentBytes);
        return;
    }
    uint32_t filled = 0;
    try {
        reader->Read(bytes, segmentBytes, &filled);
    } catch (...) {
        throw errSnd_e(15);
    }
    // A short looping wave may be read several times per segment: 300 bytes fill a segment of 1000
    // as 300, 300, 300 and 100.
    while (filled < segmentBytes && loop) {
        uint32_t more = 0;
        try {
            reader->Rewind();
        } catch (...) {
            throw errSnd_e(13);
        }
        try {
            reader->Read(bytes + filled, segmentBytes - filled, &more);
        } catch (...) {
            throw errSnd_e(12);
        }
        if (more == 0)
            break; // an empty wave: silence rather than an endless refill
        filled += more;
    }
    if (filled < segmentBytes) {
        std::memset(bytes + filled, SilenceByte(), segmentBytes - filled);
        endReached = true;
    }
}

bool StreamingSound_t::OnNotify()
{
    if (notify)
        notify->event.Reset();
    if (!buffer || !reader)
        throw errSnd_e(8);
    if (CheckRestore())
        Fill(false);

    uint8_t *bytes = nullptr, *wrapped = nullptr;
    uint32_t size = 0, wrappedSize = 0;
    // A wrapped lock is an error because FillSegment writes one contiguous block, so the ring size
    // must be a multiple of `segmentBytes`.
    if (!buffer->Lock(writeCursor, segmentBytes, bytes, size, wrapped, wrappedSize) || wrappedSize != 0)
        throw errSnd_e(11);
    FillSegment(bytes);
    buffer->Unlock();

    uint32_t cursor = 0;
    if (!buffer->GetCurrentPosition(cursor))
        throw errSnd_e(21);
    // With a ring of 4000, a move from 3500 to 200 counts 4000 - 3500 + 200 = 700 bytes. A full
    // lap between two calls would go unnoticed, so calls must come more often than that.
    playedBytes += cursor >= lastPlayPosition ? cursor - lastPlayPosition : bufferBytes - lastPlayPosition + cursor;
    lastPlayPosition = cursor;

    // Reading runs ahead of playing, so `endReached` alone would cut off the tail still waiting in
    // the ring.
    if (endReached && playedBytes >= reader->GetDataSize()) {
        buffer->Stop();
        Rewind();
        if (notify)
            notify->event.Reset();
        return device->OnStreamEnd(this);
    }
    writeCursor = (writeCursor + segmentBytes) % bufferBytes;
    return false;
}

} // namespace Sound
