/*
 * Decodes Ogg Vorbis to 16-bit PCM by giving vorbisfile callbacks that read, seek, tell and close
 * through the reader's descriptor. Open must succeed before Read or Rewind, which throw otherwise,
 * while the size and length queries answer 0. An exception caught in a callback is parked in
 * `pendingError`; Read, GetDataSize and Rewind rethrow it after the decoder call, and Open
 * replaces it with its own error. Once the decoder is open, clearing it is what closes the file.
 */
#include "library/WaveFile_t.h"

#include "library/errSnd_e.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace Sound {

struct WaveOggFile_t::Decoder {
    OggVorbis_File vf{};
    // True only after a successful Open; the destructor uses it to choose between ov_clear and
    // ReleaseFile.
    bool open = false;
};

namespace {

// Decoder errors that follow one another without data; past this many the stream is taken
// as broken rather than as having a gap.
constexpr int kMaxConsecutiveHoles = 32;

// The decoder is C code: a storage exception must not unwind through it, so the callbacks
// keep it and report an error; the reader rethrows it when the decoder returns.
template <typename F>
auto Guarded(void* source, F&& action, decltype(action()) failure)
{
    auto* s = static_cast<WaveOggFile_t*>(source);
    try {
        return action();
    } catch (...) {
        // The first error is kept, since later ones may be mere consequences of it.
        if (!s->pendingError)
            s->pendingError = std::current_exception();
        // The read callback returns 0 both at the end of the file and on failure; vorbisfile tells
        // them apart by errno.
        errno = EIO;
        return failure;
    }
}

} // namespace

WaveOggFile_t::WaveOggFile_t() : decoder(std::make_unique<Decoder>()) {}

// The decoder is cleared here, while this object is still whole, because the close callback uses
// it as its data source.
WaveOggFile_t::~WaveOggFile_t()
{
    if (decoder->open)
        ov_clear(&decoder->vf); // closes the file through the close callback
    else
        ReleaseFile();
}

void WaveOggFile_t::ThrowPending()
{
    if (pendingError) {
        // Cleared before the throw, so that a later call does not report the same error again.
        std::exception_ptr error = pendingError;
        pendingError = nullptr;
        std::rethrow_exception(error);
    }
}

void WaveOggFile_t::Open(FileDescr_t* descr)
{
    if (decoder->open) {
        ov_clear(&decoder->vf);
        decoder->open = false;
    }
    file = descr;
    ov_callbacks callbacks{};
    callbacks.read_func = [](void* out, size_t size, size_t count, void* source) -> size_t {
        auto* reader = static_cast<WaveOggFile_t*>(source);
        return Guarded(source, [&]() -> size_t {
            uint32_t got = 0;
            if (size == 0)
                return 0;
            reader->file->Read(out, static_cast<uint32_t>(size * count), &got);
            // Counts whole items, as fread does: 10 bytes read with size 4 give 2.
            return got / size;
        }, size_t(0));
    };
    callbacks.seek_func = [](void* source, ogg_int64_t offset, int origin) -> int {
        auto* reader = static_cast<WaveOggFile_t*>(source);
        if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END)
            return -1;
        return Guarded(source, [&]() -> int {
            // The storage numbers its origins 0 for the start, 1 for the current position and 2
            // for the end.
            int from = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? 1 : 2;
            reader->file->Seek(from, static_cast<int32_t>(offset), nullptr);
            return 0;
        }, -1);
    };
    callbacks.close_func = [](void* source) -> int {
        static_cast<WaveOggFile_t*>(source)->ReleaseFile();
        return 0;
    };
    callbacks.tell_func = [](void* source) -> long {
        auto* reader = static_cast<WaveOggFile_t*>(source);
        return Guarded(source, [&]() -> long {
            uint32_t position = 0;
            reader->file->Seek(1, 0, &position);
            return static_cast<long>(position);
        }, -1L);
    };

    bool opened = ov_open_callbacks(this, &decoder->vf, nullptr, 0, callbacks) == 0;
    // Whatever a callback kept while the stream was probed is dropped: a failed open is reported
    // as code 6, whatever its cause.
    pendingError = nullptr;
    vorbis_info* info = opened ? ov_info(&decoder->vf, -1) : nullptr;
    if (opened && info && info->channels > 0 && info->rate > 0) {
        decoder->open = true;
        channels = info->channels;
        rate = static_cast<int>(info->rate);
        format.formatTag = 1;
        format.channels = static_cast<uint16_t>(channels);
        format.samplesPerSec = static_cast<uint32_t>(rate);
        // Two bytes a sample: 44100 Hz stereo gives 44100 * 2 * 2 = 176400 bytes a second and
        // blocks of 4 bytes.
        format.avgBytesPerSec = static_cast<uint32_t>(rate * channels * 2);
        format.blockAlign = static_cast<uint16_t>(channels * 2);
        format.bitsPerSample = 16;
        format.extraSize = 0;
        return;
    }
    // When opening fails, vorbisfile leaves the data source to its caller and does not run the
    // close callback, so the file is then released directly.
    if (opened)
        ov_clear(&decoder->vf); // also releases the file
    else
        ReleaseFile();
    throw errSnd_e(6);
}

uint32_t WaveOggFile_t::Read(void* destination, uint32_t bytes, uint32_t* bytesRead)
{
    if (!decoder->open)
        throw errSnd_e(8);
    uint32_t frameBytes = static_cast<uint32_t>(channels) * 2;
    // Rounds down to whole frames: 4099 bytes of stereo ask for 1024 frames, or 4096 bytes, and a
    // request smaller than one frame reads nothing.
    uint32_t wanted = bytes / frameBytes;
    uint32_t frames = 0;
    auto* out = static_cast<char*>(destination);
    int holes = 0;
    while (wanted > 0) {
        int bitstream = 0;
        // One call may return far less than asked, hence the loop. The arguments 0, 2, 1 ask for
        // little-endian, two-byte, signed samples.
        long got = ov_read(&decoder->vf, out + size_t(frames) * frameBytes, static_cast<int>(wanted * frameBytes),
                           0, 2, 1, &bitstream);
        // Checked before `got`, so that a storage failure is neither counted as a hole nor taken
        // for the end of the stream.
        ThrowPending();
        if (got < 0) {
            if (++holes > kMaxConsecutiveHoles)
                break;
            continue;
        }
        if (got == 0)
            break;
        holes = 0;
        uint32_t whole = static_cast<uint32_t>(got) / frameBytes;
        frames += whole;
        wanted -= std::min(wanted, whole);
    }
    if (bytesRead)
        *bytesRead = frames * frameBytes;
    return frames;
}

uint32_t WaveOggFile_t::GetDataSize()
{
    if (!decoder->open)
        return 0;
    ogg_int64_t samples = ov_pcm_total(&decoder->vf, -1);
    ThrowPending();
    // A negative total means the decoder cannot tell the length, which gives 0; sizes beyond 32
    // bits are held at UINT32_MAX.
    uint64_t size = samples > 0 ? uint64_t(samples) * uint64_t(channels) * 2 : 0;
    return size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
}

int WaveOggFile_t::GetLengthMs()
{
    if (!decoder->open)
        return 0;
    double seconds = ov_time_total(&decoder->vf, -1);
    return seconds > 0 ? static_cast<int>(seconds * 1000) : 0;
}

void WaveOggFile_t::Rewind()
{
    if (!decoder->open)
        throw errSnd_e(8);
    ov_pcm_seek(&decoder->vf, 0);
    ThrowPending();
}

} // namespace Sound
