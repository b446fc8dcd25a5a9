/*
 * Checks system font text from two sides: the metrics a font reports and the pixels a draw leaves
 * on different targets. The metric tests need only a font, while the SysFontOnSurfaces fixture
 * makes images on a display and reads their surfaces back. A draw ends in an image's surface or,
 * with the display in 3D mode, in the renderer's target; a plain memory image and an image that
 * gets no surface stay as they were. The strictest test compares surface bytes with a simpler
 * reference drawing made with the same face. Forced kernels and the global image registry outlast
 * a test body, so the tests that set them also reset them.
 */
#include "framework/graphics/SysFont.h"

#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/BlitKernelsInternal.h"
#include "framework/images/ImageRegistry.h"
#include "framework/images/MemoryImage.h"
#include "framework/images/SurfaceArea.h"
#include "platform/Renderer3D.h"
#include "platform/SystemFont.h"
#include "tests/framework/images/DDImageTestSupport.h"
#include "tests/framework/images/KernelFormTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Mivo;

TEST(SysFont, PointsBecomePixelsAtNinetySixDotsPerInch)
{
    SysFont font("Arial", 12);
    ASSERT_TRUE(font.IsValid());
    // A point is 1/72 inch, so 12 points at 96 dots per inch give 12 * 96 / 72 = 16 pixels.
    EXPECT_EQ(font.GetRequestedPixelHeight(), 16);
    EXPECT_GT(font.GetHeight(), font.GetAscent());
    EXPECT_EQ(font.GetAscentPadding(), 0);
    EXPECT_EQ(font.GetLineSpacingOffset(), 0);
}

TEST(SysFont, MeasuresBothFamiliesAlike)
{
    SysFont font("Tahoma", 10);
    EXPECT_EQ(font.StringWidth(L""), 0);
    EXPECT_EQ(font.CharWidthUnicode(0), 0);
    // The string is built with an explicit length because a plain L"\0" literal would convert to
    // an empty string. CharWidth measures character 0 like any one-character text, while
    // CharWidthUnicode gives 0 for it.
    EXPECT_EQ(font.CharWidth(0), font.StringWidth(std::wstring(1, L'\0')));
    EXPECT_EQ(font.StringWidth(L"Hello & bye"), font.StringWidthUnicode(L"Hello & bye"));
    // The ampersand counts as an ordinary character and not as a shortcut prefix, and widths
    // simply add up, with no kerning between neighbours.
    EXPECT_EQ(font.StringWidth(L"a&b"), font.CharWidth('a') + font.CharWidth('&') + font.CharWidth('b'));
    EXPECT_EQ(font.CharWidthWithKerning('b', 'a'), font.CharWidth('b'));

    SysFont bold("Tahoma", 10, true);
    EXPECT_GT(bold.StringWidth(L"Hello"), font.StringWidth(L"Hello"));
}

