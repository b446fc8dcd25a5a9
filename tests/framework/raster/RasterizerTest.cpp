// The rasterizer's front: variant choice, strip order, clipping, fan drawing and coverage.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "framework/raster/RasterizerInternal.h"

namespace Mivo {
namespace {

// Swaps in recorders for the whole table, noting each call's entry and vertices.
struct Recorded {
    // The table index this recorder was installed at, which tells the test which variant the
    // rasterizer picked.
    int entry;
    RasterFixedVertex v[3];
};
// Global because the table holds plain function pointers, which carry no state of their own.
// Record() empties it, so it must run before each draw whose calls are counted.
std::vector<Recorded> gCalls;

// The signature has no room for an index, so each table slot gets its own instantiation with the
// index baked in as a template argument.
template <int kEntry>
void Recorder(const RasterFixedVertex* v, void*, uint32_t, const RasterTexture*, const RasterColor*,
              const RasterClipBounds*)
{
    // Copies the three vertices, so the record stays valid after the rasterizer's own vertices are
    // gone.
    gCalls.push_back({kEntry, {v[0], v[1], v[2]}});
}

// The integer sequence unpacks into one assignment per slot through a comma fold: slot 0 gets
// Recorder<0>, slot 1 gets Recorder<1>, and so on.
template <int... kEntries>
void InstallRecorders(std::integer_sequence<int, kEntries...>)
{
    ((RasterizerVariantTable[kEntries] = &Recorder<kEntries>), ...);
}

// The table is filled once per process, so the recorders are swapped out again by hand.
class RasterizerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the copy below, or mSaved would hold the table as it was before
        // filling.
        InitRasterizerTable();
        std::copy(std::begin(RasterizerVariantTable), std::end(RasterizerVariantTable), mSaved);
    }
    void TearDown() override
    {
        // Runs even when a fatal assertion ends the test early, so recorders left by one test
        // cannot swallow the pixels of a later one that really draws.
        std::copy(std::begin(mSaved), std::end(mSaved), RasterizerVariantTable);
    }

    // Tests that look at pixels leave this out and draw through the real variants. It may be
    // called repeatedly within a test, each time starting from an empty call list.
    static void Record()
    {
        InstallRecorders(std::make_integer_sequence<int, kRasterTableSize>());
        gCalls.clear();
    }

    RasterizerVariant mSaved[kRasterTableSize] = {};
};

RasterVertex V(float x, float y, uint32_t color = 0xFFFFFFFF, float u = 0, float v = 0)
{
    return {x, y, u, v, color};
}

const RasterTextureSource* const kNoTexture = nullptr;
constexpr uint32_t kOpaqueTexels[4] = {0xFFFFFFFF, 0xFF000000, 0xFF112233, 0xFF445566};
// The last two members are the texture's alpha flags. The variant cases below reuse these same
// four texels with one flag or the other set, so there the flags alone account for the different
// entry.
const RasterTextureSource kOpaque{kOpaqueTexels, 2, 2, false, false};

TEST_F(RasterizerTest, VariantChosenOncePerCall)
{
    struct Case {
        const char* what;
        const RasterTextureSource* texture;
        Color color;
        int format;
        bool linear, vertexColors;
        int entry;
    };
    const RasterTextureSource partial{kOpaqueTexels, 2, 2, false, true};
    const RasterTextureSource holes{kOpaqueTexels, 2, 2, true, false};
    // The expected entries read as bits: 1 for filtering, 2 for a colour other than opaque white,
    // 4 for vertex colours, 8 for blending texels, 0x10 for a texture, and the format from 0x20 up
    // (0x8888 is 0, 0x888 is 1, 0x565 is 2, 0x555 is 3). So the 0x555 case is 3 * 0x20 + 0x10 + 8
    // + 4 = 0x7C. Filtering sets the 8 even for an opaque texture, which gives 0x19, but not
    // without a texture, which gives 0x07. An unknown format falls back to 0x8888.
    const Case cases[] = {
        {"opaque texture", &kOpaque, Color::White, 0x8888, false, false, 0x10},
        {"opaque texture, filtered", &kOpaque, Color::White, 0x8888, true, false, 0x19},
        {"alpha 254 modulates", &kOpaque, Color(255, 255, 255, 254), 0x888, false, false, 0x32},
        {"partial alpha blends", &partial, Color::White, 0x565, false, false, 0x58},
        {"transparency blends", &holes, Color::White, 0x555, false, true, 0x7C},
        {"untextured gouraud, linear", kNoTexture, Color(1, 2, 3), 0x8888, true, true, 0x07},
        {"unknown format", &kOpaque, Color::White, 0x1234, false, false, 0x10},
    };
    for (const Case& c : cases) {
        Record();
        // Lies wholly inside the 8 by 8 clip, so clipping cannot split it and exactly one call is
        // expected.
        RasterVertex tri[3] = {V(1, 1), V(5, 1), V(1, 5)};
        uint32_t dest[64] = {};
        RasterizeTriangleStrip(tri, 3, c.texture, c.color, 0, Rect(0, 0, 8, 8), dest, 32, c.format, c.linear,
                               c.vertexColors);
        ASSERT_EQ(gCalls.size(), 1u) << c.what;
        EXPECT_EQ(gCalls[0].entry, c.entry) << c.what;
    }
}

