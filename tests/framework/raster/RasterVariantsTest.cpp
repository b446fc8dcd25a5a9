// Per-pixel results of the drawing variants: one pixel drawn by one table entry, read back
// as a destination word.

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

#include "framework/raster/RasterizerInternal.h"

namespace Mivo {
namespace {

// Marks a row whose destination must survive. Run32 swaps it for the row's own dest before
// comparing, so a row that really expects this word as its result cannot be written.
constexpr uint32_t kUnchanged = 0xDEADBEEF;
constexpr RasterColor kWhite{255, 255, 255, 255};
constexpr uint32_t kWhiteA128 = 0x80FFFFFF;

// Colour interpolants in 16.16, alpha first; all zero for the textured cases.
struct Gouraud {
    // Signed, because a row may start below zero: RedAt(-1) checks that a negative alpha leaves
    // the pixel alone instead of wrapping to a large one.
    int32_t alpha, red, green, blue;
};
constexpr Gouraud kNoGouraud{0, 0, 0, 0};
constexpr Gouraud RedAt(int32_t alpha)
{
    // Alpha arrives already in 16.16 while red is shifted here, so a caller can step by one
    // fraction unit: 0xF00000 is exactly 240.0 and 0xF00001 lies just above it.
    return {alpha, 255 << 16, 0, 0};
}

// Draws pixel (0, 0) with one table entry: a triangle whose only pixel inside the
// one-pixel clip is (0, 0), sampling the centre of texel (0, 0) of a one-texel texture
// (its filtered neighbours lie outside the texture).
template <class Word>
Word DrawOne(int entry, Word dest, uint32_t texel, RasterColor color, Gouraud g, uint32_t u = 0x8000)
{
    // All three vertices carry the same interpolants and texture coordinates, so the gradients are
    // zero and the pixel receives exactly the values passed in, wherever it lies in the triangle.
    RasterFixedVertex v[3];
    // The legs are two pixels long so that the centre of pixel (0, 0) is well inside. The other
    // pixels the triangle touches are removed by the clip.
    const int32_t xy[3][2] = {{0, 0}, {2 << 16, 0}, {0, 2 << 16}};
    for (int i = 0; i < 3; ++i)
        v[i] = RasterFixedVertex{xy[i][0], xy[i][1], g.alpha, g.red, g.green, g.blue, int32_t(u), 0x8000};
    RasterTexture texture{&texel, 1, 1};
    // The clip also protects memory: dest is a single local word, so a write to any other pixel
    // would land outside it.
    RasterClipBounds clip{0, 0, 1, 1};
    RasterizerVariantTable[entry](v, &dest, sizeof(Word) * 4, &texture, &color, &clip);
    return dest;
}

class RasterVariantsTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, since DrawOne and the table test both read the
    // table directly and never fill it themselves.
    static void SetUpTestSuite() { InitRasterizerTable(); }
};

struct Case32 {
    const char* what;
    int flags; // within the group
    uint32_t texel;
    RasterColor color;
    Gouraud gouraud;
    uint32_t dest;
    uint32_t expected; // kUnchanged: the destination stays as it was
};

// The array is taken by reference so that N is deduced and rows can be added freely. The group is
// the offset of a 32-entry block in the table, and a row's flags select the entry within it.
template <size_t N>
void Run32(const Case32 (&cases)[N], int group)
{
    for (const Case32& c : cases) {
        uint32_t got = DrawOne<uint32_t>(group + c.flags, c.dest, c.texel, c.color, c.gouraud);
        // An untouched row is compared with its whole destination word, so a changed top byte
        // fails too.
        uint32_t want = c.expected == kUnchanged ? c.dest : c.expected;
        EXPECT_EQ(got, want) << c.what << std::hex << ": got 0x" << got << ", want 0x" << want;
    }
}

// Covers group 0x00, where the destination's alpha weighs in and is itself rewritten. The rows sit
// on both sides of each cut-off: texel alpha 8 leaves the pixel, 9 blends and 240 is opaque,
// whereas interpolated alpha still blends at exactly 240.0 and turns opaque only above it.
TEST_F(RasterVariantsTest, Argb8888ComposesOverDestinationAlpha)
{
    // Most wanted values come from truncated products. Alpha 128 over black gives 255 * 128 >> 8 =
    // 127 (0x7F). Over black of alpha 128 the stored alpha is 191 (0xBF), and white's share is 255
    // * 127 / 191, truncated to 169 (0xA9). With flags 0x12 a weight of zero is not skipped, so
    // each byte loses one: 0xFF64C8FF becomes 0xFE63C7FE. Flags 0x1A do skip it.
    const Case32 cases[] = {
        {"T A, alpha 128 over white", 0x18, kWhiteA128, kWhite, kNoGouraud, 0xFFFFFFFF, 0xFFFEFEFE},
        {"T A, alpha 128 over black", 0x18, kWhiteA128, kWhite, kNoGouraud, 0xFF000000, 0xFF7F7F7F},
        {"T A, alpha 9 over black", 0x18, 0x09FFFFFF, kWhite, kNoGouraud, 0xFF000000, 0xFF080808},
        {"T A, alpha 8 leaves the pixel", 0x18, 0x08FFFFFF, kWhite, kNoGouraud, 0x12345678, kUnchanged},
        {"T A, alpha 240 is opaque", 0x18, 0xF0FFFFFF, kWhite, kNoGouraud, 0x00000000, 0xFFFFFFFF},
        {"T A, over transparent black", 0x18, kWhiteA128, kWhite, kNoGouraud, 0x00000000, 0x7FFEFEFE},
        {"T A, over black of alpha 128", 0x18, kWhiteA128, kWhite, kNoGouraud, 0x80000000, 0xBFA9A9A9},
        {"T, writes colour whatever alpha", 0x10, 0x00123456, kWhite, kNoGouraud, 0x00000000, 0xFF123456},
        {"T M, colour alpha 241", 0x12, 0xFFFFFFFF, {241, 255, 255, 255}, kNoGouraud, 0x00000000, 0xFFFEFEFE},
        {"T M, alpha 2 over transparent", 0x12, 0xFFFFFFFF, {2, 255, 255, 255}, kNoGouraud, 0x00654321, 0x00000000},
        {"T M, alpha 0 still rewrites", 0x12, 0xFFFFFFFF, {0, 255, 255, 255}, kNoGouraud, 0xFF64C8FF, 0xFE63C7FE},
        {"T M, weight 0 over transparent", 0x1A, 0xFFFFFFFF, {0, 255, 255, 255}, kNoGouraud, 0x00654321, kUnchanged},
        {"V, red at 240.0 blends", 0x04, 0, kWhite, RedAt(0xF00000), 0xFF000000, 0xFFEF0000},
        {"V, red above 240.0 is opaque", 0x04, 0, kWhite, RedAt(0xF00001), 0xFF000000, 0xFFFF0000},
        {"V, red at 8.0 leaves", 0x04, 0, kWhite, RedAt(0x80000), 0xFF000000, kUnchanged},
        {"V, red above 8.0", 0x04, 0, kWhite, RedAt(0x80001), 0xFF000000, 0xFF070000},
        {"V, alpha below zero leaves", 0x04, 0, kWhite, RedAt(-1), 0xFF000000, kUnchanged},
        {"V, white 128.0 over transparent", 0x04, 0, kWhite, {128 << 16, 255 << 16, 255 << 16, 255 << 16},
         0x00000000, 0x7FFEFEFE},
        {"V M, modulated at set-up", 0x06, 0, {255, 128, 255, 255}, {255 << 16, 255 << 16, 255 << 16, 255 << 16},
         0xFF000000, 0xFF7FFEFE},
        {"T A L, opaque white at a centre", 0x19, 0xFFFFFFFF, kWhite, kNoGouraud, 0xFF000000, 0xFFFDFDFD},
        {"T A L, alpha 128 over black", 0x19, kWhiteA128, kWhite, kNoGouraud, 0xFF000000, 0xFF7E7E7E},
        {"T A L, alpha 128 over transparent", 0x19, kWhiteA128, kWhite, kNoGouraud, 0x00000000, 0x7EFDFDFD},
        {"T A L, transparent footprint", 0x19, 0x00FFFFFF, kWhite, kNoGouraud, 0x12345678, kUnchanged},
    };
    Run32(cases, 0x00);
}

// Covers group 0x20, where the top byte of the destination does not affect the result and every
// written word gets 0xFF there. A skipped pixel keeps its old top byte, as 0x12345678 shows.
TEST_F(RasterVariantsTest, Rgb888BlendsWithoutDivision)
{
    // Both halves of a blend truncate: alpha 128 over white is (255 * 128 >> 8) + (255 * 127 >> 8)
    // = 127 + 126 = 253 (0xFD). Modulation truncates before the opacity test: colour alpha 241
    // becomes 240 and is opaque, while 240 becomes 239 and blends, so white is first 254 and then
    // 254 * 239 >> 8 = 237 (0xED).
    const Case32 cases[] = {
        {"T, colour of a transparent texel", 0x10, 0x00123456, kWhite, kNoGouraud, 0x00000000, 0xFF123456},
        {"T A, alpha 128 over white", 0x18, kWhiteA128, kWhite, kNoGouraud, 0xFFFFFFFF, 0xFFFDFDFD},
        {"T A, top byte is not read", 0x18, kWhiteA128, kWhite, kNoGouraud, 0x00FFFFFF, 0xFFFDFDFD},
        {"T A, alpha 9 over black", 0x18, 0x09FFFFFF, kWhite, kNoGouraud, 0xFF000000, 0xFF080808},
        {"T A, alpha 8 leaves the word", 0x18, 0x08FFFFFF, kWhite, kNoGouraud, 0x12345678, kUnchanged},
        {"T A, alpha 240 writes white", 0x18, 0xF0FFFFFF, kWhite, kNoGouraud, 0x00000000, 0xFFFFFFFF},
        {"T M, colour alpha 241", 0x12, 0xFFFFFFFF, {241, 255, 255, 255}, kNoGouraud, 0x00000000, 0xFFFEFEFE},
        {"T M, colour alpha 240 over black", 0x12, 0xFFFFFFFF, {240, 255, 255, 255}, kNoGouraud, 0xFF000000,
         0xFFEDEDED},
        {"T M, colour alpha 0 rewrites", 0x12, 0xFFFFFFFF, {0, 255, 255, 255}, kNoGouraud, 0x00010203, 0xFF000102},
        {"V, red at 240.0", 0x04, 0, kWhite, RedAt(0xF00000), 0xFF000000, 0xFFEF0000},
        {"V, red above 240.0", 0x04, 0, kWhite, RedAt(0xF00001), 0xFF000000, 0xFFFF0000},
        {"V, red at 8.0", 0x04, 0, kWhite, RedAt(0x80000), 0xFF000000, kUnchanged},
        {"V, red above 8.0", 0x04, 0, kWhite, RedAt(0x80001), 0xFF000000, 0xFF070000},
        {"T A L, opaque white", 0x19, 0xFFFFFFFF, kWhite, kNoGouraud, 0x00000000, 0xFFFDFDFD},
        {"T A L, alpha 128 over black", 0x19, kWhiteA128, kWhite, kNoGouraud, 0x00000000, 0xFF7E7E7E},
        {"T A L, alpha 128 over white", 0x19, kWhiteA128, kWhite, kNoGouraud, 0x00FFFFFF, 0xFFFDFDFD},
        {"T A L, transparent footprint", 0x19, 0x00FFFFFF, kWhite, kNoGouraud, 0x12345678, kUnchanged},
    };
    Run32(cases, 0x20);
}

TEST_F(RasterVariantsTest, TexelOutsideTheTextureReadsTransparentBlack)
{
    // A u of 0x18000 is 1.5 texels, past the single column. An entry without the 0x08 bit writes
    // that texel as black, while 0x38, which has it, sees zero alpha and keeps the destination.
    EXPECT_EQ(DrawOne<uint32_t>(0x10, 0x12345678, 0xFFFFFFFF, kWhite, kNoGouraud, 0x18000), 0xFF000000u);
    EXPECT_EQ(DrawOne<uint32_t>(0x38, 0x12345678, 0xFFFFFFFF, kWhite, kNoGouraud, 0x18000), 0x12345678u);
    EXPECT_EQ(DrawOne<uint16_t>(0x50, 0xFFFF, 0xFFFFFFFF, kWhite, kNoGouraud, 0x18000), 0);
}

// 16-bit cases give the fields (red, green, blue) for 5-6-5 and then for 5-5-5.
struct Fields {
    uint32_t r, g, b;
};
struct Case16 {
    const char* what;
    int flags;
    uint32_t texel;
    RasterColor color;
    Gouraud gouraud;
    uint32_t dest; // 0x00RRGGBB, packed by truncation
    Fields want565;
    Fields want555;
};
// No real field can reach 99, since the widest has six bits and ends at 63, so this cannot collide
// with a wanted result.
constexpr Fields kSame{99, 99, 99};

// Drops the low bits without rounding, so 0x123456 packs to (2, 13, 10) in 5-6-5 and to (2, 6, 10)
// in 5-5-5.
uint16_t Pack(uint32_t c, bool is565)
{
    uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return is565 ? uint16_t((r >> 3) << 11 | (g >> 2) << 5 | b >> 3) : uint16_t((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
}

// Bit 15 of a 5-5-5 word is discarded here, so comparisons through this function cannot notice it;
// FiveFiveFiveWritesClearBit15 compares the whole word for that reason.
Fields Unpack(uint16_t w, bool is565)
{
    if (is565)
        return {uint32_t(w >> 11), uint32_t((w >> 5) & 0x3F), uint32_t(w & 0x1F)};
    return {uint32_t((w >> 10) & 0x1F), uint32_t((w >> 5) & 0x1F), uint32_t(w & 0x1F)};
}

TEST_F(RasterVariantsTest, SixteenBitTwinsPackAndBlendTheirFields)
{
    const uint32_t white = 0xFFFFFF, black = 0;
    // The wanted fields fit a source scaled in 8 bits and a destination scaled by a 5-bit weight.
    // For alpha 128 over white the source is 127, which packs to 15 (green 31), and the
    // destination adds 31 * 15 >> 5 = 14 (green 63 * 15 >> 5 = 29), giving 29, 60, 29. Small
    // losses vanish in packing: a filtered 253 still yields 31 and 63.
    const Case16 cases[] = {
        {"T, transparent texel's colour", 0x10, 0x00123456, kWhite, kNoGouraud, black, {2, 13, 10}, {2, 6, 10}},
        {"T A, 128 over white", 0x18, kWhiteA128, kWhite, kNoGouraud, white, {29, 60, 29}, {29, 29, 29}},
        {"T A, 128 over black", 0x18, kWhiteA128, kWhite, kNoGouraud, black, {15, 31, 15}, {15, 15, 15}},
        {"T A, 239 over black", 0x18, 0xEFFFFFFF, kWhite, kNoGouraud, black, {29, 59, 29}, {29, 29, 29}},
        {"T A, 9 over black", 0x18, 0x09FFFFFF, kWhite, kNoGouraud, black, {1, 2, 1}, {1, 1, 1}},
        {"T A, 8 leaves", 0x18, 0x08FFFFFF, kWhite, kNoGouraud, 0x808080, kSame, kSame},
        {"T A, 240 writes white", 0x18, 0xF0FFFFFF, kWhite, kNoGouraud, black, {31, 63, 31}, {31, 31, 31}},
        {"T M, colour alpha 241", 0x12, 0xFFFFFFFF, {241, 255, 255, 255}, kNoGouraud, black, {31, 63, 31},
         {31, 31, 31}},
        {"T M, colour alpha 240", 0x12, 0xFFFFFFFF, {240, 255, 255, 255}, kNoGouraud, black, {29, 59, 29},
         {29, 29, 29}},
        {"T M, colour alpha 0 over white", 0x12, 0xFFFFFFFF, {0, 255, 255, 255}, kNoGouraud, white, {30, 61, 30},
         {30, 30, 30}},
        {"V, red at 240.0", 0x04, 0, kWhite, RedAt(0xF00000), black, {29, 0, 0}, {29, 0, 0}},
        {"V, red above 240.0", 0x04, 0, kWhite, RedAt(0xF00001), black, {31, 0, 0}, {31, 0, 0}},
        {"V, red at 8.0", 0x04, 0, kWhite, RedAt(0x80000), white, kSame, kSame},
        {"V, red above 8.0 over white", 0x04, 0, kWhite, RedAt(0x80001), white, {29, 59, 29}, {29, 29, 29}},
        {"V, red above 8.0 over black", 0x04, 0, kWhite, RedAt(0x80001), black, {0, 0, 0}, {0, 0, 0}},
        {"V, red at 128.0 over white", 0x04, 0, kWhite, RedAt(128 << 16), white, {29, 29, 14}, {29, 14, 14}},
        {"T A L, opaque white", 0x19, 0xFFFFFFFF, kWhite, kNoGouraud, black, {31, 63, 31}, {31, 31, 31}},
        {"T A L, transparent footprint", 0x19, 0x00FFFFFF, kWhite, kNoGouraud, 0x808080, kSame, kSame},
    };
    for (bool is565 : {true, false}) {
        for (const Case16& c : cases) {
            uint16_t dest = Pack(c.dest, is565);
            // The two formats occupy groups 0x40 and 0x60 with the same flags, so one row drives
            // both twins.
            uint16_t word = DrawOne<uint16_t>((is565 ? 0x40 : 0x60) + c.flags, dest, c.texel, c.color, c.gouraud);
            Fields want = is565 ? c.want565 : c.want555;
            Fields got = Unpack(word, is565);
            // Testing red alone is enough to recognise kSame. The wanted fields then come from the
            // packed destination, because packing has already dropped bits of c.dest.
            if (want.r == kSame.r)
                want = Unpack(dest, is565);
            EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b)
                << c.what << (is565 ? " (565)" : " (555)") << ": got (" << got.r << ", " << got.g << ", " << got.b
                << "), want (" << want.r << ", " << want.g << ", " << want.b << ")";
        }
    }
}

TEST_F(RasterVariantsTest, FiveFiveFiveWritesClearBit15)
{
    // The destination starts with bit 15 set, so a routine that carried the old bit over would
    // fail the comparison.
    uint16_t word = DrawOne<uint16_t>(0x78, 0xFFFF, kWhiteA128, kWhite, kNoGouraud);
    EXPECT_EQ(word, uint16_t(29 << 10 | 29 << 5 | 29));
}

TEST_F(RasterVariantsTest, TableHoldsOneRoutinePerCombination)
{
    std::set<RasterizerVariant> distinct;
    for (RasterizerVariant v : RasterizerVariantTable) {
        // Stops the test at the first empty entry, since a null would otherwise be counted as one
        // more distinct routine.
        ASSERT_NE(v, nullptr);
        distinct.insert(v);
    }
    // Each group has 16 entries with bit 0x10 and two distinct ones with 0x04 alone, so four
    // groups make 72. Two of those are shared between the 32-bit groups, leaving 70, and the
    // routine that draws nothing makes 71.
    EXPECT_EQ(distinct.size(), 71u);
    // With neither 0x08 nor 0x02 set, these entries write the texel as opaque without blending, so
    // both 32-bit groups can use the same routine.
    EXPECT_EQ(RasterizerVariantTable[0x10], RasterizerVariantTable[0x30]);
    EXPECT_EQ(RasterizerVariantTable[0x11], RasterizerVariantTable[0x31]);
    for (int group : {0x00, 0x20, 0x40, 0x60}) {
        // Without 0x10 or 0x04 there is no source to draw, whatever the other bits say. Without
        // 0x10 the bits 0x08 and 0x01 change nothing, so 0x0D equals 0x04 and 0x0F equals 0x06,
        // while 0x02 still selects a different routine.
        EXPECT_EQ(RasterizerVariantTable[group], &RasterizeTriangleNothing);
        EXPECT_EQ(RasterizerVariantTable[group + 0x0B], &RasterizeTriangleNothing);
        EXPECT_EQ(RasterizerVariantTable[group + 0x04], RasterizerVariantTable[group + 0x0D]);
        EXPECT_EQ(RasterizerVariantTable[group + 0x06], RasterizerVariantTable[group + 0x0F]);
        EXPECT_NE(RasterizerVariantTable[group + 0x04], RasterizerVariantTable[group + 0x06]);
    }
}

} // namespace
} // namespace Mivo
