#include "framework/images/SurfaceBlitters.h"

#include "framework/graphics/NativeDisplay.h"
#include "framework/images/MemoryImage.h"

#include "tests/framework/images/KernelFormTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Mivo {
namespace {

namespace SB = SurfaceBlitters;

// A surface layout with the display format that goes with it.
struct Layout {
    const char* mName;
    int mBitCount;
    uint32_t mRed, mGreen, mBlue;
    bool mRGBOrder;
};

const Layout k32{"32", 32, 0xFF0000, 0xFF00, 0xFF, true};
const Layout k32Bgr{"32bgr", 32, 0xFF, 0xFF00, 0xFF0000, false};
const Layout k565{"565", 16, 0xF800, 0x7E0, 0x1F, true};
const Layout k555{"555", 16, 0x7C00, 0x3E0, 0x1F, true};
const Layout k444{"444", 16, 0xF00, 0xF0, 0xF, true};

// A surface in memory with padding at the end of every row and a guard row above and below,
// all filled with a pattern, so that a stray write anywhere shows. `bottomUp` stores the rows
// last first, addressed with a negative pitch.
class TestSurface {
public:
    static constexpr int kPad = 3;

    TestSurface(const Layout& layout, int width, int height, bool bottomUp = false)
        : mLayout(layout), mWidth(width), mHeight(height), mBytes(layout.mBitCount / 8),
          mStride((width + kPad) * mBytes), mStorage(size_t(mStride) * (height + 2)), mBottomUp(bottomUp)
    {
        for (size_t i = 0; i < mStorage.size(); ++i)
            mStorage[i] = uint8_t(i * 37 + 11);
        mDisplay.SetPixelFormat(layout.mBitCount, layout.mRed, layout.mGreen, layout.mBlue);
        for (int c = 0; c < 3; ++c) {
            const int bits = c == 0 ? mDisplay.mRedBits : c == 1 ? mDisplay.mGreenBits : mDisplay.mBlueBits;
            mTables[c] = NativeDisplay::BuildSaturationTable(bits);
        }
    }

    SB::Target Target()
    {
        SB::Target t;
        t.mFirst = RowAddress(0);
        t.mPitch = mBottomUp ? -mStride : mStride;
        t.mBitCount = mLayout.mBitCount;
        t.mRedMask = mLayout.mRed;
        t.mGreenMask = mLayout.mGreen;
        t.mBlueMask = mLayout.mBlue;
        t.mWidth = mWidth;
        t.mHeight = mHeight;
        return t;
    }
    SB::Format Format() const
    {
        return SB::MakeFormat(mDisplay, mTables[0].data(), mTables[1].data(), mTables[2].data(), mLayout.mRGBOrder);
    }
    const NativeDisplay& Display() const { return mDisplay; }

    uint32_t Get(int x, int y)
    {
        uint32_t v = 0;
        std::memcpy(&v, RowAddress(y) + x * mBytes, size_t(mBytes));
        return v;
    }
    void Set(int x, int y, uint32_t v) { std::memcpy(RowAddress(y) + x * mBytes, &v, size_t(mBytes)); }
    void Fill(uint32_t v)
    {
        for (int y = 0; y < mHeight; ++y)
            for (int x = 0; x < mWidth; ++x)
                Set(x, y, v);
    }

