#include "framework/graphics/ImageFont.h"

#include "framework/graphics/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/ImageLib.h"

#include "FontTestSupport.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace Mivo;
using FontTest::RecordingHost;
using FontTest::TempFolder;

namespace {

// An image font over a description written for the test, with opaque white pictures.
struct TestFont {
    TestFont(const std::string& description, uint32_t pictureColor = 0xFFFFFFFF)
    {
        host.pictureColor = pictureColor;
        font = std::make_unique<ImageFont>(&host, folder.Write("font.txt", description));
    }
    TempFolder folder;
    RecordingHost host;
    std::unique_ptr<ImageFont> font;
};

const char* const kAbc = "CreateLayer L; LayerSetImage L 'p.png';"
                         "LayerSetImageMap L ('a' 'b' 'c') ((0 0 5 8) (5 0 6 8) (11 0 7 8));"
                         "LayerSetCharWidths L ('a' 'b' 'c') (5 6 7); LayerSetAscent L 6;";

} // namespace

TEST(ImageFont, FailedDescriptionMeasuresAndDrawsNothing)
{
    TestFont test("Nonsense;");
    ASSERT_FALSE(test.font->IsLoaded());
    EXPECT_EQ(test.font->StringWidth(L"abc"), 0);
    EXPECT_EQ(test.font->StringWidthUnicode(L"abc"), 0);
    EXPECT_EQ(test.font->GetHeight(), 0);
    MemoryImage canvas;
    canvas.CreateBlank(8, 8);
    Graphics g(&canvas);
    int width = -1;
    std::vector<Rect> rects{Rect()};
    test.font->DrawStringLayered(&g, 0, 6, L"abc", Color::White, g.GetClipRect(), &rects, &width);
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(rects.empty());
}

TEST(ImageFont, SpacingAndKerningApplyBetweenCharactersInOrder)
{
    TestFont plain(kAbc);
    EXPECT_EQ(plain.font->StringWidth(L"abc"), 18);

    TestFont spaced(std::string(kAbc) + "LayerSetSpacing L 2;");
    EXPECT_EQ(spaced.font->StringWidth(L"abc"), 22); // two gaps, not three
    EXPECT_EQ(spaced.font->StringWidthUnicode(L"abc"), 22);
    EXPECT_EQ(spaced.font->CharWidth('a'), 5);

    TestFont kerned(std::string(kAbc) + "LayerSetKerningPairs L ('ab') (-3);");
    EXPECT_EQ(kerned.font->StringWidth(L"ab"), 8);
    EXPECT_EQ(kerned.font->StringWidth(L"ba"), 11);
    EXPECT_EQ(kerned.font->CharWidthWithKerningUnicode('b', 'a'), 3);
    // The byte family reads the low 8 bits: 0x161 is 'a'.
    EXPECT_EQ(kerned.font->StringWidth(L"\x161\x162"), 8);
    EXPECT_EQ(kerned.font->StringWidthUnicode(L"\x161\x162"), 0);
}

TEST(ImageFont, WidestLayerDecidesTheAdvance)
{
    TestFont test(std::string(kAbc) + "CreateLayerFrom W L; LayerSetCharWidths W ('a' 'b') (9 1);");
    EXPECT_EQ(test.font->StringWidth(L"ab"), 9 + 6);
    MemoryImage canvas;
    canvas.CreateBlank(40, 10);
    Graphics g(&canvas);
    std::vector<Rect> rects;
    int width = 0;
    test.font->DrawStringLayered(&g, 3, 6, L"abc", Color::White, g.GetClipRect(), &rects, &width);
    EXPECT_EQ(width, 9 + 6 + 7);
    ASSERT_EQ(rects.size(), 6u); // characters times active layers
    EXPECT_EQ(rects[2], Rect(3 + 9, 0, 6, 8));
}

