#include "framework/images/DDImage.h"

#include "framework/common/Matrix3x3.h"
#include "framework/graphics/Graphics.h"
#include "framework/raster/Rasterizer.h"
#include "tests/framework/images/BlendReference.h"
#include "tests/framework/images/DDImageTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace Mivo {
namespace {

using platform::PixelFormat;
using test::SurfaceImageTest;

// An opaque image of `width` x `height` whose pixel i is 0xFF000000 | (i + 1).
std::vector<uint32_t> Numbered(int width, int height)
{
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | uint32_t(i + 1);
    return pixels;
}

// The raw values of a surface, read without telling it of any write.
std::vector<uint32_t> SurfaceValues(platform::DisplaySurface* surface)
{
    platform::SurfaceDesc desc;
    EXPECT_EQ(surface->Lock(desc, platform::DDLOCK_WAIT | platform::DDLOCK_READONLY), platform::DD_OK);
    std::vector<uint32_t> values;
    for (int y = 0; y < desc.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(desc.bits) + y * desc.pitch;
        for (int x = 0; x < desc.width; ++x)
            values.push_back(desc.format.bitsPerPixel == 16 ? reinterpret_cast<const uint16_t*>(row)[x]
                                                            : reinterpret_cast<const uint32_t*>(row)[x]);
    }
    surface->Unlock();
    return values;
}

// A 24 x 16 screen picture on its surface, shown by a plain copy onto another surface as
// the display presents it.
class ShownScreenTest : public SurfaceImageTest {
protected:
    static constexpr int kW = 24, kH = 16;

    void SetUp() override
    {
        SurfaceImageTest::SetUp();
        mScreen = MakeImage(Numbered(kW, kH), kW, kH);
        ASSERT_TRUE(mScreen->CreateSurfaceFromPixels());
        platform::SurfaceDesc desc;
        desc.caps = platform::DDSCAPS_OFFSCREENPLAIN | platform::DDSCAPS_SYSTEMMEMORY;
        desc.width = kW;
        desc.height = kH;
        ASSERT_EQ(mDisplay->CreateSurface(desc, &mShown), platform::DD_OK);
    }

    void TearDown() override
    {
        if (mShown)
            mShown->Release();
        SurfaceImageTest::TearDown();
    }

    void Present()
    {
        ASSERT_EQ(mShown->Blt(nullptr, mScreen->GetSurface(), nullptr, platform::DDBLT_WAIT, nullptr),
                  platform::DD_OK);
    }

