// Text drawing against FreeType with cached glyphs composited by pixman, on a line of 100
// characters:
//
//   system/12, system/16   the system font (DejaVu Sans at 12 and 16 pixels) onto the
//                          32-bit surface of a surface image        DejaVu Sans at the same size,
//                                                                   glyphs rendered once, then
//                                                                   pixman OVER per glyph
//   image/1, image/2       the test fixture's image font with one layer, and with its shadow
//                          layer as well, onto a memory image       the same anchor at the
//                                                                   fixture's 15 pixels, once
//                                                                   per layer
//
// Besides, glyphs per second of the image font's measuring and word wrap.

#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/SysFont.h"
#include "framework/images/DDImage.h"
#include "framework/images/MemoryImage.h"
#include "platform/DisplaySurface.h"
#include "platform/SystemFont.h"

#include "bench/support/Pictures.h"
#include "bench/support/SideBySide.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <vector>

using namespace Mivo;

namespace {

const std::wstring kParagraph =
    L"The kitchen opens at dawn: crates of lemons, a basket of eggs and three loaves of bread wait by the door. "
    L"Every order that leaves the pass is checked twice, and the soup of the day is written on the board in "
    L"large, friendly letters so that nobody has to ask. ^FF8000^Specials^FFFFFF^ change with the market.";
const std::wstring kLine = kParagraph.substr(0, 100);

constexpr int kCanvasWidth = 1024;
constexpr int kCanvasHeight = 32;
constexpr uint32_t kBackground = 0xFF203040;

// DejaVu Sans at one pixel size through FreeType, each glyph rendered once into pixman's
// glyph cache; a line is one pixman_composite_glyphs_no_mask call.
class FreeTypeLine {
public:
    FreeTypeLine(int pixelSize, const std::wstring& text)
    {
        FT_Init_FreeType(&mLibrary);
        const std::string file = platform::SystemFont::FaceFile("Arial", {});
        FT_New_Face(mLibrary, file.c_str(), 0, &mFace);
        FT_Set_Pixel_Sizes(mFace, 0, FT_UInt(pixelSize));
        mCache = pixman_glyph_cache_create();
        std::map<wchar_t, int> advances;
        int pen = 0;
        for (wchar_t ch : text) {
            void* key = reinterpret_cast<void*>(uintptr_t(ch));
            if (!advances.count(ch) && FT_Load_Char(mFace, FT_ULong(ch), FT_LOAD_RENDER) == 0) {
                advances[ch] = int(mFace->glyph->advance.x >> 6);
                Insert(key);
            }
            if (const void* glyph = pixman_glyph_cache_lookup(mCache, key, nullptr))
                mGlyphs.push_back({pen, 0, glyph});
            pen += advances[ch];
        }
    }
    FreeTypeLine(const FreeTypeLine&) = delete;
    FreeTypeLine& operator=(const FreeTypeLine&) = delete;
    ~FreeTypeLine()
    {
        pixman_glyph_cache_destroy(mCache);
        FT_Done_Face(mFace);
        FT_Done_FreeType(mLibrary);
    }

    void Draw(pixman_image_t* colour, pixman_image_t* dest, int x, int baseline) const
    {
        pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, colour, dest, 0, 0, x, baseline, mCache, int(mGlyphs.size()),
                                        mGlyphs.data());
    }

private:
    // Copies the rendered glyph into the cache (which keeps its own copy); blank glyphs such
    // as the space have no picture.
    void Insert(void* key)
    {
        const FT_Bitmap& bitmap = mFace->glyph->bitmap;
        const int width = int(bitmap.width), height = int(bitmap.rows);
        if (width == 0 || height == 0)
            return;
        const int stride = (width + 3) & ~3;
        std::vector<uint32_t> words(size_t(stride / 4) * size_t(height));
        auto* bytes = reinterpret_cast<uint8_t*>(words.data());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bytes[y * stride + x] = bitmap.buffer[y * bitmap.pitch + x];
        pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8, width, height, words.data(), stride);
        pixman_glyph_cache_freeze(mCache);
        pixman_glyph_cache_insert(mCache, key, nullptr, -mFace->glyph->bitmap_left, mFace->glyph->bitmap_top, image);
        pixman_glyph_cache_thaw(mCache);
        pixman_image_unref(image);
    }

    FT_Library mLibrary = nullptr;
    FT_Face mFace = nullptr;
    pixman_glyph_cache_t* mCache = nullptr;
    std::vector<pixman_glyph_t> mGlyphs;
};

// A display with a memory device in 32-bit colour, so that surface images get surfaces.
class MemoryDisplay {
public:
    MemoryDisplay()
    {
        platform::SetActiveDisplayBackend(&mBackend);
        mDisplay = std::make_unique<DDInterface>(nullptr);
        platform::DisplayDevice* device = nullptr;
        mBackend.CreateDevice(&device);
        mDisplay->mDD7 = device;
        const platform::PixelFormat format = platform::PixelFormat::Rgb888();
        mDisplay->SetPixelFormat(format.bitsPerPixel, format.redMask, format.greenMask, format.blueMask);
        mDisplay->mRedAddTable = NativeDisplay::BuildSaturationTable(mDisplay->mRedBits);
        mDisplay->mGreenAddTable = NativeDisplay::BuildSaturationTable(mDisplay->mGreenBits);
        mDisplay->mBlueAddTable = NativeDisplay::BuildSaturationTable(mDisplay->mBlueBits);
    }
    ~MemoryDisplay()
    {
        mDisplay.reset();
        platform::SetActiveDisplayBackend(nullptr);
    }

