/*
 * Tests the timers on a clock moved by hand, and point and direction transforms by a matrix. The
 * fixture first creates the shared timer state, then installs its own clock, so the timers read
 * ticks and counts that a test sets while the shared frequency is the real one. The matrix tests
 * need no fixture.
 */
#include "library/Timer_t.h"
#include "library/VectorMath.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

// A clock that moves only when the test says so.
class HandClock final : public platform::Clock {
public:
    uint32_t TickMs() override { return tick; }
    int64_t Counter() override { return counter; }
    int64_t CounterFrequency() override { return platform::SystemClock().CounterFrequency(); }
    void Sleep(uint32_t) override {}

    uint32_t tick = 0;
    int64_t counter = 0;
};

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TimerSharedState::Get(); // made on the system clock, as in the program
        platform::SetActiveClock(&clock);
    }
    // The clock is a member of the fixture, so its pointer must be withdrawn before the fixture is
    // destroyed.
    void TearDown() override { platform::SetActiveClock(nullptr); }

    HandClock clock;
};

TEST_F(TimerTest, MillisecondClockSurvivesTheWrap)
{
    SimpleTimer_t timer;
    // Six ticks before the 32-bit wrap; reaching 5 takes 6 + 5 = 11 ms, which is what unsigned
    // subtraction gives.
    clock.tick = 4294967290u;
    timer.Start();
    clock.tick = 5;
    EXPECT_NEAR(timer.Elapsed(), 0.011, 1e-12);
    EXPECT_NEAR(timer.Lap(), 0.011, 1e-12);
    clock.tick = 25;
    EXPECT_NEAR(timer.Lap(), 0.020, 1e-12);
}

TEST_F(TimerTest, LapsAddUpToTheElapsedTime)
{
    int64_t frequency = TimerSharedState::Get().frequency;
    ExactTimer_t whole, laps;
    whole.Start();
    laps.Start();
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        clock.counter += frequency / 50; // 20 ms
        sum += laps.Lap();
    }
    EXPECT_NEAR(sum, 0.060, 1e-9);
    EXPECT_NEAR(whole.Elapsed(), sum, 1e-9);
    // The clock has not moved since the last lap, so the new one is exactly zero.
    EXPECT_EQ(laps.Lap(), 0.0);
}

TEST_F(TimerTest, TimersCountTheirUsers)
{
    int before = TimerSharedState::Get().users;
    {
        Timer_t a;
        Timer_t b;
        EXPECT_EQ(TimerSharedState::Get().users, before + 2);
        clock.counter += TimerSharedState::Get().frequency;
        EXPECT_NEAR(a.inner->Elapsed(), 1.0, 1e-9);
    }
    EXPECT_EQ(TimerSharedState::Get().users, before);
}

Matrix4_t Matrix(std::initializer_list<float> values)
{
    Matrix4_t m;
    std::copy(values.begin(), values.end(), m.m);
    return m;
}

TEST(VectorMathTest, PointTransform)
{
    Vector3_t v{1, 2, 3};
    Vector3_t same = Math::TransformCoord(v, Matrix4_t());
    EXPECT_EQ(same.x, 1);
    EXPECT_EQ(same.y, 2);
    EXPECT_EQ(same.z, 3);

    // With w = 2, x is (1 * 2 + 10) / 2 = 6; y and z follow the same way.
    Matrix4_t moved = Matrix({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 10, 20, 30, 2});
    Vector3_t r = Math::TransformCoord(v, moved);
    EXPECT_FLOAT_EQ(r.x, 6);
    EXPECT_FLOAT_EQ(r.y, 12);
    EXPECT_FLOAT_EQ(r.z, 18);

    // The last column is all zero, so w is 0 and each coordinate becomes FLT_MAX instead of a
    // quotient.
    Matrix4_t flat = Matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0});
    Vector3_t infinite = Math::TransformCoord(v, flat);
    EXPECT_EQ(infinite.x, FLT_MAX);
    EXPECT_EQ(infinite.y, FLT_MAX);
    EXPECT_EQ(infinite.z, FLT_MAX);
}

TEST(VectorMathTest, DirectionTransformLeavesOutTranslationAndRefusesTinyW)
{
    // A row vector times the matrix: x = 2 * -1 = -2, y = 1, z = 3 * 2 = 6; the 5s of the last row
    // are left out.
    Matrix4_t rotate = Matrix({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 2, 0, 5, 5, 5, 1});
    Vector3_t r = Math::TransformCoordStrict({1, 2, 3}, rotate);
    EXPECT_FLOAT_EQ(r.x, -2);
    EXPECT_FLOAT_EQ(r.y, 1);
    EXPECT_FLOAT_EQ(r.z, 6);

    Matrix4_t tiny = Matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.0001f});
    EXPECT_THROW(Math::TransformCoordStrict({1, 2, 3}, tiny), Math::InvalidSecondArgument_e);
    // A NaN w is not refused as tiny; it passes through into the result.
    Matrix4_t unknown = Matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, NAN});
    EXPECT_TRUE(std::isnan(Math::TransformCoordStrict({1, 2, 3}, unknown).x));
}

} // namespace
