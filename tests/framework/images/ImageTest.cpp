/*
 * Pins down the arithmetic of the base Image and of ImageAnimation without any pixel data. The
 * Image tests set size and grid fields and read back cel rectangles or copies, or let FillRecorder
 * catch the fills that OutlineRectangle and FillSpans send to the virtual FillRectangle. Apart
 * from the one for an uncomputed record, the animation tests set type, delays or frame map first,
 * then call Compute to derive the timing, and only then ask GetCel which frame a time shows.
 */
#include "framework/images/Image.h"

#include <gtest/gtest.h>

#include <vector>

namespace Mivo {
namespace {

// Records the rectangles the base class's outline and span fill produce.
class FillRecorder : public Image {
public:
    void FillRectangle(const Rect& rect, const Color&, int) override { mFills.push_back(rect); }
    std::vector<Rect> mFills;
};

TEST(ImageCels, GridOverImage)
{
    Image image;
    image.mWidth = 100;
    image.mHeight = 50;
    image.mColumns = 3;
    image.mRows = 2;
    // Integer division drops the remainder: 100 / 3 = 33 leaves the last pixel column outside the
    // grid. Cels count along the rows, so cel 4 is column 4 % 3 = 1 of row 4 / 3 = 1, at (33, 25).
    EXPECT_EQ(image.GetCellWidth(), 33);
    EXPECT_EQ(image.GetCellHeight(), 25);
    const struct {
        int cel;
        Rect expected;
    } cases[] = {
        {0, {0, 0, 33, 25}}, {2, {66, 0, 33, 25}}, {3, {0, 25, 33, 25}}, {4, {33, 25, 33, 25}}, {5, {66, 25, 33, 25}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(image.GetCellRect(c.cel), c.expected) << "cel " << c.cel;
    EXPECT_EQ(image.GetCellRect(2, 1), Rect(66, 25, 33, 25));
}

TEST(ImageCels, GridBelowOneCountsAsOne)
{
    Image image;
    image.mWidth = 40;
    image.mHeight = 20;
    for (int bad : {0, -3}) {
        image.mColumns = bad;
        image.mRows = bad;
        EXPECT_EQ(image.GetCellWidth(), 40);
        EXPECT_EQ(image.GetCellHeight(), 20);
        EXPECT_EQ(image.GetCellRect(0), Rect(0, 0, 40, 20));
        // A column and row beyond the grid are not clamped; they give the rectangle one cell
        // further on.
        EXPECT_EQ(image.GetCellRect(1, 1), Rect(40, 20, 40, 20));
    }
}

TEST(ImageCels, CopiesDeepCopyTheAnimation)
{
    Image source;
    source.mWidth = 8;
    source.mColumns = 4;
    source.mRows = 2;
    source.mFilePath = "images/a.png";
    source.mUsedAsBlitSource = true;
    source.mAnimation = std::make_unique<ImageAnimation>();
    source.mAnimation->mFrameMap = {3, 2, 1};

    Image copy(source);
    EXPECT_EQ(copy.mWidth, 8);
    EXPECT_EQ(copy.mColumns, 4);
    EXPECT_TRUE(copy.mFilePath.empty());
    EXPECT_FALSE(copy.mUsedAsBlitSource);
    ASSERT_NE(copy.mAnimation, nullptr);
    EXPECT_NE(copy.mAnimation.get(), source.mAnimation.get());
    EXPECT_EQ(copy.mAnimation->mFrameMap, source.mAnimation->mFrameMap);

    Image other;
    other.CopyCellLayout(source);
    EXPECT_EQ(other.mColumns, 4);
    EXPECT_EQ(other.mRows, 2);
    ASSERT_NE(other.mAnimation, nullptr);
    other.CopyCellLayout(Image());
    EXPECT_EQ(other.mAnimation, nullptr);
}

TEST(ImageOutline, FourFillsInOrder)
{
    FillRecorder image;
    image.OutlineRectangle(Rect(0, 0, 4, 2), Color::White, 0);
    // A 4 x 2 outline spans 5 x 3 pixels. Top and bottom take the corners and the sides fill only
    // the 2 - 1 = 1 row between, so no pixel is filled twice.
    const std::vector<Rect> expected = {{0, 0, 5, 1}, {0, 2, 5, 1}, {0, 1, 1, 1}, {4, 1, 1, 1}};
    EXPECT_EQ(image.mFills, expected);

    image.mFills.clear();
    image.OutlineRectangle(Rect(10, 20, 0, 0), Color::White, 0);
    // With no height, the sides get 0 - 1 = -1 and are passed on like that.
    const std::vector<Rect> point = {{10, 20, 1, 1}, {10, 20, 1, 1}, {10, 21, 1, -1}, {10, 21, 1, -1}};
    EXPECT_EQ(image.mFills, point);
}

TEST(ImageSpans, OneRowFillPerSpan)
{
    FillRecorder image;
    const Span spans[] = {{3, 1, 4}, {4, 0, 2}};
    image.FillSpans(spans, 2, Color::Black, 1);
    const std::vector<Rect> expected = {{1, 3, 4, 1}, {0, 4, 2, 1}};
    EXPECT_EQ(image.mFills, expected);
}

TEST(ImageAnimation, PingPongMap)
{
    ImageAnimation anim;
    anim.mType = ANIM_PING_PONG;
    anim.mFrameDelay = 70;
    anim.Compute(4, 0, 0);
    // The way back leaves out both ends, so 4 frames make 2 * 4 - 2 = 6 cels; time 280 is slot 280
    // / 70 = 4, which shows frame 2.
    EXPECT_EQ(anim.mFrameMap, (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(anim.mCelCount, 6);
    EXPECT_EQ(anim.mTotalTime, 6 * 70);
    EXPECT_EQ(anim.GetCel(4 * 70), 2);
    EXPECT_EQ(anim.GetCel(6 * 70), 0);
}

TEST(ImageAnimation, OnceStopsAndLoopCycles)
{
    ImageAnimation once;
    once.mType = ANIM_ONCE;
    once.mFrameDelay = 100;
    once.Compute(3, 0, 0);
    ImageAnimation loop = once;
    loop.mType = ANIM_LOOP;
    const struct {
        // One run lasts 3 * 100 = 300. At 5000 the loop stands at 5000 % 300 = 200, cel 2, while
        // the single run rests on its last cel; times below zero show cel 0.
        int time, once, loop;
    } cases[] = {{0, 0, 0}, {250, 2, 2}, {300, 2, 0}, {5000, 2, 2}, {-1, 0, 0}, {-100000, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(once.GetCel(c.time), c.once) << c.time;
        EXPECT_EQ(loop.GetCel(c.time), c.loop) << c.time;
    }
}

TEST(ImageAnimation, PerCelDelaysAndBeginEndDelays)
{
    ImageAnimation anim;
    anim.mType = ANIM_LOOP;
    anim.mPerFrameDelays = {50, 100, 50};
    anim.Compute(3, 0, 0);
    EXPECT_EQ(anim.mTotalTime, 200);
    // Cels start at 0, 50 and 150, and a start time already belongs to the new cel.
    const int times[][2] = {{49, 0}, {50, 1}, {149, 1}, {150, 2}, {199, 2}, {200, 0}};
    for (const auto& t : times)
        EXPECT_EQ(anim.GetCel(t[0]), t[1]) << t[0];

    ImageAnimation begin;
    begin.mFrameDelay = 100;
    begin.Compute(3, 200, 0);
    // The begin delay replaces the first cel's 100 and is not added to it: 200 + 100 + 100 = 400.
    EXPECT_EQ(begin.mPerFrameDelays, (std::vector<int>{200, 100, 100}));
    EXPECT_EQ(begin.mTotalTime, 400);

    ImageAnimation end;
    end.mFrameDelay = 0;
    end.Compute(0, 0, 30);
    // A count of zero becomes one cel and a zero delay becomes 1; the end delay then replaces that
    // cel's own.
    EXPECT_EQ(end.mCelCount, 1);
    EXPECT_EQ(end.mFrameDelay, 1);
    EXPECT_EQ(end.mPerFrameDelays, (std::vector<int>{30}));
}

TEST(ImageAnimation, FrameMapFromManifestSetsCelCount)
{
    ImageAnimation anim;
    anim.mType = ANIM_ONCE;
    anim.mFrameDelay = 10;
    anim.mFrameMap = {5, 7, 9};
    anim.Compute(8, 0, 0);
    // The map's three entries win over the 8 passed in.
    EXPECT_EQ(anim.mCelCount, 3);
    EXPECT_EQ(anim.GetCel(15), 7);
    EXPECT_EQ(anim.GetCel(1000), 9);
}

TEST(ImageAnimation, UncomputedRecordDoesNotDivideByZero)
{
    ImageAnimation anim;
    anim.mType = ANIM_LOOP;
    anim.mFrameMap = {4};
    EXPECT_EQ(anim.GetCel(123), 4);
}

} // namespace
} // namespace Mivo
