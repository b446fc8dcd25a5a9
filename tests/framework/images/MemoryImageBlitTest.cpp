/*
 * Holds MemoryImage's blits to exact pixel values, most of them computed by slow formulas in
 * RefFast, RefGeneral and RefAdditive. The tests build source and destination with MakeImage, draw
 * once, and compare the destination with what the matching formula gives for the same texel and
 * old pixel. Which formula applies depends on mode, colour and the images' alpha flags, so a test
 * has to follow the same choice as the blit. Plain tests cover hand-worked values, caching,
 * clipping and change counting; the parameterised ones repeat random or exhaustive input under the
 * kernel form that KernelFormTest forces. Random numbers come from fixed seeds, so a failing round
 * can be repeated.
 */
#include "framework/images/MemoryImage.h"

#include "tests/framework/images/KernelFormTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <cstdio>
#include <random>
#include <tuple>
#include <vector>

namespace Mivo {
namespace {

uint32_t Ch(uint32_t p, int shift) { return (p >> shift) & 0xFF; }
// Nothing is masked here: a channel above 255 would spill into its neighbour, so callers pass
// values already cut to 8 bits.
uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// The blit formulas written out channel by channel, with a division wherever the rule has
// one: the reference the optimised paths must match bit for bit.
uint32_t RefFast(uint32_t s, uint32_t d)
{
    const uint32_t a = s >> 24;
    // The two ends are handled apart since the weighted sum is not exact there: at a = 255 the
    // destination would keep a weight of 1, and white over black would give (255 * 255) >> 8 =
    // 254.
    if (a == 255)
        return s;
    // Returning the destination whole also keeps its alpha byte, which the blend below would set
    // to 255.
    if (a == 0)
        return d;
    // The weights add up to 256. Red and green are shifted once after the sum, blue once per
    // product, so blue can come out one lower: with a = 1 and both channels 255, red gives (65025
    // + 255) >> 8 = 255 but blue gives 254 + 0 = 254.
    return Pack(255, (Ch(d, 16) * (256 - a) + Ch(s, 16) * a) >> 8, (Ch(d, 8) * (256 - a) + Ch(s, 8) * a) >> 8,
                ((Ch(d, 0) * (256 - a)) >> 8) + ((Ch(s, 0) * a) >> 8));
}

uint32_t RefGeneral(uint32_t s, uint32_t d, const Color& c)
{
    const bool white = c == Color::White;
    const uint32_t sA = s >> 24, cA = uint32_t(c.GetAlpha());
    // The coverage m is the texel's alpha, scaled by the colour's alpha unless the colour is
    // exactly white.
    const uint32_t m = white ? sA : (sA * cA) / 255;
    // Leaving at zero coverage also guards the division by newA below: with m at least 1, newA is
    // at least 1 even over a fully transparent pixel.
    if (m == 0)
        return d;
    const uint32_t dA = d >> 24;
    const uint32_t newA = dA + ((255 - dA) * m) / 255;
    // The source's share l of the resulting colour grows as the destination gets more transparent.
    // For m = 128 over alpha 0, newA = 128 and l = 255, so red 200 gives (200 * 255) >> 8 = 199;
    // over an opaque pixel newA = 255 and l = 128.
    const uint32_t l = (m * 255) / newA, inv = 256 - l;
    const uint32_t sr = Ch(s, 16), sg = Ch(s, 8), sb = Ch(s, 0), dr = Ch(d, 16), dg = Ch(d, 8), db = Ch(d, 0);
    const uint32_t cr = uint32_t(c.GetRed()), cg = uint32_t(c.GetGreen()), cb = uint32_t(c.GetBlue());
    if (white)
        return Pack(newA, (sr * l + dr * inv) >> 8, (sg * l + dg * inv) >> 8, ((sb * l) >> 8) + ((db * inv) >> 8));
    // Grey tints have their own rounding: red and blue shift after the tint and again after the
    // weight, green multiplies both before shifting. With source 1, v = 128, l = 255 and
    // destination 129, green gives (127 + 129) >> 8 = 1 but red gives (0 + 129) >> 8 = 0. Merging
    // the branches would change such last bits.
    if (cr == cg && cg == cb) {
        const uint32_t v = cr;
        return Pack(newA, (((sr * v) >> 8) * l + dr * inv) >> 8, (((sg * l * v) >> 8) + dg * inv) >> 8,
                    ((((sb * v) >> 8) * l) >> 8) + ((db * inv) >> 8));
    }
    // Red keeps all 16 fraction bits until the end, which is why the destination term is shifted
    // up by 8 before the sum; green and blue drop bits earlier.
    return Pack(newA, (sr * l * cr + ((dr * inv) << 8)) >> 16, (((sg * l * cg) >> 8) + dg * inv) >> 8,
                ((sb * l * cb) >> 16) + ((db * inv) >> 8));
}

uint32_t RefAdditive(uint32_t s, uint32_t d, const Color& c, bool sourceHasAlpha)
{
    const uint32_t sA = s >> 24;
    auto sat = [](uint32_t v) { return std::min(v, 255u); };
    uint32_t add[3];
    const int shifts[3] = {16, 8, 0};
    const int channels[3] = {c.GetRed(), c.GetGreen(), c.GetBlue()};
    for (int i = 0; i < 3; ++i) {
        const uint32_t sc = Ch(s, shifts[i]);
        // The colour's alpha is folded into each tint channel before the texel is looked at: green
        // 200 at alpha 170 becomes 200 * 170 / 255 = 133.
        const uint32_t k = uint32_t(channels[i] * c.GetAlpha() / 255);
        // Without partial alpha in the source the texel's own alpha is ignored altogether. With
        // it, a tinted blue is again rounded twice where red and green are rounded once.
        if (c == Color::White)
            add[i] = sourceHasAlpha ? (sc * sA) >> 8 : sc;
        else if (!sourceHasAlpha)
            add[i] = (sc * k) >> 8;
        else
            add[i] = i < 2 ? (sc * k * sA) >> 16 : ((((sc * k) >> 8) * sA) >> 8);
    }
    // The sums are capped per channel so that no carry reaches the next one, and the destination's
    // alpha stays as it was.
    return (d & 0xFF000000) | sat(Ch(d, 16) + add[0]) << 16 | sat(Ch(d, 8) + add[1]) << 8 | sat(Ch(d, 0) + add[2]);
}

// The caller owns the returned image. The vector has to hold at least w * h pixels, since only the
// pointer is passed on.
MemoryImage* MakeImage(const std::vector<uint32_t>& pixels, int w, int h)
{
    auto* image = new MemoryImage();
    image->SetPixels(pixels.data(), w, h, true);
    return image;
}

uint32_t Single(uint32_t texel, uint32_t dest, const Color& color, int mode)
{
    std::unique_ptr<MemoryImage> src(MakeImage({texel}, 1, 1));
    std::unique_ptr<MemoryImage> dst(MakeImage({dest}, 1, 1));
    dst->BlitAt(src.get(), 0, 0, Rect(0, 0, 1, 1), color, mode);
    return dst->GetPixels()[0];
}

TEST(MemoryImageBlit, EdgeCaseValues)
{
    // Two rows traced: the grey tint turns red 200 into (200 * 128) >> 8 = 100, then weight 255
    // makes it (100 * 255) >> 8 = 99 = 0x63. The red tint rounds once, (200 * 255 * 255) >> 16 =
    // 198 = 0xC6.
    const struct {
        const char* name;
        uint32_t texel, dest;
        Color color;
        int mode;
        uint32_t expected;
    } cases[] = {
        {"fast path: (100 x 128 + 200 x 128) >> 8", 0x80C80000, 0xFF640000, Color::White, 0, 0xFF960000},
        {"general path over transparent: l = 255", 0x80C80000, 0x00000000, Color::White, 0, 0x80C70000},
        {"opaque texel copied", 0xFF123456, 0xFF654321, Color::White, 0, 0xFF123456},
        {"colour alpha 0 draws nothing", 0xFF123456, 0xFF654321, Color(255, 255, 255, 0), 0, 0xFF654321},
        {"grey halves the source", 0xFFC86432, 0xFF000000, Color(128, 128, 128, 255), 0, 0xFF633118},
        {"red keeps only red", 0xFFC86432, 0xFF000000, Color(255, 0, 0, 255), 0, 0xFFC60000},
        {"white at alpha 128 is grey 255", 0xFFC86432, 0xFF000000, Color(255, 255, 255, 128), 0, 0xFF633118},
        {"additive white saturates", 0xFF640000, 0x80C80000, Color::White, 1, 0x80FF0000},
        {"additive keeps destination alpha", 0xFF010203, 0x00101010, Color::White, 1, 0x00111213},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Single(c.texel, c.dest, c.color, c.mode), c.expected) << c.name << std::hex << " got "
                                                                         << Single(c.texel, c.dest, c.color, c.mode);
}

TEST(MemoryImageBlit, AdditiveAddsTransparentColourOfSourceWithoutPartialAlpha)
{
    std::unique_ptr<MemoryImage> src(MakeImage({0x00400000, 0xFF000000}, 2, 1));
    // Alpha 0 and 255 alone do not set mHasAlpha; it takes a value in between. The first texel
    // therefore adds its 0x40 to 0x10 although it is fully transparent.
    EXPECT_FALSE(src->mHasAlpha);
    std::unique_ptr<MemoryImage> dst(MakeImage({0xFF100000, 0xFF100000}, 2, 1));
    dst->BlitAt(src.get(), 0, 0, Rect(0, 0, 2, 1), Color::White, 1);
    EXPECT_EQ(dst->GetPixels()[0], 0xFF500000u);
    EXPECT_EQ(dst->GetPixels()[1], 0xFF100000u);
}

// The untinted additive blit of a source with partial alpha adds amounts the source caches:
// they must follow every change of the picture and of its form.
TEST(MemoryImageBlit, AdditiveCacheFollowsTheSource)
{
    const int w = 6, h = 3;
    std::mt19937 rng(11);
    auto randomPixels = [&] {
        std::vector<uint32_t> pixels(size_t(w) * h);
        for (uint32_t& p : pixels)
            p = rng();
        pixels[1] = (pixels[1] & 0xFFFFFF) | 0x80000000; // partial alpha for certain
        return pixels;
    };
    const std::vector<uint32_t> dest(size_t(w) * h, 0xFF102030);
    // The rectangle starts inside the source, so cached amounts read without the row and column
    // offset would give wrong sums. The first pixel drawn comes from index 1 * 6 + 1 = 7.
    const Rect srcRect(1, 1, 4, 2);
    auto expectAdds = [&](MemoryImage& src, const std::vector<uint32_t>& pixels, const char* step) {
        std::unique_ptr<MemoryImage> dst(MakeImage(dest, w, h));
        dst->BlitAt(&src, 0, 0, srcRect, Color::White, 1);
        for (int y = 0; y < srcRect.mHeight; ++y)
            for (int x = 0; x < srcRect.mWidth; ++x) {
                const uint32_t s = pixels[size_t(y + srcRect.mY) * w + size_t(x + srcRect.mX)];
                // A failed ASSERT leaves only this lambda; the test goes on with its later steps,
                // which the step name in the message tells apart.
                ASSERT_EQ(dst->GetPixels()[size_t(y) * w + x], RefAdditive(s, dest[0], Color::White, true))
                    << step << " at " << x << ", " << y;
            }
    };

    std::vector<uint32_t> pixels = randomPixels();
    std::unique_ptr<MemoryImage> src(MakeImage(pixels, w, h));
    expectAdds(*src, pixels, "first blit");
    pixels = randomPixels();
    // The size stays the same, so amounts left over from the first blit would fit the new picture
    // and show up only as wrong values.
    src->SetPixels(pixels.data(), w, h, true);
    expectAdds(*src, pixels, "new pixels");
    // The fill covers columns 2 and 3 from row 1 down and spares pixel 1 in row 0, whose partial
    // alpha keeps the expected formula valid.
    src->FillRectangle(Rect(2, 1, 2, 2), Color(10, 200, 30, 255), DRAWMODE_NORMAL);
    // The expected values are taken anew from the image, because the fill changed it and not the
    // local vector.
    std::copy(src->GetPixels(), src->GetPixels() + pixels.size(), pixels.begin());
    expectAdds(*src, pixels, "drawn on");
    ASSERT_TRUE(src->ConvertToPalette());
    expectAdds(*src, pixels, "palette form");
    MemoryImage copy(*src);
    expectAdds(copy, pixels, "copy of the palette form");
    src->GetPixels();
    expectAdds(*src, pixels, "back to pixels");
}

TEST(MemoryImageBlit, StaleDestinationFlagsTakeTheFastPath)
{
    std::unique_ptr<MemoryImage> src(MakeImage({0x80C80000}, 1, 1));
    std::unique_ptr<MemoryImage> dst(MakeImage({0xFF000000}, 1, 1));
    dst->GetPixels()[0] = 0x00640000; // changed behind the flags' back
    // The flags still say opaque, so the result is (100 * 128 + 200 * 128) >> 8 = 150 with alpha
    // 255. The general path would see alpha 0 and give 0x80C70000.
    dst->BlitAt(src.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, 0);
    EXPECT_EQ(dst->GetPixels()[0], 0xFF960000u);
}

TEST(MemoryImageBlit, OtherSourcesAndModesDrawNothing)
{
    Image plain;
    plain.mWidth = plain.mHeight = 1;
    std::unique_ptr<MemoryImage> src(MakeImage({0xFFFFFFFF}, 1, 1));
    std::unique_ptr<MemoryImage> dst(MakeImage({0xFF000000}, 1, 1));
    // Taken before the refused blits: neither a source that is no MemoryImage nor a mode other
    // than 0 and 1 may raise the count, though both sources still get marked as used.
    const int changes = dst->mChangeCount;
    dst->BlitAt(&plain, 0, 0, Rect(0, 0, 1, 1), Color::White, 0);
    dst->BlitAt(src.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, 2);
    EXPECT_EQ(dst->mChangeCount, changes);
    EXPECT_TRUE(plain.mUsedAsBlitSource);
    EXPECT_TRUE(src->mUsedAsBlitSource);
    EXPECT_EQ(dst->GetPixels()[0], 0xFF000000u);

    dst->BlitAt(src.get(), 0, 0, Rect(0, 0, 1, 1), Color(255, 255, 255, 0), 0);
    EXPECT_EQ(dst->mChangeCount, changes + 1) << "a blit that blends nothing still counts";
}

TEST(MemoryImageBlit, SourceRectangleIsCutToTheSource)
{
    std::unique_ptr<MemoryImage> src(MakeImage({0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004}, 2, 2));
    std::unique_ptr<MemoryImage> dst(MakeImage(std::vector<uint32_t>(16, 0xFF000000), 4, 4));
    // The rectangle starts one texel left of and above the source: only (0, 0) .. (1, 1) are
    // read, and they land one pixel right and down.
    dst->BlitAt(src.get(), 1, 1, Rect(-1, -1, 4, 4), Color::White, 0);
    const uint32_t* p = dst->GetPixels();
    EXPECT_EQ(p[0 * 4 + 1], 0xFF000000u);
    EXPECT_EQ(p[2 * 4 + 2], 0xFF000001u);
    EXPECT_EQ(p[2 * 4 + 3], 0xFF000002u);
    EXPECT_EQ(p[3 * 4 + 2], 0xFF000003u);
    EXPECT_EQ(p[3 * 4 + 3], 0xFF000004u);
    // The four copied texels leave 16 - 4 = 12 pixels of background, so a stray write anywhere
    // else is noticed.
    EXPECT_EQ(std::count(p, p + 16, 0xFF000000u), 12);
}

// Random sprites of mixed alpha (runs of each class, so the fast path sees long runs) over
// random destinations, in every path and source form, against the reference formulas; with
// every form of the row kernels this build and processor have.
using BlitAgainstReference = test::KernelFormTest<std::tuple<int, BlitKernels::KernelLevel>>;

std::vector<uint32_t> RandomSprite(std::mt19937& rng, int count, int colours)
{
    std::vector<uint32_t> palette;
    for (int i = 0; i < colours; ++i) {
        // On average a quarter of the entries are transparent, half are opaque and a quarter have
        // a random alpha.
        uint32_t alpha = std::array<uint32_t, 4>{0, 255, 255, uint32_t(rng() & 0xFF)}[rng() % 4];
        palette.push_back(alpha << 24 | (rng() & 0xFFFFFF));
    }
    std::vector<uint32_t> pixels;
    while (int(pixels.size()) < count) {
        const uint32_t colour = palette[rng() % palette.size()];
        // A run of 1 to 9 pixels shares only its alpha; each pixel gets a fresh random colour. The
        // parameter thus limits the number of different alphas, not of colours.
        for (int run = int(rng() % 9) + 1; run > 0 && int(pixels.size()) < count; --run)
            pixels.push_back((colour & 0xFF000000) | (rng() & 0xFFFFFF));
    }
    return pixels;
}

TEST_P(BlitAgainstReference, EveryPathMatches)
{
    const unsigned seed = unsigned(std::get<0>(GetParam()));
    std::mt19937 rng(seed);
    const Color colours[] = {Color::White, Color(255, 255, 255, 128), Color(128, 128, 128, 255),
                             Color(255, 0, 0, 255), Color(30, 200, 90, 170)};
    for (int round = 0; round < 300; ++round) {
        const int sw = int(rng() % 23) + 1, sh = int(rng() % 7) + 1;
        const int dw = int(rng() % 30) + 1, dh = int(rng() % 9) + 1;
        const bool palette = rng() % 2;
        std::vector<uint32_t> sprite = RandomSprite(rng, sw * sh, palette ? 6 : 40);
        if (palette) {
            // Deriving the colour from the alpha leaves at most six distinct values: alpha 0x40
            // becomes 0x40404040.
            for (uint32_t& p : sprite) // few distinct colours so the palette form applies
                p = (p & 0xFF000000) | ((p >> 24) * 0x010101u);
        }
        const bool opaqueDest = rng() % 2;
        std::vector<uint32_t> dest(size_t(dw) * dh);
        for (uint32_t& p : dest)
            p = opaqueDest ? (0xFF000000 | (rng() & 0xFFFFFF)) : rng();
        const Color color = colours[rng() % std::size(colours)];
        const int mode = int(rng() % 2);
        // Source rectangles start from 2 left to 2 right of the edge, and from 1 above to 1 below,
        // while keeping the sprite's full size. Many therefore hang over the source, and the
        // position below lets them hang over the destination as well.
        const Rect srcRect(int(rng() % 5) - 2, int(rng() % 3) - 1, sw, sh);
        const int x = int(rng() % (dw + 4)) - 2, y = int(rng() % (dh + 2)) - 1;

        std::unique_ptr<MemoryImage> src(MakeImage(sprite, sw, sh));
        if (palette) {
            ASSERT_TRUE(src->ConvertToPalette());
        }
        const bool sourceHasAlpha = src->mHasAlpha;
        std::unique_ptr<MemoryImage> dst(MakeImage(dest, dw, dh));
        // This has to be worked out before pixels are changed through the pointer below, because
        // the blit goes by the flags set when the image was made.
        const bool fast = mode == 0 && !dst->mHasAlpha && !dst->mHasTrans && color == Color::White;
        if (opaqueDest && rng() % 3 == 0) {
            // Pixels changed behind the alpha flags: the fast path still applies.
            for (uint32_t& p : dest)
                if (rng() % 4 == 0)
                    p = rng();
            // The changed vector is also what the expected picture starts from, so both sides
            // begin with the same pixels.
            std::copy(dest.begin(), dest.end(), dst->GetPixels());
        }
        dst->BlitAt(src.get(), x, y, srcRect, color, mode);

        std::vector<uint32_t> expected = dest;
        for (int sy = std::max(0, srcRect.mY); sy < std::min(sh, srcRect.mY + srcRect.mHeight); ++sy)
            for (int sx = std::max(0, srcRect.mX); sx < std::min(sw, srcRect.mX + srcRect.mWidth); ++sx) {
                // The offset is counted from the uncut rectangle: with x = 1 and srcRect.mX = -1,
                // source column 0 lands on 1 + 0 + 1 = 2.
                const int px = x + sx - srcRect.mX, py = y + sy - srcRect.mY;
                if (px < 0 || py < 0 || px >= dw || py >= dh)
                    continue;
                uint32_t& d = expected[size_t(py) * dw + px];
                const uint32_t s = sprite[size_t(sy) * sw + sx];
                // The additive formula needs the flag of the whole source, not just this texel,
                // while only mode 0 tells fast from general.
                d = mode == 1 ? RefAdditive(s, d, color, sourceHasAlpha) : fast ? RefFast(s, d) : RefGeneral(s, d, color);
            }
        const uint32_t* got = dst->GetPixels();
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(got[i], expected[i]) << "seed " << seed << " round " << round << " pixel " << i << " mode "
                                           << mode << (fast ? " fast" : "") << (palette ? " palette" : "");
    }
}

// The general path over every pair of texel and destination alpha, in each colour kind (and
// colours whose alpha scales the coverage), with channels at their extremes and at random:
// a 256 x 256 source whose column is the texel alpha, over destinations whose alpha is the
// row (whole registers of one alpha, opaque ones included) or the row plus the column (every
// register mixed).
// Pieces of a palettized picture (glyphs) drawn in one pass give the bytes of one blit per
// piece: in white onto opaque pixels (the fast rows) and otherwise (the colour's terms), with
// pieces cut by the clip and by the picture's edge.
using PiecesAgainstSeparateBlits = test::KernelFormTest<>;

TEST_P(PiecesAgainstSeparateBlits, GiveTheSameBytes)
{
    constexpr int kW = 24, kH = 8, kDestW = 30, kDestH = 12;
    std::mt19937 rng(7);
    std::vector<uint32_t> glyphs(size_t(kW) * kH);
    for (uint32_t& p : glyphs) {
        const uint32_t alphas[] = {0, 255, 90, 200};
        // Four alphas times four inks make at most 16 distinct values, few enough for a colour
        // table. The largest ink, 3 * 0x405060 = 0xC0F120, stays below the alpha byte.
        p = alphas[rng() % 4] << 24 | (rng() % 4) * 0x405060;
    }
    MemoryImage picture;
    picture.SetPixels(glyphs.data(), kW, kH, true);
    picture.mPalettized = true;
    picture.ReapplyStorageOptions();
    // Without a colour table the test would compare other code than the palettized drawing it is
    // for.
    ASSERT_NE(picture.mPaletteColors, nullptr);
    // The first piece covers columns 3 to 9 and the second starts at 9, so they overlap and their
    // order matters. The third begins two columns left of the destination; the fourth asks for
    // columns 18 to 25 of a picture 24 wide.
    const BlitPiece pieces[] = {{3, 2, Rect(0, 0, 7, 8), Rect(0, 0, 7, 8)},
                                {9, 1, Rect(7, 0, 9, 8), Rect(7, 0, 9, 8)},
                                {-2, 5, Rect(16, 0, 8, 8), Rect(16, 0, 8, 8)},
                                {26, 7, Rect(18, 2, 8, 6), Rect(18, 2, 8, 6)}};
    // The clip leaves out the last destination row, which has to keep its background.
    const PieceFrame frame{Rect(0, 0, kDestW, kDestH - 1)};
    for (bool opaque : {true, false}) {
        std::vector<uint32_t> background(size_t(kDestW) * kDestH);
        for (uint32_t& p : background)
            p = (opaque ? 0xFF000000u : uint32_t(rng() % 256) << 24) | (rng() & 0xFFFFFF);
        for (const Color& color : {Color::White, Color(200, 100, 50, 255), Color(0, 0, 0, 127)}) {
            MemoryImage together, separate;
            together.SetPixels(background.data(), kDestW, kDestH, true);
            separate.SetPixels(background.data(), kDestW, kDestH, true);
            together.BlitPieces(&picture, pieces, int(std::size(pieces)), frame, color, DRAWMODE_NORMAL);
            // Naming Image:: bypasses the override, so the base class's piece-by-piece drawing
            // serves as the reference.
            separate.Image::BlitPieces(&picture, pieces, int(std::size(pieces)), frame, color, DRAWMODE_NORMAL);
            ASSERT_TRUE(std::equal(together.GetPixels(), together.GetPixels() + background.size(),
                                   separate.GetPixels()))
                << (opaque ? "opaque" : "translucent") << " destination, colour " << std::hex << color.ToInt();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, PiecesAgainstSeparateBlits, test::AllKernelForms());

using GeneralBlitAllAlphas = test::KernelFormTest<>;

TEST_P(GeneralBlitAllAlphas, MatchesTheReference)
{
    std::mt19937 rng(11);
    const Color colours[] = {Color::White, Color(255, 255, 255, 128), Color(128, 128, 128, 255),
                             Color(30, 200, 90, 170), Color(255, 0, 255, 255)};
    // Source and destination channels for the fixed rounds: both full, each full against zero, and
    // both 1, where rounding decides between 0 and 1. The two rounds after them use random
    // channels.
    const uint32_t channels[][2] = {{0xFFFFFF, 0xFFFFFF}, {0xFFFFFF, 0}, {0, 0xFFFFFF}, {1, 1}};
    constexpr int kSide = 256;
    for (int round = 0; round < int(std::size(channels)) + 2; ++round) {
        const bool random = round >= int(std::size(channels));
        auto texelChannels = [&] { return random ? rng() & 0xFFFFFF : channels[round][0]; };
        auto destChannels = [&] { return random ? rng() & 0xFFFFFF : channels[round][1]; };
        std::vector<uint32_t> sprite(kSide * kSide), dest(kSide * kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                sprite[y * kSide + x] = uint32_t(x) << 24 | texelChannels();
                // Even rounds give a row one alpha, odd rounds shift it by one per column. For a
                // fixed column, (x + y) & 0xFF still runs through all 256 values, so both layouts
                // cover each pair of alphas.
                const uint32_t alpha = round % 2 == 0 ? uint32_t(y) : uint32_t(x + y) & 0xFF;
                dest[y * kSide + x] = alpha << 24 | destChannels();
            }
        std::unique_ptr<MemoryImage> src(MakeImage(sprite, kSide, kSide));
        for (const Color& color : colours) {
            std::unique_ptr<MemoryImage> dst(MakeImage(dest, kSide, kSide));
            // This keeps white on the general path; over a destination flagged opaque it would
            // take the fast one and need RefFast.
            ASSERT_TRUE(dst->mHasAlpha);
            dst->BlitAt(src.get(), 0, 0, Rect(0, 0, kSide, kSide), color, 0);
            for (size_t i = 0; i < dest.size(); ++i)
                ASSERT_EQ(dst->GetPixels()[i], RefGeneral(sprite[i], dest[i], color))
                    << "round " << round << " texel " << std::hex << sprite[i] << " over " << dest[i] << " colour "
                    << color.ToInt();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, GeneralBlitAllAlphas, test::AllKernelForms());

// A palettized source drawn again and again in changing colours by the general path (it
// caches what it takes from its colour table per colour), over rows where opaque pixels and
// others share registers.
using PaletteBlitAgainstReference = test::KernelFormTest<>;

TEST_P(PaletteBlitAgainstReference, EveryColourMatches)
{
    std::mt19937 rng(5);
    // Some colours return after others, such as the first in third place and (0, 0, 0, 127) at the
    // end. Terms cached for the colour in between must not be reused for them.
    const Color colours[] = {Color(30, 200, 90, 170), Color(250, 240, 200, 255), Color(30, 200, 90, 170),
                             Color(0, 0, 0, 127),     Color(128, 128, 128, 255), Color::White,
                             Color(255, 255, 255, 128), Color(0, 0, 0, 127)};
    for (int round = 0; round < 40; ++round) {
        const int sw = int(rng() % 23) + 1, sh = int(rng() % 4) + 1;
        uint32_t inks[16];
        for (uint32_t& ink : inks)
            ink = rng() & 0xFFFFFF;
        std::vector<uint32_t> sprite(size_t(sw) * sh);
        // Four alphas and sixteen inks allow at most 64 distinct values, so the conversion to
        // palette form can succeed.
        for (uint32_t& p : sprite)
            p = std::array<uint32_t, 4>{0, 255, 0x40, 0xC3}[rng() % 4] << 24 | inks[rng() % 16];
        std::unique_ptr<MemoryImage> src(MakeImage(sprite, sw, sh));
        ASSERT_TRUE(src->ConvertToPalette());
        for (const Color& color : colours) {
            std::vector<uint32_t> dest(size_t(sw) * sh);
            // About one pixel in five gets a random alpha and the rest are opaque, which mixes
            // both kinds within a row.
            for (uint32_t& p : dest)
                p = rng() % 5 == 0 ? rng() : 0xFF000000 | (rng() & 0xFFFFFF);
            std::unique_ptr<MemoryImage> dst(MakeImage(dest, sw, sh));
            dst->BlitAt(src.get(), 0, 0, Rect(0, 0, sw, sh), color, 0);
            // A small destination can turn out wholly opaque by chance, down to a single pixel,
            // and white then takes the fast path; the reference has to switch with it.
            const bool fast = !dst->mHasAlpha && !dst->mHasTrans && color == Color::White;
            for (size_t i = 0; i < dest.size(); ++i)
                ASSERT_EQ(dst->GetPixels()[i], fast ? RefFast(sprite[i], dest[i]) : RefGeneral(sprite[i], dest[i], color))
                    << "round " << round << " pixel " << i << " colour " << std::hex << color.ToInt();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, PaletteBlitAgainstReference, test::AllKernelForms());

// Eight seeds times four kernel forms make 32 runs of 300 rounds each, less those skipped for lack
// of a form. The form comes last in the tuple because KernelFormTest reads the last element.
INSTANTIATE_TEST_SUITE_P(Seeds, BlitAgainstReference,
                         ::testing::Combine(::testing::Values(1, 2, 3, 4, 5, 6, 7, 8),
                                            test::AllKernelForms()));

} // namespace
} // namespace Mivo
