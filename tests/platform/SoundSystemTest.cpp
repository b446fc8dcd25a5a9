#include "platform/SoundSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace platform {
namespace {

// Mono 16-bit buffers at the output's own rate, so one source frame is one output frame.
class SoundSystemTest : public ::testing::Test {
protected:
    std::unique_ptr<SoundBuffer> Buffer(uint32_t frames, int16_t value, uint32_t flags = 0, uint16_t bits = 16)
    {
        PcmFormat format{1, 1000, bits};
        auto buffer = system->CreateBuffer(format, frames * format.BlockAlign(), flags);
        uint8_t *part1, *part2;
        uint32_t size1, size2;
        buffer->Lock(0, buffer->Bytes(), part1, size1, part2, size2);
        for (uint32_t i = 0; i < size1; i += format.BlockAlign()) {
            if (bits == 16)
                part1[i] = uint8_t(value), part1[i + 1] = uint8_t(uint16_t(value) >> 8);
            else
                part1[i] = uint8_t(value);
        }
        buffer->Unlock();
        return buffer;
    }
    std::vector<int16_t> Mix(uint32_t frames)
    {
        std::vector<int16_t> out(frames * 2);
        system->Mix(out.data(), frames);
        return out;
    }

    std::unique_ptr<SoundSystem> system = SoundSystem::CreateUnattached(1000, 2);
};

TEST_F(SoundSystemTest, LockWrapsIntoTwoParts)
{
    auto buffer = Buffer(10, 0);
    uint8_t *part1, *part2;
    uint32_t size1, size2;
    ASSERT_TRUE(buffer->Lock(16, 8, part1, size1, part2, size2));
    EXPECT_EQ(size1, 4u);
    EXPECT_EQ(size2, 4u);
    EXPECT_EQ(part2 + 16, part1);
    EXPECT_FALSE(buffer->Lock(20, 1, part1, size1, part2, size2));
    EXPECT_FALSE(buffer->Lock(0, 21, part1, size1, part2, size2));
}

TEST_F(SoundSystemTest, NotificationsFireWhenTheCursorPassesThem)
{
    auto buffer = Buffer(100, 1000);
    Event segment, stopped;
    ASSERT_TRUE(buffer->SetNotificationPositions({{99, &segment}, {SoundBuffer::kStopOffset, &stopped}}));
    buffer->Play(false);
    Mix(49);
    EXPECT_FALSE(segment.IsSet()); // the cursor is on frame 49: byte 99 not yet passed
    Mix(1);
    EXPECT_TRUE(segment.IsSet());
    EXPECT_FALSE(stopped.IsSet());
    Mix(49);
    EXPECT_TRUE(buffer->GetStatus() & SoundBuffer::kPlaying);
    std::vector<int16_t> tail = Mix(3);
    EXPECT_TRUE(stopped.IsSet());
    EXPECT_FALSE(buffer->GetStatus() & SoundBuffer::kPlaying);
    EXPECT_EQ(tail[0], 1000); // the last frame, then silence
    EXPECT_EQ(tail[2], 0);
    EXPECT_FALSE(buffer->SetNotificationPositions({{200, &segment}}));
}

TEST_F(SoundSystemTest, LoopingWrapsAndStopSignals)
{
    auto buffer = Buffer(10, -2000);
    Event stopped;
    buffer->SetNotificationPositions({{SoundBuffer::kStopOffset, &stopped}});
    buffer->Play(true);
    std::vector<int16_t> out = Mix(35);
    EXPECT_EQ(out[69], -2000);
    uint32_t cursor = 0;
    buffer->GetCurrentPosition(cursor);
    EXPECT_EQ(cursor, 10u); // 35 frames into a 10-frame loop: frame 5, byte 10
    buffer->Stop();
    EXPECT_TRUE(stopped.IsSet());
    EXPECT_EQ(Mix(1)[0], 0);
}

TEST_F(SoundSystemTest, VolumePanAndEightBitSamples)
{
    auto loud = Buffer(10, 16000);
    loud->SetVolume(-602); // half
    loud->SetPan(10000);   // right only
    loud->Play(true);
    std::vector<int16_t> out = Mix(1);
    EXPECT_EQ(out[0], 0);
    EXPECT_NEAR(out[1], 8000, 10);
    loud->Stop();

    auto eight = Buffer(10, 0xC0, 0, 8); // 64 above the 8-bit centre
    eight->Play(true);
    out = Mix(1);
    EXPECT_EQ(out[0], 16384);
    EXPECT_EQ(out[1], 16384);
}

TEST_F(SoundSystemTest, ThreeDimensionalAttenuationAndSide)
{
    auto buffer = Buffer(10, 10000, SoundBuffer::k3D);
    Sound3DParams placed;
    placed.minDistance = 1;
    placed.position = {4, 0, 0}; // listener at the origin facing +z: to the right, 4 away
    ASSERT_TRUE(buffer->Set3DParams(placed));
    buffer->Play(true);
    std::vector<int16_t> out = Mix(1);
    EXPECT_EQ(out[0], 0);
    EXPECT_NEAR(out[1], 10000 / 4, 2);

    placed.maxDistance = 2;
    buffer->Set3DParams(placed);
    EXPECT_NEAR(Mix(1)[1], 10000 / 2, 2); // no further attenuation past the maximum distance

    auto plain = Buffer(4, 0);
    EXPECT_FALSE(plain->Set3DParams(placed));
}

// How far below a tone of `hz` everything else in `x` lies, in dB: the tone is the
// least-squares fit of a sine and a cosine at that frequency, the rest what the fit leaves.
double ToneAboveRestDb(const std::vector<double>& x, double hz, double rate)
{
    double ss = 0, cc = 0, sc = 0, xs = 0, xc = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        double phase = 2 * std::numbers::pi * hz * double(i) / rate;
        double s = std::sin(phase), c = std::cos(phase);
        ss += s * s, cc += c * c, sc += s * c, xs += x[i] * s, xc += x[i] * c;
    }
    double det = ss * cc - sc * sc;
    double a = (xs * cc - xc * sc) / det, b = (xc * ss - xs * sc) / det;
    double tone = 0, rest = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        double phase = 2 * std::numbers::pi * hz * double(i) / rate;
        double fit = a * std::sin(phase) + b * std::cos(phase);
        tone += fit * fit;
        rest += (x[i] - fit) * (x[i] - fit);
    }
    return 10 * std::log10(tone / rest);
}

