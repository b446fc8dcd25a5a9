// The sources songs stream from: the MP3 decoder and the module player.

#include "framework/sound/ModuleMusicSource.h"
#include "framework/sound/Mp3PcmReader.h"

#include "tests/framework/sound/SoundTestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace Mivo {
namespace {

// A file that cannot be opened yields an empty vector, so a missing tone is not reported here.
// Binary mode keeps the bytes as they are on platforms that translate line ends.
std::vector<uint8_t> Mp3File()
{
    std::ifstream in(std::string(MIVO_TEST_DATA_DIR) + "/sound/tone.mp3", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The largest sample of `bytes` bytes of 16-bit PCM read from `source`.
int Peak(MusicSource& source, uint32_t bytes)
{
    std::vector<int16_t> samples(bytes / 2);
    // Reading moves the source on, so a second call measures the next stretch. Only the samples
    // actually read are scanned; with nothing left to read the peak is 0.
    uint32_t got = source.Read(reinterpret_cast<uint8_t*>(samples.data()), bytes);
    int peak = 0;
    for (uint32_t i = 0; i < got / 2; ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

TEST(Mp3PcmReader, DecodesTheWholeToneWithoutEncoderDelayAndSeeksInIt)
{
    Mp3PcmReader reader;
    ASSERT_TRUE(reader.OpenMemory(Mp3File()));
    EXPECT_EQ(reader.Format().channels, 1);
    EXPECT_EQ(reader.Format().samplesPerSec, 44100u);
    EXPECT_EQ(reader.TotalBytes(), 88200u) << "one second exactly: delay and padding are left out";
    EXPECT_NEAR(Peak(reader, 20000), 16384, 1200); // the loud half
    // Mono 16-bit has 2 bytes a sample, so byte 60000 is sample 30000, well past the middle at
    // sample 22050.
    ASSERT_TRUE(reader.Seek(60000));
    EXPECT_NEAR(Peak(reader, 20000), 4096, 600); // the quiet half
    // One 2-byte sample past the end at 88200.
    EXPECT_FALSE(reader.Seek(88202));

    uint32_t total = 0;
    std::vector<uint8_t> scratch(30000);
    reader.Seek(0);
    while (uint32_t got = reader.Read(scratch.data(), static_cast<uint32_t>(scratch.size())))
        total += got;
    EXPECT_EQ(total, 88200u);

    Mp3PcmReader broken;
    EXPECT_FALSE(broken.OpenMemory({'I', 'D', '3', 0}));
    EXPECT_EQ(broken.Read(scratch.data(), 100), 0u);
    EXPECT_FALSE(broken.Open("no/such.mp3"));
}

TEST(ModuleMusicSource, StartsAtAnOrderAndEndsOrLoopsAsTold)
{
    std::string mod = soundtest::Mod();
    auto module = ModuleMusicSource::OpenMemory({mod.begin(), mod.end()});
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->OrderCount(), 2);
    ASSERT_TRUE(module->Seek(1));
    EXPECT_EQ(module->CurrentOrder(), 1);
    EXPECT_FALSE(module->Seek(2));

    // Once through: 480 ms of 44.1 kHz stereo and a short fade the player adds, then nothing.
    module->Seek(0);
    // 4 bytes a stereo frame times 4410 frames: a full read is 100 ms.
    std::vector<uint8_t> scratch(4 * 4410);
    uint32_t total = 0;
    while (uint32_t got = module->Read(scratch.data(), static_cast<uint32_t>(scratch.size())))
        total += got;
    // Counted in frames of 4 bytes: 480 ms is 21168 frames, and the fade may stretch that to 600
    // ms, 26460 frames.
    EXPECT_GE(total / 4, 480u * 44100 / 1000);
    EXPECT_LE(total / 4, 600u * 44100 / 1000);

    module->SetLooping(true);
    module->Seek(0);
    // 50 reads of 100 ms go about ten times through the 480 ms module, and no read may come up
    // short.
    for (int i = 0; i < 50; ++i) // 5 s
        ASSERT_EQ(module->Read(scratch.data(), static_cast<uint32_t>(scratch.size())), scratch.size());

    std::string text = "not a module at all";
    EXPECT_EQ(ModuleMusicSource::OpenMemory({text.begin(), text.end()}), nullptr);
}

} // namespace
} // namespace Mivo
