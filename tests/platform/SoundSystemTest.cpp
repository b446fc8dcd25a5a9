#include "platform/SoundSystem.h"

#include <gtest/gtest.h>

#include <cmath>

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

} // namespace
} // namespace platform
