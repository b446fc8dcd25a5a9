// The 3D device on SDL's software renderer: pixel coverage, textures, blending, lines and
// read-back, the things the program's 3D layer relies on.

#include "platform/Renderer3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using namespace platform;

// Gives a test a software device drawing into a 16 by 16 texture that starts opaque black. The
// order in SetUp matters: the texture must exist before it can be the target, and Clear acts on
// the current target. A failed ASSERT there keeps the test body from running.
class Renderer3DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDevice = CreateSoftwareRenderer3D();
        ASSERT_NE(mDevice, nullptr);
        ASSERT_EQ(mDevice->CreateTexture(kSize, kSize, kTexA8R8G8B8, true, &mTarget), kRender3DOk);
        ASSERT_EQ(mDevice->SetRenderTarget(mTarget.get()), kRender3DOk);
        ASSERT_EQ(mDevice->Clear(0xFF000000), kRender3DOk);
    }
    void TearDown() override
    {
        // The texture goes first, while the device that made it still exists.
        mTarget.reset();
        mDevice.reset();
    }

    std::vector<uint32_t> ReadBack()
    {
        std::vector<uint32_t> pixels(kSize * kSize);
        // The last argument is the length of a row in bytes, 16 * 4 = 64.
        EXPECT_EQ(mDevice->ReadPixels(0, 0, kSize, kSize, pixels.data(), kSize * 4), kRender3DOk);
        return pixels;
    }

    // A quad covering pixels [x, x + w) x [y, y + h), in strip order.
    void DrawQuad(float x, float y, float w, float h, uint32_t diffuse, float u1 = 0, float v1 = 0, float u2 = 1,
                  float v2 = 1)
    {
        // Pixel centres lie on whole coordinates, so edges are moved by half a pixel to fall
        // between them. A quad at x = 2 with width 4 spans 1.5 to 5.5 and covers the centres 2 to
        // 5.
        Vertex3D quad[4] = {{x - 0.5f, y - 0.5f, diffuse, u1, v1},
                            {x - 0.5f, y + h - 0.5f, diffuse, u1, v2},
                            {x + w - 0.5f, y - 0.5f, diffuse, u2, v1},
                            {x + w - 0.5f, y + h - 0.5f, diffuse, u2, v2}};
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes
        // on.
        ASSERT_EQ(mDevice->Draw(Primitive3D::TriangleStrip, quad, 4), kRender3DOk);
    }

    static constexpr int kSize = 16;
    std::unique_ptr<Renderer3D> mDevice;
    std::unique_ptr<Texture3D> mTarget;
};

TEST_F(Renderer3DTest, QuadCoversExactlyItsPixels)
{
    mDevice->SetTexture(nullptr);
    DrawQuad(2, 3, 4, 5, 0xFF00FF00);
    std::vector<uint32_t> pixels = ReadBack();
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // The far edges are exclusive: columns 2 to 5 and rows 3 to 7 are green. Checking the
            // rest for black catches a quad that is one pixel too large.
            bool inside = x >= 2 && x < 6 && y >= 3 && y < 8;
            EXPECT_EQ(pixels[y * kSize + x], inside ? 0xFF00FF00u : 0xFF000000u) << x << "," << y;
        }
    }
}

TEST_F(Renderer3DTest, TextureDrawnOneToOneKeepsEveryTexel)
{
    std::unique_ptr<Texture3D> texture;
    ASSERT_EQ(mDevice->CreateTexture(8, 8, kTexA8R8G8B8, false, &texture), kRender3DOk);
    void* texels = nullptr;
    int pitch = 0;
    ASSERT_EQ(texture->Lock(&texels, &pitch, false), kRender3DOk);
    // The pitch is in bytes, so a row starts pitch / 4 texels after the one before, whatever
    // padding it has. Red follows x and blue follows y, which makes the 64 texels distinct; the
    // largest value, 7 * 30 = 210, fits a byte.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            static_cast<uint32_t*>(texels)[y * pitch / 4 + x] = 0xFF000000u | uint32_t(x * 30 << 16 | y * 30);
    ASSERT_EQ(texture->Unlock(), kRender3DOk);

    mDevice->SetTexture(texture.get());
    // Without linear filtering a pixel takes one texel, so exact values can be compared.
    mDevice->SetLinearFilter(false);
    DrawQuad(4, 4, 8, 8, 0xFFFFFFFF);
    std::vector<uint32_t> pixels = ReadBack();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pixels[(y + 4) * kSize + x + 4], 0xFF000000u | uint32_t(x * 30 << 16 | y * 30)) << x << "," << y;
}

