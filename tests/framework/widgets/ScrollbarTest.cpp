// Scroll bar: thumb arithmetic, clamping and its reports, page steps with auto-repeat,
// arrow auto-repeat and thumb dragging.

#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/ScrollbuttonWidget.h"
#include "tests/framework/widgets/MoreWidgetsTestSupport.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace Mivo::test {
namespace {

// A vertical bar 16 x 100 (arrows 16 x 16, track 68).
std::unique_ptr<ScrollbarWidget> MakeBar(ScrollListener* listener, double maxValue, double pageSize)
{
    // The bar keeps reporting to the listener passed in, so the listener must outlive it. Tests
    // that compare exact reports clear the recorder after this call, so that reports made during
    // setup do not count.
    auto bar = std::make_unique<ScrollbarWidget>(7, listener);
    bar->LayoutScrollbar(0, 0, 16, 100);
    bar->SetMaxValue(maxValue);
    bar->SetPageSize(pageSize);
    return bar;
}

TEST(Scrollbar, ThumbGeometry)
{
    struct Case {
        double maxValue, pageSize, value;
        int thumbSize, thumbPosition;
    };
    // The thumb size is track * page / maximum, at least 8. Its position is 16 for the arrow plus
    // the free track times value / (maximum - page): for 100, 50, 25 that is 16 + (68 - 34) * 25 /
    // 50 = 33.
    const Case cases[] = {
        {1000, 10, 0, 8, 16},   // 0.68 rounds up to the minimum
        {100, 50, 50, 34, 50},  // half the track, at the end
        {100, 50, 25, 34, 33},  // halfway: 34 * 0.5 = 17
        {100, 100, 0, 68, 16},  // page equals content: the whole track
        {10, 20, 0, 0, 16},     // page exceeds content: no thumb
        {0, 0, 0, 8, 16},       // nothing at all
    };
    for (const Case& c : cases) {
        ScrollRecorder listener;
        auto bar = MakeBar(&listener, c.maxValue, c.pageSize);
        bar->SetValue(c.value);
        EXPECT_EQ(bar->GetTrackSize(), 68);
        EXPECT_EQ(bar->GetThumbSize(), c.thumbSize) << c.maxValue << " / " << c.pageSize;
        EXPECT_EQ(bar->GetThumbPosition(), c.thumbPosition) << c.maxValue << " / " << c.pageSize;
    }
}

TEST(Scrollbar, EnabledOnlyWithSomethingToScroll)
{
    ScrollRecorder listener;
    ScrollbarWidget bar(7, &listener);
    EXPECT_TRUE(bar.mDisabled);
    EXPECT_TRUE(bar.mUpButton->mDisabled);
    bar.SetHideWhenNoScroll(true);
    EXPECT_FALSE(bar.mVisible);
    EXPECT_FALSE(bar.mDownButton->mVisible);
    bar.SetMaxValue(50);
    bar.SetPageSize(10);
    EXPECT_FALSE(bar.mDisabled);
    EXPECT_FALSE(bar.mDownButton->mDisabled);
    EXPECT_TRUE(bar.mVisible);
    EXPECT_TRUE(bar.mUpButton->mVisible);
    // A page as large as the content leaves no range to scroll, so the bar is disabled and, with
    // hiding switched on, disappears again.
    bar.SetPageSize(50);
    EXPECT_TRUE(bar.mDisabled);
    EXPECT_FALSE(bar.mVisible);
}

TEST(Scrollbar, ClampingReportsTheValue)
{
    ScrollRecorder listener;
    auto bar = MakeBar(&listener, 100, 20);
    listener.mValues.clear();
    // The field is written directly, so that the one report comes from ClampValue alone. The
    // highest value is maximum less page, 100 - 20 = 80.
    bar->mValue = 90;
    bar->ClampValue();
    EXPECT_EQ(listener.mValues, std::vector<double>{80});
    EXPECT_TRUE(bar->IsAtEnd());

    listener.mValues.clear();
    bar->SetValue(-5); // clamped once, then reported as set
    EXPECT_EQ(listener.mValues, (std::vector<double>{0, 0}));
    EXPECT_FALSE(bar->IsAtEnd());

    listener.mValues.clear();
    bar->SetValue(30); // in range: one report
    EXPECT_EQ(listener.mValues, std::vector<double>{30});

    bar->ScrollToEnd();
    EXPECT_EQ(bar->mValue, 80);
}

TEST(Scrollbar, HeldTrackStepsPagesUntilTheThumbReachesThePointer)
{
    ScrollRecorder listener;
    auto bar = MakeBar(&listener, 100, 10);
    // At 90 the thumb is at the end of the track, at 76, well below the press at y 20.
    bar->SetValue(90);
    listener.mValues.clear();
    bar->MouseDown(8, 20, 0, 1); // above the thumb
    // The press itself makes the first step, before any Update, and is entered by hand as tick 0.
    std::vector<int> stepTicks = {0};
    for (int tick = 1; tick <= 100; ++tick) {
        size_t before = listener.mValues.size();
        bar->Update();
        if (listener.mValues.size() != before)
            stepTicks.push_back(tick);
    }
    // Nine steps of one page, 10 each, take the value from 90 to 0: one on the press, one after a
    // delay of 25 ticks, then one every 5. At 0 the thumb covers 16 to 23, which holds the pointer
    // at 20, so the remaining 40 ticks change nothing.
    EXPECT_EQ(stepTicks, (std::vector<int>{0, 25, 30, 35, 40, 45, 50, 55, 60}));
    EXPECT_EQ(bar->mValue, 0);
    EXPECT_EQ(bar->mUpdateMode, 0); // the thumb reached the pointer: no more repeats
    bar->MouseUp(8, 20, 0, 1);
}

TEST(Scrollbar, HeldArrowRepeatsEveryTickFromTheTwentyFifth)
{
    auto manager = MakeManager();
    ScrollRecorder listener;
    auto bar = MakeBar(&listener, 100, 10);
    // The arrows are widgets of their own, so the press and the frame steps go through the
    // manager, which finds the arrow under the pointer. The second arrow starts at 16 + 68 = 84.
    manager->AddWidget(bar.get());
    listener.mValues.clear();
    manager->MouseMove(8, 95);
    manager->MouseDown(8, 95, 1); // the second arrow
    EXPECT_EQ(bar->mValue, 1);
    std::vector<int> stepTicks;
    for (int tick = 1; tick <= 27; ++tick) {
        double before = bar->mValue;
        manager->StepFrame();
        if (bar->mValue != before)
            stepTicks.push_back(tick);
    }
    EXPECT_EQ(stepTicks, (std::vector<int>{25, 26, 27}));
    manager->MouseUp(8, 95, 1);
    manager->RemoveWidget(bar.get());
}

TEST(Scrollbar, DraggingTheThumbSetsTheValue)
{
    ScrollRecorder listener;
    auto bar = MakeBar(&listener, 100, 10); // thumb 8 at 16
    // The press is 4 below the top of the thumb, and the drag keeps that distance: at y 50 the
    // thumb goes to 46, 30 along its free way of 60.
    bar->MouseDown(8, 20, 0, 1);
    EXPECT_TRUE(bar->mPressedOnThumb);
    bar->MouseDrag(8, 50); // thumb at 46: 90 * 30 / 60
    EXPECT_EQ(bar->mValue, 45);
    bar->MouseDrag(8, 500);
    EXPECT_EQ(bar->mValue, 90);
    bar->MouseUp(8, 500, 0, 1);
    bar->MouseDrag(8, 20);
    EXPECT_EQ(bar->mValue, 90); // released: dragging no longer moves it
}

TEST(Scrollbar, ADisabledBarIgnoresPresses)
{
    ScrollRecorder listener;
    // Page and content are both 10, so the bar is disabled. Its thumb fills the track, yet a press
    // on it neither reports nor starts a repeat.
    auto bar = MakeBar(&listener, 10, 10);
    listener.mValues.clear();
    bar->MouseDown(8, 60, 0, 1);
    EXPECT_TRUE(listener.mValues.empty());
    EXPECT_EQ(bar->mUpdateMode, 0);
}

} // namespace
} // namespace Mivo::test
