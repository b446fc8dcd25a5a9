/*
 * Checks how the sound manager hands out sound ids and playback channels, and what pitch, volume
 * and stopping do to a playing sound. The fixture writes ramp WAVs to a scratch folder, loads them
 * by name and moves time by advancing the test output, so a sound ends at a simulated millisecond
 * and not in real time. That output has to be active before the manager is built and until it is
 * gone. The last two tests pass 0 as the manager's first argument instead, which leaves it inert,
 * and check what still answers.
 */
#include "framework/sound/DSoundManager.h"

#include "platform/test/TestAudioOutput.h"
#include "tests/framework/sound/SoundTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Mivo {
namespace {

using soundtest::Au;
using soundtest::Ramp;
using soundtest::Wav16;

class DSoundManagerTest : public ::testing::Test {
protected:
    DSoundManagerTest()
    {
        platform::SetActiveAudioOutput(&output);
        manager = std::make_unique<DSoundManager>(1, true);
    }
    ~DSoundManagerTest() override
    {
        manager.reset();
        platform::SetActiveAudioOutput(nullptr);
    }

    // A mono 16-bit sound of `ms` milliseconds at `rate`, loaded as "snd/<name>".
    int LoadTone(const std::string& name, uint32_t rate, uint32_t ms)
    {
        // The frame count is rounded down: 10 ms at 22050 Hz gives 220. A name that is still
        // loaded gives back its old id, so a new sound under the same name needs a ReleaseSound
        // first.
        files.Write("snd/" + name + ".wav", Wav16(Ramp(rate * ms / 1000, 1), 1, rate));
        return manager->LoadSoundByName("snd/" + name);
    }