// A 1 kHz sine at one rate played through a device at another: whatever the ratio of the
// rates, interpolation keeps everything but the tone at least 40 dB below it.
TEST(SoundResampling, ASinePlaysCleanlyAtEveryRatio)
{
    struct Case {
        uint32_t sourceRate, deviceRate;
    };
    for (Case c : {Case{44100, 22050}, {22050, 44100}, {44100, 48000}, {32000, 22050}, {11025, 44100}}) {
        auto system = SoundSystem::CreateUnattached(c.deviceRate, 2);
        PcmFormat format{1, c.sourceRate, 16};
        auto buffer = system->CreateBuffer(format, c.sourceRate * 2, 0); // one second: 1000 whole periods
        uint8_t *part1, *part2;
        uint32_t size1, size2;
        ASSERT_TRUE(buffer->Lock(0, buffer->Bytes(), part1, size1, part2, size2));
        for (uint32_t i = 0; i < c.sourceRate; ++i) {
            auto sample = static_cast<int16_t>(std::lrint(16000 * std::sin(2 * std::numbers::pi * 1000 * i / c.sourceRate)));
            part1[2 * i] = uint8_t(sample), part1[2 * i + 1] = uint8_t(uint16_t(sample) >> 8);
        }
        buffer->Unlock();
        buffer->Play(true);
        std::vector<int16_t> out(size_t(c.deviceRate) * 2);
        system->Mix(out.data(), c.deviceRate);
        std::vector<double> left;
        for (size_t i = 0; i < out.size(); i += 2)
            left.push_back(out[i]);
        EXPECT_GE(ToneAboveRestDb(left, 1000, c.deviceRate), 40.0) << c.sourceRate << " Hz on " << c.deviceRate;
    }
}

} // namespace
} // namespace platform
