// The desktop's sound on the test audio output: it holds the output open from its first
// sound until it is stopped, so that the program's exit can close the device.
#include "platform/SystemSound.h"

#include "platform/SoundMixer.h"
#include "platform/test/TestAudioOutput.h"
#include "tests/library/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

class SystemSoundTest : public ::testing::Test {
protected:
    SystemSoundTest()
    {
        std::string folder = (std::filesystem::temp_directory_path() / "mivo-system-sound-XXXXXX").string();
        mFolder = mkdtemp(folder.data()) ? folder : std::string();
        mWave = mFolder + "/beep.wav";
        std::ofstream(mWave, std::ios::binary) << soundtest::Wav16(std::vector<int16_t>(800), 1, 8000);
        SetActiveAudioOutput(&mOutput);
    }
    ~SystemSoundTest() override
    {
        StopSystemSound();
        SetActiveAudioOutput(nullptr);
        if (!mFolder.empty())
            std::filesystem::remove_all(mFolder);
    }

    TestAudioOutput mOutput;
    std::string mFolder;
    std::string mWave;
};

TEST_F(SystemSoundTest, TheOutputStaysOpenFromTheFirstSoundUntilTheSoundIsStopped)
{
    ASSERT_FALSE(mFolder.empty());
    ASSERT_EQ(mOutput.OpenStreams(), 0);
    PlaySystemSound(mWave);
    EXPECT_EQ(mOutput.OpenStreams(), 1);
    mOutput.Advance(200); // the sound has ended; the output is still held
    EXPECT_EQ(mOutput.OpenStreams(), 1);

    StopSystemSound();
    EXPECT_EQ(mOutput.OpenStreams(), 0);
    EXPECT_FALSE(SoundMixer::Instance().IsOpen());

    PlaySystemSound(mWave);
    EXPECT_EQ(mOutput.OpenStreams(), 1);
    StopSystemSound();
    StopSystemSound(); // nothing left to stop
    EXPECT_EQ(mOutput.OpenStreams(), 0);
}

} // namespace
} // namespace platform