TEST(SysFont, LineBreaksMeasureTheWidestLine)
{
    SysFont font("Arial", 12);
    const int shortLine = font.StringWidth(L"ab"), longLine = font.StringWidth(L"wide line");
    ASSERT_GT(longLine, shortLine);
    // The widest line is the same in each text, so one expected width covers \n, \r\n, a lone \r,
    // a trailing break and leading empty lines.
    for (const wchar_t* text : {L"ab\nwide line", L"wide line\r\nab", L"ab\rwide line\n", L"\n\nwide line"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        EXPECT_EQ(font.StringWidth(text), longLine);
        EXPECT_EQ(font.StringWidthUnicode(text), longLine);
    }
    EXPECT_EQ(font.StringWidth(L"\r\n"), 0);
}

TEST(SysFont, CopiesKeepTheMetrics)
{
    SysFont font("Courier New", 14, false, true);
    // The caller owns what Duplicate returns, so the unique_ptr deletes it through the Font base.
    std::unique_ptr<Font> copy(font.Duplicate());
    EXPECT_EQ(copy->GetHeight(), font.GetHeight());
    EXPECT_EQ(copy->GetAscent(), font.GetAscent());
    EXPECT_EQ(copy->GetAscentPadding(), 0);
    EXPECT_EQ(copy->StringWidth(L"abc"), font.StringWidth(L"abc"));
}

TEST(SysFont, DrawingOntoAMemoryImageChangesNothing)
{
    SysFont font("Arial", 12);
    MemoryImage canvas;
    // The background is neither black nor white, so text in either colour would show up in the
    // comparison.
    std::vector<uint32_t> pixels(32 * 16, 0xFF102030);
    canvas.SetPixels(pixels.data(), 32, 16, true);
    Graphics g(&canvas);
    g.SetFont(&font);
    g.DrawString(L"Hi", 1, 12);
    g.DrawStringUnicode(L"Hi", 1, 12);
    EXPECT_EQ(std::vector<uint32_t>(canvas.GetPixels(), canvas.GetPixels() + 32 * 16), pixels);
}

namespace {

class SysFontOnSurfaces : public test::SurfaceImageTest {};

TEST_F(SysFontOnSurfaces, TextLandsOnTheSurfaceInsideTheClipAndTheSurfaceKeepsTheOnlyCopy)
{
    for (const platform::PixelFormat& format : {platform::PixelFormat::Rgb888(), platform::PixelFormat::Rgb565()}) {
        SCOPED_TRACE(format.bitsPerPixel);
        // Called by hand so that each format starts from a fresh setup. The test framework calls
        // TearDown once more after the body, so it has to bear repeated calls.
        TearDown();
        UseFormat(format);
        DDImage* image = MakeImage(std::vector<uint32_t>(40 * 20, 0xFF000000), 40, 20);
        SysFont font("Arial", 12);
        Graphics g(image);
        g.SetFont(&font);
        g.SetColor(Color::White);
        // The text starts at x = 2 and two capital H's at 16 pixels need more than the 8 columns
        // left before the clip's edge, so a draw that ignored the clip would light pixels from
        // column 10 on.
        g.SetClipRect(0, 0, 10, 20);
        // A caller's lock is kept.
        ASSERT_TRUE(image->LockSurface());
        g.DrawString(L"HH", 2, 15);
        EXPECT_EQ(image->GetLockCount(), 1);
        image->UnlockSurface();

        EXPECT_TRUE(image->HasSurface());
        // The text exists only on the surface now. A pixel array kept beside it would still show
        // the picture without the text.
        EXPECT_EQ(image->mBits, nullptr);
        const std::vector<uint32_t> pixels = Pixels(*image);
        int lit = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                // Black survives the trip through 16 bits exactly, so in both formats a differing
                // pixel can only come from the text.
                const bool changed = pixels[y * 40 + x] != 0xFF000000;
                lit += changed;
                EXPECT_FALSE(changed && x >= 10) << x << "," << y;
            }
        }
        EXPECT_GT(lit, 0);
    }
}