    // Every byte outside `area` (guard rows and padding included) as it was in `before`;
    // names the first byte that differs.
    std::string ChangedOutside(const std::vector<uint8_t>& before, const Rect& area)
    {
        for (size_t i = 0; i < mStorage.size(); ++i) {
            if (mStorage[i] == before[i])
                continue;
            const int storedRow = int(i / size_t(mStride)) - 1;
            const int y = mBottomUp ? mHeight - 1 - storedRow : storedRow;
            const int x = int(i % size_t(mStride)) / mBytes;
            const bool inside = storedRow >= 0 && storedRow < mHeight && x < mWidth && x >= area.mX &&
                                x < area.mX + area.mWidth && y >= area.mY && y < area.mY + area.mHeight;
            if (!inside)
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
        return "";
    }
    bool ChangedInside(const std::vector<uint8_t>& before) const { return mStorage != before; }
    std::vector<uint8_t> Snapshot() const { return mStorage; }

private:
    uint8_t* RowAddress(int y)
    {
        const int stored = mBottomUp ? mHeight - 1 - y : y;
        return mStorage.data() + size_t(stored + 1) * size_t(mStride);
    }

    Layout mLayout;
    int mWidth, mHeight, mBytes, mStride;
    std::vector<uint8_t> mStorage;
    bool mBottomUp;
    NativeDisplay mDisplay;
    std::vector<int> mTables[3];
};

// A source picture with the forms the blits read, made by a memory image for `display`.
class TestSource {
public:
    TestSource(const std::vector<uint32_t>& argb, int width, int height, const NativeDisplay& display,
               bool palettized = false)
    {
        mImage.SetPixels(argb.data(), width, height, true);
        if (palettized) {
            EXPECT_TRUE(mImage.ConvertToPalette());
        }
        mImage.UpdateAlphaFlags();
        mNative = mImage.GetNativeData(display);
        mAlphaRuns = mImage.GetAlphaRunLengths();
        mAdditiveRuns = mImage.GetAdditiveRunLengths(display);
        // Reading the pixels of a palettized picture would drop its palette.
        mColors = palettized ? mImage.mPaletteColors : mImage.GetPixels();
    }

    SB::Source Normal() const { return Make(mAlphaRuns); }
    SB::Source Additive() const { return Make(mAdditiveRuns); }
    MemoryImage& Image() { return mImage; }

private:
    SB::Source Make(const uint8_t* runs) const
    {
        SB::Source s;
        s.mNative = mNative;
        s.mColors = mColors;
        s.mIndices = mImage.mPaletteIndices;
        s.mRuns = runs;
        s.mWidth = mImage.GetWidth();
        s.mHasTrans = mImage.mHasTrans;
        return s;
    }

