/*
 * Checks the profiler's report against a tick source the tests move by hand, so every time in the
 * expected text can be worked out exactly. The fixture sets the tick, then logs an event or stops
 * the run, and the report is compared as a whole. Two further tests cover the real calibration and
 * the millisecond timer on a virtual clock.
 */
#include "framework/app/debug/Profiler.h"
#include "framework/common/HighResTimer.h"
#include "platform/test/VirtualClock.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

// Time moves only when the test says; the rate is what calibration reports.
class ScriptedTicks : public ProfileTickSource {
public:
    uint64_t Now() override { return now; }
    int64_t CalibrateRate() override
    {
        ++calibrations;
        return rate;
    }
    uint64_t now = 5000;
    int64_t rate = 1000; // one tick per millisecond
    int calibrations = 0;
};

class ProfilerTest : public ::testing::Test {
protected:
    void Log(uint64_t tick, const char* name, bool isStart)
    {
        ticks.now = tick;
        profiler.LogEvent(name, isStart);
    }
    void StopAt(uint64_t tick)
    {
        ticks.now = tick;
        profiler.Stop();
    }

    // Must stay declared above the profiler, whose initializer uses it.
    ScriptedTicks ticks;
    Profiler profiler{ticks};
};

TEST_F(ProfilerTest, ARunWithoutEventsReportsOnlyTheTotal)
{
    profiler.Start();
    EXPECT_TRUE(profiler.IsRunning());
    StopAt(5250);
    EXPECT_FALSE(profiler.IsRunning());
    EXPECT_EQ(profiler.GetReport(), "Total Time: 250.00\n");
}

// Draw runs 60 + 20 = 80 of 400 ms, or 20%, averaging 40. Update counts three starts, including
// the nested one, but only outermost pairs add time: 40 + 10 = 50 ms, averaging 16.67. Stops
// without an open start are ignored, and the report uses the spelling of the first start.
TEST_F(ProfilerTest, TimersCountCallsAndMeasureOutermostPairsInNameOrder)
{
    profiler.Start();
    Log(5000, "update", true);
    Log(5010, "Update", true); // nested, same name in another case
    Log(5030, "UPDATE", false);
    Log(5040, "update", false); // closes the outer pair: 40 ms
    Log(5050, "draw", false);   // stop of a name never started
    Log(5100, "Draw", true);
    Log(5160, "draw", false); // 60 ms
    Log(5170, "draw", false); // one stop too many
    Log(5200, "Draw", true);
    Log(5220, "draw", false); // 20 ms
    Log(5300, "update", true);
    Log(5310, "update", false); // 10 ms
    StopAt(5400);
    EXPECT_EQ(profiler.GetReport(), "Total Time: 400.00\n"
                                    "Draw (2 calls, %20.00 time): 80.00 (40.00 avg, 60.00 longest)\n"
                                    "update (3 calls, %12.50 time): 50.00 (16.67 avg, 40.00 longest)\n");
}

// The second run lasts from 6000 to 6100, and none of the names logged earlier may show up in its
// report.
TEST_F(ProfilerTest, EachStartDiscardsTheLastRunAndEventsOutsideARunAreDropped)
{
    profiler.LogEvent("early", true);
    profiler.Start();
    Log(5000, "first", true);
    Log(5010, "first", false);
    StopAt(5100);
    profiler.LogEvent("late", true);
    ticks.now = 6000;
    profiler.Start();
    StopAt(6100);
    EXPECT_EQ(profiler.GetReport(), "Total Time: 100.00\n");
}

TEST_F(ProfilerTest, TheTickRateIsCalibratedOnceAndNeverZero)
{
    // A calibrated rate of 0 is treated as 1 tick per second, so 2 ticks become 2000 ms.
    ticks.rate = 0;
    profiler.Start();
    StopAt(5002);
    EXPECT_EQ(profiler.GetReport(), "Total Time: 2000.00\n"); // one tick per second
    // The new rate must have no effect: 3 ticks still give 3000 ms, where a second calibration
    // would give 3.
    ticks.rate = 1000;
    profiler.Start();
    StopAt(5005);
    EXPECT_EQ(ticks.calibrations, 1);
    EXPECT_EQ(profiler.GetReport(), "Total Time: 3000.00\n");
}

TEST(ProfilerCalibration, MeasuresAPositiveRateOnTheSystemClock)
{
    EXPECT_GT(CalibrateTickRate(), 0);
}

TEST(HighResTimer, MeasuresMillisecondsWhileRunningAndFreezesAtStop)
{
    platform::InstallVirtualClock install;
    platform::VirtualClock& clock = *install;
    HighResTimer timer;
    EXPECT_EQ(timer.GetElapsed(), 0.0);
    timer.Start();
    clock.AdvanceMicros(12500);
    EXPECT_EQ(timer.GetElapsed(), 12.5);
    // 12.5 + 10 gives 22.5 ms. The 100 ms after Stop must not be added, and a second Stop must not
    // move the end point.
    clock.Advance(10);
    timer.Stop();
    clock.Advance(100);
    EXPECT_EQ(timer.GetElapsed(), 22.5);
    timer.Stop();
    EXPECT_EQ(timer.GetElapsed(), 22.5);
}

} // namespace
} // namespace Mivo