// The surface is told where the text went: a copy of it that repeats the last one, and so
// looks only at what was written since, still gives the text.
TEST_F(SysFontOnSurfaces, TextTellsTheSurfaceWhereItWent)
{
    DDImage* image = MakeImage(std::vector<uint32_t>(40 * 20, 0xFF000000), 40, 20);
    ASSERT_TRUE(image->CreateSurfaceFromPixels());
    platform::SurfaceDesc desc;
    desc.caps = platform::DDSCAPS_OFFSCREENPLAIN | platform::DDSCAPS_SYSTEMMEMORY;
    desc.width = 40;
    desc.height = 20;
    platform::DisplaySurface* shown = nullptr;
    ASSERT_EQ(mDisplay->CreateSurface(desc, &shown), platform::DD_OK);
    // ASSERT_EQ returns from the lambda alone, so a failed copy is reported but the test body runs
    // on.
    const auto show = [&] { ASSERT_EQ(shown->Blt(nullptr, image->GetSurface(), nullptr, 0, nullptr), platform::DD_OK); };
    // Reads a surface as tightly packed 32-bit words. It uses EXPECT_EQ because the ASSERT macros
    // need a function that returns void.
    const auto values = [](platform::DisplaySurface* surface) {
        platform::SurfaceDesc locked;
        EXPECT_EQ(surface->Lock(locked, platform::DDLOCK_READONLY), platform::DD_OK);
        std::vector<uint32_t> words;
        // The pitch counts bytes, so row y starts y * pitch / 4 words in; this holds for 32-bit
        // surfaces only.
        for (int y = 0; y < locked.height; ++y)
            for (int x = 0; x < locked.width; ++x)
                words.push_back(static_cast<const uint32_t*>(locked.bits)[y * locked.pitch / 4 + x]);
        surface->Unlock();
        return words;
    };
    // The first copy has to come before the text, or the second would not be a repeat.
    show();
    const std::vector<uint32_t> before = values(image->GetSurface());
    SysFont font("Arial", 12);
    Graphics g(image);
    g.SetFont(&font);
    g.SetColor(Color(250, 200, 20));
    g.DrawString(L"Hi", 21, 15);
    show();
    const std::vector<uint32_t> drawn = values(image->GetSurface());
    // Without this check the test would also pass if no text had been drawn at all.
    EXPECT_NE(drawn, before);
    EXPECT_EQ(values(shown), drawn);
    shown->Release();
}

TEST_F(SysFontOnSurfaces, ImagesThatGetNoSurfaceReceiveNoText)
{
    // Half-transparent pixels are what keeps this image from getting a surface.
    const std::vector<uint32_t> translucent(16 * 16, 0x80000000);
    DDImage* image = MakeImage(translucent, 16, 16);
    SysFont font("Arial", 12);
    Graphics g(image);
    g.SetFont(&font);
    g.SetColor(Color::White);
    g.DrawString(L"H", 1, 12);
    EXPECT_FALSE(image->HasSurface());
    EXPECT_EQ(Pixels(*image), translucent);
}

// Fills every byte of the image's surface, bits outside the channels too, with noise.
void FillSurfaceWithNoise(DDImage& image, uint32_t seed)
{
    ASSERT_TRUE(image.LockSurface());
    const SurfaceLockDesc& lock = image.GetLockDesc();
    const int rowBytes = image.mWidth * lock.mBitCount / 8;
    // The noise depends on the byte's place in the picture and not on the pitch, so two images of
    // equal size and depth get the same bytes from the same seed. Padding after a row is left
    // alone.
    for (int y = 0; y < image.mHeight; ++y)
        for (int i = 0; i < rowBytes; ++i)
            lock.mBits[ptrdiff_t(y) * lock.mPitch + i] = uint8_t((uint32_t(y * rowBytes + i) * 2654435761u + seed) >> 24);
    image.UnlockSurface();
}

// Joins the rows without their padding, so surfaces of different pitch can be compared. At 160
// pixels a row that is 640 bytes in 32 bits and 320 in 16.
std::vector<uint8_t> SurfaceBytes(DDImage& image)
{
    EXPECT_TRUE(image.LockSurface());
    const SurfaceLockDesc& lock = image.GetLockDesc();
    const size_t rowBytes = size_t(image.mWidth) * size_t(lock.mBitCount / 8);
    std::vector<uint8_t> bytes;
    for (int y = 0; y < image.mHeight; ++y) {
        const uint8_t* row = lock.mBits + ptrdiff_t(y) * lock.mPitch;
        bytes.insert(bytes.end(), row, row + rowBytes);
    }
    image.UnlockSurface();
    return bytes;
}