    MemoryImage mImage;
    const uint32_t* mNative = nullptr;
    const uint8_t* mAlphaRuns = nullptr;
    const uint8_t* mAdditiveRuns = nullptr;
    const uint32_t* mColors = nullptr;
};

TEST(SurfaceBlittersTest, FillAndLineValuesPerLayout)
{
    const Color white = Color::White;
    struct Case {
        const char* mWhat;
        Layout mLayout;
        uint32_t mBefore;
        std::function<void(TestSurface&)> mDraw;
        uint32_t mExpected;
    };
    auto fill = [](const Color& c) {
        return [c](TestSurface& s) { SB::FillRectangleNormal(s.Target(), Rect(1, 1, 2, 2), c); };
    };
    auto add = [](const Color& c) {
        return [c](TestSurface& s) { SB::FillRectangleAdditive(s.Target(), s.Format(), Rect(1, 1, 2, 2), c); };
    };
    auto line = [](const Color& c) {
        return [c](TestSurface& s) { SB::DrawLineNormal(s.Target(), 1, 1, 2, 2, c); };
    };
    auto addLine = [](const Color& c) {
        return [c](TestSurface& s) { SB::DrawLineAdditive(s.Target(), s.Format(), 1, 1, 2, 2, c); };
    };
    const Case cases[] = {
        // Opaque white: scaled plus one on 16 bits, scaled on 32 bits, rounded for lines.
        {"white fill", k565, 0x1234, fill(white), 0xFFFF},
        {"white fill", k555, 0x1234, fill(white), 0x7FFF},
        {"white fill", k32, 0x123456, fill(white), 0xFEFEFE},
        {"white line", k565, 0x1234, line(white), 0xF7DE},
        {"white line", k32, 0x123456, line(white), 0xFEFEFE},
        // (200, 100, 50) at alpha 128 over mid grey: the premultiplied colour plus half the
        // destination, each with its family's rounding.
        {"translucent fill", k565, 0x8410, fill(Color(200, 100, 50, 128)), 0xA38B},
        {"translucent fill", k32, 0x808080, fill(Color(200, 100, 50, 128)), 0xA47259},
        {"translucent line", k565, 0x8410, line(Color(200, 100, 50, 128)), 0xA38B},
        {"translucent line", k32, 0x808080, line(Color(200, 100, 50, 128)), 0xA47259},
        // Additive: saturates at the full mask; alpha 0 adds nothing.
        {"additive fill", k565, 0x1234, add(white), 0xFFFF},
        {"additive fill", k555, 0x1234, add(white), 0x7FFF},
        {"additive fill", k32, 0x102030, add(white), 0xFFFFFF},
        {"additive fill, alpha 0", k565, 0x1234, add(Color(255, 255, 255, 0)), 0x1234},
        {"additive fill, alpha 0", k32, 0x102030, add(Color(255, 255, 255, 0)), 0x102030},
        {"additive fill", k565, 0x0841, add(Color(64, 128, 255, 255)), 0x4C5F},
        // Channels past 255 count by their low byte, as in the packed colour.
        {"additive fill, channels past 255", k565, 0x0841, add(Color(320, 384, 511, 511)), 0x4C5F},
        {"additive line", k32, 0x102030, addLine(Color(64, 128, 255, 128)), 0x3060B0},
    };
    for (const Case& c : cases) {
        TestSurface surface(c.mLayout, 4, 4);
        surface.Fill(c.mBefore);
        c.mDraw(surface);
        EXPECT_EQ(surface.Get(1, 1), c.mExpected) << c.mWhat << " on " << c.mLayout.mName;
        EXPECT_EQ(surface.Get(2, 2), c.mExpected) << c.mWhat << " on " << c.mLayout.mName;
        EXPECT_EQ(surface.Get(0, 0), c.mBefore) << c.mWhat << " on " << c.mLayout.mName;
    }
}

TEST(SurfaceBlittersTest, LineStepsFromTheDoubleEndPoints)
{
    TestSurface surface(k32, 12, 5);
    surface.Fill(0);
    SB::DrawLineNormal(surface.Target(), 0.5, 0.5, 10.5, 3.2, Color::White);
    const int expected[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1},
                               {6, 2}, {7, 2}, {8, 2}, {9, 3}, {10, 3}};
    int drawn = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 12; ++x)
            drawn += surface.Get(x, y) != 0;
    EXPECT_EQ(drawn, 11);
    for (const auto& p : expected)
        EXPECT_EQ(surface.Get(p[0], p[1]), 0xFEFEFEu) << p[0] << ", " << p[1];
}

TEST(SurfaceBlittersTest, SmoothLineEdges)
{
    // Truncated end points that coincide: that pixel alone, blended twice.
    TestSurface point(k32, 8, 8);
    point.Fill(0);
    const auto before = point.Snapshot();
    SB::DrawSmoothLineNormal(point.Target(), 5.2, 5.7, 5.9, 5.1, Color::White);
    EXPECT_EQ(point.ChangedOutside(before, Rect(5, 5, 1, 1)), "");
    EXPECT_NE(point.Get(5, 5), 0u);

    // A line inside one row that rises: drawn from its upper end, so the row below gets
    // more of the line where the line is lower, and both directions draw the same.
    TestSurface down(k32, 12, 6), up(k32, 12, 6);
    down.Fill(0);
    up.Fill(0);
    SB::DrawSmoothLineNormal(down.Target(), 0, 2.9, 10, 2.1, Color::White);
    SB::DrawSmoothLineNormal(up.Target(), 10, 2.1, 0, 2.9, Color::White);
    EXPECT_EQ(down.Snapshot(), up.Snapshot());
    EXPECT_LT(down.Get(9, 3), down.Get(1, 3));

    // Lines ending on the last column and the last row: no neighbour beyond the surface.
    for (const Layout& layout : {k32, k565, k444}) {
        TestSurface surface(layout, 8, 8);
        const auto start = surface.Snapshot();
        SB::DrawSmoothLineNormal(surface.Target(), 5.5, 0.25, 7.25, 7.5, Color(10, 200, 90, 255));
        SB::DrawSmoothLineNormal(surface.Target(), 0.5, 5.75, 7.5, 7.25, Color(10, 200, 90, 100));
        EXPECT_EQ(surface.ChangedOutside(start, Rect(0, 0, 8, 8)), "") << layout.mName;
    }
}

