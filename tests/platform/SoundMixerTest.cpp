/*
 * Plays constant-valued buffers through SoundSystem objects that share the one SoundMixer
 * instance, and checks the samples a test output captures. The fixture installs that output before
 * a test creates any system; time moves only when the test advances the output, so each expected
 * sum is exact. The mixer outlives each test, so its state must be put back afterwards.
 */
#include "platform/SoundMixer.h"

#include "platform/SoundSystem.h"
#include "platform/test/TestAudioOutput.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace platform {
namespace {

class SoundMixerTest : public ::testing::Test {
protected:
    SoundMixerTest()
    {
        output.capture = true;
        SetActiveAudioOutput(&output);
    }
    ~SoundMixerTest() override
    {
        // The volume belongs to the shared mixer, so a value left at 0.5 would scale the next
        // test's samples. The output is deregistered here because the member is destroyed right
        // after this body.
        SoundMixer::Instance().SetMasterVolume(1.0);
        SetActiveAudioOutput(nullptr);
    }

    // A looping buffer of `system` holding one value in every sample.
    static std::unique_ptr<SoundBuffer> Constant(SoundSystem& system, uint16_t channels, int16_t value)
    {
        PcmFormat format{channels, 1000, 16};
        auto buffer = system.CreateBuffer(format, 100 * format.BlockAlign(), 0);
        uint8_t *part1, *part2;
        uint32_t size1, size2;
        // Locking the whole buffer from offset 0 cannot wrap, so the first part covers it and the
        // second needs no filling.
        buffer->Lock(0, buffer->Bytes(), part1, size1, part2, size2);
        // Samples are stored low byte first: 1000 is 0x03E8, written as E8 then 03.
        for (uint32_t i = 0; i < size1; i += 2)
            part1[i] = uint8_t(value), part1[i + 1] = uint8_t(uint16_t(value) >> 8);
        buffer->Unlock();
        buffer->Play(true);
        return buffer;
    }
    // The samples heard in the next `ms` milliseconds, all equal to `value`.
    ::testing::AssertionResult Hears(uint32_t ms, int16_t value)
    {
        // The capture keeps growing across calls, so only samples past this count belong to this
        // step.
        size_t before = output.Captured().size();
        output.Advance(ms);
        const std::vector<int16_t>& heard = output.Captured();
        auto wrong = std::find_if(heard.begin() + long(before), heard.end(), [&](int16_t s) { return s != value; });
        // Without the size check, an output that delivered nothing would pass, since an empty
        // range holds no wrong sample.
        if (heard.size() > before && wrong == heard.end())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "heard " << (wrong == heard.end() ? 0 : *wrong) << ", not " << value;
    }

    TestAudioOutput output;
};

TEST_F(SoundMixerTest, SystemsShareOneStreamAndLeaveItOneByOne)
{
    auto first = SoundSystem::Create(1000, 2);
    auto second = SoundSystem::Create(8000, 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(output.OpenStreams(), 1);
    EXPECT_EQ(SoundMixer::Instance().AttachedCount(), 2);
    EXPECT_EQ(second->OutputRate(), 1000u) << "the first system chose the format";
    EXPECT_EQ(second->OutputChannels(), 2);

    auto one = Constant(*first, 2, 1000);
    auto two = Constant(*second, 1, 2000);
    // The mono buffer reaches both output channels at full level, so every sample is 1000 + 2000.
    EXPECT_TRUE(Hears(10, 3000));

    one.reset();
    first.reset();
    EXPECT_TRUE(Hears(10, 2000)) << "closing one system leaves the other playing";

    SoundMixer::Instance().SetMasterVolume(0.5);
    EXPECT_TRUE(Hears(10, 1000)) << "the master volume scales the whole mix";

    two.reset();
    second.reset();
    EXPECT_EQ(output.OpenStreams(), 0);
    EXPECT_FALSE(SoundMixer::Instance().IsOpen());
    EXPECT_DOUBLE_EQ(SoundMixer::Instance().GetMasterVolume(), 0.5) << "kept while no stream is open";
}

TEST_F(SoundMixerTest, WithoutADeviceNoSystemIsMade)
{
    output.refuseOpen = true;
    EXPECT_EQ(SoundSystem::Create(), nullptr);
    // A failed creation must not leave an attachment behind in the mixer.
    EXPECT_EQ(SoundMixer::Instance().AttachedCount(), 0);
    output.refuseOpen = false;
    auto system = SoundSystem::Create();
    EXPECT_NE(system, nullptr) << "a device that appears later is used";
}

TEST_F(SoundMixerTest, TheMixClipsAndTheMasterVolumeIsClamped)
{
    const float mix[] = {2.0f, -2.0f, 0.25f};
    int16_t out[3];
    // 2.0 and -2.0 lie outside the 16-bit range and must stop at its ends instead of wrapping;
    // 0.25 of full scale gives 8192.
    SoundMixer::ToPcm16(mix, out, 3, 1.0f);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
    EXPECT_EQ(out[2], 8192);
    SoundMixer::Instance().SetMasterVolume(3.0);
    EXPECT_DOUBLE_EQ(SoundMixer::Instance().GetMasterVolume(), 1.0);
}

} // namespace
} // namespace platform
