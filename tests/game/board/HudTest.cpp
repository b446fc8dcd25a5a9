// The head-up display's bars and the level timer: values sliding toward targets, the filled
// part of the picture, the end glow, and the clock's reports and hand.

#include "game/board/BarSegment.h"
#include "game/board/LevelTimer.h"
#include "game/board/SegmentBar.h"

#include "framework/graphics/Graphics.h"
#include "game/effects/Effect.h"
#include "game/shell/ResourceId.h"
#include "tests/game/effects/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Mivo {
namespace {

// Counts arrivals, so a test can tell one report from a repeat on the updates that follow.
class CountingSegmentListener : public SegmentListener {
public:
    void OnSegmentReached(BarSegment*) override { ++reached; }
    int reached = 0;
};

// The immediate SetValue moves the shown value and the target together. Setting the shown value
// again, not immediately, zeroes Step, and the later target of 8 doesn't bring it back, so five
// updates leave the bar at 5. With Step 1 it needs three updates to reach 8; the two left over
// must not report again.
TEST(BarSegmentTest, AValueEqualToTheShownOneStopsTheBarUntilTheOwnerGivesItAStep)
{
    BarSegment bar;
    CountingSegmentListener listener;
    bar.Listener = &listener;
    bar.SetValue(5, true);
    bar.Step = 1;
    bar.SetValue(5, false);
    EXPECT_EQ(bar.Step, 0);
    bar.SetValue(8, false);
    for (int i = 0; i < 5; ++i)
        bar.Update();
    EXPECT_EQ(bar.Value, 5);
    bar.Step = 1;
    for (int i = 0; i < 5; ++i)
        bar.Update();
    EXPECT_EQ(bar.Value, 8);
    EXPECT_EQ(listener.reached, 1);
}

TEST(BarSegmentTest, TheValueStepsTowardTheTargetAndSnapsOnIt)
{
    // From 0 to 5 by 2 the bar shows 2 and 4, then lands on 5 because 6 would pass the target. The
    // repeated last value in the rows is an update after arrival, which must change nothing and
    // bring no second report.
    const struct {
        float from, to, step;
        std::vector<float> values;
    } cases[] = {
        {0, 5, 2, {2, 4, 5, 5}},
        {5, 0, 2, {3, 1, 0, 0}}, // the step turns toward the target
        {5, 0, -3, {2, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        BarSegment bar;
        CountingSegmentListener listener;
        bar.Listener = &listener;
        bar.SetValue(c.from, true);
        bar.Step = c.step;
        bar.SetValue(c.to, false);
        std::vector<float> values;
        for (size_t i = 0; i < c.values.size(); ++i) {
            bar.Update();
            values.push_back(bar.Value);
        }
        EXPECT_EQ(values, c.values) << c.from << " to " << c.to;
        EXPECT_EQ(listener.reached, 1);
    }
}

TEST(BarSegmentTest, TheFillIsTheValueShareOfThePictureAtMostAllOfIt)
{
    test::PlainImage picture(40, 100);
    // In the first row 30 of 120 fills 25 of the 100 rows, so y is Y 10 + OffsetY 2 + the 75
    // unfilled rows. A negative value gives an empty rectangle and leaves y at 10, without the
    // offset. The horizontal row fills 20/80 of the width 40, which is 10 columns, and keeps the
    // full height.
    const struct {
        bool vertical;
        float value, maximum;
        int fill;
        float y;
        Rect drawRect;
    } cases[] = {
        {true, 30, 120, 25, 10 + 2 + 75, {0, 75, 40, 25}}, // the lowest 25 rows, 75 below the top
        {true, 500, 120, 100, 12, {0, 0, 40, 100}},
        {true, 30, 0, 100, 12, {0, 0, 40, 100}}, // a goal of 0 is met
        {true, 0, 0, 100, 12, {0, 0, 40, 100}},
        {true, -4, 120, 0, 10, {0, 0, 0, 0}},
        {false, 20, 80, 10, 12, {0, 0, 10, 100}},
    };
    for (const auto& c : cases) {
        BarSegment bar;
        // An empty source rectangle stands for the whole picture, here 40 by 100.
        bar.SetImage(&picture, Rect());
        bar.Vertical = c.vertical;
        bar.X = 7;
        bar.Y = 10;
        bar.OffsetY = 2;
        bar.Maximum = c.maximum;
        bar.SetValue(c.value, true);
        float x = 0, y = 0;
        bar.ComputeFill(x, y);
        EXPECT_EQ(bar.FillLength, c.fill) << c.value;
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, c.y) << c.value;
        EXPECT_EQ(bar.DrawRect, c.drawRect) << c.value;
    }
}

TEST(BarSegmentTest, DrawShowsTheFilledPartOfTheSourceOnly)
{
    test::PlainImage picture(64, 64);
    test::RecordingImage screen;
    Graphics g(&screen);
    BarSegment bar;
    bar.SetImage(&picture, Rect(8, 4, 20, 50));
    bar.X = 100;
    bar.Y = 200;
    bar.Maximum = 10;
    bar.SetValue(0, true);
    bar.Draw(g);
    EXPECT_TRUE(screen.calls.empty());
    // Four tenths of the 50 source rows is 20, so drawing starts 30 rows below Y, at 230.
    bar.SetValue(4, true);
    bar.Draw(g);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0].Shape(), "BlitAt 100,230 src 8,30,20,20");
}

