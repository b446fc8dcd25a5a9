/*
 * Builds sound files in memory, byte by byte, so that tests need no files on disk and know what
 * each one holds. The WAVE side is made in layers: little-endian numbers go into a format body,
 * bodies are wrapped as chunks, and the chunks are wrapped once more as a RIFF file. It carries
 * whatever samples it is given, often the counting ramp, while the Ogg side generates its own sine
 * and runs it through the Vorbis encoder.
 */
#pragma once
// Waves made in memory for the sound tests: RIFF WAVE files of a known signal, and the same
// signal encoded as Ogg Vorbis.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>

namespace soundtest {

inline void Put16(std::string& out, uint16_t v) { out += char(v & 0xff), out += char(v >> 8); }
inline void Put32(std::string& out, uint32_t v) { Put16(out, uint16_t(v)), Put16(out, uint16_t(v >> 16)); }

// The id must have at least four characters. The stored size leaves out the padding byte: a 5-byte
// body is announced as 5 but takes 4 + 4 + 5 + 1 = 14 bytes, so the next chunk starts at an even
// offset.
inline std::string Chunk(const char* id, const std::string& body)
{
    std::string out(id, 4);
    Put32(out, static_cast<uint32_t>(body.size()));
    out += body;
    if (body.size() & 1)
        out += '\0';
    return out;
}

inline std::string FormatBody(uint16_t channels, uint32_t rate, uint16_t bits, size_t extra = 0)
{
    std::string body;
    // Bytes per frame: 2 channels of 16 bits give 4, and at 22050 Hz 88200 bytes a second. The
    // extra bytes at the end only make the body longer than the 16 bytes of plain PCM.
    uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    Put16(body, 1);
    Put16(body, channels);
    Put32(body, rate);
    Put32(body, rate * align);
    Put16(body, align);
    Put16(body, bits);
    body.append(extra, '\x7f');
    return body;
}

inline std::string Riff(const std::string& chunks) { return Chunk("RIFF", "WAVE" + chunks); }

// A 16-bit wave whose samples count up (sample i of channel c is i * 7 + c * 1000, wrapped).
inline std::vector<int16_t> Ramp(uint32_t frames, uint16_t channels)
{
    // Channel 0 reaches 32767 at frame 4681 and wraps to -32762 at the next. Neighbouring frames
    // always differ, so a lost or repeated frame shows.
    std::vector<int16_t> samples(size_t(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i)
        for (uint16_t c = 0; c < channels; ++c)
            samples[size_t(i) * channels + c] = static_cast<int16_t>(i * 7 + c * 1000);
    return samples;
}

inline std::string Wav16(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate)
{
    std::string data(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
    return Riff(Chunk("fmt ", FormatBody(channels, rate, 16)) + Chunk("data", data));
}

// `frames` frames of a quiet sine, encoded as Ogg Vorbis.
inline std::string Ogg(uint32_t frames, uint16_t channels, uint32_t rate)
{
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, static_cast<long>(rate), 0.1f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::string out;
    ogg_page page;
    // With all set, the pages are forced out even when partly filled; otherwise only those the
    // stream considers full are taken.
    auto flush = [&](bool all) {
        while (all ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            out.append(reinterpret_cast<char*>(page.header), page.header_len);
            out.append(reinterpret_cast<char*>(page.body), page.body_len);
        }
    };
    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    // The Vorbis headers must be closed off here, because audio data has to begin on a new page.
    flush(true);

    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(frames));
    for (uint32_t i = 0; i < frames; ++i)
        for (uint16_t c = 0; c < channels; ++c)
            buffer[c][i] = 0.25f * std::sin(i * 0.05f * (c + 1));
    vorbis_analysis_wrote(&dsp, static_cast<int>(frames));
    // A length of 0 marks the end of the signal; without it the encoder would hold back its last
    // blocks and wait for more.
    vorbis_analysis_wrote(&dsp, 0);
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            flush(false);
        }
    }
    flush(true);
    // The parts are cleared before what they were built on: the block before its dsp state, and
    // the info last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace soundtest