TEST_F(Renderer3DTest, SixteenBitTexturesKeepTheirTexelsAndDrawConverted)
{
    struct Case {
        uint32_t format;
        uint16_t texel;
        uint32_t drawn;
    };
    // Four-bit channels widen by repeating their digit, so 0xF8C4 becomes FF 88 CC 44. In the
    // second format 0xF800 sets just the five red bits, and as it has no alpha the pixel is drawn
    // opaque.
    for (Case c : {Case{kTexA4R4G4B4, 0xF8C4, 0xFF88CC44}, Case{kTexR5G6B5, 0xF800, 0xFFFF0000}}) {
        std::unique_ptr<Texture3D> texture;
        ASSERT_EQ(mDevice->CreateTexture(2, 2, c.format, false, &texture), kRender3DOk);
        void* texels = nullptr;
        int pitch = 0;
        ASSERT_EQ(texture->Lock(&texels, &pitch, false), kRender3DOk);
        for (int i = 0; i < 4; ++i)
            static_cast<uint16_t*>(texels)[i] = c.texel;
        ASSERT_EQ(texture->Unlock(), kRender3DOk);
        // Locking again must give back the 16-bit value as written, not a converted one.
        ASSERT_EQ(texture->Lock(&texels, &pitch, true), kRender3DOk);
        EXPECT_EQ(static_cast<uint16_t*>(texels)[3], c.texel);
        EXPECT_EQ(texture->Unlock(), kRender3DOk);

        mDevice->SetTexture(texture.get());
        DrawQuad(0, 0, 2, 2, 0xFFFFFFFF);
        // This is pixel 1,1, the last one the 2 by 2 quad covers.
        EXPECT_EQ(ReadBack()[kSize + 1], c.drawn) << c.format;
    }
}

TEST_F(Renderer3DTest, PlainCopiesAndScaledQuadsModulateAlike)
{
    std::unique_ptr<Texture3D> texture;
    ASSERT_EQ(mDevice->CreateTexture(2, 2, kTexA8R8G8B8, false, &texture), kRender3DOk);
    void* texels = nullptr;
    int pitch = 0;
    ASSERT_EQ(texture->Lock(&texels, &pitch, false), kRender3DOk);
    // White texels leave the diffuse colour unchanged, so both ways of drawing must give the same
    // number.
    std::fill_n(static_cast<uint32_t*>(texels), 4, 0xFFFFFFFFu);
    ASSERT_EQ(texture->Unlock(), kRender3DOk);
    mDevice->SetTexture(texture.get());
    DrawQuad(0, 0, 2, 2, 0xFF804020);  // copied as it is
    DrawQuad(4, 0, 4, 4, 0xFF804020);  // scaled: drawn as triangles
    DrawQuad(10, 0, 2, 2, 0xFFFFFFFF); // untinted again
    std::vector<uint32_t> pixels = ReadBack();
    EXPECT_EQ(pixels[kSize + 1], 0xFF804020u);
    EXPECT_EQ(pixels[kSize + 6], 0xFF804020u);
    // This would come out tinted if the colour of the earlier quads stuck to the texture.
    EXPECT_EQ(pixels[kSize + 11], 0xFFFFFFFFu);
}

TEST_F(Renderer3DTest, NormalAndAdditiveBlending)
{
    mDevice->SetTexture(nullptr);
    DrawQuad(0, 0, 4, 4, 0xFF0000FF);
    mDevice->SetBlend(Blend3D::Normal);
    // Alpha 0x80 is 128 of 255, so over blue the red becomes about 128 and the blue falls to about
    // 127.
    DrawQuad(0, 0, 2, 4, 0x80FF0000);
    mDevice->SetBlend(Blend3D::Additive);
    // Adding keeps the blue beneath at its full 255 and puts about 128 of red on top.
    DrawQuad(2, 0, 2, 4, 0x80FF0000);
    std::vector<uint32_t> pixels = ReadBack();
    auto channel = [](uint32_t p, int shift) { return int(p >> shift & 0xFF); };
    EXPECT_NEAR(channel(pixels[0], 16), 128, 1);
    EXPECT_NEAR(channel(pixels[0], 0), 127, 1);
    EXPECT_NEAR(channel(pixels[3], 16), 128, 1);
    EXPECT_EQ(channel(pixels[3], 0), 255);
}