TEST(ImageFont, PointSizeRescalesAdvancesAndGlyphs)
{
    TestFont test(std::string(kAbc) + "LayerSetPointSize L 10; SetDefaultPointSize 10;");
    EXPECT_EQ(test.font->StringWidth(L"abc"), 18);
    int height = test.font->GetHeight();
    EXPECT_EQ(height, 8);

    test.font->SetPointSize(15);
    EXPECT_EQ(test.font->GetHeight(), 8); // until the next measuring call
    EXPECT_EQ(test.font->StringWidth(L"abc"), 7 + 9 + 10);
    EXPECT_EQ(test.font->GetHeight(), 12);
    EXPECT_EQ(test.font->GetAscent(), 9);
    const ActiveFontLayer& active = test.font->mActiveLayerList[0];
    EXPECT_TRUE(active.mOwnImage);
    EXPECT_EQ(active.mImage->GetWidth(), 7 + 9 + 10);
    EXPECT_EQ(active.mImage->GetHeight(), 12);
    EXPECT_EQ(*active.FindRect('b'), Rect(7, 0, 9, 12));

    // A copy owns its own rescaled picture.
    ImageFont copy(*test.font);
    EXPECT_NE(copy.mActiveLayerList[0].mImage, active.mImage);
    EXPECT_EQ(copy.mActiveLayerList[0].mImage->GetWidth(), 26);
    EXPECT_EQ(test.font->mFontData->GetRefCount(), 2);

    test.font->SetPointSize(10);
    test.font->SetScale(2.0);
    EXPECT_EQ(test.font->StringWidth(L"abc"), 36);
}

// Rescaled glyphs are stretched onto a transparent picture, whose pixels must take the
// glyphs' colours as they are: text at any size is as bright as at its layer's own size.
TEST(ImageFont, RescaledTextKeepsItsIntensity)
{
    for (uint32_t pictureColor : {0xFFFFFFFFu, 0x80FFFFFFu}) {
        TestFont test(std::string(kAbc) + "LayerSetPointSize L 10; SetDefaultPointSize 10;", pictureColor);
        auto brightest = [&](int pointSize) {
            test.font->SetPointSize(pointSize);
            MemoryImage canvas;
            canvas.CreateBlank(80, 30);
            canvas.ForceAlphaFlags(false, false);
            Graphics g(&canvas);
            g.SetColor(Color::Black);
            g.FillRect(0, 0, 80, 30);
            test.font->DrawString(&g, 2, 20, L"abc", Color::White, g.GetClipRect());
            uint32_t peak = 0;
            const uint32_t* pixels = canvas.GetPixels();
            for (int i = 0; i < 80 * 30; ++i)
                peak = std::max(peak, (pixels[i] >> 16) & 0xFF);
            return int(peak);
        };
        const bool opaque = pictureColor == 0xFFFFFFFFu;
        const int unscaled = brightest(10);
        EXPECT_NEAR(unscaled, opaque ? 255 : 128, 1);
        for (int size : {7, 15, 24}) {
            const int peak = brightest(size);
            EXPECT_NEAR(peak, unscaled, 1) << "point size " << size << ", picture " << std::hex << pictureColor;
            if (opaque) {
                EXPECT_EQ(peak, 255) << "white text at point size " << size;
            }
        }
    }
}

TEST(ImageFont, TagsAndPointRangesChooseLayers)
{
    TestFont test(std::string(kAbc) +
                  "CreateLayerFrom Glow L; LayerRequireTags Glow ('glow');"
                  "CreateLayerFrom Plain L; LayerExcludeTags Plain ('Flat');"
                  "CreateLayerFrom Big L; LayerPointRange Big 20 -1;"
                  "CreateLayerFrom Small L; LayerPointRange Small -1 5;");
    auto active = [&] {
        test.font->EnsureActiveLayers();
        return test.font->mActiveLayerList.size();
    };
    EXPECT_EQ(active(), 3u); // L, Plain, Small (point size 0)
    EXPECT_TRUE(test.font->AddTag("Glow"));
    EXPECT_FALSE(test.font->AddTag("GLOW"));
    EXPECT_TRUE(test.font->HasTag("glow"));
    EXPECT_EQ(active(), 4u);
    EXPECT_TRUE(test.font->AddTag("flat"));
    EXPECT_EQ(active(), 3u);
    EXPECT_TRUE(test.font->RemoveTag("Glow"));
    EXPECT_FALSE(test.font->RemoveTag("Glow"));
    test.font->SetPointSize(20);
    EXPECT_EQ(active(), 2u); // L and Big
}

TEST(ImageFont, PoolCutsLongTexts)
{
    TestFont test(kAbc);
    MemoryImage canvas;
    canvas.CreateBlank(16, 16);
    Graphics g(&canvas);
    std::vector<Rect> rects;
    int width = 0;
    test.font->DrawStringLayered(&g, 0, 6, std::wstring(5000, 'a'), Color::White, g.GetClipRect(), &rects, &width);
    EXPECT_EQ(rects.size(), size_t(ImageFont::kMaxRenderCommands));
    EXPECT_EQ(width, 5 * ImageFont::kMaxRenderCommands);
}