TEST_F(RasterizerTest, ClippingSplitsIntoAFanSharingTheFirstVertex)
{
    struct Case {
        const char* what;
        RasterVertex tri[3];
        size_t minCalls, maxCalls;
    };
    // A clipped polygon of n points is drawn as n - 2 triangles. Cutting one vertex off at the
    // left edge leaves four points, hence 2 calls. In the third case the triangle's sides cut
    // three corners of the square, two points each, and the corner at (20, 20) lies inside it, so
    // 7 points make 5 calls. A vertex at x = 0 counts as inside and adds no point.
    const Case cases[] = {
        {"inside", {V(2, 2), V(8, 2), V(2, 8)}, 1, 1},
        {"crossing the left edge", {V(-4, 4), V(8, 2), V(8, 8)}, 2, 2},
        {"cutting all four corners", {V(-8, 12), V(12, -8), V(30, 30)}, 5, 5},
        {"vertex exactly on the bound", {V(0, 2), V(8, 2), V(0, 8)}, 1, 1},
        {"wholly outside", {V(-9, 2), V(-5, 2), V(-9, 8)}, 0, 0},
    };
    for (const Case& c : cases) {
        Record();
        uint32_t dest[400] = {};
        RasterizeTriangleStrip(c.tri, 3, kNoTexture, Color::White, 0, Rect(0, 0, 20, 20), dest, 80, 0x8888, false, true);
        EXPECT_GE(gCalls.size(), c.minCalls) << c.what;
        EXPECT_LE(gCalls.size(), c.maxCalls) << c.what;
        // Compares fixed-point values exactly, since each triangle of the fan should start from
        // the very same vertex. When nothing was drawn the loop has no rounds, so gCalls[0] is not
        // touched.
        for (const Recorded& r : gCalls) {
            EXPECT_EQ(r.v[0].x, gCalls[0].v[0].x) << c.what;
            EXPECT_EQ(r.v[0].y, gCalls[0].v[0].y) << c.what;
        }
    }
}