// Sources for the blit tests.
std::vector<uint32_t> Opaque(std::initializer_list<uint32_t> rgb)
{
    std::vector<uint32_t> out;
    for (uint32_t c : rgb)
        out.push_back(0xFF000000 | c);
    return out;
}

TEST(SurfaceBlittersTest, BlitValues)
{
    TestSurface s565(k565, 4, 2);
    // Alpha 128, colour (200, 100, 50): native 0x6183; the white destination keeps 16/32.
    TestSource partial({0x80C86432}, 1, 1, s565.Display());
    s565.Fill(0xFFFF);
    SB::BlitRuns(s565.Target(), partial.Normal(), 0, 0, Rect(0, 0, 1, 1), Color::White, false);
    EXPECT_EQ(s565.Get(0, 0), 0x7BEFu + 0x6183u);

    // A grey colour scales with one 5-bit factor (100 >> 3 = 12); a colour off grey by one
    // step scales each channel by its own 8-bit modulator.
    TestSource white({0xFFFFFFFF}, 1, 1, s565.Display());
    SB::BlitRuns(s565.Target(), white.Normal(), 1, 0, Rect(0, 0, 1, 1), Color(100, 100, 100, 255), false);
    SB::BlitRuns(s565.Target(), white.Normal(), 2, 0, Rect(0, 0, 1, 1), Color(100, 99, 100, 255), false);
    EXPECT_EQ(s565.Get(1, 0), 0x5AEBu);
    EXPECT_EQ(s565.Get(2, 0), 0x630Cu);

    // Mirrored: the first source column lands at x + 2.
    TestSurface s32(k32, 5, 1);
    s32.Fill(0);
    TestSource three(Opaque({0x112233, 0x445566, 0x778899}), 3, 1, s32.Display());
    SB::BlitRuns(s32.Target(), three.Normal(), 1, 0, Rect(0, 0, 3, 1), Color::White, true);
    EXPECT_EQ(s32.Get(3, 0), 0xFF112233u);
    EXPECT_EQ(s32.Get(1, 0), 0xFF778899u);
    SB::BlitAdditiveRuns(s32.Target(), s32.Format(), three.Additive(), 1, 0, Rect(0, 0, 3, 1), Color::White, true);
    EXPECT_EQ(s32.Get(3, 0), 0x224466u);

    // Straight from colours on a 32-bit ordered surface: the top byte comes out 0.
    s32.Fill(0x00804020);
    TestSource half({0x80FF0000}, 1, 1, s32.Display());
    SB::BlitBlendColors(s32.Target(), s32.Format(), half.Normal(), 0, 0, Rect(0, 0, 1, 1));
    EXPECT_EQ(s32.Get(0, 0), 0x00BF2010u);

    // The copy skips native words of alpha 0 when the source has transparency.
    s32.Fill(0x55);
    TestSource keyed({0xFF102030, 0x00000000}, 2, 1, s32.Display());
    SB::BlitCopy(s32.Target(), keyed.Normal(), 0, 0, Rect(0, 0, 2, 1));
    EXPECT_EQ(s32.Get(0, 0), 0xFF102030u);
    EXPECT_EQ(s32.Get(1, 0), 0x55u);
}

