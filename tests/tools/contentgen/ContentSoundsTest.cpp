// Every sound the shell plays, played by the sound library from the sound folders of content/
// on the test audio output: each must be heard.

#include "library/Sound.h"
#include "library/SoundDevice_t.h"
#include "library/Stg_t.h"
#include "platform/test/TestAudioOutput.h"
#include "tools/contentcheck/RequiredList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace Mivo::test {
namespace {

class ContentSounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetActiveAudioOutput(&mOutput);
        Sound::SoundDevice_t::SetManualPump(true);
        mDescrs = OpenStorageByPath(MIVO_CONTENT_DIR "/sounddescr", 0);
        mWaves = OpenStorageByPath(MIVO_CONTENT_DIR "/sounds", 0);
        Sound::SetDescrStorage(mDescrs);
        Sound::SetWaveStorage(mWaves);
        ASSERT_TRUE(Sound::Init(nullptr, true));
        for (int group : {0, 1, 3})
            Sound::SetGroupVolume(group, 100);
    }
    void TearDown() override
    {
        Sound::Shutdown();
        Sound::SoundDevice_t::SetManualPump(false);
        platform::SetActiveAudioOutput(nullptr);
        Sound::SetDescrStorage(nullptr);
        Sound::SetWaveStorage(nullptr);
        mDescrs->Release();
        mWaves->Release();
    }

    // The loudest sample heard while the sound plays (at most ten seconds).
    int Loudest(int handle)
    {
        mOutput.capture = true;
        size_t from = mOutput.Captured().size();
        for (int ms = 0; ms < 10000 && Sound::IsPlaying(handle); ms += 10) {
            mOutput.Advance(10);
            Sound::GetDevice()->Pump(false);
        }
        int loudest = 0;
        const std::vector<int16_t>& heard = mOutput.Captured();
        for (size_t i = from; i < heard.size(); ++i)
            loudest = std::max(loudest, std::abs(int(heard[i])));
        return loudest;
    }

    platform::TestAudioOutput mOutput;
    Stg_t* mDescrs = nullptr;
    Stg_t* mWaves = nullptr;
};

TEST_F(ContentSounds, EveryShellSoundIsHeard)
{
    auto waves = ContentCheck::RequiredOfKind(MIVO_REQUIRED_LIST, "wave");
    ASSERT_GE(waves.size(), 14u);
    for (const auto& fields : waves) {
        const std::string& wave = fields.at(0);
        // The interface plays its waves through "base"; the comics' murmurs through "noisesound".
        const char* description = wave.rfind("noise/", 0) == 0 ? "noisesound" : "base";
        int handle = Sound::PlayWave(description, wave.c_str());
        ASSERT_GT(handle, 0) << wave;
        EXPECT_GT(Loudest(handle), 1000) << wave;
        EXPECT_FALSE(Sound::IsPlaying(handle)) << wave << " never ends";
    }
}

} // namespace
} // namespace Mivo::test
