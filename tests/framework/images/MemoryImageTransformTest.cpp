// Rotated, stretched and matrix blits of the memory image.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/common/Matrix3x3.h"
#include "framework/images/MemoryImage.h"
#include "framework/raster/Rasterizer.h"
#include "tests/framework/images/BlendReference.h"

namespace Mivo {
namespace {

// Builds a w by h image with every pixel set to fill. The width is widened to size_t before the
// multiplication, so the pixel count is not computed in int.
std::unique_ptr<MemoryImage> MakeImage(int w, int h, uint32_t fill)
{
    auto image = std::make_unique<MemoryImage>();
    std::vector<uint32_t> pixels(size_t(w) * h, fill);
    image->SetPixels(pixels.data(), w, h, true);
    return image;
}

// Reads one pixel by its row-major index, y * mWidth + x. There is no range check, so callers must
// keep x and y inside the image.
uint32_t At(MemoryImage& image, int x, int y)
{
    return image.GetPixels()[y * image.mWidth + x];
}

class MemoryImageTransformTest : public ::testing::Test {
protected:
    // GoogleTest runs this once, before the first test of the suite, so the table is set up before
    // any test here draws.
    static void SetUpTestSuite() { InitRasterizerTable(); }
};

TEST_F(MemoryImageTransformTest, SubpixelBlitDrawsInsideTheSamplerSpans)
{
    auto src = MakeImage(10, 10, 0xFFFFFFFF);
    auto dest = MakeImage(30, 30, 0xFF000000);
    // The draw position has no fraction, yet the expected area is 8 columns by 9 rows, not the
    // picture's full 10 x 10: the sampler spans leave out column 5, row 14 and column 14. Changing
    // the span rounding moves these limits.
    dest->BlitAtSubpixel(src.get(), 5.0f, 5.0f, Rect(0, 0, 10, 10), Rect(0, 0, 30, 30), Color::White, 0);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            bool drawn = x >= 6 && x <= 13 && y >= 5 && y <= 13;
            // Drawn pixels are compared exactly. White over black ends at 0xFD per channel, two
            // below the source, and everything outside the spans must keep the background.
            EXPECT_EQ(At(*dest, x, y), drawn ? 0xFFFDFDFDu : 0xFF000000u) << "pixel " << x << ", " << y;
        }
    }
    EXPECT_TRUE(src->mUsedAsBlitSource);
}

// A 10 x 10 picture whose right half is red, the left half white.
std::unique_ptr<MemoryImage> RightHalfRed()
{
    auto src = MakeImage(10, 10, 0xFFFFFFFF);
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            src->GetPixels()[y * 10 + x] = 0xFFFF0000;
    // The loop above writes straight through the pixel pointer, so the image has to be told that
    // its contents changed before it is used as a source.
    src->MarkPixelsChanged();
    return src;
}