TEST(SurfaceBlittersTest, RotatedAtAngleZeroWeighsTheSource254)
{
    // As a blit at a whole-pixel position: each sample takes 254/256 of its texel; the source
    // rect's first and last columns and its last row are not drawn.
    TestSurface s32(k32, 6, 5);
    s32.Fill(0);
    TestSource white(std::vector<uint32_t>(12, 0xFFFFFFFF), 4, 3, s32.Display());
    const DoubleRect area(1, 1, 4, 3);
    SB::BlitRotated(s32.Target(), s32.Format(), white.Normal(), Rect(0, 0, 4, 3), area, 1, 1, 0, 0, 0.0,
                    Color::White, false);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool drawn = (x == 2 || x == 3) && (y == 1 || y == 2);
            EXPECT_EQ(s32.Get(x, y), drawn ? 0xFDFDFDu : 0u) << x << ", " << y;
        }

    struct Case {
        Layout mLayout;
        Color mColor;
        bool mAdditive;
        uint32_t mBefore, mExpected;
    };
    const Case cases[] = {
        {k32, Color::White, true, 0, 0xFCFCFC},  // added at 255/256
        {k32, Color(255, 255, 255, 128), true, 0, 0x7E7E7E},
        {k32Bgr, Color::White, false, 0x808080, 0xFEFEFE},
        {k565, Color::White, false, 0, 0xFFFF},
        {k565, Color::White, true, 0x0841, 0xFFFF},
        {k444, Color::White, false, 0, 0xFFF},
        {k32, Color(255, 0, 0, 255), false, 0, 0xFC0000},
    };
    for (const Case& c : cases) {
        TestSurface s(c.mLayout, 6, 5);
        s.Fill(c.mBefore);
        TestSource source(std::vector<uint32_t>(12, 0xFFFFFFFF), 4, 3, s.Display());
        SB::BlitRotated(s.Target(), s.Format(), source.Normal(), Rect(0, 0, 4, 3), area, 1, 1, 0, 0, 0.0, c.mColor,
                        c.mAdditive);
        EXPECT_EQ(s.Get(2, 1), c.mExpected) << c.mLayout.mName << (c.mAdditive ? " additive" : " normal");
        EXPECT_EQ(s.Get(1, 1), c.mBefore) << c.mLayout.mName;
    }
}

TEST(SurfaceBlittersTest, StretchedNearestPixel)
{
    TestSurface s(k32, 6, 1);
    s.Fill(0);
    TestSource three(Opaque({0x000001, 0x000002, 0x000003}), 3, 1, s.Display());
    SB::BlitStretched(s.Target(), s.Format(), three.Normal(), Rect(0, 0, 6, 1), DoubleRect(0, 0, 3, 1),
                      Color::White, false, false);
    const uint32_t doubled[] = {1, 1, 2, 2, 3, 3};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(s.Get(x, 0), 0xFF000000u | doubled[x]) << x;

    s.Fill(0);
    TestSource six(Opaque({1, 2, 3, 4, 5, 6}), 6, 1, s.Display());
    SB::BlitStretched(s.Target(), s.Format(), six.Normal(), Rect(0, 0, 3, 1), DoubleRect(0, 0, 6, 1),
                      Color::White, false, true);
    EXPECT_EQ(s.Get(2, 0), 0xFF000001u);
    EXPECT_EQ(s.Get(1, 0), 0xFF000003u);
    EXPECT_EQ(s.Get(0, 0), 0xFF000005u);

    // Alpha 0 is skipped in the normal white loop; the other loops add or blend.
    s.Fill(0x10);
    TestSource gap({0xFF202020, 0x00000000}, 2, 1, s.Display());
    SB::BlitStretched(s.Target(), s.Format(), gap.Normal(), Rect(0, 0, 2, 1), DoubleRect(0, 0, 2, 1),
                      Color::White, false, false);
    EXPECT_EQ(s.Get(0, 0), 0xFF202020u);
    EXPECT_EQ(s.Get(1, 0), 0x10u);
    SB::BlitStretched(s.Target(), s.Format(), gap.Normal(), Rect(0, 0, 2, 1), DoubleRect(0, 0, 2, 1),
                      Color::White, true, false);
    EXPECT_EQ(s.Get(0, 0), 0x404040u);
    EXPECT_EQ(s.Get(1, 0), 0x10u);

    // On 16 bits the same per-channel forms: alpha 128 (native 0x6183) over white keeps half.
    TestSurface s565(k565, 2, 1);
    s565.Fill(0xFFFF);
    TestSource partial({0x80C86432}, 1, 1, s565.Display());
    SB::BlitStretched(s565.Target(), s565.Format(), partial.Normal(), Rect(0, 0, 2, 1), DoubleRect(0, 0, 1, 1),
                      Color::White, false, false);
    EXPECT_EQ(s565.Get(0, 0), 0x7BEFu + 0x6183u);
    EXPECT_EQ(s565.Get(1, 0), 0x7BEFu + 0x6183u);
}

