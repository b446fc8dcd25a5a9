/*
 * Decodes Ogg Vorbis to 16-bit PCM with vorbisfile, which reaches the file through callbacks onto
 * the pack-file layer. Open creates the Decoder that holds both the file and the vorbis state, and
 * fills in the format that Read, Seek and TotalBytes use to convert between bytes and frames. Open
 * therefore has to succeed before the others are used.
 */
#include "framework/sound/OggPcmReader.h"

#include "framework/resources/PakInterface.h"

#include <vorbis/vorbisfile.h>

namespace Mivo {

namespace {

size_t ReadCallback(void* destination, size_t size, size_t count, void* source)
{
    return ReadPakFile(destination, size, count, static_cast<PakFileHandle*>(source));
}

int OggSeekCallback(void* source, ogg_int64_t offset, int origin)
{
    return SeekPakFile(static_cast<PakFileHandle*>(source), offset, origin);
}

long TellCallback(void* source)
{
    return static_cast<long>(TellPakFile(static_cast<PakFileHandle*>(source)));
}

} // namespace

// Destruction depends on how far Open got: open is set only once vorbisfile has accepted the
// stream, while file may be set without it. The vorbis state is cleared before the file it reads
// from is closed.
struct OggPcmReader::Decoder {
    PakFileHandle* file = nullptr;
    OggVorbis_File vorbis{};
    bool open = false;

    ~Decoder()
    {
        if (open)
            ov_clear(&vorbis); // closes nothing: the close callback is left out
        if (file)
            ClosePakFile(file);
    }
};

OggPcmReader::OggPcmReader() = default;
OggPcmReader::~OggPcmReader() = default;

bool OggPcmReader::Open(const std::string& path)
{
    // Replacing the decoder also closes a file left from an earlier Open.
    decoder = std::make_unique<Decoder>();
    decoder->file = OpenPakFile(path, "rb");
    if (!decoder->file)
        return false;
    ov_callbacks callbacks{ReadCallback, OggSeekCallback, nullptr, TellCallback};
    if (ov_open_callbacks(decoder->file, &decoder->vorbis, nullptr, 0, callbacks) != 0)
        return false;
    decoder->open = true;
    vorbis_info* info = ov_info(&decoder->vorbis, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0)
        return false;
    format.channels = static_cast<uint16_t>(info->channels);
    format.samplesPerSec = static_cast<uint32_t>(info->rate);
    format.bitsPerSample = 16;
    return true;
}

uint64_t OggPcmReader::TotalBytes() const
{
    if (!decoder || !decoder->open)
        return 0;
    ogg_int64_t frames = ov_pcm_total(&decoder->vorbis, -1);
    // ov_pcm_total reports failure as a negative number, which becomes 0, the value for an unknown
    // length.
    return frames > 0 ? static_cast<uint64_t>(frames) * format.BlockAlign() : 0;
}

uint32_t OggPcmReader::Read(uint8_t* destination, uint32_t bytes)
{
    if (!decoder || !decoder->open)
        return 0;
    // Only whole frames are requested: with 4-byte frames, 1023 becomes 1020.
    bytes -= bytes % format.BlockAlign();
    uint32_t done = 0;
    while (done < bytes) {
        int section = 0;
        // One ov_read call may return far less than asked, hence the loop. The arguments 0, 2, 1
        // select little-endian, 16-bit, signed samples.
        long got = ov_read(&decoder->vorbis, reinterpret_cast<char*>(destination + done),
                           static_cast<int>(bytes - done), 0, 2, 1, &section);
        if (got == OV_HOLE)
            continue; // a gap in the stream: decoding goes on after it
        // The end of the stream and decoding errors both stop here, and the bytes decoded so far
        // are still returned.
        if (got <= 0)
            break;
        done += static_cast<uint32_t>(got);
    }
    return done;
}

bool OggPcmReader::Seek(uint64_t position)
{
    if (!decoder || !decoder->open)
        return false;
    // Division rounds down to a frame: with 4-byte frames, byte 1003 seeks to frame 250, which is
    // byte 1000.
    auto frame = static_cast<ogg_int64_t>(position / format.BlockAlign());
    return ov_pcm_seek(&decoder->vorbis, frame) == 0;
}

} // namespace Mivo
