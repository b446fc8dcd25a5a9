// The sound manager's file formats: WAV and ".au" reading, Ogg decoding, and the cache of
// decoded sounds with its source record and scrambling key.

#include "framework/sound/DSoundManager.h"

#include "platform/test/TestAudioOutput.h"
#include "tests/framework/sound/SoundTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Mivo {
namespace {

using namespace soundtest;

// The cache file a sound should leave: 16-bit little-endian layout of the cache format.
std::string CacheFile(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& source, uint64_t time,
                      uint8_t key, std::string data)
{
    std::string out = "RIFF";
    // The size is the data plus 36, what a plain WAV of the same data would carry: the dep and xor
    // chunks are left out of it. Four data bytes give 40.
    Put32(out, static_cast<uint32_t>(data.size() + 36));
    out += "WAVEfmt ";
    Put32(out, 16);
    out += FormatBody(channels, rate, bits);
    out += "dep ";
    // Two bytes for the name length, the name itself and eight for the time: snd/lin.au, ten
    // characters, makes a 20-byte chunk. No pad byte follows a name of odd length.
    Put32(out, static_cast<uint32_t>(source.size() + 10));
    Put16(out, static_cast<uint16_t>(source.size()));
    out += source;
    Put32(out, static_cast<uint32_t>(time));
    Put32(out, static_cast<uint32_t>(time >> 32));
    out += "xor ";
    Put32(out, 1);
    out += char(key);
    out += "data";
    Put32(out, static_cast<uint32_t>(data.size()));
    // data is this function's own copy, so it can be scrambled in place. XOR keeps the length, so
    // the size written above still holds; with key 0x33 the byte 9 becomes 0x3A.
    for (char& c : data)
        c = static_cast<char>(c ^ key);
    return out + data;
}

std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

std::string Samples(std::initializer_list<int16_t> values)
{
    std::string out;
    for (int16_t v : values)
        Put16(out, static_cast<uint16_t>(v));
    return out;
}

uint64_t SourceTime(const std::string& path)
{
    uint64_t time = 0;
    EXPECT_TRUE(DSoundManager::GetSourceFileTime(path, time));
    return time;
}

class DSoundCacheTest : public ::testing::Test {
protected:
    DSoundCacheTest()
    {
        platform::SetActiveAudioOutput(&output);
        manager = std::make_unique<DSoundManager>(1, true);
    }
    ~DSoundCacheTest() override
    {
        // Members are destroyed only after this body has run, so the manager is reset by hand
        // while the output is still the active one.
        manager.reset();
        platform::SetActiveAudioOutput(nullptr);
    }

    // What the manager holds under `id`, seen through a cache file written with key kCacheKey.
    std::string Loaded(unsigned id)
    {
        EXPECT_TRUE(manager->WriteCachedWav(id, files.root + "/probe.wav", "none"));
        return files.Read("probe.wav");
    }