    DDInterface* Get() { return mDisplay.get(); }

private:
    platform::MemoryDisplayBackend mBackend;
    std::unique_ptr<DDInterface> mDisplay;
};

void SystemText(benchmark::State& state)
{
    const int pixels = int(state.range(0));
    MemoryDisplay display;
    DDImage canvas(display.Get());
    const std::vector<uint32_t> background(size_t(kCanvasWidth) * kCanvasHeight, kBackground);
    canvas.SetPixels(background.data(), kCanvasWidth, kCanvasHeight, true);
    canvas.CreateSurfaceFromPixels();
    SysFont font("Arial", pixels * 72 / 96);
    Graphics g(&canvas);
    g.SetFont(&font);
    g.SetColor(Color(250, 240, 200));

    const FreeTypeLine line(pixels, kLine);
    Pictures::PixmanPicture dest(background, kCanvasWidth, kCanvasHeight, PIXMAN_x8r8g8b8);
    pixman_image_t* colour = Pictures::SolidImage(250, 240, 200, 255);
    SideBySide::Run(
        state, "FreeType, cached glyphs, pixman OVER", 16, int64_t(kLine.size()),
        [&](int) { g.DrawString(kLine, 4, 22); }, [&](int) { line.Draw(colour, dest.Get(), 4, 22); });
    pixman_image_unref(colour);
}

ImageFont LoadFont(int layers)
{
    ImageFont font(static_cast<FontHost*>(nullptr), std::string(MIVO_FONT_FIXTURE_DIR) + "/fixture.txt");
    if (layers == 1)
        font.AddTag("NoShadow");
    font.EnsureActiveLayers();
    return font;
}

// The fixture's glyphs are 15 pixels tall; its shadow layer is drawn one pixel right and
// down in half-transparent black.
constexpr int kFixturePixels = 15;

void ImageText(benchmark::State& state)
{
    const int layers = int(state.range(0));
    ImageFont font = LoadFont(layers);
    if (font.mActiveLayerList.size() != size_t(layers))
        state.SkipWithError("the fixture font has other layers");
    MemoryImage canvas;
    const std::vector<uint32_t> background(size_t(kCanvasWidth) * kCanvasHeight, kBackground);
    canvas.SetPixels(background.data(), kCanvasWidth, kCanvasHeight, true);
    Graphics g(&canvas);
    g.SetFont(&font);
    g.SetColor(Color(250, 240, 200));

    const FreeTypeLine line(kFixturePixels, kLine);
    Pictures::PixmanPicture dest(background, kCanvasWidth, kCanvasHeight);
    pixman_image_t* colour = Pictures::SolidImage(250, 240, 200, 255);
    pixman_image_t* shadow = Pictures::SolidImage(0, 0, 0, 127);
    SideBySide::Run(
        state, "FreeType, cached glyphs, pixman OVER per layer", 16, int64_t(kLine.size()),
        [&](int) { g.DrawString(kLine, 4, 22); },
        [&](int) {
            if (layers == 2)
                line.Draw(shadow, dest.Get(), 5, 23);
            line.Draw(colour, dest.Get(), 4, 22);
        });
    pixman_image_unref(shadow);
    pixman_image_unref(colour);
}

const int kIterations = SideBySide::Count(200);

BENCHMARK(SystemText)->Arg(12)->Arg(16)->UseManualTime()->Iterations(kIterations);
BENCHMARK(ImageText)->Arg(1)->Arg(2)->UseManualTime()->Iterations(kIterations);

void MeasureParagraph(benchmark::State& state)
{
    ImageFont font = LoadFont(2);
    for (auto _ : state)
        benchmark::DoNotOptimize(font.StringWidth(kParagraph));
    state.SetItemsProcessed(state.iterations() * int64_t(kParagraph.size()));
}
BENCHMARK(MeasureParagraph);

void WrapParagraph(benchmark::State& state)
{
    ImageFont font = LoadFont(int(state.range(0)));
    MemoryImage canvas;
    std::vector<uint32_t> background(320 * 240, kBackground);
    canvas.SetPixels(background.data(), 320, 240, true);
    Graphics g(&canvas);
    g.SetFont(&font);
    g.SetColor(Color::White);
    for (auto _ : state)
        benchmark::DoNotOptimize(g.DrawWrappedText(Rect(4, 4, 312, 0), kParagraph));
    state.SetItemsProcessed(state.iterations() * int64_t(kParagraph.size()));
}
BENCHMARK(WrapParagraph)->Arg(1)->Arg(2);

void MeasureWrappedParagraph(benchmark::State& state)
{
    ImageFont font = LoadFont(2);
    Graphics g;
    g.SetFont(&font);
    for (auto _ : state)
        benchmark::DoNotOptimize(g.MeasureWrappedHeight(312, kParagraph));
    state.SetItemsProcessed(state.iterations() * int64_t(kParagraph.size()));
}
BENCHMARK(MeasureWrappedParagraph);

} // namespace

int main(int argc, char** argv)
{
    return SideBySide::Main(argc, argv);
}