// The block forms of whole runs (copies, the 32-bit over operator, grey tint and saturating
// add in each form of the row kernels, whole registers and a part) give the bits of the per-pixel
// formulas: a blit left to right matches the mirrored blit of the mirrored source, whose walk
// goes pixel by pixel, and the white add matches each channel's saturated sum.
using SurfaceRunForms = test::KernelFormTest<>;

TEST_P(SurfaceRunForms, MatchThePixelFormulas)
{
    constexpr int kWidth = 23, kHeight = 3;
    std::vector<uint32_t> picture(kWidth * kHeight), flipped(picture.size());
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Row 0 opaque, row 1 partial, row 2 mixed with transparent pixels.
            const uint32_t alpha = y == 0 ? 255 : y == 1 ? 1 + next() % 254 : next() % 3 * 127;
            picture[size_t(y * kWidth + x)] = alpha << 24 | (next() >> 8 & 0xFFFFFF) | 0x010101;
        }
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            flipped[size_t(y * kWidth + x)] = picture[size_t(y * kWidth + kWidth - 1 - x)];
    const Rect all(0, 0, kWidth, kHeight);

    for (const Layout& layout : {k32, k565, k555}) {
        TestSurface straight(layout, kWidth + 2, kHeight), mirrored(layout, kWidth + 2, kHeight);
        TestSource source(picture, kWidth, kHeight, straight.Display());
        TestSource reversed(flipped, kWidth, kHeight, straight.Display());
        // White, then grey tints over the result (translucent ones blend opaque runs too).
        for (const Color& color : {Color::White, Color(255, 255, 255, 128), Color(90, 90, 90, 200),
                                   Color(128, 128, 128, 255)}) {
            SB::BlitRuns(straight.Target(), source.Normal(), 1, 0, all, color, false);
            SB::BlitRuns(mirrored.Target(), reversed.Normal(), 1, 0, all, color, true);
            EXPECT_EQ(straight.Snapshot(), mirrored.Snapshot()) << layout.mName << " colour " << std::hex
                                                                << color.ToInt();
        }

        std::vector<uint32_t> before(size_t(kWidth * kHeight));
        for (int i = 0; i < kWidth * kHeight; ++i)
            before[size_t(i)] = straight.Get(1 + i % kWidth, i / kWidth);
        SB::BlitAdditiveRuns(straight.Target(), straight.Format(), source.Additive(), 1, 0, all, Color::White, false);
        const uint32_t* native = source.Additive().mNative;
        const uint32_t masks[3] = {layout.mRed, layout.mGreen, layout.mBlue};
        for (int i = 0; i < kWidth * kHeight; ++i) {
            // Black native pixels (alpha 0) form runs of their own, which are skipped.
            uint32_t expected = before[size_t(i)];
            if ((native[i] & 0xFFFFFF) != 0) {
                expected = 0;
                for (uint32_t m : masks) {
                    const int shift = std::countr_zero(m);
                    const uint32_t sum = ((before[size_t(i)] & m) >> shift) + ((native[i] & m) >> shift);
                    expected |= std::min(sum, m >> shift) << shift;
                }
            }
            ASSERT_EQ(straight.Get(1 + i % kWidth, i / kWidth), expected) << layout.mName << " pixel " << i;
        }
    }
}

