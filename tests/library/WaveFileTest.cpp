/*
 * Feeds in-memory WAV, decoded and Ogg data to the two sound readers and checks format, size,
 * length and reading. A reader is opened first, then read until it returns 0, and Rewind takes it
 * back to the start of its data. Failures arrive as errSnd_e, whose code and texts are checked
 * too.
 */
#include "library/WaveFile_t.h"
#include "library/errSnd_e.h"
#include "tests/library/SoundTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace soundtest;
using Sound::WaveOggFile_t;
using Sound::WaveWavFile_t;

// Returns 0 when the bytes open, else the code of the errSnd_e thrown; another exception type
// would escape and fail the test.
int OpenError(const std::string& bytes)
{
    WaveWavFile_t reader;
    try {
        reader.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
    } catch (const errSnd_e& e) {
        return e.GetCode();
    }
    return 0;
}

TEST(WaveFileTest, RiffLayouts)
{
    const std::string fmt = Chunk("fmt ", FormatBody(1, 8000, 8));
    const std::string data = Chunk("data", "abcdefgh");
    struct Case {
        const char* what;
        std::string bytes;
        int error;
    };
    // The fmt and data chunks may come in either order with others between, and every broken
    // layout gives code 6. The 40-byte fmt is 16 + 2 + 22 bytes. The size ff ff ff 7f is
    // little-endian 2147483647, far past the end of the buffer.
    const Case cases[] = {
        {"plain", Riff(fmt + data), 0},
        {"other chunk between", Riff(fmt + Chunk("LIST", "info") + data), 0},
        {"odd chunk with pad byte", Riff(fmt + Chunk("junk", "abc") + data), 0},
        {"data before fmt", Riff(data + fmt), 0},
        {"extensible fmt of 40 bytes", Riff(Chunk("fmt ", FormatBody(1, 8000, 8, 22)) + data), 0},
        {"no fmt", Riff(data), 6},
        {"no data", Riff(fmt), 6},
        {"fmt of 12 bytes", Riff(Chunk("fmt ", FormatBody(1, 8000, 8).substr(0, 12)) + data), 6},
        {"not RIFF", "RIFX" + Riff(fmt + data).substr(4), 6},
        {"chunk size past the end", Riff(fmt + "LIST" + std::string("\xff\xff\xff\x7f", 4) + data), 6},
        {"empty", "", 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenError(c.bytes), c.error) << c.what;

    WaveWavFile_t reader;
    std::string extensible = Riff(Chunk("fmt ", FormatBody(2, 44100, 16, 22)) + data);
    reader.OpenMemory(extensible.data(), static_cast<uint32_t>(extensible.size()));
    EXPECT_EQ(reader.format.channels, 2);
    EXPECT_EQ(reader.format.samplesPerSec, 44100u);
    EXPECT_EQ(reader.GetDataSize(), 8u);
}

TEST(WaveFileTest, ReadsDataToItsEndAndRewinds)
{
    std::string bytes = Riff(Chunk("data", "0123456789") + Chunk("fmt ", FormatBody(1, 8000, 8)));
    WaveWavFile_t reader;
    reader.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
    char out[8];
    uint32_t got = 99;
    // Mono 8-bit makes a frame one byte, so the ten bytes come as 8, then 2, then 0.
    EXPECT_EQ(reader.Read(out, 8, &got), 8u);
    EXPECT_EQ(reader.Read(out, 8, &got), 2u);
    EXPECT_EQ(std::string(out, 2), "89");
    EXPECT_EQ(reader.Read(out, 8, &got), 0u);
    reader.Rewind();
    EXPECT_EQ(reader.Read(out, 3, &got), 3u);
    EXPECT_EQ(std::string(out, 3), "012");
}

TEST(WaveFileTest, LengthAndDecodedLayout)
{
    // 44100 samples of 2 bytes are 88200 bytes; as stereo they make 22050 frames, one second at
    // 22050 Hz.
    std::string oneSecond = Wav16(std::vector<int16_t>(44100), 2, 22050);
    WaveWavFile_t reader;
    reader.OpenMemory(oneSecond.data(), static_cast<uint32_t>(oneSecond.size()));
    EXPECT_EQ(reader.GetDataSize(), 88200u);
    EXPECT_EQ(reader.GetLengthMs(), 1000);

    // A decoded block whose count claims more than it holds reads only what is there.
    std::string decoded = FormatBody(1, 8000, 16);
    Put16(decoded, 0); // extra size: the record is 18 bytes
    // Claims 1000 while four bytes follow, so the size must be cut to 4.
    Put32(decoded, 1000);
    decoded += "abcd";
    WaveWavFile_t fromDecoded;
    fromDecoded.OpenDecoded(decoded.data(), static_cast<uint32_t>(decoded.size()));
    EXPECT_EQ(fromDecoded.GetDataSize(), 4u);
    fromDecoded.Rewind();
    char out[8];
    uint32_t got = 0;
    fromDecoded.Read(out, 8, &got);
    EXPECT_EQ(std::string(out, got), "abcd");

    WaveWavFile_t closed;
    EXPECT_THROW(closed.Read(out, 1, nullptr), errSnd_e);
}

TEST(WaveFileTest, OggReadsWholeFramesAndRewinds)
{
    std::string ogg = Ogg(22050, 2, 22050);
    WaveOggFile_t reader;
    reader.OpenMemory(ogg.data(), static_cast<uint32_t>(ogg.size()));
    EXPECT_EQ(reader.format.channels, 2);
    EXPECT_EQ(reader.format.blockAlign, 4);
    EXPECT_EQ(reader.GetDataSize(), 22050u * 4);
    EXPECT_EQ(reader.GetLengthMs(), 1000);

    std::vector<char> out(200);
    uint32_t bytes = 0;
    // Read returns frames and reports bytes through the pointer: 100 bytes at 4 per frame are 25.
    EXPECT_EQ(reader.Read(out.data(), 100, &bytes), 25u);
    EXPECT_EQ(bytes, 100u);
    EXPECT_EQ(reader.Read(out.data(), 3, &bytes), 0u); // less than one frame

    std::vector<char> whole(22050 * 4 + 64);
    reader.Rewind();
    uint32_t total = 0;
    while (reader.Read(whole.data() + total, 4096, &bytes) > 0)
        total += bytes;
    EXPECT_EQ(total, 22050u * 4);

    WaveOggFile_t notOgg;
    std::string wav = Wav16(std::vector<int16_t>(10), 1, 8000);
    try {
        notOgg.OpenMemory(wav.data(), static_cast<uint32_t>(wav.size()));
        // FAIL returns from the test rather than throwing, so the catch below cannot hide it.
        FAIL();
    } catch (const errSnd_e& e) {
        EXPECT_EQ(e.GetCode(), 6);
    }
}

TEST(WaveFileTest, CorruptOggEndsItsReads)
{
    std::string ogg = Ogg(88200, 1, 22050);
    // Damage starts two thirds in, which leaves the headers intact so that OpenMemory still
    // succeeds.
    for (size_t i = ogg.size() * 2 / 3; i < ogg.size(); i += 7)
        ogg[i] = static_cast<char>(ogg[i] ^ 0x5a);
    WaveOggFile_t reader;
    reader.OpenMemory(ogg.data(), static_cast<uint32_t>(ogg.size()));
    std::vector<char> out(4096);
    uint32_t bytes = 0;
    // Undamaged, the stream is 88200 * 2 = 176400 bytes, at least 44 reads of 4096; the cap of
    // 1000 bounds the number of reads.
    for (int i = 0; i < 1000 && reader.Read(out.data(), 4096, &bytes) > 0; ++i) {
    }
    SUCCEED(); // reaching here means the damaged stream did not hold the read loop
}

TEST(WaveFileTest, ErrorTexts)
{
    // The texts are compared to the letter, odd spelling and double space included. Codes 24 and
    // 99 share the unknown-error text, though 32 between them has its own.
    EXPECT_STREQ(errSnd_e(6).what(), "Bad file format");
    EXPECT_STREQ(errSnd_e(5).what(), "Error creating  listener");
    EXPECT_STREQ(errSnd_e(24).what(), "Sond unknown errror");
    EXPECT_STREQ(errSnd_e(99).what(), "Sond unknown errror");
    EXPECT_STREQ(errSnd_e(32).what(), "Error playing sound");
    EXPECT_STREQ(errSnd_e(1).Name(), "Sound errror");
}

} // namespace
