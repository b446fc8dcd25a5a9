// The program's three sound stacks on its one audio output: a sound-manager effect, a
// streamed music track and a sound-library wave play at once, each heard at its own volume
// and pan, and the master volume scales them all.

#include "framework/sound/BassMusicInterface.h"
#include "framework/sound/DSoundManager.h"
#include "library/Sound.h"
#include "library/SoundDevice_t.h"
#include "platform/SoundMixer.h"
#include "platform/test/TestAudioOutput.h"
#include "tests/framework/sound/SoundTestFiles.h"
#include "tests/library/StgTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace Mivo {
namespace {

using namespace soundtest;

constexpr uint32_t kRate = 44100; // the sound manager opens the output first, at its rate

// `seconds` of a sine of `hz` at amplitude 8192, interleaved over `channels`.
std::string Sine(double hz, uint32_t rate, uint16_t channels, double seconds = 1.0)
{
    auto frames = static_cast<uint32_t>(rate * seconds);
    std::vector<int16_t> samples;
    for (uint32_t i = 0; i < frames; ++i)
        samples.insert(samples.end(), channels,
                       static_cast<int16_t>(std::lrint(8192 * std::sin(2 * std::numbers::pi * hz * i / rate))));
    return Wav16(samples, channels, rate);
}

// The amplitude of the `hz` component of one channel of interleaved stereo samples, fitted
// over whole periods (the window holds a whole number of them for every tone here).
double Amplitude(const std::vector<int16_t>& stereo, size_t channel, double hz)
{
    double s = 0, c = 0;
    size_t frames = stereo.size() / 2;
    for (size_t i = 0; i < frames; ++i) {
        double phase = 2 * std::numbers::pi * hz * double(i) / kRate;
        s += stereo[2 * i + channel] * std::sin(phase);
        c += stereo[2 * i + channel] * std::cos(phase);
    }
    return 2 * std::hypot(s, c) / double(frames);
}

class AllSoundStacks : public ::testing::Test {
protected:
    AllSoundStacks()
    {
        output.capture = true;
        platform::SetActiveAudioOutput(&output);
        Sound::SoundDevice_t::SetManualPump(true);
    }
    ~AllSoundStacks() override
    {
        Sound::Shutdown();
        Sound::SetDescrStorage(nullptr);
        Sound::SetWaveStorage(nullptr);
        Sound::SoundDevice_t::SetManualPump(false);
        platform::SoundMixer::Instance().SetMasterVolume(1.0);
        platform::SetActiveAudioOutput(nullptr);
    }

    // What the next 200 ms sound like (ten whole periods of every tone); each stack runs
    // its own refill work after every 10 ms, as its threads would.
    std::vector<int16_t> Listen(BassMusicInterface& music)
    {
        size_t before = output.Captured().size();
        for (int step = 0; step < 20; ++step) {
            output.Advance(10);
            music.PumpStreams();
            if (Sound::GetDevice())
                Sound::GetDevice()->Pump(false);
        }
        return {output.Captured().begin() + long(before), output.Captured().end()};
    }

    platform::TestAudioOutput output;
    ScratchFolder files;
    stgtest::StgPtr descrs{OpenStorageByPath("", 0)};
    stgtest::StgPtr waves{OpenStorageByPath("", 0)};
};

TEST_F(AllSoundStacks, PlayTogetherEachAtItsOwnVolumeAndPanUnderTheMasterVolume)
{
    // The sound manager's effect: 500 Hz at half volume, all to the left.
    DSoundManager manager(1, false);
    files.Write("snd/effect.wav", Sine(500, kRate, 1));
    int id = manager.LoadSoundByName("snd/effect");
    SoundInstance* effect = manager.CreatePlayback(id);
    ASSERT_NE(effect, nullptr);
    effect->SetVolume(0.5); // -605 mB
    effect->SetPan(-10000);
    effect->Play(true, false);

    // The music: 1 kHz at half volume, in the middle.
    BassMusicInterface music(1);
    files.Write("music/theme.wav", Sine(1000, kRate, 2));
    ASSERT_TRUE(music.LoadSong(0, "music/theme.wav"));
    music.PlaySong(0, -1, false);
    music.SetSongVolume(0, 0.5);

    // The library's wave: 1.5 kHz at 22.05 kHz, its group at level 50, placed to the right.
    stgtest::WriteAll(*waves, "hum.wav", Sine(1500, 22050, 1));
    stgtest::WriteAll(*descrs, "hum",
                      "WaveName=hum\nGroup=Effect\nIsLoop=1\nIs3D=1\nMode=1\nPosition=1,0,0\nMinDistance=1\n");
    Sound::SetDescrStorage(descrs.get());
    Sound::SetWaveStorage(waves.get());
    Sound::SetGroupVolume(Sound::Effect, 50); // -602 mB
    ASSERT_TRUE(Sound::Init(nullptr, false));
    ASSERT_GT(Sound::Play("hum"), 0);

    EXPECT_EQ(output.OpenStreams(), 1);
    EXPECT_EQ(platform::SoundMixer::Instance().AttachedCount(), 3);
    Listen(music); // past the start of every voice

    struct Heard {
        double hz;
        double left, right;
    };
    const Heard expected[] = {{500, 4096, 0}, {1000, 4096, 4096}, {1500, 0, 4096}};
    for (double master : {1.0, 0.5}) {
        manager.SetMasterVolume(master);
        std::vector<int16_t> heard = Listen(music);
        for (const Heard& h : expected) {
            EXPECT_NEAR(Amplitude(heard, 0, h.hz), master * h.left, 120) << h.hz << " Hz left at master " << master;
            EXPECT_NEAR(Amplitude(heard, 1, h.hz), master * h.right, 120) << h.hz << " Hz right at master " << master;
        }
    }

    Sound::Shutdown();
    std::vector<int16_t> heard = Listen(music);
    EXPECT_NEAR(Amplitude(heard, 1, 1000), 2048, 120) << "the music plays on without the library";
    EXPECT_NEAR(Amplitude(heard, 0, 500), 2048, 120) << "and so does the effect";
    EXPECT_NEAR(Amplitude(heard, 1, 1500), 0, 120);
}

// On SDL's own output (its dummy driver unless another is set) all three stacks open
// together and leave it one by one.
TEST(AllSoundStacksOnSdl, OpenOneDeviceTogether)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto manager = std::make_unique<DSoundManager>(1, false);
    if (!manager->IsInitialized())
        GTEST_SKIP() << "SDL has no audio output here";
    auto music = std::make_unique<BassMusicInterface>(1);
    stgtest::StgPtr descrs(OpenStorageByPath("", 0));
    stgtest::StgPtr waves(OpenStorageByPath("", 0));
    Sound::SetDescrStorage(descrs.get());
    Sound::SetWaveStorage(waves.get());
    ASSERT_TRUE(Sound::Init(nullptr, false));
    EXPECT_TRUE(Sound::GetDevice()->HasOutput());
    EXPECT_TRUE(platform::SoundMixer::Instance().IsOpen());
    EXPECT_EQ(platform::SoundMixer::Instance().AttachedCount(), 3);
    Sound::Shutdown();
    EXPECT_EQ(platform::SoundMixer::Instance().AttachedCount(), 2);
    music.reset();
    manager.reset();
    EXPECT_FALSE(platform::SoundMixer::Instance().IsOpen());
    Sound::SetDescrStorage(nullptr);
    Sound::SetWaveStorage(nullptr);
}

} // namespace
} // namespace Mivo