    platform::TestAudioOutput output;
    soundtest::ScratchFolder files;
    std::unique_ptr<DSoundManager> manager;
};

TEST(DSoundInstanceVolume, MillibelsFollowTheLogarithmicRule)
{
    struct Case {
        double volume;
        int32_t millibels;
    };
    // The rule is not plain 2000 * log10(volume), which would give -602 for 0.5 and -2000 for 0.1.
    // Between 0.05 and 0.04 the result drops straight to the floor of -10000, which zero and
    // negative volumes get too.
    for (Case c : {Case{1.0, 0}, {0.5, -605}, {0.1, -1682}, {0.05, -1956}, {0.04, -10000}, {0.0, -10000}, {-1.0, -10000}})
        EXPECT_EQ(DSoundInstance::VolumeToMillibels(c.volume), c.millibels) << c.volume;
}

TEST_F(DSoundManagerTest, LoadsByNameFromTheTopIdDownAndReusesTheId)
{
    int first = LoadTone("a", 22050, 10);
    int second = LoadTone("b", 22050, 10);
    EXPECT_EQ(first, 255);
    EXPECT_EQ(second, 254);
    EXPECT_EQ(manager->LoadSoundByName("snd/a"), 255);
    EXPECT_EQ(manager->LoadSoundByName("snd/missing"), -1);
    EXPECT_EQ(manager->CountSounds(), 2);
    EXPECT_EQ(manager->FindUnusedSoundId(), 0);
    manager->ReleaseSound(255);
    EXPECT_EQ(manager->CountSounds(), 1);
    EXPECT_FALSE(manager->LoadSound(256, "snd/a"));
    EXPECT_FALSE(manager->SetDefaultVolume(256, 1.0));
    EXPECT_FALSE(manager->SetDefaultPan(256, 0));
}

TEST_F(DSoundManagerTest, TheThirtyThirdPlaybackIsRefusedUntilAChannelIsReleased)
{
    int id = LoadTone("loop", 22050, 100);
    std::vector<SoundInstance*> playing;
    for (int i = 0; i < SoundManager::kMaxChannels; ++i) {
        playing.push_back(manager->CreatePlayback(id));
        ASSERT_NE(playing.back(), nullptr);
        EXPECT_TRUE(playing.back()->Play(true, false));
    }
    EXPECT_EQ(manager->CreatePlayback(id), nullptr);
    playing[7]->Release();
    EXPECT_NE(manager->CreatePlayback(id), nullptr);
    EXPECT_EQ(manager->CreatePlayback(-1), nullptr);
    EXPECT_EQ(manager->CreatePlayback(3), nullptr); // nothing loaded there
}

TEST_F(DSoundManagerTest, FinishedAutoReleasePlaybacksFreeTheirChannels)
{
    int id = LoadTone("short", 22050, 20);
    for (int i = 0; i < SoundManager::kMaxChannels; ++i)
        ASSERT_TRUE(manager->CreatePlayback(id)->Play(false, true));
    EXPECT_EQ(manager->CreatePlayback(id), nullptr);
    // The channels stay taken until the output's clock moves; 50 ms carries the 20 ms sounds past
    // their end.
    output.Advance(50);
    EXPECT_NE(manager->CreatePlayback(id), nullptr);
}

TEST_F(DSoundManagerTest, StopAllSoundsKeepsAutoReleaseSoChannelsAreReclaimed)
{
    int id = LoadTone("long", 22050, 1000);
    std::vector<SoundInstance*> playing;
    for (int i = 0; i < SoundManager::kMaxChannels; ++i) {
        playing.push_back(manager->CreatePlayback(id));
        playing.back()->Play(i % 2 == 0, true);
    }
    manager->StopAllSounds();
    EXPECT_FALSE(playing[0]->IsPlaying());
    for (int i = 0; i < SoundManager::kMaxChannels; ++i)
        EXPECT_NE(manager->CreatePlayback(id), nullptr) << i;
}

TEST_F(DSoundManagerTest, StopCancelsAutoRelease)
{
    int id = LoadTone("long", 22050, 1000);
    SoundInstance* instance = manager->CreatePlayback(id);
    instance->Play(false, true);
    // Unlike StopAllSounds, Stop leaves the instance with the caller, who then has to Release it
    // to free the channel.
    instance->Stop();
    EXPECT_FALSE(instance->IsReleased());
}

// A pitch shift changes how long a sound plays: at +12 a 100 ms sound ends after 50 ms, and
// a shift beyond 100000 Hz is held there.
TEST_F(DSoundManagerTest, PitchShiftScalesTheFrequencyAndClamps)
{
    struct Case {
        uint32_t rate, ms;
        double steps;
        uint32_t stillPlayingAt, endedBy;
    };
    // Twelve steps double the rate and halve 100 ms to 50. Twenty-four steps would take 44100 Hz
    // to 176400 and end the sound after 250 ms; held at 100000 Hz it lasts 1000 * 44100 / 100000 =
    // 441 ms, inside the 430 to 450 window.
    for (Case c : {Case{22050, 100, 0, 90, 110}, {22050, 100, 12, 40, 60}, {44100, 1000, 24, 430, 450}}) {
        int id = LoadTone("pitch", c.rate, c.ms);
        SoundInstance* instance = manager->CreatePlayback(id);
        instance->ShiftPitch(c.steps);
        instance->Play(false, false);
        output.Advance(c.stillPlayingAt);
        EXPECT_TRUE(instance->IsPlaying()) << c.steps;
        output.Advance(c.endedBy - c.stillPlayingAt);
        EXPECT_FALSE(instance->IsPlaying()) << c.steps;
        instance->Release();
        manager->ReleaseSound(static_cast<unsigned>(id));
    }
}

TEST_F(DSoundManagerTest, VolumesMultiplyIntoTheInstance)
{
    int id = LoadTone("v", 22050, 1000);
    manager->SetDefaultVolume(static_cast<unsigned>(id), 0.5);
    SoundInstance* instance = manager->CreatePlayback(id);
    instance->SetVolume(0.25);
    // The getter reports the instance's own 0.25, not its product with the default 0.5. The
    // manager's volume, set after the instance was created, still has to reach it and turn its
    // samples to zero.
    EXPECT_DOUBLE_EQ(instance->GetVolume(), 0.25);
    manager->SetVolume(0.0);
    output.capture = true;
    instance->Play(true, false);
    output.Advance(20);
    for (int16_t sample : output.Captured())
        ASSERT_EQ(sample, 0);
}

TEST(DSoundManagerInert, WithoutAWindowLoadsSucceedAndNothingPlays)
{
    DSoundManager manager(0, false);
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_TRUE(manager.LoadSound(4, "anything"));
    EXPECT_EQ(manager.CountSounds(), 0);
    // The inert manager hands out a playback object and not null, so callers need no special case;
    // its Play just returns false.
    SoundInstance* instance = manager.CreatePlayback(4);
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(instance->Play(false, true));
    EXPECT_FALSE(instance->IsPlaying());
}

TEST(DSoundManagerMasterVolume, IsKeptInSixteenBitSteps)
{
    DSoundManager manager(0, false);
    manager.SetMasterVolume(0.5);
    // 0.5 * 65535 is 32767.5 and the fraction is dropped, so a value read back can be slightly
    // below the one set. The 2.0 below is held at 1.
    EXPECT_DOUBLE_EQ(manager.GetMasterVolume(), 32767 / 65535.0);
    manager.SetMasterVolume(2.0);
    EXPECT_DOUBLE_EQ(manager.GetMasterVolume(), 1.0);
}

} // namespace
} // namespace Mivo