    platform::TestAudioOutput output;
    ScratchFolder files;
    std::unique_ptr<DSoundManager> manager;
};

TEST_F(DSoundCacheTest, DecodedAuSoundIsCachedByteForByte)
{
    // Encoding 2 is signed 8-bit, while WAV keeps 8-bit samples unsigned, so each byte moves by
    // 0x80: silence 0x00 becomes 0x80 and the lowest value 0x80 becomes 0x00.
    files.Write("snd/lin.au", Au(2, 8000, 1, Bytes({0x00, 0x7F, 0x80, 0xFF})));
    ASSERT_TRUE(manager->LoadSound(3, "snd/lin"));
    EXPECT_EQ(files.Read("user/cached/snd/lin.wav"),
              CacheFile(1, 8000, 8, "snd/lin.au", SourceTime("snd/lin.au"), DSoundManager::kCacheKey,
                        Bytes({0x80, 0xFF, 0x00, 0x7F})));
}

TEST_F(DSoundCacheTest, MuLawBecomesSixteenBitPcm)
{
    // The expected values fit one rule: invert the code, read a set top bit as negative, the next
    // three bits as exponent e and the last four as mantissa m, then take ((m * 8 + 128) << e) -
    // 128. 0xC5 inverts to 0x3A, so e is 3, m is 10, and 208 * 8 - 128 = 1536. Both 0xFF and 0x7F
    // give 0.
    files.Write("snd/mu.au", Au(1, 8000, 1, Bytes({0xFF, 0x80, 0x00, 0x81, 0x8F, 0x7F, 0xC5, 0xA0})));
    ASSERT_TRUE(manager->LoadSound(0, "snd/mu"));
    EXPECT_EQ(Loaded(0), CacheFile(1, 8000, 16, "none", 0, DSoundManager::kCacheKey,
                                   Samples({0, 31616, -31616, 30592, 16256, 0, 1536, 7808})));
}

// Every code: the magnitude grows step by step from the quietest code (255, silence) to the
// loudest (128), and a code without its top bit is the same magnitude, negative.
TEST_F(DSoundCacheTest, MuLawMagnitudesRiseToTheLoudestCode)
{
    std::string codes;
    for (int b = 0; b < 256; ++b)
        codes += static_cast<char>(b);
    files.Write("snd/all.au", Au(1, 8000, 1, codes));
    ASSERT_TRUE(manager->LoadSound(0, "snd/all"));
    const std::string cache = Loaded(0);
    // The 256 codes make 512 bytes of samples; with a shorter file the substr offset below would
    // wrap around.
    ASSERT_GT(cache.size(), 512u);
    const std::string pcm = cache.substr(cache.size() - 512); // the data chunk ends the file
    auto sample = [&](int b) {
        const auto low = uint8_t(pcm[2 * size_t(b)] ^ DSoundManager::kCacheKey);
        const auto high = uint8_t(pcm[2 * size_t(b) + 1] ^ DSoundManager::kCacheKey);
        return static_cast<int16_t>(low | high << 8);
    };
    EXPECT_EQ(sample(0xFF), 0);
    for (int c = 254; c >= 128; --c)
        EXPECT_GT(sample(c), sample(c + 1)) << "code " << c;
    for (int c = 128; c < 256; ++c)
        EXPECT_EQ(sample(c - 128), -sample(c)) << "code " << c - 128;
}

TEST_F(DSoundCacheTest, CacheWithAnotherKeyIsReadInsteadOfTheSource)
{
    // Source and cache hold different samples, so the result shows which one was read: the source
    // would give 0x81 first, the cache gives 9. The bytes come out right only if the key stored in
    // the file, 0x33, is used.
    files.Write("snd/lin.au", Au(2, 8000, 1, Bytes({1, 2, 3, 4})));
    files.Write("user/cached/snd/lin.wav",
                CacheFile(1, 8000, 8, "snd/lin.au", SourceTime("snd/lin.au"), 0x33, Bytes({9, 8, 7, 6})));
    ASSERT_TRUE(manager->LoadSound(0, "snd/lin"));
    EXPECT_EQ(Loaded(0), CacheFile(1, 8000, 8, "none", 0, DSoundManager::kCacheKey, Bytes({9, 8, 7, 6})));
}

TEST_F(DSoundCacheTest, StaleCacheIsDecodedAgainAndRewritten)
{
    files.Write("snd/lin.au", Au(2, 8000, 1, Bytes({0, 0, 0, 0})));
    files.Write("user/cached/snd/lin.wav",
                CacheFile(1, 8000, 8, "snd/lin.au", SourceTime("snd/lin.au"), 0x33, Bytes({9, 8, 7, 6})));
    // The cache above recorded the old time, so moving the source on by 100 seconds makes the two
    // disagree.
    auto source = std::filesystem::path(files.root + "/snd/lin.au");
    std::filesystem::last_write_time(source, std::filesystem::last_write_time(source) + std::chrono::seconds(100));
    ASSERT_TRUE(manager->LoadSound(0, "snd/lin"));
    EXPECT_EQ(Loaded(0), CacheFile(1, 8000, 8, "none", 0, DSoundManager::kCacheKey, Bytes({128, 128, 128, 128})));
    EXPECT_EQ(files.Read("user/cached/snd/lin.wav"),
              CacheFile(1, 8000, 8, "snd/lin.au", SourceTime("snd/lin.au"), DSoundManager::kCacheKey,
                        Bytes({128, 128, 128, 128})));
}

TEST_F(DSoundCacheTest, OggSoundsDecodeOnlyWhenAsked)
{
    files.Write("snd/tone.ogg", Ogg(4410, 2, 22050));
    ASSERT_TRUE(manager->LoadSound(0, "snd/tone"));
    std::string cache = files.Read("user/cached/snd/tone.wav");
    // The 71 fixed bytes are 12 of RIFF header, 24 of fmt chunk, 18 of dep without the name, 9 of
    // xor and 8 of data header. The samples are 4410 stereo frames of 4 bytes.
    EXPECT_EQ(cache.size(), 71 + std::string("snd/tone.ogg").size() + 4410 * 4);
    EXPECT_NE(cache.find("snd/tone.ogg"), std::string::npos);

    DSoundManager plain(1, false);
    // With the decoded copy left in place, the second manager could load that instead of meeting
    // the Ogg file.
    std::filesystem::remove(files.root + "/user/cached/snd/tone.wav");
    EXPECT_FALSE(plain.LoadSound(0, "snd/tone"));
}

TEST_F(DSoundCacheTest, PlainWavWithoutCacheIsNotCached)
{
    files.Write("snd/w.wav", Wav16(Ramp(100, 2), 2, 11025));
    ASSERT_TRUE(manager->LoadSound(0, "snd/w"));
    EXPECT_FALSE(files.Exists("user/cached/snd/w.wav"));
    // Only the first 36 bytes are compared, up to the end of the fmt chunk. The expected file is
    // built without data, so its size field is replaced by that of 100 stereo 16-bit frames, 400 +
    // 36.
    EXPECT_EQ(Loaded(0).substr(0, 36), CacheFile(2, 11025, 16, "none", 0, 0, "").substr(0, 36).replace(4, 4, [] {
        std::string size;
        Put32(size, 400 + 36);
        return size;
    }()));
}

TEST_F(DSoundCacheTest, MalformedFilesAreRefused)
{
    std::string format = Chunk("fmt ", FormatBody(1, 8000, 8));
    // 0xFFFFFFF0 plus 16 is 2^32, so a reader that added this size to a 32-bit position could wrap
    // back into the file.
    std::string hugeChunk = "junk";
    Put32(hugeChunk, 0xFFFFFFF0u);
    std::string shortData = "data";
    Put32(shortData, 1000);
    shortData += std::string(10, 'x');
    std::string floatFormat = FormatBody(1, 8000, 8);
    // The format tag comes first in the body, low byte first; 3 marks floating-point samples where
    // 1 is PCM.
    floatFormat[0] = 3;
    std::string badAuSize = Au(2, 8000, 1, "abcd");
    badAuSize[11] = 100; // data size beyond the file
    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const Case& c : {Case{"x.wav", "RIFX"}, Case{"x.wav", Riff(format)}, Case{"x.wav", Riff(format + hugeChunk)},
                          Case{"x.wav", Riff(format + shortData)}, Case{"x.wav", Riff(Chunk("fmt ", floatFormat))},
                          Case{"x.wav", Riff(format + Chunk("data", ""))}, Case{"x.au", ".sna"},
                          Case{"x.au", Au(3, 8000, 1, "abcd")}, Case{"x.au", badAuSize}}) {
        files.Write(c.name, c.bytes);
        bool loaded = std::string(c.name) == "x.wav" ? manager->LoadWavFile(0, c.name) : manager->LoadAuFile(0, c.name);
        EXPECT_FALSE(loaded) << c.name << " " << c.bytes.size();
    }
    files.Write("x.wav", Riff(Chunk("data", "abcd")));
    EXPECT_TRUE(manager->LoadWavFile(0, "x.wav")) << "data before any format: 16-bit mono";
}

} // namespace
} // namespace Mivo
