/*
 * Checks a two-state box and a horizontal slider, with input sent through a widget manager and a
 * recording listener noting the reports. The box flips and reports on the press; the slider keeps
 * a value from 0 to 1, follows the pointer while its thumb is held and reports again on the
 * release. The drawing tests call Draw directly and probe single pixels.
 */
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace Mivo::test {
namespace {

TEST(Checkbox, EveryPressTogglesAndReports)
{
    auto manager = MakeManager();
    RecordingListener listener;
    Checkbox box(nullptr, nullptr, 5, &listener);
    box.Resize(10, 10, 12, 12);
    manager->AddWidget(&box);

    manager->MouseDown(15, 15, 1);
    manager->MouseUp(15, 15, 1);
    manager->MouseDown(15, 15, 2);
    manager->MouseUp(15, 15, 1);
    manager->MouseDown(15, 15, -1);
    manager->MouseUp(15, 15, -1);
    EXPECT_EQ(listener.mCalls, (std::vector<std::string>{"toggled 5 1", "toggled 5 0", "toggled 5 1"}))
        << "the second press of a double click flips it back; the right button flips too";

    listener.mCalls.clear();
    // The third press left the box checked. The second argument decides whether the listener hears
    // of the call; the state is set either way.
    box.SetChecked(true, true);
    box.SetChecked(false, false);
    EXPECT_EQ(listener.mCalls, (std::vector<std::string>{"toggled 5 1"})) << "unchanged still reports";
    EXPECT_FALSE(box.IsChecked());

    Checkbox silent(nullptr, nullptr, 6, nullptr);
    silent.MouseDown(0, 0, 1);
    EXPECT_TRUE(silent.IsChecked()) << "works without a listener";
    manager->RemoveAllChildren();
}

TEST(Checkbox, PlainLookDrawsTheCrossWhenChecked)
{
    Checkbox box(nullptr, nullptr, 5, nullptr);
    box.Resize(0, 0, 10, 10);
    auto draw = [&box] {
        auto canvas = SolidImage(10, 10, 0xFF000000);
        Graphics g(canvas.get());
        box.Draw(&g);
        return canvas;
    };
    auto unchecked = draw();
    EXPECT_EQ(PixelAt(*unchecked, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*unchecked, 9, 9), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*unchecked, 4, 4), 0xFF505050u);
    box.SetChecked(true, false);
    auto checked = draw();
    // 255 * 255 / 256 is 254, or FE, so full yellow comes out as FEFE00.
    const uint32_t cross = 0xFFFEFE00; // an opaque line scales its colour by 255 / 256
    EXPECT_EQ(PixelAt(*checked, 4, 4), cross);
    // (2, 2) and (4, 4) lie on the falling diagonal and (2, 7) on the rising one, where x + y is
    // 9; (2, 5) is on neither.
    EXPECT_EQ(PixelAt(*checked, 2, 2), cross);
    EXPECT_EQ(PixelAt(*checked, 2, 7), cross);
    EXPECT_EQ(PixelAt(*checked, 2, 5), 0xFF505050u);
}

TEST(Checkbox, PicturesOrSourceRectanglesReplaceThePlainLook)
{
    auto off = SolidImage(8, 8, 0xFFFF0000);
    auto on = SolidImage(8, 8, 0xFF00FF00);
    Checkbox box(off.get(), on.get(), 1, nullptr);
    box.Resize(0, 0, 8, 8);
    auto canvas = SolidImage(8, 8, 0xFF000000);
    Graphics g(canvas.get());
    box.SetChecked(true, false);
    box.Draw(&g);
    EXPECT_EQ(PixelAt(*canvas, 4, 4), 0xFF00FF00u);

    Checkbox single(off.get(), nullptr, 2, nullptr);
    single.Resize(0, 0, 8, 8);
    auto blank = SolidImage(8, 8, 0xFF000000);
    Graphics g2(blank.get());
    single.Draw(&g2);
    // The plain look would fill this pixel with 505050, so it does not step in either.
    EXPECT_EQ(PixelAt(*blank, 4, 4), 0xFF000000u) << "one picture without rectangles draws nothing";
}

// A slider 100 pixels wide with a 10 pixel thumb, so the thumb travels 90 pixels. The slider is
// declared last because its initializer uses the pictures and the listener above it.
class SliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSlider.Resize(0, 0, 100, 10);
        mManager->AddWidget(&mSlider);
    }
    void TearDown() override { mManager->RemoveAllChildren(); }

    std::unique_ptr<WidgetManager> mManager = MakeManager();
    std::unique_ptr<MemoryImage> mTrack = SolidImage(30, 6, 0xFF808080);
    std::unique_ptr<MemoryImage> mThumb = SolidImage(10, 10, 0xFFFFFFFF);
    RecordingListener mListener;
    Slider mSlider{mTrack.get(), mThumb.get(), 8, &mListener};
};