// Text drawn the plain way: the whole area the text may touch is read out into 32-bit
// pixels, the face blends its glyphs there one pixel at a time, and the area is packed back.
void DrawThroughAreaCopy(DDImage& image, SysFont& font, const Graphics& g, int x, int y, const std::wstring& text,
                         const Color& color, const Rect& clip)
{
    // The sum is cut towards zero, not rounded down: x = -5 with an offset of 2.6 gives -2.4 and
    // so column -2. The font's own drawing has to cut the same way, or the two pictures would be a
    // pixel apart.
    const int left = int(float(x) + g.mTransX);
    const int top = int(float(y - font.GetAscent() + 1) + g.mTransY);
    // Slanted or overhanging glyphs may leave the measured box, so one font height is added on
    // each side.
    const int margin = font.GetHeight();
    const Rect touched = Rect(left - margin, top - margin, font.StringWidth(text) + 2 * margin,
                              font.GetHeight() + 2 * margin)
                             .Intersection(clip)
                             .Intersection(Rect(0, 0, image.mWidth, image.mHeight));
    // Disjoint rectangles intersect to all zeros and touching ones to a zero width or height;
    // either way there is nothing to draw.
    if (touched.mWidth <= 0 || touched.mHeight <= 0)
        return;
    ASSERT_TRUE(image.LockSurface());
    std::vector<uint32_t> area(size_t(touched.mWidth) * size_t(touched.mHeight));
    SurfaceArea::Read(image.GetLockDesc(), image.GetPixelFormat(), touched, area.data(), touched.mWidth);
    // The text position is relative to the area and may be negative. In the case with the clip at
    // x = 7 the text starts at column -2, which becomes -2 - 7 = -9, and the face cuts off what
    // lies outside.
    font.mFace->DrawText({area.data(), touched.mWidth, touched.mHeight, touched.mWidth},
                         {0, 0, touched.mWidth, touched.mHeight}, left - touched.mX, top - touched.mY, text,
                         uint8_t(color.GetRed()), uint8_t(color.GetGreen()), uint8_t(color.GetBlue()));
    SurfaceArea::Write(image.GetLockDesc(), image.GetPixelFormat(), touched, area.data(), touched.mWidth);
    image.UnlockSurface();
}

// Every byte of the surface after a text is drawn, in both surface depths, several faces,
// styles, colours, clips and offsets (text cut by the image's edges too), under every form of
// the row kernels, equals the plain area-copy drawing.
TEST_F(SysFontOnSurfaces, SurfaceBytesEqualThePlainAreaCopyDrawing)
{
    // Some positions lie outside or near an edge on purpose: x = -8 cuts the text at the left, and
    // x = 90 lets it run past the right edge at 160.
    struct Case {
        const char* face;
        int points;
        bool bold, italic, underline;
        Color color;
        Rect clip;
        int x, y;
        float transX, transY;
    } cases[] = {
        {"Arial", 9, false, false, false, Color(250, 240, 200), Rect(0, 0, 160, 48), 4, 22, 0, 0},
        {"Arial", 12, false, false, false, Color(0, 0, 0), Rect(0, 0, 160, 48), 4, 22, 0, 0},
        {"Arial", 12, true, true, true, Color(17, 200, 99), Rect(7, 3, 101, 29), -5, 20, 2.6f, 1.2f},
        {"Courier New", 10, false, false, true, Color(255, 255, 255), Rect(0, 0, 160, 48), 90, 40, 0, 0},
        {"Tahoma", 14, false, true, false, Color(128, 64, 255), Rect(0, 0, 160, 48), -8, 8, 0, 0},
    };
    const std::wstring text = L"Quick fox, 1024 jumps! \u00e9\u00fc AaWw _|";
    using BlitKernels::KernelLevel;
    const platform::PixelFormat formats[] = {platform::PixelFormat::Rgb888(), platform::PixelFormat::Rgb565()};
    for (const KernelLevel level : test::kKernelForms) {
        // Forms that are not available here are skipped, since they cannot be forced.
        if (!BlitKernels::HasKernels(level))
            continue;
        BlitKernels::ForceKernels(level);
        for (const platform::PixelFormat& format : formats) {
            TearDown();
            UseFormat(format);
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << "kernels " << int(level) << ", " << format.bitsPerPixel
                                                << " bits, case " << &c - cases);
                const std::vector<uint32_t> pixels(160 * 48, 0xFF000000);
                DDImage* drawn = MakeImage(pixels, 160, 48);
                DDImage* reference = MakeImage(pixels, 160, 48);
                ASSERT_TRUE(drawn->CreateSurfaceFromPixels());
                ASSERT_TRUE(reference->CreateSurfaceFromPixels());
                // The same seed gives both surfaces the same start, so a later difference comes
                // from the drawing. Noise also makes each glyph blend with varied pixels and shows
                // up a byte written out of place, which a plain black ground could hide.
                FillSurfaceWithNoise(*drawn, 77);
                FillSurfaceWithNoise(*reference, 77);

                SysFont font(c.face, c.points, c.bold, c.italic, c.underline);
                Graphics g(drawn);
                g.mTransX = c.transX;
                g.mTransY = c.transY;
                font.DrawString(&g, c.x, c.y, text, c.color, c.clip);
                DrawThroughAreaCopy(*reference, font, g, c.x, c.y, text, c.color, c.clip);
                EXPECT_EQ(SurfaceBytes(*drawn), SurfaceBytes(*reference));
            }
        }
    }
    // Without this, later tests would go on with the last forced form.
    BlitKernels::ResetKernels();
}