// A plain copy draws only the texels of nonzero alpha; what it draws stays in place across
// the target's edges, in both blend modes, and follows the texels written last.
TEST_F(Renderer3DTest, CopiesOfTexturesWithClearMarginsLandInPlace)
{
    constexpr int kSide = 6;
    using Texels = uint32_t (*)(int x, int y);
    // The ink is a 3 by 3 block with unequal margins: two clear columns on the left and one on the
    // right, one clear row above and two below. A copy that is shifted or mirrored therefore
    // shows. The texel at 2,1 is 0xFF503C40.
    const Texels inner = [](int x, int y) {
        return x >= 2 && x <= 4 && y >= 1 && y <= 3 ? 0xFF000000u | uint32_t(x * 40 << 16 | y * 60 << 8 | 0x40) : 0u;
    };
    // The ink lies outside the block used by the cases before it, so bounds kept from older texels
    // would miss it. Drawn at -5,-5, texel 5,5 lands on pixel 0,0, the only part of the quad on
    // the target.
    const Texels corner = [](int x, int y) { return x == kSide - 1 && y == kSide - 1 ? 0xFF00FF00u : 0u; };
    const Texels clear = [](int, int) { return 0u; };
    struct Case {
        const char* name;
        Texels texels;
        int x, y;
        Blend3D blend;
    };
    // The order counts, because the cases rewrite one texture in turn. At -3,-2 the block covers
    // -1 to 1 both ways, leaving 2 by 2 pixels visible; at 12,13 it covers 14 to 16 and is cut at
    // 15.
    const Case cases[] = {{"inside", inner, 5, 5, Blend3D::Normal},
                          {"across the left and top edges", inner, -3, -2, Blend3D::Normal},
                          {"across the right and bottom edges", inner, 12, 13, Blend3D::Additive},
                          {"written again: ink in the far corner", corner, -5, -5, Blend3D::Normal},
                          {"nothing but clear texels", clear, 4, 4, Blend3D::Normal}};
    std::unique_ptr<Texture3D> texture;
    ASSERT_EQ(mDevice->CreateTexture(kSide, kSide, kTexA8R8G8B8, false, &texture), kRender3DOk);
    mDevice->SetTexture(texture.get());
    for (const Case& c : cases) {
        void* texels = nullptr;
        int pitch = 0;
        ASSERT_EQ(texture->Lock(&texels, &pitch, false), kRender3DOk);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                static_cast<uint32_t*>(texels)[y * pitch / 4 + x] = c.texels(x, y);
        ASSERT_EQ(texture->Unlock(), kRender3DOk);
        ASSERT_EQ(mDevice->Clear(0xFF000000), kRender3DOk);
        mDevice->SetBlend(c.blend);
        DrawQuad(float(c.x), float(c.y), kSide, kSide, 0xFFFFFFFF);
        const std::vector<uint32_t> pixels = ReadBack();
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const int u = x - c.x, v = y - c.y;
                // Pixels outside the quad count as clear texels, and for those the black from
                // Clear must remain. Over black, an opaque texel comes out unchanged in additive
                // mode too.
                const uint32_t texel = u >= 0 && u < kSide && v >= 0 && v < kSide ? c.texels(u, v) : 0;
                ASSERT_EQ(pixels[y * kSize + x], texel ? texel : 0xFF000000u) << c.name << " at " << x << "," << y;
            }
    }
}

TEST_F(Renderer3DTest, LineStripAndRenderTargetLock)
{
    mDevice->SetTexture(nullptr);
    // The first segment runs along row 5 and the second is a short tail from its end. Pixels 2 to
    // 9 must be lit, the joint at 9 included, while pixel 1 stays black.
    Vertex3D line[3] = {{2, 5, 0xFFFFFFFF}, {9, 5, 0xFFFFFFFF}, {9.5f, 5.5f, 0xFFFFFFFF}};
    ASSERT_EQ(mDevice->Draw(Primitive3D::LineStrip, line, 3), kRender3DOk);

    void* texels = nullptr;
    int pitch = 0;
    ASSERT_EQ(mTarget->Lock(&texels, &pitch, false), kRender3DOk);
    const uint32_t* row = static_cast<const uint32_t*>(texels) + 5 * pitch / 4;
    EXPECT_EQ(row[1], 0xFF000000u);
    for (int x = 2; x <= 9; ++x)
        EXPECT_EQ(row[x], 0xFFFFFFFFu) << x;
    // A second lock while the first is held is refused and must leave the pointer alone, as the
    // write below still goes through it.
    EXPECT_EQ(mTarget->Lock(&texels, &pitch, true), kRender3DSurfaceBusy);
    static_cast<uint32_t*>(texels)[0] = 0xFF123456;
    ASSERT_EQ(mTarget->Unlock(), kRender3DOk);
    EXPECT_EQ(ReadBack()[0], 0xFF123456u);
}