TEST_F(MemoryImageTransformTest, PositiveAngleTurnsCounterClockwise)
{
    auto src = RightHalfRed();
    auto dest = MakeImage(30, 30, 0xFF000000);
    // The pivot (5, 5) is the picture's centre and the picture is placed at (10, 10), so it turns
    // about destination (15, 15). Column 15 therefore runs through the pivot, and scanning it
    // meets both halves.
    dest->BlitRotated(src.get(), 10, 10, Rect(0, 0, 10, 10), Rect(0, 0, 30, 30), Color::White, 0, M_PI / 2, 5, 5);
    int top = -1, bottom = -1;
    for (int y = 0; y < 30; ++y) {
        // Any pixel that differs from the background counts as drawn. The first such row becomes
        // top and is then kept, while bottom moves on to the last one.
        if (At(*dest, 15, y) != 0xFF000000u) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    // If nothing was drawn, both rows are still -1 and At would read before the start of the
    // buffer. The fatal assertion ends the test first.
    ASSERT_GE(top, 0);
    // The right half's red is now on top, the left half's white at the bottom.
    EXPECT_EQ(At(*dest, 15, top) & 0xFFFF, 0u);
    EXPECT_GT((At(*dest, 15, top) >> 16) & 0xFF, 0x80u);
    // Green tells the halves apart: it is 0 in the red half and equals red in the white one. The
    // limits are loose because the end pixels may be blended with the black background.
    const uint32_t low = At(*dest, 15, bottom);
    EXPECT_GT((low >> 8) & 0xFF, 0x80u);
    EXPECT_NEAR(int((low >> 16) & 0xFF), int((low >> 8) & 0xFF), 3);
}

TEST_F(MemoryImageTransformTest, HalfTurnMirrorsBothAxes)
{
    auto src = MakeImage(10, 10, 0);
    // Red grows by 25 per column and blue by 25 per row, so a pixel's colour shows which texel it
    // came from. The largest value is 9 * 25 = 225, which still fits in a channel.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            src->GetPixels()[y * 10 + x] = 0xFF000000 | uint32_t(x * 25) << 16 | uint32_t(y * 25);
    src->MarkPixelsChanged();
    auto straight = MakeImage(30, 30, 0);
    auto turned = MakeImage(30, 30, 0);
    const Rect clip(0, 0, 30, 30);
    straight->BlitRotated(src.get(), 10, 10, Rect(0, 0, 10, 10), clip, Color::White, 0, 0.0, 5, 5);
    turned->BlitRotated(src.get(), 10, 10, Rect(0, 0, 10, 10), clip, Color::White, 0, M_PI, 5, 5);
    int compared = 0;
    // Straight, pixel x samples texel x - 10; turned, texel 10 - (x - 10): a mirror about 15.
    for (int y = 10; y <= 20; ++y) {
        for (int x = 10; x <= 20; ++x) {
            // For example, straight pixel 12 samples texel 2, and its partner 30 - 12 = 18 samples
            // 10 - (18 - 10) = 2 as well.
            uint32_t a = At(*straight, x, y), b = At(*turned, 30 - x, 30 - y);
            // Both destinations start at 0, so a zero pixel was not drawn. Pairs that only one of
            // the two draws cover at the border are passed over.
            if (!a || !b)
                continue;
            // A tolerance of 3 absorbs rounding, while being off by a whole texel would change the
            // channel by 25 and fail.
            EXPECT_NEAR(int(a >> 16 & 0xFF), int(b >> 16 & 0xFF), 3) << x << ", " << y;
            EXPECT_NEAR(int(a & 0xFF), int(b & 0xFF), 3) << x << ", " << y;
            ++compared;
        }
    }
    // The loops visit 11 * 11 = 121 pairs. Requiring more than 40 real comparisons keeps the test
    // from passing because nearly all pairs were skipped.
    EXPECT_GT(compared, 40);
}

TEST_F(MemoryImageTransformTest, RotatedBlitOutsideTheClipIsNoChange)
{
    auto src = MakeImage(10, 10, 0xFFFFFFFF);
    auto dest = MakeImage(30, 30, 0xFF000000);
    // The count is taken after MakeImage has set the pixels, so only the blit itself could alter
    // it. The picture is placed at (100, 100), well beyond the 30 x 30 clip even when turned.
    int changes = dest->mChangeCount;
    dest->BlitRotated(src.get(), 100, 100, Rect(0, 0, 10, 10), Rect(0, 0, 30, 30), Color::White, 0, 0.3, 5, 5);
    EXPECT_EQ(dest->mChangeCount, changes);
}

TEST_F(MemoryImageTransformTest, AdditiveRotationKeepsDestinationAlpha)
{
    auto src = MakeImage(10, 10, 0xFF404040);
    // Plain white and a half-transparent red tint are both tried. Red is the channel checked below
    // because it is the one the second tint lets through.
    for (Color color : {Color::White, Color(255, 0, 0, 128)}) {
        auto dest = MakeImage(30, 30, 0x80102030);
        dest->BlitRotated(src.get(), 10, 10, Rect(0, 0, 10, 10), Rect(0, 0, 30, 30), color, 1, 0.2, 5, 5);
        // Pixel (15, 15) is the pivot, 10 + 5 on each axis, so the picture covers it whatever the
        // angle.
        uint32_t p = At(*dest, 15, 15);
        EXPECT_EQ(p >> 24, 0x80u);
        EXPECT_GT((p >> 16) & 0xFF, 0x10u);
    }
}

TEST_F(MemoryImageTransformTest, RotatedSourcePastThePictureReadsOnlyThePicture)
{
    // The 28 x 28 rectangle starts at -12, so its pivot (14, 14) falls on texel position (2, 2),
    // the middle of the 4 x 4 picture. The picture thus turns in place around destination (14,
    // 14).
    auto src = MakeImage(4, 4, 0xFFFFFFFF);
    auto dest = MakeImage(40, 40, 0xFF000000);
    // The rectangle reaches 12 texels past the picture on every side; only the picture
    // itself can show.
    dest->BlitRotated(src.get(), 0, 0, Rect(-12, -12, 28, 28), Rect(0, 0, 40, 40), Color::White, 0, 0.7, 14, 14);
    int drawn = 0;
    for (int i = 0; i < 40 * 40; ++i)
        drawn += dest->GetPixels()[i] != 0xFF000000u;
    EXPECT_GT(drawn, 0);
    // The picture has 16 texels, and the limit of 32 leaves room for partly covered edge pixels.
    // Drawing the whole source rectangle would touch roughly 28 * 28 = 784 pixels.
    EXPECT_LT(drawn, 4 * 4 * 2);
}

TEST_F(MemoryImageTransformTest, FastStretchDuplicates)
{
    auto src = MakeImage(2, 2, 0);
    const uint32_t texels[4] = {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC};
    src->SetPixels(texels, 2, 2, true);
    auto dest = MakeImage(4, 4, 0xFF000000);
    // Each texel fills a 2 x 2 block: pixel (3, 1) takes texel (1 / 2) * 2 + 3 / 2 = 1, so
    // 0xFF445566 is expected as 0xFF435465. No texel has a zero colour channel, so subtracting
    // 0x010101 never borrows from a neighbouring channel.
    dest->BlitStretched(src.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White, 0, true);
    // The opaque blend keeps 255/256 of the texel over black, so each channel is one lower.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(At(*dest, x, y), texels[(y / 2) * 2 + x / 2] - 0x010101) << x << ", " << y;
}

// Stretched and mirrored draws in every tint and mode, against what each texel should leave
// on the pixel it lands on. The areas are placed so that each pixel shows one texel: doubled
// for the nearest-pixel forms, one to one for the filtered ones.
TEST_F(MemoryImageTransformTest, StretchedAndMirroredDrawsTintAndAdd)
{
    // Being constexpr integers, these can be used inside the lambdas below without a capture.
    constexpr int kW = 4, kH = 3;
    // The twelve texels mix opaque, partly transparent and fully transparent alphas, and no two
    // are equal, so a texel landing on the wrong pixel can be noticed.
    const uint32_t texels[kW * kH] = {0xFFFF0000, 0xC000FF00, 0x800000FF, 0x40FFFFFF, 0xFF808080, 0x00FFFFFF,
                                      0xFF102030, 0xE0F0D0B0, 0x20FF8000, 0xFF00FFFF, 0x9912AB34, 0xFFFFFFFF};
    auto src = MakeImage(kW, kH, 0);
    src->SetPixels(texels, kW, kH, true);
    const Rect clip(0, 0, 12, 8);
    struct Draw {
        const char* what;
        Rect area;   // the destination pixels drawn
        int scale;   // destination pixels per texel
        bool mirrored;
        // A plain function pointer, so the lambdas stored here must not capture anything;
        // everything that varies comes in as an argument.
        void (*draw)(MemoryImage& dest, MemoryImage* src, const Color& tint, int mode);
    };
    // Each area must agree with the rectangle its lambda draws, and must fit the 12 x 8
    // destination. The last row, for instance, covers x 5 to 8 and y 4 to 6.
    const Draw draws[] = {
        {"mirrored", {2, 1, kW, kH}, 1, true,
         [](MemoryImage& d, MemoryImage* s, const Color& t, int m) { d.BlitMirrored(s, 2, 1, Rect(0, 0, kW, kH), t, m); }},
        {"coarse stretch", {0, 0, 2 * kW, 2 * kH}, 2, false,
         [](MemoryImage& d, MemoryImage* s, const Color& t, int m) {
             // The clip is spelled out again because a lambda without captures cannot use the
             // local clip object.
             d.BlitStretched(s, Rect(0, 0, 2 * kW, 2 * kH), Rect(0, 0, kW, kH), Rect(0, 0, 12, 8), t, m, true);
         }},
        {"filtered stretch", {3, 2, kW, kH}, 1, false,
         [](MemoryImage& d, MemoryImage* s, const Color& t, int m) {
             d.BlitStretched(s, Rect(3, 2, kW, kH), Rect(0, 0, kW, kH), Rect(0, 0, 12, 8), t, m, false);
         }},
        {"coarse mirrored stretch", {1, 1, 2 * kW, 2 * kH}, 2, true,
         [](MemoryImage& d, MemoryImage* s, const Color& t, int m) {
             d.BlitStretchedMirrored(s, Rect(1, 1, 2 * kW, 2 * kH), Rect(0, 0, kW, kH), Rect(0, 0, 12, 8), t, m, true);
         }},
        {"filtered mirrored stretch", {5, 4, kW, kH}, 1, true,
         [](MemoryImage& d, MemoryImage* s, const Color& t, int m) {
             d.BlitStretchedMirrored(s, Rect(5, 4, kW, kH), Rect(0, 0, kW, kH), Rect(0, 0, 12, 8), t, m, false);
         }},
    };
    const Color tints[] = {Color::White, Color(255, 128, 0), Color(200, 255, 100, 128)};
    for (const Draw& d : draws)
        for (const Color& tint : tints)
            for (int mode : {DRAWMODE_NORMAL, DRAWMODE_ADDITIVE})
                for (uint32_t background : {0xFF204060u, 0x80406080u}) {
                    // A new destination for each of the 5 * 3 * 2 * 2 = 60 combinations keeps one
                    // draw from showing through in the next.
                    auto dest = MakeImage(clip.mWidth, clip.mHeight, background);
                    d.draw(*dest, src.get(), tint, mode);
                    const test::PlacedTexels placed{texels, kW, d.area, d.scale, d.mirrored};
                    const std::string wrong = test::FirstMismatch(dest->GetPixels(), clip.mWidth, clip.mHeight, placed,
                                                                  background, tint, mode, 3);
                    EXPECT_EQ(wrong, "") << d.what << ", tint (" << tint.GetRed() << ", " << tint.GetGreen() << ", "
                                         << tint.GetBlue() << ", " << tint.GetAlpha() << "), mode " << mode
                                         << ", background " << std::hex << background;
                }
}

TEST_F(MemoryImageTransformTest, FilteredStretchAveragesCoverage)
{
    auto src = MakeImage(4, 1, 0);
    const uint32_t stripes[4] = {0xFFFF0000, 0xFF000000, 0xFFFF0000, 0xFF000000};
    src->SetPixels(stripes, 4, 1, true);
    auto dest = MakeImage(2, 1, 0xFF000000);
    // Four texels shrink to two pixels, so each pixel covers one red and one black stripe. Both
    // must come out near half red, 0x7E; picking a single texel would give full red or black
    // instead.
    dest->BlitStretched(src.get(), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Color::White, 0, false);
    EXPECT_EQ(At(*dest, 0, 0), 0xFF7E0000u);
    EXPECT_EQ(At(*dest, 1, 0), 0xFF7E0000u);
}

// Shrinking a rectangle that reaches past the picture: only texels inside are read; a
// pixel with no weight is left alone and one with part of its weight blends more thinly.
TEST_F(MemoryImageTransformTest, FilteredStretchPastThePicture)
{
    struct Case {
        const char* what;
        DoubleRect src;
        int destWidth;
        std::vector<uint32_t> expected;
    };
    // With 8 source texels over 4 pixels, each pixel covers 2 texels, so two pixels lie wholly
    // outside the 4-texel picture and stay black. With 5 over 2, the second pixel covers 2.5 to 5,
    // of which only 1.5 of 2.5 texels exist, so it ends much darker than the first.
    const Case cases[] = {
        {"past the right", {0, 0, 8, 1}, 4, {0xFFFEFEFE, 0xFFFEFEFE, 0xFF000000, 0xFF000000}},
        {"past the left", {-4, 0, 8, 1}, 4, {0xFF000000, 0xFF000000, 0xFFFEFEFE, 0xFFFEFEFE}},
        {"part of a pixel", {0, 0, 5, 1}, 2, {0xFFFCFCFC, 0xFF5A5A5A}},
    };
    auto src = MakeImage(4, 1, 0xFFFFFFFF);
    for (const Case& c : cases) {
        auto dest = MakeImage(c.destWidth, 1, 0xFF000000);
        dest->StretchFiltered(src.get(), Rect(0, 0, c.destWidth, 1), c.src, Color::White, 0);
        for (int x = 0; x < c.destWidth; ++x)
            EXPECT_EQ(At(*dest, x, 0), c.expected[size_t(x)]) << c.what << ", pixel " << x;
    }
}

TEST_F(MemoryImageTransformTest, FilteredEnlargeStaysInsideThePicture)
{
    auto src = MakeImage(3, 3, 0xFF00FF00);
    auto dest = MakeImage(12, 12, 0xFF000000);
    dest->BlitStretched(src.get(), Rect(0, 0, 12, 12), Rect(0, 0, 3, 3), Rect(0, 0, 12, 12), Color::White, 0, false);
    // The picture is pure green and the background black, so any red or blue would have come from
    // outside the picture.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(At(*dest, x, y) & 0xFF00FF, 0u) << x << ", " << y;
    // An untouched black destination would pass the loop above too; this shows that the picture
    // was really drawn.
    EXPECT_GT((At(*dest, 6, 6) >> 8) & 0xFF, 0xF0u);
}

TEST_F(MemoryImageTransformTest, IdentityMatrixPlacesTheRectangleAroundThePosition)
{
    auto src = MakeImage(4, 4, 0xFFFFFFFF);
    auto dest = MakeImage(20, 20, 0);
    // The position is the centre of the drawn rectangle: 10 - 4 / 2 = 8, so columns and rows 8 to
    // 11 are covered.
    dest->BlitTransformed(src.get(), 10, 10, Matrix3x3(), Rect(0, 0, 20, 20), Color::White, 0, Rect(0, 0, 4, 4),
                          false);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(At(*dest, x, y), x >= 8 && x < 12 && y >= 8 && y < 12 ? 0xFFFFFFFFu : 0u) << x << ", " << y;
}

TEST_F(MemoryImageTransformTest, UnscaledFilteredPictureKeepsItsBorder)
{
    auto src = MakeImage(4, 4, 0xFFFFFFFF);
    auto dest = MakeImage(20, 20, 0xFF000000);
    // The same placement with filtering on. The outermost pixels must equal the inner ones, so
    // filtering at 1:1 may not fade the edge into the background.
    dest->BlitTransformed(src.get(), 10, 10, Matrix3x3(), Rect(0, 0, 20, 20), Color::White, 0, Rect(0, 0, 4, 4),
                          true);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(At(*dest, x, y), x >= 8 && x < 12 && y >= 8 && y < 12 ? 0xFFFDFDFDu : 0xFF000000u) << x << ", " << y;
}

TEST_F(MemoryImageTransformTest, OpaqueDestinationsBlendWithoutAlpha)
{
    auto src = MakeImage(4, 4, 0x80FFFFFF);
    auto withAlpha = MakeImage(20, 20, 0);
    auto opaque = MakeImage(20, 20, 0);
    // Both destinations start with the same zero pixels, so this call alone causes the different
    // results below.
    opaque->ForceAlphaFlags(false, false);
    for (MemoryImage* dest : {withAlpha.get(), opaque.get()})
        dest->BlitTransformed(src.get(), 10, 10, Matrix3x3(), Rect(0, 0, 20, 20), Color::White, 0, Rect(0, 0, 4, 4),
                              false);
    // With alpha, the half-transparent white keeps its colour and leaves about half coverage in
    // the alpha byte. The opaque destination instead halves the colour against black and ends with
    // full alpha.
    EXPECT_EQ(At(*withAlpha, 9, 9), 0x7FFEFEFEu);
    EXPECT_EQ(At(*opaque, 9, 9), 0xFF7F7F7Fu);
}

TEST_F(MemoryImageTransformTest, ClipPastTheDestinationIsCut)
{
    auto src = MakeImage(8, 8, 0xFFFFFFFF);
    auto dest = MakeImage(10, 10, 0);
    Matrix3x3 m;
    // Scaling by 4 makes the picture 32 x 32 around (5, 5), so it spans about -11 to 21 on both
    // axes.
    m.Scale(4, 4);
    // The clip and the picture both reach far past a 10 x 10 destination.
    dest->BlitTransformed(src.get(), 5, 5, m, Rect(-50, -50, 200, 200), Color::White, 0, Rect(0, 0, 8, 8), true);
    EXPECT_EQ(At(*dest, 5, 5) >> 24, 0xFFu);
    // At height y the triangle reaches (100 - y) / 2 to either side of x = 0, which is still 45 at
    // y = 10, so it covers the whole destination.
    const RasterVertex tri[3] = {{-100, -100, 0, 0, 0}, {100, -100, 1, 0, 0}, {0, 100, 0, 1, 0}};
    dest->BlitTexturedTriangles(src.get(), tri, 1, Rect(-50, -50, 200, 200), Color::White, 0, 0, 0, false);
    EXPECT_EQ(At(*dest, 5, 5), 0xFFFFFFFFu);
}

} // namespace
} // namespace Mivo
