// Text drawing through the calls the program makes, against FreeType with every glyph's
// coverage rendered once and then composited by pixman, one pixman_image_composite32 OVER of
// solid white through the glyph's mask per glyph; all on the first 100 characters of a
// sentence of English text, in white:
//
//   system/12, system/16   the system font's DrawText (DejaVu Sans at 12 and 16 pixels)
//                          with the blend its caller passes, into a 1024 x 40 canvas of
//                          32-bit pixels                             DejaVu Sans at the same
//                                                                    size, x8r8g8b8
//   surface/12, surface/16 the same font through Graphics::DrawString onto the surface of a
//                          surface image (the surface is drawn on in place)
//   image/1, image/2       Graphics::DrawString with the test fixture's image font into a
//                          1024 x 40 memory image, with one layer and with its shadow layer
//                          as well                                   DejaVu Sans at 12 pixels,
//                                                                    a8r8g8b8, once per layer
//
// Besides, glyphs per second of the image font's measuring and word wrap.

#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/SysFont.h"
#include "framework/images/DDImage.h"
#include "framework/images/MemoryImage.h"
#include "framework/images/SurfaceArea.h"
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
constexpr int kCanvasHeight = 40;
constexpr uint32_t kBackground = 0xFF203040;

// DejaVu Sans at one pixel size through FreeType, each glyph's coverage rendered once into an
// a8 pixman image; a line composites each glyph's mask in turn.
class FreeTypeLine {
public:
    FreeTypeLine(int pixelSize, const std::wstring& text)
    {
        FT_Library library;
        FT_Face face;
        FT_Init_FreeType(&library);
        const std::string file = platform::SystemFont::FaceFile("Arial", {});
        FT_New_Face(library, file.c_str(), 0, &face);
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
        std::map<wchar_t, size_t> cached;
        int pen = 0;
        for (wchar_t ch : text) {
            auto [it, added] = cached.try_emplace(ch, mCache.size());
            if (added) {
                FT_Load_Char(face, FT_ULong(ch), FT_LOAD_RENDER);
                mCache.push_back(Cache(face->glyph));
            }
            const CachedGlyph& glyph = mCache[it->second];
            if (glyph.mMask)
                mGlyphs.push_back({pen + glyph.mLeft, -glyph.mTop, glyph.mWidth, glyph.mRows, glyph.mMask});
            pen += glyph.mAdvance;
        }
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    FreeTypeLine(const FreeTypeLine&) = delete;
    FreeTypeLine& operator=(const FreeTypeLine&) = delete;
    ~FreeTypeLine()
    {
        for (CachedGlyph& glyph : mCache)
            if (glyph.mMask)
                pixman_image_unref(glyph.mMask);
    }

    void Draw(pixman_image_t* colour, pixman_image_t* dest, int x, int baseline) const
    {
        for (const Placed& glyph : mGlyphs)
            pixman_image_composite32(PIXMAN_OP_OVER, colour, glyph.mMask, dest, 0, 0, 0, 0, x + glyph.mX,
                                     baseline + glyph.mY, glyph.mWidth, glyph.mRows);
    }

private:
    struct CachedGlyph {
        int mLeft = 0, mTop = 0, mWidth = 0, mRows = 0, mAdvance = 0;
        std::vector<uint32_t> mWords;
        pixman_image_t* mMask = nullptr;
    };
    struct Placed {
        int mX, mY, mWidth, mRows;
        pixman_image_t* mMask;
    };

    // A copy of the rendered coverage; blank glyphs such as the space have no mask.
    static CachedGlyph Cache(FT_GlyphSlot slot)
    {
        CachedGlyph glyph;
        glyph.mLeft = slot->bitmap_left;
        glyph.mTop = slot->bitmap_top;
        glyph.mWidth = int(slot->bitmap.width);
        glyph.mRows = int(slot->bitmap.rows);
        glyph.mAdvance = int(slot->advance.x >> 6);
        if (glyph.mWidth == 0 || glyph.mRows == 0)
            return glyph;
        const int stride = (glyph.mWidth + 3) & ~3;
        glyph.mWords.resize(size_t(stride / 4) * size_t(glyph.mRows));
        auto* bytes = reinterpret_cast<uint8_t*>(glyph.mWords.data());
        for (int y = 0; y < glyph.mRows; ++y)
            for (int x = 0; x < glyph.mWidth; ++x)
                bytes[y * stride + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
        glyph.mMask = pixman_image_create_bits(PIXMAN_a8, glyph.mWidth, glyph.mRows, glyph.mWords.data(), stride);
        return glyph;
    }

    // Moving a glyph keeps its words where they are, so the masks stay valid as the cache grows.
    std::vector<CachedGlyph> mCache;
    std::vector<Placed> mGlyphs;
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
    std::unique_ptr<platform::SystemFont> font = platform::SystemFont::Create("Arial", pixels, {});
    std::vector<uint32_t> canvas(size_t(kCanvasWidth) * kCanvasHeight, kBackground);
    const platform::SystemFontTarget target{canvas.data(), kCanvasWidth, kCanvasHeight, kCanvasWidth,
                                            SurfaceArea::CoverageBlend()};

    const FreeTypeLine line(pixels, kLine);
    Pictures::PixmanPicture dest(canvas, kCanvasWidth, kCanvasHeight, PIXMAN_x8r8g8b8);
    pixman_image_t* white = Pictures::SolidImage(255, 255, 255, 255);
    SideBySide::Run(
        state, "FreeType, cached glyphs, pixman OVER per glyph", 16, int64_t(kLine.size()),
        [&](int) {
            font->DrawText(target, {0, 0, kCanvasWidth, kCanvasHeight}, 4, 22 - font->GetAscent(), kLine, 255, 255,
                           255);
        },
        [&](int) { line.Draw(white, dest.Get(), 4, 22); });
    pixman_image_unref(white);
}

void SurfaceText(benchmark::State& state)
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
    g.SetColor(Color::White);

    const FreeTypeLine line(pixels, kLine);
    Pictures::PixmanPicture dest(background, kCanvasWidth, kCanvasHeight, PIXMAN_x8r8g8b8);
    pixman_image_t* white = Pictures::SolidImage(255, 255, 255, 255);
    SideBySide::Run(
        state, "FreeType, cached glyphs, pixman OVER per glyph", 16, int64_t(kLine.size()),
        [&](int) { g.DrawString(kLine, 4, 22); }, [&](int) { line.Draw(white, dest.Get(), 4, 22); });
    pixman_image_unref(white);
}

ImageFont LoadFont(int layers)
{
    ImageFont font(static_cast<FontHost*>(nullptr), std::string(MIVO_FONT_FIXTURE_DIR) + "/fixture.txt");
    if (layers == 1)
        font.AddTag("NoShadow");
    font.EnsureActiveLayers();
    return font;
}

// The fixture's shadow layer is drawn one pixel right and down in half-transparent black;
// the anchor draws its shadow the same way.
constexpr int kAnchorPixels = 12;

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
    g.SetColor(Color::White);

    const FreeTypeLine line(kAnchorPixels, kLine);
    Pictures::PixmanPicture dest(background, kCanvasWidth, kCanvasHeight);
    pixman_image_t* white = Pictures::SolidImage(255, 255, 255, 255);
    pixman_image_t* shadow = Pictures::SolidImage(0, 0, 0, 127);
    SideBySide::Run(
        state, "FreeType, cached glyphs, pixman OVER per glyph and layer", 16, int64_t(kLine.size()),
        [&](int) { g.DrawString(kLine, 4, 22); },
        [&](int) {
            if (layers == 2)
                line.Draw(shadow, dest.Get(), 5, 23);
            line.Draw(white, dest.Get(), 4, 22);
        });
    pixman_image_unref(shadow);
    pixman_image_unref(white);
}

const int kIterations = SideBySide::Count(200);

BENCHMARK(SystemText)->Arg(12)->Arg(16)->UseManualTime()->Iterations(kIterations);
BENCHMARK(SurfaceText)->Arg(12)->Arg(16)->UseManualTime()->Iterations(kIterations);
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