// A glow that counts its calls and ends after three frames.
class CountingGlow : public Effect {
public:
    // Static because the bar creates the glow itself through Make, and the test holds no instance
    // to ask. Nothing resets these, so the counts carry over to any later test that uses the
    // class.
    static inline int made = 0;
    static inline Rect lastRect;
    static inline int lastX = 0, lastY = 0;
    static inline int updates = 0;

    static std::unique_ptr<Effect> Make(int x, int y, const Rect& rect)
    {
        ++made;
        lastX = x;
        lastY = y;
        lastRect = rect;
        return std::make_unique<CountingGlow>();
    }
    bool Update() override
    {
        ++updates;
        return false;
    }
    void UpdateSmooth(float) override { mDone = ++mFrames >= 3; }

private:
    int mFrames = 0;
};

TEST(BarSegmentTest, TheEndGlowStartsAtTheFillAndEndsWhenItIsDone)
{
    test::PlainImage picture(30, 90);
    BarSegment::SetEndEffectMaker(&CountingGlow::Make);
    BarSegment bar;
    bar.SetImage(&picture, Rect());
    bar.X = 10.7f;
    bar.Y = 20;
    bar.Maximum = 90;
    bar.StartEndEffect(); // no fill: no glow
    EXPECT_EQ(CountingGlow::made, 0);
    // Half of 90 fills the lower 45 rows: the glow gets y 20 + 45 = 65 and that part of the
    // picture as its rectangle. X 10.7 is cut to 10.
    bar.SetValue(45, true);
    bar.StartEndEffect();
    EXPECT_EQ(CountingGlow::made, 1);
    EXPECT_EQ(CountingGlow::lastX, 10);
    EXPECT_EQ(CountingGlow::lastY, 65);
    EXPECT_EQ(CountingGlow::lastRect, Rect(0, 45, 30, 45));
    bar.Update();
    EXPECT_EQ(CountingGlow::updates, 1);
    // The glow must still exist before the third frame; that frame sets mDone, and the bar then
    // lets go of it.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_NE(bar.EndEffect, nullptr) << frame;
        bar.UpdateEndEffect(1.0f);
    }
    EXPECT_EQ(bar.EndEffect, nullptr);
    // The maker is shared by all bars, so it is taken out again before other tests run.
    BarSegment::SetEndEffectMaker(nullptr);
}

TEST(SegmentBarTest, AdditionsWhileMovingStartFromTheShownValue)
{
    SegmentBar bar;
    bar.SetPosition(50, 60);
    EXPECT_EQ(bar.Frame.mX, 40);
    EXPECT_EQ(bar.Frame.mY, 50);
    BarSegment& drinks = bar.Segments[1];
    drinks.Step = 2;
    bar.AddToSegment(1, 10);
    EXPECT_EQ(drinks.Target, 10);
    for (int i = 0; i < 3; ++i)
        drinks.Update();
    bar.AddToSegment(1, 5); // shown 6: the target becomes 11, not 15
    EXPECT_EQ(drinks.Target, 11);
    // Adding 0 makes the shown value 6 the target, and a target equal to the shown value zeroes
    // Step.
    bar.AddToSegment(1, 0);
    EXPECT_EQ(drinks.Step, 0);
    bar.AddToSegment(7, 3); // no such segment
    EXPECT_EQ(bar.Segments[0].Target, 0);
}

// Notes warnings and time-ups by the number of tick reports received so far. The expected numbers
// therefore depend on the order of the reports within one update: the last tick comes before the
// time-up.
class RecordingTimerListener : public TimerListener {
public:
    void OnTimeWarning() override { warnings.push_back(ticks); }
    void OnTimeUp() override { timeUps.push_back(ticks); }
    void OnTimerTick(float fraction) override
    {
        ++ticks;
        fractions.push_back(fraction);
    }
    int ticks = 0;
    std::vector<int> warnings, timeUps;
    std::vector<float> fractions;
};

float Degrees(float radians)
{
    return radians * 180.0f / 3.14159265f;
}