TEST_F(SliderTest, PressOnTheTrackJumpsSilentlyAndTheReleaseReports)
{
    mManager->MouseDown(25, 5, 1);
    // 25 / 100: a press on the track is measured against the full width, not against the 90 pixels
    // of travel.
    EXPECT_DOUBLE_EQ(mSlider.mVal, 0.25);
    EXPECT_TRUE(mListener.mCalls.empty());
    mManager->MouseUp(25, 5, 1);
    EXPECT_EQ(mListener.mCalls, (std::vector<std::string>{"moved 8 0.250000"}));
}

TEST_F(SliderTest, DraggingTheThumbReportsChangesAndClampsAtTheEnds)
{
    mSlider.SetValue(0.5); // thumb at x 45..54
    mManager->MouseMove(47, 5);
    EXPECT_EQ(mManager->mCursorKind, 2);
    mManager->MouseDown(47, 5, 1);
    ASSERT_TRUE(mSlider.mDragging);
    EXPECT_EQ(mSlider.mRelX, 2);
    mManager->MouseMove(65, 5);
    // The grabbed spot stays under the pointer: (65 - 2) / 90 is 0.7. At 150 it would be 148 / 90,
    // which is cut to 1.
    EXPECT_DOUBLE_EQ(mSlider.mVal, 0.7);
    mManager->MouseMove(150, 5);
    mManager->MouseMove(180, 5);
    EXPECT_DOUBLE_EQ(mSlider.mVal, 1.0);
    mManager->MouseUp(180, 5, 1);
    EXPECT_EQ(mListener.mCalls,
              (std::vector<std::string>{"moved 8 0.700000", "moved 8 1.000000", "moved 8 1.000000"}))
        << "no report while the value stays at the end; the release reports";
    EXPECT_FALSE(mSlider.mDragging);
    EXPECT_EQ(mManager->mCursorKind, 0);
}

TEST_F(SliderTest, NoRoomToMoveKeepsTheValue)
{
    // The thumb fills the whole slider, so the travel is 10 - 10 = 0; a drag has nothing to divide
    // by and must leave the value alone.
    mSlider.Resize(0, 0, 10, 10);
    mSlider.SetValue(0.3);
    mManager->MouseDown(5, 5, 1);
    ASSERT_TRUE(mSlider.mDragging);
    mManager->MouseMove(8, 5);
    EXPECT_DOUBLE_EQ(mSlider.mVal, 0.3);
    mManager->MouseUp(8, 5, 1);
}

TEST_F(SliderTest, SetValueClamps)
{
    const std::pair<double, double> cases[] = {{1.5, 1.0}, {-2.0, 0.0}, {0.4, 0.4}};
    for (auto [given, stored] : cases) {
        mSlider.SetValue(given);
        EXPECT_DOUBLE_EQ(mSlider.mVal, stored) << given;
    }
    EXPECT_TRUE(mListener.mCalls.empty());
}

TEST_F(SliderTest, TrackCapsMiddleCellsAndThumb)
{
    // Track cells: start cap red, middle green, end cap blue, 10 x 6 each.
    uint32_t* bits = mTrack->GetPixels();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 30; ++x)
            bits[y * 30 + x] = x < 10 ? 0xFFFF0000 : x < 20 ? 0xFF00FF00 : 0xFF0000FF;
    mTrack->MarkPixelsChanged();
    // 95 - 2 * 10 leaves 75 pixels between the caps, seven and a half middle cells, so the last
    // one has to be cut off at 85.
    mSlider.Resize(0, 0, 95, 10);
    mSlider.SetValue(0.0);
    auto canvas = SolidImage(95, 10, 0xFF000000);
    Graphics g(canvas.get());
    mSlider.Draw(&g);
    EXPECT_EQ(PixelAt(*canvas, 15, 2), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(*canvas, 84, 2), 0xFF00FF00u) << "the middle reaches the end cap";
    EXPECT_EQ(PixelAt(*canvas, 85, 2), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(*canvas, 94, 7), 0xFF0000FFu);
    // (10 - 6) / 2 puts the 6 pixel track on rows 2 to 7, so row 1 keeps the canvas.
    EXPECT_EQ(PixelAt(*canvas, 50, 1), 0xFF000000u) << "the track is centred";
    EXPECT_EQ(PixelAt(*canvas, 5, 5), 0xFFFFFFFFu) << "the thumb over the start cap";
}

} // namespace
} // namespace Mivo::test
