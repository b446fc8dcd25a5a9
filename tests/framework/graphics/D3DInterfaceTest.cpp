// The 3D renderer: the vertices each entry point sends, clipping, scene and filter state,
// failures, and a whole scene drawn on SDL's software renderer against the same scene drawn
// in memory.

#include "framework/graphics/D3DInterface.h"

#include "framework/common/Matrix3x3.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/TextureData.h"
#include "framework/raster/Rasterizer.h"
#include "tests/framework/graphics/D3DTestSupport.h"
#include "tests/framework/graphics/FakeRenderer3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace Mivo {
namespace {

using platform::Primitive3D;
using platform::Vertex3D;
using test::D3DRegistry;
using test::FakeRenderer3D;
using test::FakeTexture3D;
using test::MakePicture;

class D3DInterfaceTest : public test::FakeDeviceTest {
protected:
    // Compares x and y in the order sent. A wrong count ends only this helper, before the loop
    // could index past the shorter list; the calling test goes on.
    static void ExpectPositions(const FakeRenderer3D::DrawCall& call, std::vector<std::pair<float, float>> expected)
    {
        ASSERT_EQ(call.vertices.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_FLOAT_EQ(call.vertices[i].x, expected[i].first) << i;
            EXPECT_FLOAT_EQ(call.vertices[i].y, expected[i].second) << i;
        }
    }
};

TEST_F(D3DInterfaceTest, ShapesSendTheirVertices)
{
    mD3D.FillRectangle(Rect(2, 3, 4, 5), Color(0x11223344), DRAWMODE_ADDITIVE);
    mD3D.DrawLineSegment(10, 10, 20, 10, Color::White, DRAWMODE_NORMAL);
    ASSERT_EQ(mDevice.mDraws.size(), 2u);
    EXPECT_EQ(mDevice.mDraws[0].primitive, Primitive3D::TriangleStrip);
    EXPECT_EQ(mDevice.mDraws[0].blend, platform::Blend3D::Additive);
    EXPECT_EQ(mDevice.mDraws[0].texture, nullptr);
    EXPECT_EQ(mDevice.mDraws[0].vertices[0].diffuse, 0x11223344u);
    // Rectangle edges lie half a pixel up and left of the given coordinates: x runs from 2 - 0.5
    // to 2 + 4 - 0.5, y from 3 - 0.5 to 3 + 5 - 0.5. The strip order is top left, bottom left, top
    // right, bottom right.
    ExpectPositions(mDevice.mDraws[0], {{1.5f, 2.5f}, {1.5f, 7.5f}, {5.5f, 2.5f}, {5.5f, 7.5f}});
    EXPECT_EQ(mDevice.mDraws[1].primitive, Primitive3D::LineStrip);
    EXPECT_EQ(mDevice.mDraws[1].blend, platform::Blend3D::Normal);
    // Lines keep their coordinates unshifted and get a third vertex half a pixel past the end
    // point.
    ExpectPositions(mDevice.mDraws[1], {{10, 10}, {20, 10}, {20.5f, 10.5f}});
    // Nothing here begins a scene explicitly: the first shape opens it and the second draws in the
    // same one.
    EXPECT_TRUE(mD3D.IsInScene());
    EXPECT_EQ(mDevice.mScenes, 1);
}

TEST_F(D3DInterfaceTest, ConvexPolygonsAreOffsetAndClipped)
{
    const Point triangle[3] = {{0, 0}, {10, 0}, {0, 10}};
    const Rect clip(2, 2, 20, 20);
    const Rect farAway(100, 100, 5, 5);
    // Two points make no polygon, and the second call's clip rectangle lies wholly outside the
    // triangle, so neither call may reach the device.
    mD3D.FillConvexPolygon(triangle, 2, nullptr, Color::White, DRAWMODE_NORMAL, 0, 0);
    mD3D.FillConvexPolygon(triangle, 3, &farAway, Color::White, DRAWMODE_NORMAL, 0, 0);
    EXPECT_TRUE(mDevice.mDraws.empty());

    mD3D.FillConvexPolygon(triangle, 3, nullptr, Color::White, DRAWMODE_NORMAL, 5, 6);
    ASSERT_EQ(mDevice.mDraws.size(), 1u);
    EXPECT_EQ(mDevice.mDraws[0].primitive, Primitive3D::TriangleFan);
    // The offset (5, 6) is added to each point, without the half pixel that rectangles get.
    ExpectPositions(mDevice.mDraws[0], {{5, 6}, {15, 6}, {5, 16}});

    mD3D.FillConvexPolygon(triangle, 3, &clip, Color::White, DRAWMODE_NORMAL, 0, 0);
    ASSERT_EQ(mDevice.mDraws.size(), 2u);
    // The slanted side is the line x + y = 10. The clip's left edge x = 2 cuts it at (2, 8) and
    // its top edge y = 2 at (8, 2); the right and bottom edges, at 22, are too far away to matter.
    ExpectPositions(mDevice.mDraws[1], {{2, 2}, {8, 2}, {2, 8}});
}

TEST(ClipVertexList, CrossingsInterpolateAndTheListGrows)
{
    ClipVertexList list;
    // The index doubles as the colour, so the checks below can tell that early entries survived
    // the growth.
    for (int i = 0; i < 250; ++i)
        list.Add({float(i), 0, uint32_t(i)});
    ASSERT_EQ(list.Size(), 250);
    EXPECT_EQ(list[249].diffuse, 249u);
    EXPECT_EQ(list[99].diffuse, 99u);

    const Vertex3D a{0, 0, 0xFF000010, 0, 0};
    const Vertex3D b{10, 20, 0x00FF0020, 1, 0.5f};
    // 2.5 lies a quarter of the way from a to b, so y is 5, u 0.25 and v 0.125. Alpha falls from
    // 255 to 191.25 and is cut to BF, red rises to 63.75 and is cut to 3F, and blue goes from 16
    // to 20, which is 14 in hex.
    const Vertex3D crossing = ClipCrossing(a, b, ClipVertexList::X, 2.5f);
    EXPECT_FLOAT_EQ(crossing.y, 5);
    EXPECT_FLOAT_EQ(crossing.u, 0.25f);
    EXPECT_FLOAT_EQ(crossing.v, 0.125f);
    EXPECT_EQ(crossing.diffuse, 0xBF3F0014u) << "each channel truncated toward zero";
    // Equal colours at both ends must come through exactly, with no loss from the interpolation.
    EXPECT_EQ(ClipCrossing(a, {10, 0, a.diffuse}, ClipVertexList::X, 3).diffuse, a.diffuse);

    ClipVertexList one;
    ClipVertexList out;
    one.Add(a);
    // The vertex is inside the bound, yet the result is empty: a single vertex has no edge to
    // clip.
    one.ClipLower(ClipVertexList::X, -5, out);
    EXPECT_EQ(out.Size(), 0);
}

TEST_F(D3DInterfaceTest, FilterStateIsSetOnlyWhenItChanges)
{
    auto image = MakePicture(mRegistry, 16, 16, [](int, int) { return 0xFFFFFFFFu; });
    mD3D.BlitAt(image.get(), 0, 0, Rect(0, 0, 16, 16), Color::White, DRAWMODE_NORMAL, true);
    mD3D.BlitAt(image.get(), 0, 0, Rect(0, 0, 16, 16), Color::White, DRAWMODE_NORMAL, true);
    EXPECT_EQ(mDevice.mFilterChanges, 2) << "point at the scene's start, then linear once";
    // Ending the scene forgets the filter state, so the next blit sets point and linear once more,
    // which takes the count from 2 to 4.
    mD3D.EndScene();
    mD3D.BlitAt(image.get(), 0, 0, Rect(0, 0, 16, 16), Color::White, DRAWMODE_NORMAL, true);
    EXPECT_EQ(mDevice.mFilterChanges, 4);
    EXPECT_TRUE(mDevice.mDraws.back().linear);
}

TEST_F(D3DInterfaceTest, BlitCoversEachPieceOnce)
{
    platform::Renderer3DCaps caps = mDevice.mCaps;
    // With textures of at most 128 pixels, the 200 wide picture is split into a piece of 128 and
    // one of 72.
    caps.maxTextureWidth = caps.maxTextureHeight = 128;
    SetTextureLimits(caps);
    auto image = MakePicture(mRegistry, 200, 100, [](int, int) { return 0xFF808080u; });
    mD3D.BlitAt(image.get(), 10, 20, Rect(100, 0, 100, 100), Color::White, DRAWMODE_NORMAL, false);
    ASSERT_EQ(mDevice.mDraws.size(), 2u);
    // The source starts at x = 100, so the first piece gives its last 28 columns, from 9.5 to 37.5
    // on the target. The second adds its 72 columns up to 109.5. Both strips use the same x at the
    // seam, so no column is drawn twice or left out.
    ExpectPositions(mDevice.mDraws[0], {{9.5f, 19.5f}, {9.5f, 119.5f}, {37.5f, 19.5f}, {37.5f, 119.5f}});
    EXPECT_FLOAT_EQ(mDevice.mDraws[0].vertices[0].u, 100.0f / 128);
    EXPECT_FLOAT_EQ(mDevice.mDraws[0].vertices[3].u, 1.0f);
    ExpectPositions(mDevice.mDraws[1], {{37.5f, 19.5f}, {37.5f, 119.5f}, {109.5f, 19.5f}, {109.5f, 119.5f}});
    EXPECT_FLOAT_EQ(mDevice.mDraws[1].vertices[3].u, 72.0f / 128);
    EXPECT_NE(mDevice.mDraws[0].texture, mDevice.mDraws[1].texture);
}

TEST_F(D3DInterfaceTest, TrianglesAcrossTwoPiecesMeetWithoutAGap)
{
    platform::Renderer3DCaps caps = mDevice.mCaps;
    caps.maxTextureWidth = caps.maxTextureHeight = 128;
    SetTextureLimits(caps);
    auto image = MakePicture(mRegistry, 200, 64, [](int, int) { return 0xFF808080u; });
    // The triangle is as large as the picture, so one texel covers one pixel and the seam between
    // the pieces, at texel 128, falls at x = 128 plus the offset of 3.
    const RasterVertex triangle[3] = {{0, 0, 0, 0, 0}, {200, 0, 1, 0, 0}, {0, 64, 0, 1, 0xFF00FF00}};
    mD3D.BlitTexturedTriangles(triangle, 1, Color(0xFFFF0000), DRAWMODE_NORMAL, image.get(), 3, 4, false);
    ASSERT_EQ(mDevice.mDraws.size(), 2u);
    // The two start values differ, so the comparison also fails when no seam vertex is found on
    // either side.
    float seamLeft = -1, seamRight = -2;
    // Looks along the top edge, at the vertical offset of 4. The seam is u = 1 in the first piece
    // and u = 0 in the second, as each piece has its own coordinates.
    for (const Vertex3D& v : mDevice.mDraws[0].vertices)
        if (v.y == 4.0f && std::abs(v.u - 1.0f) < 1e-5f)
            seamLeft = v.x;
    for (const Vertex3D& v : mDevice.mDraws[1].vertices)
        if (v.y == 4.0f && std::abs(v.u) < 1e-5f)
            seamRight = v.x;
    EXPECT_FLOAT_EQ(seamLeft, 3 + 128.0f);
    EXPECT_FLOAT_EQ(seamLeft, seamRight);
    for (const Vertex3D& v : mDevice.mDraws[0].vertices) {
        if (v.x == 3.0f && v.y == 4.0f) {
            EXPECT_EQ(v.diffuse, 0xFFFF0000u) << "a vertex colour of 0 takes the given one";
        }
    }
    for (const auto& draw : mDevice.mDraws) {
        EXPECT_EQ(draw.primitive, Primitive3D::TriangleFan);
        // Clipping to the piece has to keep the coordinates within its texture; the bounds are
        // exact, without a tolerance.
        for (const Vertex3D& v : draw.vertices) {
            EXPECT_GE(v.u, 0.0f);
            EXPECT_LE(v.u, 1.0f);
        }
    }
}

TEST_F(D3DInterfaceTest, OnePieceTrianglesGoOutInBatches)
{
    auto image = MakePicture(mRegistry, 64, 64, [](int, int) { return 0xFF808080u; });
    // The picture fits in one texture, so nothing needs splitting and the triangles go out as
    // lists of up to 100: 750 vertices leave as 300, 300 and 150.
    std::vector<RasterVertex> triangles(250 * 3, RasterVertex{1, 2, 0.5f, 0.5f, 0});
    mD3D.BlitTexturedTriangles(triangles.data(), 250, Color::White, DRAWMODE_NORMAL, image.get(), 0, 0, false);
    ASSERT_EQ(mDevice.mDraws.size(), 3u);
    EXPECT_EQ(mDevice.mDraws[0].primitive, Primitive3D::TriangleList);
    EXPECT_EQ(mDevice.mDraws[0].vertices.size(), 300u);
    EXPECT_EQ(mDevice.mDraws[2].vertices.size(), 150u);
}

TEST_F(D3DInterfaceTest, MatrixBlitsClipAgainstTheRectangle)
{
    auto image = MakePicture(mRegistry, 32, 32, [](int, int) { return 0xFF808080u; });
    // The left edge is 4.25 - 0.5 = 3.75 and the top edge -0.5. The clip rectangle starts at -1,
    // so nothing is cut and the picture stays a plain strip.
    mD3D.BlitAtSubpixel(image.get(), 4.25f, 0, Rect(0, 0, 32, 32), Rect(-1, -1, 64, 64), Color::White,
                        DRAWMODE_NORMAL);
    // Here the left edge is at -8.5 and the clip starts at 0. The 8.5 pixels cut off show up as a
    // first u of 8.5 / 32, and the clipped shape goes out as a fan.
    mD3D.BlitAtSubpixel(image.get(), -8, 0, Rect(0, 0, 32, 32), Rect(0, -1, 64, 64), Color::White, DRAWMODE_NORMAL);
    ASSERT_EQ(mDevice.mDraws.size(), 2u);
    EXPECT_EQ(mDevice.mDraws[0].primitive, Primitive3D::TriangleStrip);
    ExpectPositions(mDevice.mDraws[0], {{3.75f, -0.5f}, {3.75f, 31.5f}, {35.75f, -0.5f}, {35.75f, 31.5f}});
    EXPECT_EQ(mDevice.mDraws[1].primitive, Primitive3D::TriangleFan);
    for (const Vertex3D& v : mDevice.mDraws[1].vertices)
        EXPECT_GE(v.x, 0.0f);
    EXPECT_FLOAT_EQ(mDevice.mDraws[1].vertices[0].u, 8.5f / 32);
}

TEST_F(D3DInterfaceTest, FailedStepIsRecordedAndLostTargetSkipsQuietly)
{
    mDevice.mDrawResult = platform::kRender3DGeneric;
    mD3D.FillRectangle(Rect(0, 0, 4, 4), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(LastD3DErrorText(), "DrawPrimitive (Rect): DSERR_GENERIC");
    mD3D.Cleanup();
    EXPECT_EQ(LastD3DErrorText(), "") << "ending the scene clears the error";

    // Cleanup has let go of the device, so it is attached again for the second half.
    ASSERT_TRUE(mD3D.AttachDevice(&mDevice, mTarget.get()));
    // Draws are still set to fail, so the empty error text below also shows that none was tried
    // while the target was lost.
    mDevice.mTargetResult = platform::kRender3DGeneric;
    mDevice.mDraws.clear();
    mD3D.FillRectangle(Rect(0, 0, 4, 4), Color::White, DRAWMODE_NORMAL);
    EXPECT_TRUE(D3DInterface::sRenderTargetLost);
    EXPECT_TRUE(mDevice.mDraws.empty());
    EXPECT_EQ(LastD3DErrorText(), "");
    mDevice.mTargetResult = 0;
    // The flag is static and outlives this fixture. The next shape tries the target again and
    // clears it on success.
    mD3D.FillRectangle(Rect(0, 0, 4, 4), Color::White, DRAWMODE_NORMAL);
    EXPECT_FALSE(D3DInterface::sRenderTargetLost);
}

// -- The same scene on the software renderer and in memory --

uint32_t Smooth(int x, int y, uint32_t alpha)
{
    // Neighbouring pixels differ by only 3, 4 and 1 levels, so sampling one texel away changes
    // little. For a picture of 48 by 40 each channel fits in its byte: red ends at 181, green at
    // 216, and blue falls to 114.
    return alpha << 24 | uint32_t(40 + x * 3) << 16 | uint32_t(60 + y * 4) << 8 | uint32_t(200 - x - y);
}

// Canvas is any type with these five calls, so one scene can drive both renderers. The source
// rectangles require a sprite of 48 by 40 and an opaque picture of 48 by 30, and the target is
// taken to be 160 by 120.
template <typename Canvas>
void DrawScene(Canvas& canvas, MemoryImage* sprite, MemoryImage* opaque)
{
    const Rect clip(0, 0, 160, 120);
    const Rect all(0, 0, 48, 40);
    canvas.FillRectangle(Rect(0, 0, 160, 120), Color(30, 40, 50), DRAWMODE_NORMAL);
    canvas.FillRectangle(Rect(100, 5, 50, 20), Color(200, 10, 10, 128), DRAWMODE_NORMAL);
    canvas.BlitAt(sprite, 4, 4, all, Color::White, DRAWMODE_NORMAL);
    canvas.BlitAt(sprite, 60, 4, all, Color(255, 128, 255), DRAWMODE_ADDITIVE);
    // Exactly twice the size in both directions.
    canvas.BlitStretched(opaque, Rect(4, 50, 96, 60), Rect(0, 0, 48, 30), clip, Color::White, DRAWMODE_NORMAL);
    // Turned about (24, 20), the middle of the sprite.
    canvas.BlitRotated(sprite, 105, 60, clip, Color::White, DRAWMODE_NORMAL, 0.4, 24, 20, all);
    const RasterVertex triangles[3] = {{110, 30, 0, 0, 0xFFFFFFFF}, {150, 30, 1, 0, 0xFFFFFFFF},
                                       {110, 50, 0, 1, 0xFFFFFFFF}};
    canvas.BlitTexturedTriangles(opaque, triangles, 1, Color::White, DRAWMODE_NORMAL);
}

// Draws through the renderer with the memory image's argument order.
struct RendererCanvas {
    D3DInterface& d3d;
    void FillRectangle(const Rect& r, const Color& c, int mode) { d3d.FillRectangle(r, c, mode); }
    void BlitAt(MemoryImage* image, int x, int y, const Rect& src, const Color& c, int mode)
    {
        d3d.BlitAt(image, float(x), float(y), src, c, mode, false);
    }
    void BlitStretched(MemoryImage* image, const Rect& dest, const Rect& src, const Rect& clip, const Color& c,
                       int mode)
    {
        d3d.BlitStretched(image, dest, src, clip, c, mode, false, false);
    }
    void BlitRotated(MemoryImage* image, float x, float y, const Rect& clip, const Color& c, int mode, double angle,
                     float cx, float cy, const Rect& src)
    {
        d3d.BlitRotated(image, x, y, clip, c, mode, angle, cx, cy, src);
    }
    void BlitTexturedTriangles(MemoryImage* image, const RasterVertex* v, int count, const Color& c, int mode)
    {
        d3d.BlitTexturedTriangles(v, count, c, mode, image, 0, 0, false);
    }
};

// The same calls on a MemoryImage. The canvas holds only a reference, so the image must outlive
// it.
struct MemoryCanvas {
    MemoryImage& image;
    void FillRectangle(const Rect& r, const Color& c, int mode) { image.FillRectangle(r, c, mode); }
    void BlitAt(MemoryImage* source, int x, int y, const Rect& src, const Color& c, int mode)
    {
        image.BlitAt(source, x, y, src, c, mode);
    }
    void BlitStretched(MemoryImage* source, const Rect& dest, const Rect& src, const Rect& clip, const Color& c,
                       int mode)
    {
        image.BlitStretched(source, dest, src, clip, c, mode, false);
    }
    void BlitRotated(MemoryImage* source, float x, float y, const Rect& clip, const Color& c, int mode, double angle,
                     float cx, float cy, const Rect& src)
    {
        image.BlitRotated(source, x, y, src, clip, c, mode, angle, cx, cy);
    }
    void BlitTexturedTriangles(MemoryImage* source, const RasterVertex* v, int count, const Color& c, int mode)
    {
        // The image wants a clip rectangle that the shared call does not carry, so the scene's
        // size is repeated here and has to change along with it.
        image.BlitTexturedTriangles(source, v, count, Rect(0, 0, 160, 120), c, mode, 0, 0, false);
    }
};

// The renderer on SDL's software device, drawing into a target of the given size; images
// made on `registry` give it their textures.
struct SoftwareScene {
    explicit SoftwareScene(int width, int height) : device(platform::CreateSoftwareRenderer3D())
    {
        // A constructor cannot return a failure, so ready stays false and each test must check it
        // before drawing.
        if (!device || device->CreateTexture(width, height, platform::kTexA8R8G8B8, true, &target) != 0)
            return;
        ready = d3d.AttachDevice(device.get(), target.get());
        registry.mD3D = &d3d;
    }
    // Ends the scene before reading, so that everything drawn is in the target, and then detaches
    // the device. It can therefore be called once, after all drawing. The pitch is in bytes, four
    // to a pixel.
    std::vector<uint32_t> Read(int width, int height)
    {
        d3d.EndScene();
        std::vector<uint32_t> drawn(size_t(width) * size_t(height));
        EXPECT_EQ(device->ReadPixels(0, 0, width, height, drawn.data(), width * 4), 0);
        d3d.Cleanup();
        return drawn;
    }

    // Members are destroyed from the last to the first, so the renderer goes before the registry,
    // and the target texture before the device that made it.
    std::unique_ptr<platform::Renderer3D> device;
    std::unique_ptr<platform::Texture3D> target;
    D3DRegistry registry;
    D3DInterface d3d;
    bool ready = false;
};

TEST(D3DInterfaceScene, SoftwareRendererMatchesMemoryDrawing)
{
    SoftwareScene scene(160, 120);
    ASSERT_TRUE(scene.ready);
    D3DRegistry& registry = scene.registry;
    D3DInterface& d3d = scene.d3d;
    // Alpha falls from 255 at the left to 161 at the right, so blending is compared at many
    // strengths.
    auto sprite = MakePicture(registry, 48, 40, [](int x, int y) { return Smooth(x, y, uint32_t(255 - 2 * x)); });
    auto opaque = MakePicture(registry, 48, 30, [](int x, int y) { return Smooth(x, y, 255); });

    RendererCanvas renderer{d3d};
    DrawScene(renderer, sprite.get(), opaque.get());
    const std::vector<uint32_t> drawn = scene.Read(160, 120);

    // A registry of its own, not tied to the renderer, for the picture that is drawn in memory.
    ImageRegistry memoryRegistry;
    MemoryImage canvasImage(&memoryRegistry);
    canvasImage.CreateBlank(160, 120);
    MemoryCanvas memory{canvasImage};
    DrawScene(memory, sprite.get(), opaque.get());
    const uint32_t* expected = canvasImage.GetPixels();

    int worst = 0, far = 0;
    for (int i = 0; i < 160 * 120; ++i) {
        int difference = 0;
        // Shifts of 0, 8 and 16 pick blue, green and red; alpha is not compared.
        for (int shift = 0; shift <= 16; shift += 8)
            difference = std::max(difference, std::abs(int(drawn[size_t(i)] >> shift & 0xFF) -
                                                       int(expected[i] >> shift & 0xFF)));
        worst = std::max(worst, difference);
        // More than 8 levels counts as a miss, and fewer than 192 of the 19200 pixels may miss.
        far += difference > 8;
    }
    // The two rasterizers place the edges of rotated and slanted pictures up to a pixel apart
    // and SDL's software renderer rounds texture coordinates to whole texels; inside the
    // shapes everything agrees within rounding.
    EXPECT_LT(far, 160 * 120 / 100) << "worst channel difference " << worst;
}

// A translucent sprite stretched into a transparent picture that is then drawn over the
// scene looks as it does stretched straight onto the scene by the renderer.
TEST(D3DInterfaceScene, StretchOntoTransparentPicturesComposesOnce)
{
    SoftwareScene renderer(64, 64);
    ASSERT_TRUE(renderer.ready);
    // Half transparent, so a wrong number of blends shows clearly. Applied once, alpha 128 over
    // the background gives a red of about 143. If the layer kept its colour already scaled down to
    // 128, drawing it would scale it again and give about 79, far outside the tolerance of 2.
    auto sprite = MakePicture(renderer.registry, 8, 8, [](int, int) { return 0x80FF8040u; });
    const Rect clip(0, 0, 64, 64);
    const Color background(30, 40, 50);

    renderer.d3d.FillRectangle(clip, background, DRAWMODE_NORMAL);
    renderer.d3d.BlitStretched(sprite.get(), Rect(8, 8, 40, 40), Rect(0, 0, 8, 8), clip, Color::White,
                               DRAWMODE_NORMAL, false, false);
    const std::vector<uint32_t> drawn = renderer.Read(64, 64);

    ImageRegistry memoryRegistry;
    MemoryImage scene(&memoryRegistry), layer(&memoryRegistry);
    scene.CreateBlank(64, 64);
    scene.FillRectangle(clip, background, DRAWMODE_NORMAL);
    layer.CreateBlank(40, 40);
    layer.BlitStretched(sprite.get(), Rect(0, 0, 40, 40), Rect(0, 0, 8, 8), Rect(0, 0, 40, 40), Color::White,
                        DRAWMODE_NORMAL, false);
    // The layer began blank and got its alpha from the stretch, so its flags are brought up to
    // date before it serves as a source.
    layer.UpdateAlphaFlags();
    scene.BlitAt(&layer, 8, 8, Rect(0, 0, 40, 40), Color::White, DRAWMODE_NORMAL);

    const uint32_t* composed = scene.GetPixels();
    // The sprite covers 8 to 47 in both directions; a border of four pixels is left out, so only
    // its inside is compared.
    for (int y = 12; y < 44; ++y)
        for (int x = 12; x < 44; ++x)
            for (int shift = 0; shift <= 16; shift += 8)
                ASSERT_NEAR(int(composed[y * 64 + x] >> shift & 0xFF), int(drawn[size_t(y * 64 + x)] >> shift & 0xFF),
                            2)
                    << "pixel " << x << ", " << y;
}

TEST(D3DInterfaceScene, SoftwareRendererKeepsEveryPixelOfUploadedPictures)
{
    std::unique_ptr<platform::Renderer3D> device = platform::CreateSoftwareRenderer3D();
    std::unique_ptr<platform::Texture3D> target;
    ASSERT_EQ(device->CreateTexture(16, 16, platform::kTexA8R8G8B8, true, &target), 0);
    D3DRegistry registry;
    D3DInterface d3d;
    ASSERT_TRUE(d3d.AttachDevice(device.get(), target.get()));
    registry.mD3D = &d3d;
    auto argb = MakePicture(registry, 300, 70, [](int x, int y) { return Smooth(x, y, uint32_t(x + y) & 0xFF); });
    auto indexed =
        MakePicture(registry, 90, 130, [](int x, int y) { return 0x40000000u * uint32_t((x ^ y) & 3) + 0x8; });
    // The pattern has just four colours, with alpha 0, 40, 80 and C0 in hex and a blue of 8. The
    // first is fully transparent but not zero, so the comparison also shows that colour under zero
    // alpha survives.
    ASSERT_TRUE(indexed->ConvertToPalette());
    for (MemoryImage* image : {argb.get(), indexed.get()}) {
        const uint32_t* pixels = image->GetPixels();
        // A copy taken before the upload, so the comparison does not rest on the image's own
        // memory afterwards.
        const std::vector<uint32_t> before(pixels, pixels + image->GetWidth() * image->GetHeight());
        ASSERT_TRUE(d3d.PrepareTextures(image));
        EXPECT_EQ(image->mTextureSet->mFormat, platform::kTexA8R8G8B8) << "SDL has no palettes";
        std::vector<uint32_t> back(before.size());
        // Reads the texture back into a separate buffer, which must equal the copy bit for bit,
        // alpha included.
        ASSERT_TRUE(d3d.RefreshTexture(image, back.data()));
        EXPECT_EQ(back, before);
    }
    d3d.Cleanup();
}

} // namespace
} // namespace Mivo