TEST(Renderer3DService, CapsIdentityAndRefusals)
{
    std::unique_ptr<Renderer3D> device = CreateSoftwareRenderer3D();
    ASSERT_NE(device, nullptr);
    Renderer3DCaps caps = device->GetCaps();
    EXPECT_EQ(caps.textureFormats, uint32_t(kTexA8R8G8B8 | kTexA4R4G4B4 | kTexR5G6B5));
    EXPECT_GE(caps.maxTextureWidth, 1024);
    AdapterIdentity3D a = device->GetIdentity();
    // The second device lives only for this statement; its identity is kept to show that the guid
    // is the same for separately made devices.
    AdapterIdentity3D b = CreateSoftwareRenderer3D()->GetIdentity();
    EXPECT_EQ(a.description, "software");
    EXPECT_EQ(std::memcmp(a.guid, b.guid, 16), 0);
    uint64_t memory = 0;
    EXPECT_FALSE(device->GetVideoMemory(&memory));

    std::unique_ptr<Texture3D> texture;
    EXPECT_EQ(device->CreateTexture(4, 4, kTexPal8, false, &texture), kRender3DUnsupported);
    EXPECT_EQ(device->CreateTexture(0, 4, kTexA8R8G8B8, false, &texture), kRender3DInvalidParams);
    // The fourth argument asks for a render target. This format is accepted for plain textures, as
    // the caps say, but refused here.
    EXPECT_EQ(device->CreateTexture(4, 4, kTexR5G6B5, true, &texture), kRender3DUnsupported);
    // None of the refused calls may have stored a texture.
    EXPECT_EQ(texture, nullptr);
}

// A deferred device names its adapter without making the device; the first drawing call
// makes it, once, and the name stays the one given. What made it is told when it goes, and
// nothing is told of a device never made.
TEST(Renderer3DService, ADeferredDeviceIsMadeAtItsFirstUseAndToldGoneWithIt)
{
    AdapterIdentity3D identity;
    identity.description = "named";
    // The callbacks hold references to both counters, so these are declared before the device and
    // outlive it.
    int made = 0;
    int gone = 0;
    const auto make = [&made] {
        ++made;
        return CreateSoftwareRenderer3D();
    };
    std::unique_ptr<Renderer3D> device = CreateDeferredRenderer3D(identity, make, [&gone] { ++gone; });
    EXPECT_EQ(device->GetIdentity().description, "named");
    uint64_t memory = 0;
    EXPECT_FALSE(device->GetVideoMemory(&memory));
    // Asking for the name or the video memory must not make the device.
    EXPECT_EQ(made, 0);

    std::unique_ptr<Texture3D> target;
    // The first call that needs a real device makes it; the calls after it share that one, so the
    // count below is still 1.
    ASSERT_EQ(device->CreateTexture(4, 4, kTexA8R8G8B8, true, &target), kRender3DOk);
    ASSERT_EQ(device->SetRenderTarget(target.get()), kRender3DOk);
    ASSERT_EQ(device->Clear(0xFF336699), kRender3DOk);
    uint32_t pixel = 0;
    ASSERT_EQ(device->ReadPixels(1, 1, 1, 1, &pixel, 4), kRender3DOk);
    EXPECT_EQ(pixel, 0xFF336699u);
    EXPECT_EQ(made, 1);
    // The device behind it calls itself "software", so this shows that the given name wins even
    // after it is made.
    EXPECT_EQ(device->GetIdentity().description, "named");
    target.reset();
    device.reset();
    EXPECT_EQ(gone, 1);

    // Made and dropped without use, so neither callback may run and both counts stay at 1.
    CreateDeferredRenderer3D(identity, make, [&gone] { ++gone; }).reset();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(gone, 1);
}

} // namespace