// The tinted, scaled and palettized rows on 32-bit surfaces, clipped and whole, against the
// per-pixel walk of the mirrored blit of the mirrored picture. The picture's rows hold long
// runs of each class, a long visible span of opaque and partial runs of one to three pixels,
// runs that end at the row's edge, and random classes; the clips start and end inside runs.
TEST_P(SurfaceRunForms, TintedAndPaletteRowsMatchThePixelFormulas)
{
    constexpr int kWidth = 61, kHeight = 5;
    uint32_t seed = 777;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    // 25 colours at eight alphas and one transparent word: a palette of at most 201 entries.
    uint32_t colours[25];
    for (uint32_t& c : colours)
        c = next() >> 8 & 0xFFFFFF;
    const uint32_t alphas[] = {255, 1, 60, 127, 128, 200, 254, 255};
    auto pixel = [&](int cls) {
        if (cls == 0)
            return 0u;
        const uint32_t alpha = cls == 1 ? 255 : alphas[1 + next() % 6];
        return alpha << 24 | colours[next() % 25];
    };
    std::vector<uint32_t> picture(kWidth * kHeight), flipped(picture.size());
    for (int x = 0; x < kWidth; ++x) {
        // Classes: 0 transparent, 1 opaque, 2 partial.
        const int classes[kHeight] = {1, 2, 1 + x / (1 + x % 3) % 2, x < 17 ? 0 : x < 37 ? 1 : 2, int(next() % 3)};
        for (int y = 0; y < kHeight; ++y)
            picture[size_t(y * kWidth + x)] = pixel(classes[y]);
    }
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            flipped[size_t(y * kWidth + x)] = picture[size_t(y * kWidth + kWidth - 1 - x)];

    const Color colors[] = {Color::White,           Color(128, 128, 128, 255), Color(90, 90, 90, 200),
                            Color(40, 200, 90, 255), Color(181, 50, 60, 255),   Color(0, 0, 0, 114),
                            Color(40, 200, 90, 120)};
    const Rect clips[] = {Rect(0, 0, kWidth, kHeight), Rect(5, 1, 50, 4), Rect(30, 0, 1, kHeight),
                          Rect(54, 0, 7, kHeight), Rect(18, 2, 9, 3)};
    for (const Layout& layout : {k32, k32Bgr})
        for (bool palettized : {false, true})
            for (const Color& color : colors)
                for (const Rect& clip : clips) {
                    TestSurface straight(layout, kWidth + 2, kHeight), mirrored(layout, kWidth + 2, kHeight);
                    TestSource source(picture, kWidth, kHeight, straight.Display(), palettized);
                    TestSource reversed(flipped, kWidth, kHeight, straight.Display(), palettized);
                    const Rect back(kWidth - clip.mX - clip.mWidth, clip.mY, clip.mWidth, clip.mHeight);
                    SB::BlitRuns(straight.Target(), source.Normal(), 1, 0, clip, color, false);
                    SB::BlitRuns(mirrored.Target(), reversed.Normal(), 1, 0, back, color, true);
                    EXPECT_EQ(straight.Snapshot(), mirrored.Snapshot())
                        << layout.mName << (palettized ? " palettized" : "") << " colour " << std::hex
                        << color.ToInt() << std::dec << " clip " << clip.mX << ", " << clip.mY << ", "
                        << clip.mWidth << " x " << clip.mHeight;
                }
}

INSTANTIATE_TEST_SUITE_P(Forms, SurfaceRunForms, test::AllKernelForms());

