/*
 * Checks the exact pixel words that MemoryImage leaves after rectangle fills, plain and smoothed
 * lines, and coverage spans. Canvas supplies an image of one colour, and its Changed set turns a
 * drawing into coordinates, so a test can check shape and colour separately. The
 * FillAgainstReference tests run once per kernel form and compare each pixel with a scalar formula
 * or a known rectangle. Expected values include the rounding of the integer arithmetic, which is
 * why full-strength white on a line reads 0xFE and not 0xFF. Two tests also watch mChangeCount,
 * which rises even for calls that draw nothing.
 */
#include "framework/images/MemoryImage.h"
#include "tests/framework/images/KernelFormTest.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace Mivo {
namespace {

// Channels of a 0xAARRGGBB word. Alpha needs no mask because the shift by 24 leaves only its eight
// bits.
uint32_t A(uint32_t p) { return p >> 24; }
uint32_t R(uint32_t p) { return (p >> 16) & 0xFF; }
uint32_t B(uint32_t p) { return p & 0xFF; }

// A w x h image filled with one pixel value.
struct Canvas {
    // The vector dies when the constructor returns, while the tests go on reading the image, so
    // they rely on SetPixels having taken its own copy.
    Canvas(int w, int h, uint32_t fill)
    {
        std::vector<uint32_t> pixels(size_t(w) * h, fill);
        mImage.SetPixels(pixels.data(), w, h, true);
    }
    // Rows follow each other without padding. Nothing checks the bounds, so x and y must lie
    // inside the image.
    uint32_t At(int x, int y) { return mImage.GetPixels()[y * mImage.mWidth + x]; }
    // Pixels that differ from `fill`.
    std::set<std::pair<int, int>> Changed(uint32_t fill)
    {
        // A pixel drawn with the very value of `fill` does not show up here, so a test has to draw
        // in a colour that differs from its background.
        std::set<std::pair<int, int>> changed;
        for (int y = 0; y < mImage.mHeight; ++y)
            for (int x = 0; x < mImage.mWidth; ++x)
                if (At(x, y) != fill)
                    changed.insert({x, y});
        return changed;
    }
    MemoryImage mImage;
};

TEST(MemoryImageFill, ExactBlendValues)
{
    // The last two rows take different routes to "unchanged". Over a transparent pixel the
    // resulting alpha is 0, so there is nothing to divide by and the word must be left alone; over
    // an opaque one l is 0 and the destination keeps its full weight of 256.
    const struct {
        const char* name;
        uint32_t dest;
        Color color;
        uint32_t expected;
    } cases[] = {
        {"opaque colour is written as is", 0x80FFFFFF, Color(10, 20, 30, 255), 0xFF0A141E},
        // newA 255, l = 128: (10 x 128 + 255 x 128) >> 8 = 132 for red.
        {"half over white", 0xFFFFFFFF, Color(10, 20, 30, 128), 0xFF84898E},
        // newA 128, l = 255: (10 x 255) >> 8 = 9.
        {"half over transparent", 0x00000000, Color(10, 20, 30, 128), 0x8009131D},
        {"alpha 0 over transparent stays", 0x00123456, Color(10, 20, 30, 0), 0x00123456},
        {"alpha 0 over opaque stays", 0xFF123456, Color(10, 20, 30, 0), 0xFF123456},
    };
    for (const auto& c : cases) {
        // One expected value serves both modes: for a fill, mode 1 must give the same bytes as
        // mode 0.
        for (int mode : {0, 1}) {
            // Width 7 runs both the four-pixel and the single-pixel loops.
            Canvas canvas(7, 1, c.dest);
            canvas.mImage.FillRectangle(Rect(0, 0, 7, 1), c.color, mode);
            for (int x = 0; x < 7; ++x)
                EXPECT_EQ(canvas.At(x, 0), c.expected) << c.name << " mode " << mode << " x " << x;
        }
    }
}

// Rows of mostly opaque pixels with scattered other alphas, so both the block path and the
// pixel-by-pixel fallback run, in the wide and the baseline kernels.
using FillAgainstReference = test::KernelFormTest<>;

TEST_P(FillAgainstReference, TranslucentFillMatchesTheFormula)
{
    // The fixed seed makes a run repeatable, so the round and pixel in a failure message can be
    // found again.
    std::mt19937 rng(99);
    for (int round = 0; round < 50; ++round) {
        // Every other round the rectangle leaves a margin, so its rows are not one run.
        const int w = int(rng() % 40) + 1, h = int(rng() % 4) + 1;
        // The margin lies left, right and above, but not below: the image has h + margin rows and
        // the rectangle reaches the last one. With w = 5 and margin = 2, iw is 9 and columns 2 to
        // 6 are filled.
        const int margin = round % 2 ? int(rng() % 3) + 1 : 0, iw = w + 2 * margin;
        std::vector<uint32_t> pixels(size_t(iw) * (h + margin));
        for (uint32_t& p : pixels)
            p = (rng() % 5 ? 0xFF000000u : uint32_t(rng() % 256) << 24) | (rng() & 0xFFFFFF);
        // Alpha stops at 254, which keeps opaque colours out of this test; they have their own
        // below.
        const Color color(int(rng() % 256), int(rng() % 256), int(rng() % 256), int(rng() % 255));
        MemoryImage image;
        image.SetPixels(pixels.data(), iw, h + margin, false);
        image.FillRectangle(Rect(margin, margin, w, h), color, 0);
        const uint32_t* got = image.GetPixels();
        for (size_t i = 0; i < pixels.size(); ++i) {
            const int x = int(i % size_t(iw)), y = int(i / size_t(iw));
            const uint32_t d = pixels[i], dA = d >> 24, a = uint32_t(color.GetAlpha());
            // Example: dA = 128 and a = 100 give newA = 128 + (127 x 100) / 255 = 177, and then l
            // = 25500 / 177 = 144.
            const uint32_t newA = dA + ((255 - dA) * a) / 255;
            uint32_t expected = d;
            // newA is 0 only when both alphas are 0. The test for it protects the division below
            // and leaves such a pixel as it was. No lower bound on y is needed, because the
            // rectangle ends with the image.
            if (newA && x >= margin && x < margin + w && y >= margin) {
                const uint32_t l = (a * 255) / newA;
                // newA is at least a, so l is at most 255. The two weights add up to 256, which
                // keeps the result within a byte: 255 x 256 >> 8 = 255.
                auto mix = [&](uint32_t s, int shift) { return (s * l + ((d >> shift) & 0xFF) * (256 - l)) >> 8; };
                expected = newA << 24 | mix(uint32_t(color.GetRed()), 16) << 16 |
                           mix(uint32_t(color.GetGreen()), 8) << 8 | mix(uint32_t(color.GetBlue()), 0);
            }
            ASSERT_EQ(got[i], expected) << "round " << round << " pixel " << i;
        }
    }
}

// Opaque fills of every width up to a few registers at every start within a register, in a
// wider image whose rows start on different boundaries: exactly the rectangle's pixels change.
TEST_P(FillAgainstReference, OpaqueFillWritesExactlyTheRectangle)
{
    // Only rows 1 and 2 are filled, so rows 0 and 3 show any write above or below the rectangle.
    constexpr int kWidth = 100, kHeight = 4;
    const std::vector<uint32_t> background(size_t(kWidth) * kHeight, 0x11223344);
    for (int left = 0; left < 16; ++left) {
        // Width 0 is included: `inside` is then false for every pixel and the background must
        // survive whole.
        for (int width = 0; left + width <= kWidth; ++width) {
            MemoryImage image;
            image.SetPixels(background.data(), kWidth, kHeight, false);
            image.FillRectangle(Rect(left, 1, width, 2), Color(1, 2, 3, 255), 0);
            const uint32_t* got = image.GetPixels();
            for (int i = 0; i < kWidth * kHeight; ++i) {
                const int row = i / kWidth;
                const bool inside = (row == 1 || row == 2) && i % kWidth >= left && i % kWidth < left + width;
                ASSERT_EQ(got[i], inside ? 0xFF010203u : 0x11223344u) << "left " << left << " width " << width;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, FillAgainstReference,
                         test::AllKernelForms());

TEST(MemoryImageFill, TouchesOnlyTheRectangleAndMarksChange)
{
    Canvas canvas(5, 4, 0xFF000000);
    const int changes = canvas.mImage.mChangeCount;
    canvas.mImage.FillRectangle(Rect(1, 1, 3, 2), Color::White, 0);
    std::set<std::pair<int, int>> expected;
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 4; ++x)
            expected.insert({x, y});
    EXPECT_EQ(canvas.Changed(0xFF000000), expected);
    // An empty rectangle writes nothing but still counts as a change, hence changes + 2 after two
    // fills.
    canvas.mImage.FillRectangle(Rect(2, 2, 0, 0), Color::White, 0);
    EXPECT_EQ(canvas.mImage.mChangeCount, changes + 2);

    // Clearing writes whole zero words, alpha included, instead of blending; the pixel just right
    // of the rectangle keeps its black.
    canvas.mImage.ClearRectangle(Rect(0, 0, 2, 1));
    EXPECT_EQ(canvas.At(0, 0), 0u);
    EXPECT_EQ(canvas.At(1, 0), 0u);
    EXPECT_EQ(canvas.At(2, 0), 0xFF000000u);
}

// A fill as wide as the image is one run of stores; from a megabyte on, it takes another
// way through the processor. Both reach every pixel and stop before the guard word.
TEST(MemoryImageFill, LongRunsFillTheWholeImageAndNoMore)
{
    // The heights sit just below, exactly at and well above the size where the fill changes its
    // way: 255 rows are 1,044,480 bytes, 256 are 1,048,576.
    for (const int height : {255, 256, 300}) { // 1024 x 256 words: one megabyte
        MemoryImage image;
        // No source pixels are given, so the count below can only come out right if the fill
        // itself wrote every word.
        image.SetPixels(nullptr, 1024, height, false);
        image.FillRectangle(Rect(0, 0, 1024, height), Color(10, 20, 30), 0);
        const uint32_t* pixels = image.GetPixels();
        const size_t count = size_t(1024) * size_t(height);
        EXPECT_EQ(std::count(pixels, pixels + count, 0xFF0A141Eu), ptrdiff_t(count)) << "height " << height;
        // The guard word sits directly behind the last pixel, so a store that runs one word too
        // far overwrites it.
        EXPECT_EQ(pixels[count], kPixelGuardWord) << "height " << height;
    }
}

TEST(MemoryImageLine, NormalLineColours)
{
    // The opaque rows fit the same last step with p equal to the colour: (255 x 255 + 127) >> 8 =
    // 254 and (128 x 255 + 127) >> 8 = 127. The result is opaque even where the destination alpha
    // was 0.
    const struct {
        Color color;
        uint32_t dest, expected;
    } cases[] = {
        {Color::White, 0x00000000, 0xFFFEFEFE},
        {Color::Black, 0x00FFFFFF, 0xFF000000},
        {Color(128, 0, 0, 255), 0xFF000000, 0xFF7F0000},
        // p = (200 x 128 + 128) >> 8 = 100, P = (100 x 255 + 127) >> 8 = 100,
        // plus (100 x 128 + 127) >> 8 = 50 of the destination.
        {Color(200, 0, 0, 128), 0x00640000, 0xFF960000},
    };
    for (const auto& c : cases) {
        Canvas canvas(4, 4, c.dest);
        canvas.mImage.DrawLineSegment(0, 0, 3, 3, c.color, 0);
        EXPECT_EQ(canvas.At(2, 2), c.expected) << std::hex << c.expected;
    }
}

TEST(MemoryImageLine, SteppingCoversOneStepPerMajorCoordinate)
{
    Canvas canvas(8, 8, 0);
    // x is the major axis with whole coordinates 0 to 4, so five pixels in five different columns
    // mean exactly one per column, without gaps or doubles.
    canvas.mImage.DrawLineSegment(0.5, 0.5, 4.5, 2.5, Color::White, 0);
    const auto pixels = canvas.Changed(0);
    std::set<int> columns;
    for (auto [x, y] : pixels) {
        columns.insert(x);
        EXPECT_LE(y, 2);
    }
    EXPECT_EQ(pixels.size(), 5u);
    EXPECT_EQ(columns, (std::set<int>{0, 1, 2, 3, 4}));

    // Swapping the ends must not move the line: both directions have to cover the same diagonal.
    Canvas forward(5, 5, 0), backward(5, 5, 0);
    forward.mImage.DrawLineSegment(0, 0, 3, 3, Color::White, 0);
    backward.mImage.DrawLineSegment(3, 3, 0, 0, Color::White, 0);
    EXPECT_EQ(forward.Changed(0), backward.Changed(0));
    EXPECT_EQ(forward.Changed(0), (std::set<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
}

TEST(MemoryImageLine, AxisLinesAreRectanglesInEitherMode)
{
    for (int mode : {0, 1}) {
        Canvas canvas(12, 8, 0xFF000000);
        // Both ends are cut to whole pixels and both are included: 2.7 to 9.2 covers columns 2 to
        // 9. The line rule would give red (200 x 255 + 127) >> 8 = 199, while the fill writes 200,
        // or 0xC8.
        canvas.mImage.DrawLineSegment(2.7, 5, 9.2, 5, Color(200, 0, 0, 255), mode);
        std::set<std::pair<int, int>> row;
        for (int x = 2; x <= 9; ++x)
            row.insert({x, 5});
        EXPECT_EQ(canvas.Changed(0xFF000000), row);
        EXPECT_EQ(canvas.At(2, 5), 0xFFC80000u) << "a fill, not the line colour rule";

        Canvas column(8, 8, 0xFF000000);
        // The ends run from bottom to top here; rows 1 to 6 make six pixels.
        column.mImage.DrawSmoothLine(3, 6, 3, 1, Color::White, mode);
        EXPECT_EQ(column.Changed(0xFF000000).size(), 6u);
    }
}

TEST(MemoryImageLine, AdditiveAndUnknownModes)
{
    Canvas canvas(4, 4, 0x00640000);
    // Red adds up to 100 + 200 = 300 and is held at 255. The pixel becomes opaque although its
    // alpha was 0.
    canvas.mImage.DrawLineSegment(0, 0, 3, 2, Color(200, 0, 0, 255), 1);
    EXPECT_EQ(canvas.At(0, 0), 0xFFFF0000u);

    Canvas half(4, 4, 0xFF101010);
    // The scaled colour is added to 0x10 in each channel: 16 + 100 = 0x74, 16 + 50 = 0x42, and
    // blue stays 0x10.
    half.mImage.DrawLineSegment(0, 0, 3, 2, Color(200, 100, 0, 128), 1);
    // k = c x 128 / 255: 100 and 50.
    EXPECT_EQ(half.At(0, 0), 0xFF744210u);

    Canvas none(4, 4, 0);
    const int changes = none.mImage.mChangeCount;
    // Mode 2 for a plain line and mode 1 for a slanted smooth line draw nothing, yet each call
    // raises the change count. An axis-parallel smooth line does draw in mode 1, because it
    // becomes a rectangle.
    none.mImage.DrawLineSegment(0, 0, 3, 2, Color::White, 2);
    none.mImage.DrawSmoothLine(0, 0, 3, 2, Color::White, 1);
    EXPECT_TRUE(none.Changed(0).empty());
    EXPECT_EQ(none.mImage.mChangeCount, changes + 2);
}

TEST(MemoryImageSmoothLine, WeightsFollowTheFraction)
{
    // From (0, 0) to (4, 2): slope 0.5 in 16.16, so the side weights alternate 128 and 0.
    Canvas canvas(6, 4, 0xFF000000);
    canvas.mImage.DrawSmoothLine(0, 0, 4, 2, Color::White, 0);
    // Weight 255 gives l = 255: (255 x 255) >> 8 = 254.
    EXPECT_EQ(canvas.At(0, 0), 0xFFFEFEFEu);
    // At column 1 the line lies halfway between rows 0 and 1, so the two share the weight: (255 x
    // 127) >> 8 = 126 and (255 x 128) >> 8 = 127.
    EXPECT_EQ(R(canvas.At(1, 0)), 126u); // weight 127
    EXPECT_EQ(R(canvas.At(1, 1)), 127u); // weight 128
    EXPECT_EQ(canvas.At(2, 1), 0xFFFEFEFEu);
    // At column 2 the line meets row 1 exactly, so its side neighbour has weight 0 and must stay
    // untouched.
    EXPECT_EQ(canvas.At(2, 2), 0xFF000000u);
    // The end pixel takes the fraction the loop left: weight 127.
    EXPECT_EQ(R(canvas.At(4, 2)), 126u);

    // The same slope with the axes swapped: y now steps by one and the weight is shared between
    // columns.
    Canvas steep(4, 6, 0xFF000000);
    steep.mImage.DrawSmoothLine(0, 0, 2, 4, Color::White, 0);
    EXPECT_EQ(R(steep.At(0, 1)), 126u);
    EXPECT_EQ(R(steep.At(1, 1)), 127u);
    EXPECT_EQ(steep.At(1, 2), 0xFFFEFEFEu);
    EXPECT_EQ(R(steep.At(2, 4)), 126u);
}

TEST(MemoryImageSmoothLine, CoincidentEndsDrawOnePixelTwice)
{
    Canvas canvas(4, 4, 0x00000000);
    // Both ends fall into pixel (1, 1), so the line has no length to step along.
    canvas.mImage.DrawSmoothLine(1.2, 1.5, 1.9, 1.1, Color(255, 0, 0, 128), 0);
    const auto changed = canvas.Changed(0);
    EXPECT_EQ(changed, (std::set<std::pair<int, int>>{{1, 1}}));
    // acc = 0.2 x 0.5 x 65536 = 6553, f = 25: two blends of weight 230 at alpha 128.
    const uint32_t once = (230u * 129u) >> 8;
    // once is 29670 >> 8 = 115. The second blend adds (140 x 115) / 255 = 63, for a final alpha of
    // 178.
    const uint32_t twice = once + ((255 - once) * once) / 255;
    EXPECT_EQ(A(canvas.At(1, 1)), twice);
}

TEST(MemoryImageCoverage, BlendsByCoverageByte)
{
    Canvas canvas(5, 3, 0xFF000000);
    const unsigned char coverage[] = {0, 255, 0, 127, 9, 9, 9, 9};
    const Span spans[] = {{1, 1, 4}};
    // The first coverage byte belongs to x = 1 and the fourth to x = 4, all in row 1. The 9s stand
    // for a row that has no span.
    canvas.mImage.FillSpansWithCoverage(spans, 1, Color(255, 255, 255, 255), 0, coverage, 1, 1, 4, 0);
    EXPECT_EQ(canvas.At(1, 1), 0xFF000000u);
    EXPECT_EQ(canvas.At(2, 1), 0xFFFEFEFEu) << "a = 255, l = 255";
    EXPECT_EQ(canvas.At(3, 1), 0xFF000000u);
    EXPECT_EQ(B(canvas.At(4, 1)), 126u) << "a = 127: (255 x 127) >> 8";
    // Only the bytes 255 and 127 leave a mark. A 9 used by mistake would turn black into 8 and
    // raise this count.
    EXPECT_EQ(canvas.Changed(0xFF000000).size(), 2u);
}

} // namespace
} // namespace Mivo