TEST_F(RasterizerTest, ClipperInterpolatesColourBytesTruncated)
{
    // Only the bound at x = 0 cuts this triangle. The edge from x = -10 to x = 10 crosses it
    // halfway, where each colour byte is 255 / 2 = 127.5, truncated to 127 or 0x7F. Rounding would
    // give 0x80.
    RasterVertex out{-10, 0, 0, 0, 0x00000000};
    RasterVertex in{10, 0, 0, 0, 0xFFFFFFFF};
    RasterVertex third{10, 10, 0, 0, 0xFFFFFFFF};
    const RasterVertex* polygon[16];
    int n = ClipTriangle(&out, &in, &third, 0, 100, -100, 100, polygon);
    ASSERT_GE(n, 3);
    bool found = false;
    for (int i = 0; i < n; ++i) {
        // The search does not depend on where the clipper puts the new point. The other crossing,
        // on the edge to the third vertex, lies at (0, 5) and is skipped by the test on y.
        if (polygon[i]->y == 0.0f && polygon[i]->x == 0.0f) {
            EXPECT_EQ(polygon[i]->color, 0x7F7F7F7Fu);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(RasterizerTest, StripAlternatesWinding)
{
    Record();
    RasterVertex quad[4] = {V(1, 1), V(5, 1), V(1, 5), V(5, 5)};
    uint32_t dest[64] = {};
    // Four strip vertices make two triangles. Taking the second one as (second, fourth, third)
    // gives it the same turning direction as the first, which plain strip order would reverse.
    RasterizeTriangleStrip(quad, 4, kNoTexture, Color::White, 0, Rect(0, 0, 8, 8), dest, 32, 0x8888, false, true);
    ASSERT_EQ(gCalls.size(), 2u);
    // Second triangle: (second, fourth, third).
    EXPECT_EQ(gCalls[1].v[0].x, 5 << 16);
    // The y tells the fourth vertex (5, 5) from the second (5, 1), which has the same x.
    // Coordinates arrive as 16.16 fixed point, hence the shifts.
    EXPECT_EQ(gCalls[1].v[1].y, 5 << 16);
    EXPECT_EQ(gCalls[1].v[1].x, 5 << 16);
    EXPECT_EQ(gCalls[1].v[2].x, 1 << 16);

    // Clears the two calls above, so the empty list below speaks for the two-vertex strip alone,
    // which is too short for a triangle.
    Record();
    RasterizeTriangleStrip(quad, 2, kNoTexture, Color::White, 0, Rect(0, 0, 8, 8), dest, 32, 0x8888, false, true);
    EXPECT_TRUE(gCalls.empty());
}

// Half-transparent white over transparent black: a pixel drawn once gets alpha 127, a
// pixel drawn twice more.
constexpr uint32_t kHalfWhite = 0x80FFFFFF;

TEST_F(RasterizerTest, RectangleFillsExactlyItsPixelsOnce)
{
    uint32_t dest[8 * 8] = {};
    // The two triangles share the diagonal from (4, 0) to (0, 4). Pixels along it are where a
    // double draw or a gap would show, and columns and rows 4 must stay empty because right and
    // bottom edges are exclusive.
    RasterVertex quad[4] = {V(0, 0, kHalfWhite), V(4, 0, kHalfWhite), V(0, 4, kHalfWhite), V(4, 4, kHalfWhite)};
    RasterizeTriangleStrip(quad, 4, kNoTexture, Color::White, 0, Rect(0, 0, 8, 8), dest, 32, 0x8888, false, true);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(dest[y * 8 + x], x < 4 && y < 4 ? 0x7FFEFEFEu : 0u) << "pixel " << x << ", " << y;
}

TEST_F(RasterizerTest, TurnedQuadCoversWithoutOverlap)
{
    // Different angles give the quad's sides and its shared diagonal different slopes, so edge
    // stepping is tried on both steep and flat edges.
    const float angles[] = {0.3f, 1.0f, 2.2f, 4.0f};
    for (float angle : angles) {
        uint32_t dest[40 * 40] = {};
        RasterVertex quad[4];
        // The corners are about 11.4 from the centre at (20, 20), so at any angle the quad stays
        // inside the 40 by 40 target and clipping plays no part. They are listed in strip order,
        // not around the outline.
        const float corners[4][2] = {{-9, -7}, {9, -7}, {-9, 7}, {9, 7}};
        for (int i = 0; i < 4; ++i) {
            float x = corners[i][0], y = corners[i][1];
            quad[i] = V(20 + x * std::cos(angle) - y * std::sin(angle), 20 + x * std::sin(angle) + y * std::cos(angle),
                        kHalfWhite);
        }
        RasterizeTriangleStrip(quad, 4, kNoTexture, Color::White, 0, Rect(0, 0, 40, 40), dest, 160, 0x8888, false,
                               true);
        int drawn = 0;
        for (uint32_t p : dest) {
            // A pixel covered by both triangles would be blended twice and miss this value, so
            // overlap fails here. The count below then checks the covered area.
            ASSERT_TRUE(p == 0 || p == 0x7FFEFEFE) << "angle " << angle << ": pixel 0x" << std::hex << p;
            drawn += p != 0;
        }
        // The area is 18 * 14 = 252. Which border pixels count depends on the angle, so the count
        // may differ by half the outline's length, 32.
        EXPECT_NEAR(drawn, 18 * 14, 18 + 14) << "angle " << angle;
    }
}

TEST_F(RasterizerTest, ClipRightAndBottomEdgesAreNeverWritten)
{
    uint32_t dest[16 * 16] = {};
    const Rect clip(2, 3, 10, 8); // last column 11, last row 10
    // Reaches past the clip on all four sides, so only the clip decides what is drawn.
    RasterVertex quad[4] = {V(-5, -5, 0xFFFFFFFF), V(30, -5, 0xFFFFFFFF), V(-5, 30, 0xFFFFFFFF),
                            V(30, 30, 0xFFFFFFFF)};
    // With x from 2 to 10 and y from 3 to 9 drawn, 9 * 7 = 63 pixels change, one column and one
    // row fewer than the rectangle holds.
    RasterizeTriangleStrip(quad, 4, kNoTexture, Color::White, 0, clip, dest, 64, 0x8888, false, true);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(dest[y * 16 + x] != 0, x >= 2 && x < 11 && y >= 3 && y < 10) << "pixel " << x << ", " << y;
}

// The modulation works on copies of the vertices, so every triangle of a clipped fan (all
// sharing the first vertex) gets the same colour.
TEST_F(RasterizerTest, ModulatedFanKeepsOneColour)
{
    std::vector<uint32_t> dest(20 * 20, 0);
    // The triangle from the clipping test that becomes five fan triangles, here with one colour at
    // all its vertices so that any difference must come from the modulation.
    RasterVertex tri[3] = {V(-8, 12, 0xFFC08040), V(12, -8, 0xFFC08040), V(30, 30, 0xFFC08040)};
    RasterizeTriangleStrip(tri, 3, kNoTexture, Color(128, 255, 255, 255), 0, Rect(0, 0, 20, 20), dest.data(), 80,
                           0x8888, false, true);
    int drawn = 0;
    for (uint32_t p : dest) {
        if (p) {
            // The channels agree with value * colour / 256, truncated: red 192 * 128 / 256 = 96
            // (0x60), green 128 * 255 / 256 = 127 (0x7F), blue 64 * 255 / 256 = 63 (0x3F).
            // Modulating a shared vertex a second time would halve red again, to 0x30.
            EXPECT_EQ(p, 0xFF607F3Fu);
            ++drawn;
        }
    }
    // The clipped shape covers roughly 350 of the 400 pixels. Without this check the loop would
    // also pass on an empty target.
    EXPECT_GT(drawn, 200);
}

TEST_F(RasterizerTest, UntexturedWithoutVertexColoursDrawsNothing)
{
    uint32_t dest[64] = {};
    RasterVertex tri[3] = {V(0, 0), V(8, 0), V(0, 8)};
    // With neither a texture nor vertex colours there is no colour source, and the colour argument
    // does not stand in as a fill.
    RasterizeTriangleStrip(tri, 3, kNoTexture, Color(255, 0, 0), 1, Rect(0, 0, 8, 8), dest, 32, 0x8888, true, false);
    for (uint32_t p : dest)
        EXPECT_EQ(p, 0u);
}

TEST_F(RasterizerTest, AdditiveModeDrawsAsNormal)
{
    uint32_t normal[64] = {}, additive[64] = {};
    RasterVertex tri[3] = {V(0, 0, 0x80FF0000, 0, 0), V(8, 0, 0x80FF0000, 1, 0), V(0, 8, 0x80FF0000, 0, 1)};
    RasterizeTriangleStrip(tri, 3, &kOpaque, Color::White, 0, Rect(0, 0, 8, 8), normal, 32, 0x8888, true, true);
    // Differs from the call above only in the draw mode, 1 instead of 0, and in the target.
    RasterizeTriangleStrip(tri, 3, &kOpaque, Color::White, 1, Rect(0, 0, 8, 8), additive, 32, 0x8888, true, true);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(normal[i], additive[i]);
}

// Random triangles, from slivers far thinner than a pixel to ones a million pixels wide,
// through every group: nothing outside the clip rectangle changes, and each 0x565 member
// touches exactly the pixels of its 0x555 twin.
TEST_F(RasterizerTest, RandomTrianglesStayInsideTheClip)
{
    // MIVO_TEST_SEED replays a failing run.
    const char* given = std::getenv("MIVO_TEST_SEED");
    unsigned seed = given ? unsigned(std::strtoul(given, nullptr, 10)) : std::random_device()();
    // Prints the seed with any failure in this scope, so that it can be fed back through the
    // variable.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> near(-20.0f, 70.0f);
    std::uniform_real_distribution<float> far(-1e6f, 1e6f);
    std::uniform_real_distribution<float> tiny(0.0f, 1e-3f);
    // Mixes opaque, partly transparent and fully transparent texels, and both alpha flags are set
    // on the texture below.
    const uint32_t texels[4] = {0x80FFFFFF, 0x00123456, 0xFF00FF00, 0x20FFFFFF};
    const RasterTextureSource texture{texels, 2, 2, true, true};
    // Covers columns 10 to 39 and rows 12 to 31 of a 64 by 64 target, leaving a margin on each
    // side where a stray write becomes visible.
    const Rect clip(10, 12, 30, 20);
    constexpr int kSize = 64;
    const uint32_t kSentinel32 = 0xA5A5A5A5;

    for (int round = 0; round < 400; ++round) {
        RasterVertex tri[3];
        // Rounds take turns: 0 is a triangle near the target, 1 a huge one, 2 one with a nearly
        // vertical edge.
        int kind = round % 3;
        for (RasterVertex& v : tri) {
            v.x = kind == 1 ? far(rng) : near(rng);
            v.y = kind == 1 ? far(rng) : near(rng);
            v.u = near(rng) / 10;
            v.v = near(rng) / 10;
            v.color = rng();
        }
        if (kind == 2) { // a sliver: the third vertex a hair from the first
            // Puts the third vertex 40 rows below the first and at most a thousandth of a pixel
            // aside, so that edge has almost no slope.
            tri[2].x = tri[0].x + tiny(rng);
            tri[2].y = tri[0].y + 40.0f;
        }
        bool linear = rng() & 1;
        const RasterTextureSource* tex = (rng() & 1) ? &texture : nullptr;
        Color color(int(rng() & 0xFF), int(rng() & 0xFF), 255, int(rng() & 0xFF));

        for (int format : {0x8888, 0x888}) {
            std::vector<uint32_t> dest(kSize * kSize, kSentinel32);
            RasterizeTriangleStrip(tri, 3, tex, color, 0, clip, dest.data(), kSize * 4, format, linear, true);
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    bool inside = x >= clip.mX && x < clip.mX + clip.mWidth && y >= clip.mY && y < clip.mY + clip.mHeight;
                    if (!inside) {
                        ASSERT_EQ(dest[y * kSize + x], kSentinel32) << "round " << round << " pixel " << x << ", " << y;
                    }
                }
        }
        // A blend can leave a pixel's value as it was, so a pixel counts as touched when it
        // changes under either of two backgrounds (bit 15 clear, which 5-5-5 writes drop).
        auto touched16 = [&](int format, uint32_t pitch) {
            std::vector<bool> touched(kSize * kSize, false);
            // Both backgrounds see the same triangle. If bit 15 were set, a 0x555 write would
            // clear it and count as a touch even where the colour stayed the same, and the two
            // formats would disagree.
            for (uint16_t background : {uint16_t(0x25A5), uint16_t(0x5A5A)}) {
                std::vector<uint16_t> dest(kSize * kSize, background);
                RasterizeTriangleStrip(tri, 3, tex, color, 0, clip, dest.data(), pitch, format, linear, true);
                for (int i = 0; i < kSize * kSize; ++i)
                    touched[i] = touched[i] || dest[i] != background;
            }
            return touched;
        };
        // An odd pitch draws as the pitch one smaller.
        std::vector<bool> touched565 = touched16(0x565, kSize * 2 + 1);
        std::vector<bool> touched555 = touched16(0x555, kSize * 2);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                bool inside = x >= clip.mX && x < clip.mX + clip.mWidth && y >= clip.mY && y < clip.mY + clip.mHeight;
                ASSERT_EQ(touched565[y * kSize + x], touched555[y * kSize + x])
                    << "round " << round << " pixel " << x << ", " << y;
                // Checking the 0x565 result is enough, because the assertion above has just shown
                // the 0x555 one to be equal.
                if (!inside) {
                    ASSERT_FALSE(touched565[y * kSize + x]) << "round " << round << " pixel " << x << ", " << y;
                }
            }
        }
    }
}