// Drawing skips the clear parts of glyphs; a picture that changes after the first drawing
// is drawn as it is now.
TEST(ImageFont, ChangedPictureIsDrawnAsItIsNow)
{
    TestFont test(kAbc, 0x00FFFFFF);
    MemoryImage canvas;
    canvas.CreateBlank(16, 8);
    Graphics g(&canvas);
    test.font->DrawString(&g, 0, 6, L"a", Color::White, g.GetClipRect());
    EXPECT_EQ(canvas.GetPixels()[0], 0u);

    auto* picture = dynamic_cast<MemoryImage*>(test.font->mActiveLayerList[0].mImage);
    ASSERT_NE(picture, nullptr);
    const std::vector<uint32_t> white(size_t(picture->mWidth) * picture->mHeight, 0xFFFFFFFF);
    picture->SetPixels(white.data(), picture->mWidth, picture->mHeight, true);
    test.font->DrawString(&g, 0, 6, L"a", Color::White, g.GetClipRect());
    // The glyph's 5 x 8 cell is covered now, nothing beside it.
    EXPECT_EQ(canvas.GetPixels()[0] >> 24, 0xFFu);
    EXPECT_EQ(canvas.GetPixels()[7 * 16 + 4] >> 24, 0xFFu);
    EXPECT_EQ(canvas.GetPixels()[7 * 16 + 5], 0u);
}

TEST(ImageFont, LowerOrdersAreDrawnUnderneath)
{
    // 'b' overlaps 'a' by two pixels. Its layer is red, the layer of 'a' is green.
    std::string description =
        "CreateLayer A; LayerSetImage A 'p.png'; LayerSetImageMap A ('a') ((0 0 4 4)); LayerSetCharWidths A ('a') (4);"
        "LayerSetColorMult A (0 1 0 1); LayerSetAscent A 4;"
        "CreateLayer B; LayerSetImage B 'p.png'; LayerSetImageMap B ('b') ((0 0 4 4)); LayerSetCharWidths B ('b') (4);"
        "LayerSetColorMult B (1 0 0 1); LayerSetAscent B 4; LayerSetCharOffsets B ('b') ((-2 0));";
    for (int order : {0, -500}) {
        TestFont test(description + "LayerSetCharOrders B ('b') (" + std::to_string(order) + ");");
        MemoryImage canvas;
        canvas.CreateBlank(10, 4);
        Graphics g(&canvas);
        test.font->DrawString(&g, 0, 4, L"ab", Color::White, g.GetClipRect());
        uint32_t overlap = canvas.GetPixels()[3];
        // The glyph on top decides the colour (the blit may round 255 down a little).
        uint32_t topChannel = order == 0 ? (overlap >> 16) & 0xFF : (overlap >> 8) & 0xFF;
        uint32_t underChannel = order == 0 ? (overlap >> 8) & 0xFF : (overlap >> 16) & 0xFF;
        EXPECT_GT(topChannel, 250u) << "order " << order << std::hex << " pixel " << overlap;
        EXPECT_EQ(underChannel, 0u) << "order " << order << std::hex << " pixel " << overlap;
    }
}

TEST(ImageFont, TwoLayerTextMatchesGoldenPicture)
{
    ImageFont font(static_cast<FontHost*>(nullptr), FontTest::FixtureFolder() + "fixture.txt");
    ASSERT_TRUE(font.IsLoaded());
    font.EnsureActiveLayers();
    ASSERT_EQ(font.mActiveLayerList.size(), 2u); // glyphs and shadow; the glow needs its tag
    EXPECT_EQ(font.LookupDefine("cells").substr(0, 16), L"((0, 0, 6, 15), ");

    MemoryImage canvas;
    std::vector<uint32_t> background(96 * 20, 0xFF203040);
    canvas.SetPixels(background.data(), 96, 20, true);
    Graphics g(&canvas);
    g.SetColor(Color(255, 220, 120));
    font.DrawString(&g, 2, font.GetAscent() + 1, L"AVo_g!", g.GetColor(), g.GetClipRect());
    EXPECT_EQ(g.GetColor(), Color(255, 220, 120));

    test::ExpectMatchesGolden(canvas, FontTest::FixtureFolder() + "golden_two_layer.png");
}