// Every body in every combination of layout, colour, source kind, mode and direction, on a
// padded surface (and a bottom-up one): nothing outside the drawn rectangle changes.
TEST(SurfaceBlittersTest, EveryCombinationStaysInsideItsRectangle)
{
    std::vector<uint32_t> picture(7 * 5);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = (i % 4 == 0 ? 0u : i % 4 == 1 ? 0xFF000000u : uint32_t(i * 29) << 24) | uint32_t(i * 0x10305);
    const Color colors[] = {Color::White, Color(128, 128, 128, 255), Color(40, 200, 90, 255),
                            Color(40, 200, 90, 120)};
    const Rect src(2, 1, 5, 4); // reaches the picture's last column and row
    const Rect at(3, 2, 5, 4);

    int runs = 0;
    for (const Layout& layout : {k32, k32Bgr, k565, k555, k444})
        for (bool bottomUp : {false, true})
            for (bool palettized : {false, true})
                for (const Color& color : colors) {
                    TestSurface s(layout, 13, 11, bottomUp);
                    TestSource source(picture, 7, 5, s.Display(), palettized);
                    auto check = [&](const char* what, const Rect& area, const std::function<void()>& draw) {
                        const auto before = s.Snapshot();
                        draw();
                        ++runs;
                        EXPECT_EQ(s.ChangedOutside(before, area), "")
                            << what << " on " << layout.mName << (bottomUp ? " bottom-up" : "")
                            << (palettized ? " palettized" : "") << " colour " << std::hex << color.ToInt();
                    };
                    const auto t = s.Target();
                    const auto f = s.Format();
                    check("fill", at, [&] { SB::FillRectangleNormal(t, at, color); });
                    check("additive fill", at, [&] { SB::FillRectangleAdditive(t, f, at, color); });
                    check("line", Rect(2, 3, 9, 5), [&] { SB::DrawLineNormal(t, 10.7, 3.2, 2.1, 7.9, color); });
                    check("additive line", Rect(2, 3, 9, 5),
                          [&] { SB::DrawLineAdditive(t, f, 2.1, 7.9, 10.7, 3.2, color); });
                    check("smooth line", Rect(2, 3, 10, 6),
                          [&] { SB::DrawSmoothLineNormal(t, 10.7, 3.2, 2.1, 7.9, color); });
                    check("blend colours", at,
                          [&] { SB::BlitBlendColors(t, f, source.Normal(), at.mX, at.mY, src); });
                    check("copy", at, [&] { SB::BlitCopy(t, source.Normal(), at.mX, at.mY, src); });
                    for (bool mirrored : {false, true}) {
                        check("runs", at,
                              [&] { SB::BlitRuns(t, source.Normal(), at.mX, at.mY, src, color, mirrored); });
                        check("additive runs", at, [&] {
                            SB::BlitAdditiveRuns(t, f, source.Additive(), at.mX, at.mY, src, color, mirrored);
                        });
                        const Rect wide(0, 1, 13, 9);
                        check("stretch", wide, [&] {
                            SB::BlitStretched(t, f, source.Normal(), wide, DoubleRect(0.5, 0.25, 6.5, 4.5), color,
                                              false, mirrored);
                        });
                        check("additive stretch", wide, [&] {
                            SB::BlitStretched(t, f, source.Normal(), wide, DoubleRect(0.5, 0.25, 6.5, 4.5), color,
                                              true, mirrored);
                        });
                    }
                    for (double angle : {0.0, 0.6, 2.5, -1.2}) {
                        DoubleRect area;
                        ASSERT_TRUE(MemoryImage::ComputeRotatedBounds(3.5f, 2.25f, src, Rect(0, 0, 13, 11), angle,
                                                                      2.5f, 2.0f, area));
                        const Rect box(int(area.mX), int(area.mY), int(area.mWidth) + 1, int(area.mHeight) + 1);
                        for (bool additive : {false, true})
                            check("rotated", box, [&] {
                                SB::BlitRotated(t, f, source.Normal(), src, area, 3.5f, 2.25f, 2.5f, 2.0f, angle,
                                                color, additive);
                            });
                    }
                }
    EXPECT_GT(runs, 1000);
}

TEST(SurfaceBlittersTest, OtherBitCountsDrawNothing)
{
    const Layout k24{"24", 24, 0xFF0000, 0xFF00, 0xFF, true};
    TestSurface s(k24, 4, 4);
    const auto before = s.Snapshot();
    TestSource source({0xFFFFFFFF}, 1, 1, NativeDisplay::Default32());
    SB::FillRectangleNormal(s.Target(), Rect(0, 0, 4, 4), Color::White);
    SB::DrawSmoothLineNormal(s.Target(), 0, 0, 3, 3, Color::White);
    SB::BlitRuns(s.Target(), source.Normal(), 0, 0, Rect(0, 0, 1, 1), Color::White, false);
    EXPECT_FALSE(s.ChangedInside(before));
}

} // namespace
} // namespace Mivo