// A degenerate sliver handed straight to a variant, bypassing the clipper: its slopes
// overflow, and the span clamp alone keeps it inside the bounds.
TEST_F(RasterizerTest, OverflowingSliverIsClampedToTheBounds)
{
    std::vector<uint32_t> dest(32 * 32, 0);
    // The first two vertices are 1/65536 of a pixel apart in x and y, while the third is 20 pixels
    // to the right and one row down.
    RasterFixedVertex v[3] = {{0, 0, 255 << 16, 255 << 16, 0, 0, 0, 0},
                              {1, 1, 255 << 16, 255 << 16, 0, 0, 0, 0},
                              {20 << 16, 1 << 16, 255 << 16, 255 << 16, 0, 0, 0, 0}};
    // Given as left, top, right and bottom edges, not as a size like Rect: columns 4 to 7 and rows
    // 0 to 3 may be written.
    RasterClipBounds bounds{4, 0, 8, 4};
    RasterColor white{255, 255, 255, 255};
    // Entry 0x04 is the untextured, vertex-coloured variant for 0x8888. No recorders are installed
    // here, so the real one runs.
    RasterizerVariantTable[0x04](v, dest.data(), 32 * 4, nullptr, &white, &bounds);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (dest[y * 32 + x]) {
                EXPECT_TRUE(x >= 4 && x < 8 && y < 4) << "pixel " << x << ", " << y;
            }
}

} // namespace
} // namespace Mivo