TEST(LevelTimerTest, CountingUpWarnsAtNinetyPercentAndStopsAtTheEnd)
{
    LevelTimer timer;
    RecordingTimerListener listener;
    timer.Listener = &listener;
    timer.Total = 300;
    timer.Start(false, true);
    timer.Update();
    // The hand sweeps 82 degrees, from 228 to 310, over Total; one update of 300 moves it 82/300
    // of a degree.
    EXPECT_NEAR(Degrees(timer.HandAngle), 228.0f + 82.0f / 300, 0.01f);
    // Runs 100 updates past the end, which must add no tick and no second report.
    for (int i = 1; i < 400; ++i)
        timer.Update();
    EXPECT_EQ(listener.warnings, std::vector<int>{270});
    EXPECT_EQ(listener.timeUps, std::vector<int>{300});
    EXPECT_EQ(listener.ticks, 300);
    EXPECT_TRUE(timer.Stopped);
    EXPECT_EQ(timer.Current, 300);
    EXPECT_NEAR(Degrees(timer.HandAngle), 310.0f, 0.01f);
}

TEST(LevelTimerTest, CountingDownRunsTheFractionFromOneToZeroAndTheHandBack)
{
    LevelTimer timer;
    RecordingTimerListener listener;
    timer.Listener = &listener;
    timer.Total = 300;
    timer.Start(true, true);
    EXPECT_EQ(timer.Current, 300);
    // In radians, above the hand's highest angle (310 degrees is about 5.41), so the first
    // comparison holds.
    float lastAngle = 10;
    for (int i = 0; i < 300; ++i) {
        timer.Update();
        EXPECT_LT(timer.HandAngle, lastAngle);
        lastAngle = timer.HandAngle;
    }
    // The time is counted down before it is reported, so the first fraction is already below 1.
    EXPECT_EQ(listener.fractions.front(), 299.0f / 300.0f);
    EXPECT_EQ(listener.fractions.back(), 0.0f);
    // The warning goes by time elapsed: 270 ticks are gone and 30 remain.
    EXPECT_EQ(listener.warnings, std::vector<int>{270});
    EXPECT_EQ(listener.timeUps, std::vector<int>{300});
    EXPECT_NEAR(Degrees(timer.HandAngle), 228.0f, 0.01f);
}

TEST(LevelTimerTest, WithoutAListenerTheTimeRunsOutButTheTimerGoesOn)
{
    LevelTimer timer;
    timer.Total = 10;
    timer.Start(false, false);
    for (int i = 0; i < 20; ++i)
        timer.Update();
    EXPECT_FALSE(timer.Stopped);
    EXPECT_EQ(timer.Current, 10);
    timer.Stopped = true;
    timer.Current = 5;
    // With 5 of 10 gone, the hand must stand halfway between its end angles.
    timer.Update(); // stopped: only the hand follows the time
    EXPECT_EQ(timer.Current, 5);
    EXPECT_NEAR(timer.HandAngle, (LevelTimer::StartAngle + LevelTimer::EndAngle) / 2, 1e-6);
}

TEST(LevelTimerTest, DrawShowsDialHandAndCapAroundThePivot)
{
    test::PlainImage dial(80, 80), arrow(30, 36), cap(10, 10);
    Res::IMAGE_TIMER = &dial;
    Res::IMAGE_TIMER_ARROW = &arrow;
    Res::IMAGE_TIMER_CIRCLE = &cap;
    LevelTimer timer;
    timer.SetPosition(500, 100);
    timer.SetAlpha(128);
    test::RecordingImage screen;
    Graphics g(&screen);
    timer.Draw(g);
    // Cleared before the first ASSERT, which may leave the test early; the globals would otherwise
    // point at destroyed local pictures.
    Res::IMAGE_TIMER = Res::IMAGE_TIMER_ARROW = Res::IMAGE_TIMER_CIRCLE = nullptr;

    ASSERT_EQ(screen.calls.size(), 3u);
    // The 80 by 80 dial is centred on (500, 100). The pivot lies at (497, 137): the hand is placed
    // 9 above it, and the 10 by 10 cap is centred on it, hence 492,132.
    EXPECT_EQ(screen.calls[0].Shape(), "BlitAt 460,60 src 0,0,80,80");
    EXPECT_EQ(screen.calls[1].op, "BlitRotated");
    EXPECT_EQ(screen.calls[1].x, 497);
    EXPECT_EQ(screen.calls[1].y, 137 - 9);
    EXPECT_EQ(screen.calls[2].Shape(), "BlitAt 492,132 src 0,0,10,10");
    for (const auto& call : screen.calls)
        EXPECT_EQ(call.color.GetAlpha(), 128);
    // Tinting carries the alpha to the three pictures and must be off again for whatever is drawn
    // next.
    EXPECT_FALSE(g.GetTintImages());
}

} // namespace
} // namespace Mivo