// Drops an image's textures from the renderer when the image goes.
class RendererRegistry : public ImageRegistry {
public:
    // Uses mD3D unconditionally, so the pointer has to be set before the registry becomes global.
    // The registry does not own it.
    void DropTextureData(MemoryImage* image) override { mD3D->RemoveImageTextures(image); }
    D3DInterface* mD3D = nullptr;
};

TEST_F(SysFontOnSurfaces, TextReachesTheThreeDScreenThroughTheRenderer)
{
    std::unique_ptr<platform::Renderer3D> device = platform::CreateSoftwareRenderer3D();
    ASSERT_NE(device, nullptr);
    std::unique_ptr<platform::Texture3D> target;
    ASSERT_EQ(device->CreateTexture(40, 20, platform::kTexA8R8G8B8, true, &target), 0);
    D3DInterface& d3d = *mDisplay->mD3DInterface;
    ASSERT_TRUE(d3d.AttachDevice(device.get(), target.get()));
    RendererRegistry registry;
    registry.mD3D = &d3d;
    ImageRegistry::SetGlobal(&registry);

    DDImage* screen = MakeImage(std::vector<uint32_t>(40 * 20, 0xFF000000), 40, 20);
    ASSERT_TRUE(screen->CreateSurfaceFromPixels());
    mDisplay->mDrawSurface = screen->GetSurface();
    // The display holds its own reference to the surface, apart from the image's.
    mDisplay->mDrawSurface->AddRef();
    mDisplay->mIs3D = true;
    SysFont font("Arial", 12);
    Graphics g(screen);
    g.SetFont(&font);
    g.SetColor(Color(0, 255, 0, 255));
    g.DrawString(L"HH", 2, 15);
    // The scene has to be ended before the target is read back.
    d3d.EndScene();

    std::vector<uint32_t> drawn(40 * 20);
    ASSERT_EQ(device->ReadPixels(0, 0, 40, 20, drawn.data(), 40 * 4), 0);
    int green = 0, other = 0;
    for (uint32_t pixel : drawn) {
        // The text is pure green, so a swapped channel or a lost tint would show in the red and
        // blue bits. Alpha is left out of both masks.
        green += (pixel & 0xFF00) != 0;
        other += (pixel & 0xFF00FF) != 0;
    }
    EXPECT_GT(green, 0);
    EXPECT_EQ(other, 0);

    // The order matters: the interface lets go of the device and target while these locals still
    // exist, the images leave while the registry can still be called, and only then is the global
    // pointer cleared, before the registry goes out of scope.
    d3d.Cleanup();
    mImages.clear();
    ImageRegistry::SetGlobal(nullptr);
}

} // namespace