    DDImage* mScreen = nullptr;
    platform::DisplaySurface* mShown = nullptr;
};

// Every way of drawing on a surface image tells the surface where it wrote: a copy of the
// surface that repeats the last one, and so looks only at what was written since, must still
// give the whole picture after each (the screen is presented this way).
TEST_F(ShownScreenTest, EveryDrawTellsItsSurfaceWhereItWrote)
{
    DDImage* screen = mScreen;

    std::vector<uint32_t> texels = Numbered(6, 5);
    for (size_t i = 0; i < texels.size(); i += 3)
        texels[i] = (texels[i] & 0xFFFFFF) | 0x80000000; // partial alpha
    DDImage* translucent = MakeImage(texels, 6, 5);
    DDImage* opaque = MakeImage(Numbered(6, 5), 6, 5);
    DDImage* onSurface = MakeImage(Numbered(6, 5), 6, 5);
    ASSERT_TRUE(onSurface->CreateSurfaceFromPixels());
    std::vector<uint32_t> holes = Numbered(6, 5);
    holes[7] = 0;
    DDImage* keyed = MakeImage(holes, 6, 5);
    MemoryImage changing;
    changing.SetPixels(texels.data(), 6, 5, true);
    changing.SetVolatile(true);
    DDImage* background = MakeImage(Numbered(kW, kH), kW, kH);
    const Rect all(0, 0, kW, kH);
    const Color tint(200, 100, 50, 160);
    const Span spans[] = {{3, 9, 5}, {2, 10, 7}}; // y, x, width
    const unsigned char coverage[kW * kH] = {200, 90, 255, 30, 128, 60, 1, 250, 77};
    const RasterVertex quad[6] = {{13.5f, 2.5f, 0, 0, 0}, {19.5f, 3.5f, 1, 0, 0}, {14.5f, 9.5f, 0, 1, 0},
                                  {19.5f, 3.5f, 1, 0, 0}, {18.5f, 10.5f, 1, 1, 0}, {14.5f, 9.5f, 0, 1, 0}};
    Matrix3x3 turn;
    turn.m[0][0] = 0.8f;
    turn.m[0][1] = -0.6f;
    turn.m[1][0] = 0.6f;
    turn.m[1][1] = 0.8f;

    struct Case {
        const char* what;
        std::function<void()> draw;
    };
    const Case cases[] = {
        {"fill", [&] { screen->FillRectangle(Rect(3, 4, 5, 2), tint, DRAWMODE_NORMAL); }},
        {"additive fill", [&] { screen->FillRectangle(Rect(17, 9, 4, 5), tint, DRAWMODE_ADDITIVE); }},
        {"line", [&] { screen->DrawLineSegment(2.5, 13.2, 20.7, 5.1, Color(9, 250, 9), DRAWMODE_NORMAL); }},
        {"additive line", [&] { screen->DrawLineSegment(22.4, 1.5, 4.2, 10.9, tint, DRAWMODE_ADDITIVE); }},
        {"smooth line", [&] { screen->DrawSmoothLine(1.3, 2.2, 21.9, 14.6, Color(250, 9, 9), DRAWMODE_NORMAL); }},
        {"coverage", [&] { screen->FillSpansWithCoverage(spans, 2, tint, DRAWMODE_NORMAL, coverage, 9, 2, 3, 0); }},
        {"opaque blit", [&] { screen->BlitAt(opaque, 15, 1, Rect(0, 0, 6, 5), Color::White, DRAWMODE_NORMAL); }},
        {"translucent blit", [&] { screen->BlitAt(translucent, 2, 9, Rect(1, 0, 5, 5), tint, DRAWMODE_NORMAL); }},
        {"keyed blit", [&] { screen->BlitAt(keyed, 8, 6, Rect(0, 0, 6, 5), Color::White, DRAWMODE_NORMAL); }},
        {"surface copy", [&] { screen->BlitAt(onSurface, 11, 10, Rect(0, 1, 6, 4), Color::White, DRAWMODE_NORMAL); }},
        {"blended colours", [&] { screen->BlitAt(&changing, 0, 0, Rect(0, 0, 6, 5), Color::White, DRAWMODE_NORMAL); }},
        {"additive blit", [&] { screen->BlitAt(translucent, 12, 3, Rect(0, 0, 6, 5), tint, DRAWMODE_ADDITIVE); }},
        {"mirrored", [&] { screen->BlitMirrored(opaque, 4, 2, Rect(0, 0, 6, 5), tint, DRAWMODE_NORMAL); }},
        {"rotated", [&] { screen->BlitRotated(opaque, 9.5f, 4.2f, Rect(0, 0, 6, 5), all, tint, DRAWMODE_NORMAL, 0.7, 3, 2); }},
        {"subpixel", [&] { screen->BlitAtSubpixel(translucent, 16.4f, 9.7f, Rect(0, 0, 6, 5), all, Color::White, DRAWMODE_NORMAL); }},
        {"stretched copy", [&] { screen->BlitStretched(onSurface, Rect(1, 1, 12, 10), Rect(0, 0, 6, 5), all, Color::White, DRAWMODE_NORMAL, true); }},
        {"stretched", [&] { screen->BlitStretched(translucent, Rect(10, 2, 13, 9), Rect(0, 0, 6, 5), all, tint, DRAWMODE_NORMAL, true); }},
        {"filtered stretch", [&] { screen->BlitStretched(opaque, Rect(3, 5, 9, 7), Rect(0, 0, 6, 5), all, Color::White, DRAWMODE_NORMAL, false); }},
        {"mirrored stretch", [&] { screen->BlitStretchedMirrored(opaque, Rect(12, 6, 10, 8), Rect(0, 0, 6, 5), all, tint, DRAWMODE_NORMAL, true); }},
        {"matrix", [&] { screen->BlitTransformed(opaque, 7.0f, 8.0f, turn, all, Color::White, DRAWMODE_NORMAL, Rect(0, 0, 6, 5), true); }},
        {"triangles", [&] { screen->BlitTexturedTriangles(translucent, quad, 2, all, Color::White, DRAWMODE_NORMAL, 0, 0, false); }},
        {"covering picture", [&] { screen->BlitAt(background, 0, 0, all, Color::White, DRAWMODE_NORMAL); }},
        {"direct access", [&] { SetSurfaceValue(*screen, 21, 14, 0x123456); }},
        {"covering picture again", [&] { screen->BlitAt(background, 0, 0, all, Color::White, DRAWMODE_NORMAL); }},
    };
    Present();
    for (const Case& c : cases) {
        const std::vector<uint32_t> before = SurfaceValues(screen->GetSurface());
        c.draw();
        const std::vector<uint32_t> after = SurfaceValues(screen->GetSurface());
        EXPECT_NE(after, before) << c.what << " drew nothing";
        Present();
        EXPECT_EQ(SurfaceValues(mShown), after) << c.what;
    }
}

// The screen is presented by a copy that compares only where a frame's drawings differ from
// those of the frame copied last, when both begin with a covering picture and every drawing is
// named. So a drawing's name must change with each of its inputs: each case draws a frame, the
// same frame, and one with a single input changed, and the copy must come out whole each time.
TEST_F(ShownScreenTest, ANamedDrawingIsComparedWheneverAnyOfItsInputsChanges)
{
    DDImage* screen = mScreen;

    std::vector<uint32_t> backdrop(size_t(kW) * kH, 0xFF204060);
    DDImage* background = MakeImage(backdrop, kW, kH);
    std::vector<uint32_t> texels = Numbered(6, 5);
    for (size_t i = 0; i < texels.size(); i += 3)
        texels[i] = (texels[i] & 0xFFFFFF) | 0x80000000; // partial alpha
    MemoryImage picture;
    picture.SetPixels(texels.data(), 6, 5, true);
    DDImage* opaque = MakeImage(Numbered(6, 5), 6, 5);
    const Rect all(0, 0, kW, kH);
    const Color tint(200, 100, 50, 160);
    const Color other(90, 200, 30, 250);
    Matrix3x3 turn;
    turn.m[0][0] = 0.8f;
    turn.m[0][1] = -0.6f;
    turn.m[1][0] = 0.6f;
    turn.m[1][1] = 0.8f;
    const auto turned = [&](float by) {
        Matrix3x3 m = turn;
        m.m[1][0] += by;
        return m;
    };

    struct Case {
        const char* what;
        std::function<void(bool changed)> draw;
    };
    const Case cases[] = {
        {"fill: colour", [&](bool c) { screen->FillRectangle(Rect(3, 4, 5, 2), c ? other : tint, DRAWMODE_NORMAL); }},
        {"fill: place", [&](bool c) { screen->FillRectangle(Rect(3, c ? 5 : 4, 5, 2), tint, DRAWMODE_NORMAL); }},
        {"fill: mode", [&](bool c) { screen->FillRectangle(Rect(3, 4, 5, 2), tint, c ? DRAWMODE_ADDITIVE : DRAWMODE_NORMAL); }},
        {"blit: the picture's pixels", [&](bool c) {
             if (c) {
                 texels[4] ^= 0x00FFFF00;
                 picture.SetPixels(texels.data(), 6, 5, true);
             }
             screen->BlitAt(&picture, 2, 9, Rect(1, 0, 5, 5), tint, DRAWMODE_NORMAL);
         }},
        {"blit: colour", [&](bool c) { screen->BlitAt(&picture, 2, 9, Rect(1, 0, 5, 5), c ? other : tint, DRAWMODE_NORMAL); }},
        {"blit: place", [&](bool c) { screen->BlitAt(&picture, c ? 3 : 2, 9, Rect(1, 0, 5, 5), tint, DRAWMODE_NORMAL); }},
        {"blit: part", [&](bool c) { screen->BlitAt(&picture, 2, 9, Rect(c ? 0 : 1, 0, 5, 5), tint, DRAWMODE_NORMAL); }},
        {"blit: mode", [&](bool c) { screen->BlitAt(&picture, 2, 9, Rect(1, 0, 5, 5), tint, c ? DRAWMODE_ADDITIVE : DRAWMODE_NORMAL); }},
        {"blit: another picture", [&](bool c) { screen->BlitAt(c ? static_cast<Image*>(opaque) : &picture, 2, 9, Rect(1, 0, 5, 5), Color::White, DRAWMODE_NORMAL); }},
        {"opaque copy: place", [&](bool c) { screen->BlitAt(opaque, 15, c ? 2 : 1, Rect(0, 0, 6, 5), Color::White, DRAWMODE_NORMAL); }},
        {"mirrored: colour", [&](bool c) { screen->BlitMirrored(&picture, 4, 2, Rect(0, 0, 6, 5), c ? other : tint, DRAWMODE_NORMAL); }},
        {"mirrored: mode", [&](bool c) { screen->BlitMirrored(&picture, 4, 2, Rect(0, 0, 6, 5), tint, c ? DRAWMODE_ADDITIVE : DRAWMODE_NORMAL); }},
        {"mirrored or not", [&](bool c) {
             if (c)
                 screen->BlitMirrored(&picture, 4, 2, Rect(0, 0, 6, 5), tint, DRAWMODE_NORMAL);
             else
                 screen->BlitAt(&picture, 4, 2, Rect(0, 0, 6, 5), tint, DRAWMODE_NORMAL);
         }},
        {"matrix: the matrix", [&](bool c) { screen->BlitTransformed(&picture, 9.0f, 8.0f, turned(c ? 0.1f : 0.0f), all, tint, DRAWMODE_NORMAL, Rect(0, 0, 6, 5), true); }},
        {"matrix: place", [&](bool c) { screen->BlitTransformed(&picture, c ? 9.5f : 9.0f, 8.0f, turn, all, tint, DRAWMODE_NORMAL, Rect(0, 0, 6, 5), true); }},
        {"matrix: clip", [&](bool c) { screen->BlitTransformed(&picture, 9.0f, 8.0f, turn, Rect(0, 0, c ? 9 : kW, kH), tint, DRAWMODE_NORMAL, Rect(0, 0, 6, 5), true); }},
        {"matrix: filter", [&](bool c) { screen->BlitTransformed(&picture, 9.0f, 8.0f, turn, all, tint, DRAWMODE_NORMAL, Rect(0, 0, 6, 5), !c); }},
        {"matrix: part", [&](bool c) { screen->BlitTransformed(&picture, 9.0f, 8.0f, turn, all, tint, DRAWMODE_NORMAL, Rect(0, 0, c ? 5 : 6, 5), true); }},
        {"matrix: colour", [&](bool c) { screen->BlitTransformed(&picture, 9.0f, 8.0f, turn, all, c ? other : tint, DRAWMODE_NORMAL, Rect(0, 0, 6, 5), true); }},
        {"matrix: mode", [&](bool c) { screen->BlitTransformed(&picture, 9.0f, 8.0f, turn, all, tint, c ? DRAWMODE_ADDITIVE : DRAWMODE_NORMAL, Rect(0, 0, 6, 5), true); }},
        {"the covering picture's pixels", [&](bool c) {
             if (c) {
                 backdrop[30] = 0xFF00FF00;
                 background->SetPixels(backdrop.data(), kW, kH, true);
             }
         }},
    };
    for (const Case& c : cases) {
        for (const bool changed : {false, false, true}) {
            screen->BlitAt(background, 0, 0, all, Color::White, DRAWMODE_NORMAL);
            screen->FillRectangle(Rect(1, 1, 2, 2), tint, DRAWMODE_NORMAL); // a drawing that stays
            c.draw(changed);
            Present();
            EXPECT_EQ(SurfaceValues(mShown), SurfaceValues(screen->GetSurface())) << c.what << (changed ? ", changed" : "");
        }
    }

    // A pixel changed unseen where a drawing repeats is not looked at: the copy really is
    // limited to where the drawings differ.
    screen->BlitAt(background, 0, 0, all, Color::White, DRAWMODE_NORMAL);
    screen->FillRectangle(Rect(1, 1, 2, 2), tint, DRAWMODE_NORMAL);
    ASSERT_TRUE(screen->LockSurface(Rect()));
    const uint32_t unseen = reinterpret_cast<uint32_t*>(screen->GetLockDesc().mBits)[kW + 1] ^= 0xFF;
    screen->UnlockSurface();
    Present();
    EXPECT_NE(SurfaceValues(mShown)[kW + 1], unseen);
}

// An opaque picture copied over the whole surface again restores only what was written over
// it since; whatever the surface cannot vouch for makes it copy all of it. Each case ends
// with the picture copied once more, which must leave what one whole copy of it leaves.
TEST_F(SurfaceImageTest, ACoveringPictureCopiesAllUnlessNothingChangedBesidesWhatWasDrawn)
{
    constexpr int kW = 12, kH = 8;
    std::vector<uint32_t> wide = Numbered(kW + 3, kH + 2);
    MemoryImage picture;
    picture.SetPixels(wide.data(), kW + 3, kH + 2, true);
    DDImage* sprite = MakeImage(Numbered(4, 3), 4, 3);
    const Rect whole(0, 0, kW, kH);
    struct Case {
        const char* what;
        Rect from; // the part of the picture copied last
        std::function<void(DDImage& screen)> between;
    };
    const Case cases[] = {
        {"a fill", Rect(0, 0, kW, kH), [&](DDImage& s) { s.FillRectangle(Rect(2, 2, 3, 3), Color(1, 2, 3), DRAWMODE_NORMAL); }},
        {"a tinted copy of it", Rect(0, 0, kW, kH), [&](DDImage& s) { s.BlitAt(&picture, 0, 0, whole, Color(90, 90, 90), DRAWMODE_NORMAL); }},
        {"a clipped copy of another picture", Rect(0, 0, kW, kH), [&](DDImage& s) {
             Graphics g(&s);
             g.ClipRect(5, 1, 2, 6);
             g.DrawImage(sprite, 4, 0);
         }},
        {"its pixels changed", Rect(0, 0, kW, kH), [&](DDImage&) {
             wide[20] = 0xFF00FF00;
             picture.SetPixels(wide.data(), kW + 3, kH + 2, true);
         }},
        {"another part of it", Rect(3, 2, kW, kH), [](DDImage&) {}},
        {"direct access", Rect(0, 0, kW, kH), [](DDImage& s) { SetSurfaceValue(s, 9, 6, 0x654321); }},
    };
    for (const Case& c : cases) {
        DDImage* screen = MakeImage(std::vector<uint32_t>(kW * kH, 0xFF000000), kW, kH);
        ASSERT_TRUE(screen->CreateSurfaceFromPixels());
        screen->BlitAt(&picture, 0, 0, Rect(0, 0, kW, kH), Color::White, DRAWMODE_NORMAL);
        c.between(*screen);
        screen->BlitAt(&picture, 0, 0, c.from, Color::White, DRAWMODE_NORMAL);
        DDImage* once = MakeImage(std::vector<uint32_t>(kW * kH, 0xFF000000), kW, kH);
        ASSERT_TRUE(once->CreateSurfaceFromPixels());
        once->BlitAt(&picture, 0, 0, c.from, Color::White, DRAWMODE_NORMAL);
        EXPECT_EQ(SurfaceValues(screen->GetSurface()), SurfaceValues(once->GetSurface())) << c.what;
    }

    // A write the surface is not told of is left: the copy really restores only the rest.
    DDImage* screen = MakeImage(std::vector<uint32_t>(kW * kH, 0xFF000000), kW, kH);
    ASSERT_TRUE(screen->CreateSurfaceFromPixels());
    screen->BlitAt(&picture, 0, 0, whole, Color::White, DRAWMODE_NORMAL);
    ASSERT_TRUE(screen->LockSurface(Rect()));
    reinterpret_cast<uint32_t*>(screen->GetLockDesc().mBits)[0] = 0xBAD;
    screen->UnlockSurface();
    screen->BlitAt(&picture, 0, 0, whole, Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(SurfaceValues(screen->GetSurface())[0], 0xBADu);
}

TEST_F(SurfaceImageTest, SurfaceBodiesDrawOnTheLockedSurfaceAndUnlockIt)
{
    UseFormat(PixelFormat::Rgb565());
    DDImage* image = MakeImage(std::vector<uint32_t>(16, 0xFF000000), 4, 4);
    image->FillRectangle(Rect(0, 0, 2, 1), Color::White, DRAWMODE_NORMAL);
    image->DrawLineSegment(0.5, 1.5, 3.5, 2.7, Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(SurfaceValue(*image, 1, 0), 0xFFFFu);
    EXPECT_EQ(SurfaceValue(*image, 0, 1), 0xF7DEu);
    EXPECT_EQ(image->GetLockCount(), 0);
    EXPECT_EQ(image->mBits, nullptr); // the surface is the only copy

    // The additive smooth line draws nothing and leaves the lock alone.
    EXPECT_TRUE(image->DrawSmoothLineAdditive(0, 3, 3, 3, Color::White));
    EXPECT_EQ(SurfaceValue(*image, 1, 3), 0u);
}

TEST_F(SurfaceImageTest, TheVideoMemoryScreenIsLeftToAllButTheSmoothLine)
{
    DDImage* screen = MakeImage(std::vector<uint32_t>(9, 0xFF000000), 3, 3);
    DDImage* sprite = MakeImage(std::vector<uint32_t>(9, 0x80FFFFFF), 3, 3);
    ASSERT_TRUE(screen->CreateSurfaceFromPixels());
    screen->mVideoMemoryScreen = true;
    EXPECT_TRUE(screen->FillRectangleNormal(Rect(0, 0, 3, 3), Color::White));
    EXPECT_TRUE(screen->BlitNormal(sprite, 0, 0, Rect(0, 0, 3, 3), Color::White));
    EXPECT_TRUE(screen->BlitAdditive(sprite, 0, 0, Rect(0, 0, 3, 3), Color::White));
    screen->BlitRotated(sprite, 0.5f, 0, Rect(0, 0, 3, 3), Rect(0, 0, 3, 3), Color::White, DRAWMODE_NORMAL, 0.3, 0, 0);
    EXPECT_EQ(SurfaceValue(*screen, 1, 1), 0u);
    EXPECT_TRUE(screen->DrawSmoothLineNormal(0, 1, 2, 1, Color::White));
    EXPECT_NE(SurfaceValue(*screen, 1, 1), 0u);
    EXPECT_EQ(screen->GetLockCount(), 0);
}

TEST_F(SurfaceImageTest, BlitPaths)
{
    DDImage* dest = MakeImage(std::vector<uint32_t>(8, 0xFF000000), 4, 2);

    // A volatile source is blended from its colours, straight alpha: about half of red over black.
    MemoryImage changing;
    const uint32_t half = 0x80FF0000;
    changing.SetPixels(&half, 1, 1, true);
    changing.SetVolatile(true);
    dest->BlitAt(&changing, 0, 0, Rect(0, 0, 1, 1), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(SurfaceValue(*dest, 0, 0), 0x7F0000u);

    // An opaque source: its native words copied, alpha byte included.
    DDImage* opaque = MakeImage(Numbered(2, 1), 2, 1);
    dest->BlitAt(opaque, 1, 0, Rect(0, 0, 2, 1), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(SurfaceValue(*dest, 1, 0), 0xFF000001u);
    EXPECT_EQ(SurfaceValue(*dest, 2, 0), 0xFF000002u);

    // A source with a surface is copied by the display's blitter.
    DDImage* onSurface = MakeImage({0xFF0000FF, 0xFF00FF00}, 2, 1);
    ASSERT_TRUE(onSurface->CreateSurfaceFromPixels());
    dest->BlitAt(onSurface, 2, 1, Rect(0, 0, 2, 1), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(SurfaceValue(*dest, 2, 1) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(SurfaceValue(*dest, 3, 1) & 0xFFFFFF, 0x00FF00u);

    // A source rect reaching past the source is cut to it; the rest lands where it would.
    DDImage* small = MakeImage({0xFF123456}, 1, 1);
    dest->BlitAt(small, 0, 1, Rect(-1, 0, 2, 1), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(SurfaceValue(*dest, 1, 1), 0xFF123456u);
    dest->BlitMirrored(opaque, 0, 1, Rect(0, 0, 3, 1), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(SurfaceValue(*dest, 1, 1), 0xFF000002u);
    EXPECT_EQ(SurfaceValue(*dest, 2, 1), 0xFF000001u);
    EXPECT_EQ(dest->GetLockCount(), 0);
}

// A screen answers that a blit covers only where the blit writes the source's own pixels:
// whatever lay under them is gone. Each case is drawn over a grey screen to check that.
struct CoverCase {
    const char* name;
    std::vector<uint32_t> pixels;
    bool onSurface;
    bool changing; // volatile
    bool videoMemoryScreen;
    bool covers;
};

TEST_F(SurfaceImageTest, BlitCoversOnlyWhereTheSourceIsCopiedUnchanged)
{
    const std::vector<uint32_t> opaque = {0xFF102030, 0xFF405060};
    const CoverCase cases[] = {
        {"opaque, in memory", opaque, false, false, false, true},
        {"opaque, on a surface", opaque, true, false, false, true},
        {"a transparent texel", {0xFF102030, 0x00000000}, false, false, false, false},
        {"a translucent texel", {0xFF102030, 0x80405060}, false, false, false, false},
        {"blended from its colours", opaque, false, true, false, false},
        {"in memory onto the video-memory screen", opaque, false, false, true, false},
        {"on a surface onto the video-memory screen", opaque, true, false, true, true},
    };
    for (const CoverCase& c : cases) {
        DDImage* screen = MakeImage(std::vector<uint32_t>(4, 0xFF777777), 2, 2);
        ASSERT_TRUE(screen->CreateSurfaceFromPixels());
        screen->mVideoMemoryScreen = c.videoMemoryScreen;
        DDImage* source = MakeImage(c.pixels, 2, 1);
        source->SetVolatile(c.changing);
        if (c.onSurface)
            ASSERT_TRUE(source->CreateSurfaceFromPixels());
        EXPECT_EQ(screen->BlitCovers(source), c.covers) << c.name;
        if (!c.covers)
            continue;
        screen->BlitAt(source, 0, 1, Rect(0, 0, 2, 1), Color::White, DRAWMODE_NORMAL);
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(SurfaceValue(*screen, x, 1) & 0xFFFFFF, c.pixels[size_t(x)] & 0xFFFFFF) << c.name << ", " << x;
    }

    // With 3D on, pictures go through the renderer or the memory path: no promise.
    DDImage* screen = MakeImage(std::vector<uint32_t>(4, 0xFF777777), 2, 2);
    ASSERT_TRUE(screen->CreateSurfaceFromPixels());
    mDisplay->mIs3D = true;
    EXPECT_FALSE(screen->BlitCovers(MakeImage(opaque, 2, 1)));
    mDisplay->mIs3D = false;
}

TEST_F(SurfaceImageTest, MirroredStretchKeepsTheSourcesLeftPartWhenTheClipCutsTheLeft)
{
    DDImage* dest = MakeImage(std::vector<uint32_t>(8, 0xFF000000), 8, 1);
    DDImage* source = MakeImage(Numbered(4, 1), 4, 1);
    // Doubled and mirrored onto columns 0..7; the clip keeps columns 4..7, which show the
    // source's columns 1 and 0.
    dest->BlitStretchedMirrored(source, Rect(0, 0, 8, 1), Rect(0, 0, 4, 1), Rect(4, 0, 4, 1), Color::White,
                                DRAWMODE_NORMAL, true);
    const uint32_t expected[] = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
                                 0xFF000002, 0xFF000002, 0xFF000001, 0xFF000001};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(SurfaceValue(*dest, x, 0) & 0xFFFFFF, expected[x] & 0xFFFFFF) << x;

    // A destination of negative width draws nothing.
    DDImage* untouched = MakeImage(std::vector<uint32_t>(8, 0xFF000000), 8, 1);
    untouched->BlitStretched(source, Rect(8, 0, -8, 1), Rect(0, 0, 4, 1), Rect(0, 0, 8, 1), Color::White,
                             DRAWMODE_NORMAL, true);
    untouched->BlitStretchedMirrored(source, Rect(8, 0, -8, 1), Rect(0, 0, 4, 1), Rect(0, 0, 8, 1), Color::White,
                                     DRAWMODE_NORMAL, true);
    EXPECT_FALSE(untouched->HasSurface());
}

// A picture with partial alpha can have no surface, so the draws that have no memory path of
// their own draw it in memory; each must leave what its texels should on the pixels they
// land on. Every form puts one texel on one pixel (the stretches two by two).
TEST_F(SurfaceImageTest, PicturesWithPartialAlphaStillTakeEveryDraw)
{
    constexpr int kW = 4, kH = 3;
    const std::vector<uint32_t> texels = {0xFFFF0000, 0xC000FF00, 0x800000FF, 0x40FFFFFF, 0xFF808080, 0x00FFFFFF,
                                          0xFF102030, 0xE0F0D0B0, 0x20FF8000, 0xFF00FFFF, 0x9912AB34, 0xFFFFFFFF};
    DDImage* source = MakeImage(texels, kW, kH);
    const Rect clip(0, 0, 12, 8);
    // The quad's corners sit half a pixel up and left of the pixels it covers.
    const RasterVertex quad[6] = {{3.5f, 1.5f, 0, 0, 0}, {7.5f, 1.5f, 1, 0, 0}, {3.5f, 4.5f, 0, 1, 0},
                                  {7.5f, 1.5f, 1, 0, 0}, {7.5f, 4.5f, 1, 1, 0}, {3.5f, 4.5f, 0, 1, 0}};
    struct Draw {
        const char* what;
        Rect area;
        int scale;
        bool mirrored;
        bool additive; // whether the form has an additive mode (the rasterizer draws additive as normal)
        void (*draw)(DDImage& dest, DDImage* src, const Color& tint, int mode, const RasterVertex* quad);
    };
    const Draw draws[] = {
        {"mirrored", {2, 1, kW, kH}, 1, true, true,
         [](DDImage& d, DDImage* s, const Color& t, int m, const RasterVertex*) {
             d.BlitMirrored(s, 2, 1, Rect(0, 0, kW, kH), t, m);
         }},
        {"coarse stretch", {0, 0, 2 * kW, 2 * kH}, 2, false, true,
         [](DDImage& d, DDImage* s, const Color& t, int m, const RasterVertex*) {
             d.BlitStretched(s, Rect(0, 0, 2 * kW, 2 * kH), Rect(0, 0, kW, kH), Rect(0, 0, 12, 8), t, m, true);
         }},
        {"coarse mirrored stretch", {1, 1, 2 * kW, 2 * kH}, 2, true, true,
         [](DDImage& d, DDImage* s, const Color& t, int m, const RasterVertex*) {
             d.BlitStretchedMirrored(s, Rect(1, 1, 2 * kW, 2 * kH), Rect(0, 0, kW, kH), Rect(0, 0, 12, 8), t, m,
                                     true);
         }},
        {"matrix", {4, 2, kW, kH}, 1, false, false,
         [](DDImage& d, DDImage* s, const Color& t, int m, const RasterVertex*) {
             d.BlitTransformed(s, 6.0f, 3.5f, Matrix3x3(), Rect(0, 0, 12, 8), t, m, Rect(0, 0, kW, kH), false);
         }},
        {"triangles", {4, 2, kW, kH}, 1, false, false,
         [](DDImage& d, DDImage* s, const Color& t, int m, const RasterVertex* q) {
             d.BlitTexturedTriangles(s, q, 2, Rect(0, 0, 12, 8), t, m, 0, 0, false);
         }},
    };
    for (const Draw& d : draws)
        for (const Color& tint : {Color::White, Color(255, 128, 0, 200)})
            for (int mode : {DRAWMODE_NORMAL, DRAWMODE_ADDITIVE}) {
                if (mode == DRAWMODE_ADDITIVE && !d.additive)
                    continue;
                const uint32_t background = 0x80406080;
                DDImage* dest = MakeImage(std::vector<uint32_t>(size_t(clip.mWidth * clip.mHeight), background),
                                          clip.mWidth, clip.mHeight);
                d.draw(*dest, source, tint, mode, quad);
                ASSERT_FALSE(dest->HasSurface());
                const std::vector<uint32_t> drawn = Pixels(*dest);
                const test::PlacedTexels placed{texels.data(), kW, d.area, d.scale, d.mirrored};
                const std::string wrong =
                    test::FirstMismatch(drawn.data(), clip.mWidth, clip.mHeight, placed, background, tint, mode, 3);
                EXPECT_EQ(wrong, "") << d.what << ", tint alpha " << tint.GetAlpha() << ", mode " << mode;
            }
}

TEST_F(SurfaceImageTest, FastStretchCopiesBetweenSurfacesUnlessTinted)
{
    DDImage* dest = MakeImage(std::vector<uint32_t>(4, 0xFF000000), 4, 1);
    DDImage* source = MakeImage(Numbered(2, 1), 2, 1);
    ASSERT_TRUE(source->CreateSurfaceFromPixels());
    dest->BlitStretched(source, Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), Color::White,
                        DRAWMODE_NORMAL, true);
    EXPECT_EQ(SurfaceValue(*dest, 1, 0) & 0xFFFFFF, 1u);
    EXPECT_EQ(SurfaceValue(*dest, 2, 0) & 0xFFFFFF, 2u);

    // Tinted: the nearest-pixel loop, which stores no alpha byte.
    DDImage* tinted = MakeImage(std::vector<uint32_t>(4, 0xFF000000), 4, 1);
    DDImage* bright = MakeImage({0xFF808080, 0xFFFFFFFF}, 2, 1);
    tinted->BlitStretched(bright, Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), Color(128, 128, 128, 255),
                          DRAWMODE_NORMAL, true);
    EXPECT_EQ(SurfaceValue(*tinted, 0, 0), 0x404040u);
    EXPECT_EQ(SurfaceValue(*tinted, 3, 0), 0x7F7F7Fu);
    EXPECT_EQ(tinted->GetLockCount(), 0);
}

TEST_F(SurfaceImageTest, FilteredStretchDrawsThroughTheBlitWithColourAndMode)
{
    DDImage* dest = MakeImage(std::vector<uint32_t>(4, 0xFF101010), 2, 2);
    // Full and empty channels come through the filter unchanged.
    DDImage* source = MakeImage(std::vector<uint32_t>(16, 0xFF00FFFF), 4, 4);
    dest->BlitStretched(source, Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Color::White,
                        DRAWMODE_ADDITIVE, false);
    EXPECT_EQ(SurfaceValue(*dest, 1, 1), 0x10FFFFu);

    // Onto an image with transparency the memory body draws it: no surface is made.
    std::vector<uint32_t> keyed(4, 0xFF101010);
    keyed[0] = 0;
    DDImage* transparent = MakeImage(keyed, 2, 2);
    transparent->BlitStretched(source, Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Color::White,
                               DRAWMODE_NORMAL, false);
    EXPECT_FALSE(transparent->HasSurface());
    EXPECT_NE(transparent->GetPixels()[3], 0xFF101010u);
}

TEST_F(SurfaceImageTest, RotatedBlitAtAWholePixelWeighsTheSource254)
{
    DDImage* dest = MakeImage(std::vector<uint32_t>(25, 0xFF000000), 5, 5);
    DDImage* source = MakeImage(std::vector<uint32_t>(12, 0xFFFFFFFF), 4, 3);
    dest->BlitAtSubpixel(source, 1, 1, Rect(0, 0, 4, 3), Rect(0, 0, 5, 5), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(SurfaceValue(*dest, 2, 1), 0xFDFDFDu);
    EXPECT_EQ(SurfaceValue(*dest, 1, 1), 0u);
    EXPECT_EQ(SurfaceValue(*dest, 2, 3), 0u);
    EXPECT_TRUE(source->mUsedAsBlitSource);
    EXPECT_EQ(dest->GetLockCount(), 0);
}

} // namespace
} // namespace Mivo