namespace {

// The lines drawn by `drawLines` over opaque soft stripes (upper half) and over the same
// stripes with pixels of every alpha (lower half), as one picture.
std::unique_ptr<MemoryImage> OverBothBackgrounds(int width, int height, const std::function<void(Graphics&)>& drawLines)
{
    auto draw = [&](const std::function<uint32_t(int, int)>& background) {
        std::vector<uint32_t> pixels(size_t(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[size_t(y) * width + x] = background(x, y);
        auto canvas = std::make_unique<MemoryImage>();
        canvas->SetPixels(pixels.data(), width, height, true);
        Graphics g(canvas.get());
        drawLines(g);
        return canvas;
    };
    // Soft stripes, so that a blend that reads the wrong pixel shows.
    auto stripes = [](int x, int y) { return uint32_t(x * 3 + y * 7) % 64 * 0x010203u + 0x203040u; };
    auto opaque = draw([&](int x, int y) { return 0xFF000000u | stripes(x, y); });
    auto mixed = draw([&](int x, int y) {
        const uint32_t alpha = (x / 4 + y * 3) % 5 == 0 ? 0u : uint32_t(x * 3 + y * 11) & 0xFF;
        return alpha << 24 | stripes(x, y);
    });

    std::vector<uint32_t> both(opaque->GetPixels(), opaque->GetPixels() + width * height);
    both.insert(both.end(), mixed->GetPixels(), mixed->GetPixels() + width * height);
    auto picture = std::make_unique<MemoryImage>();
    picture->SetPixels(both.data(), width, 2 * height, false);
    return picture;
}

const wchar_t* const kFixtureLine = L"AVo_g! The kitchen opens at dawn: {crates} of lemons ~|";

} // namespace

// Whole lines of the fixture font in every way a line can be drawn: one and two layers, an
// additive glow, a rescaled size; white, tinted, grey and half-transparent colours; cut by
// every canvas edge and by a translated clip rectangle. The upper half is drawn over opaque
// pixels, the lower half over pixels of every alpha.
TEST(ImageFont, FixtureLinesMatchGoldenPicture)
{
    const std::string file = FontTest::FixtureFolder() + "fixture.txt";
    ImageFont oneLayer(static_cast<FontHost*>(nullptr), file);
    oneLayer.AddTag("NoShadow");
    ImageFont twoLayers(static_cast<FontHost*>(nullptr), file);
    ImageFont glow(static_cast<FontHost*>(nullptr), file);
    glow.AddTag("Glow");
    ImageFont rescaled(static_cast<FontHost*>(nullptr), file);
    rescaled.SetPointSize(17);
    const std::wstring line = kFixtureLine;

    auto picture = OverBothBackgrounds(240, 90, [&](Graphics& g) {
        oneLayer.DrawString(&g, -3, 4, line, Color::White, g.GetClipRect());
        twoLayers.DrawString(&g, 2, 16, line, Color(255, 220, 120), g.GetClipRect());
        twoLayers.DrawString(&g, -1, 30, line, Color::White, g.GetClipRect());
        oneLayer.DrawString(&g, 5, 43, line, Color(120, 200, 255, 150), g.GetClipRect());
        twoLayers.DrawString(&g, 0, 56, line, Color(128, 128, 128), g.GetClipRect());
        Graphics clipped(g);
        clipped.Translate(-7, 3);
        clipped.SetClipRect(20, 60, 150, 14);
        glow.DrawString(&clipped, 3, 66, line, Color(255, 255, 255, 128), clipped.GetClipRect());
        rescaled.DrawString(&g, 1, 87, line, Color(200, 255, 160), g.GetClipRect());
    });
    test::ExpectMatchesGolden(*picture, FontTest::FixtureFolder() + "golden_lines.png");
}

// Normal-mode lines through a clip rectangle that cuts glyphs on all four sides, under a
// translation with a half pixel: a glyph's position is translated and then truncated
// toward zero, as every integer blit of the context places its picture, and the ink that
// is drawn is exactly the part inside the clip.
TEST(ImageFont, ClippedTranslatedLinesMatchGoldenPicture)
{
    const std::string file = FontTest::FixtureFolder() + "fixture.txt";
    ImageFont oneLayer(static_cast<FontHost*>(nullptr), file);
    oneLayer.AddTag("NoShadow");
    ImageFont twoLayers(static_cast<FontHost*>(nullptr), file);
    const std::wstring line = kFixtureLine;

    auto picture = OverBothBackgrounds(200, 40, [&](Graphics& g) {
        Graphics clipped(g);
        clipped.Translate(-9, 2);
        clipped.mTransX -= 0.5f;
        clipped.SetClipRect(13, 3, 170, 31);
        twoLayers.DrawString(&clipped, 2, 9, line, Color::White, clipped.GetClipRect());
        twoLayers.DrawString(&clipped, -4, 20, line, Color(255, 160, 64), clipped.GetClipRect());
        oneLayer.DrawString(&clipped, 1, 33, line, Color(255, 255, 255, 128), clipped.GetClipRect());
    });
    test::ExpectMatchesGolden(*picture, FontTest::FixtureFolder() + "golden_clipped_lines.png");
}
