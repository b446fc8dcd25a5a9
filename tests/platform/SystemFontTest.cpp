/*
 * Checks how SystemFont picks a font file, measures text and draws into a caller's array of 32-bit
 * pixels. The drawing tests fill the pixels with a known background first, then compare them
 * afterwards to see what the text touched. Real fonts are loaded, so the metric checks use bounds
 * and relations between widths instead of exact sizes.
 */
#include "platform/SystemFont.h"

#include <gtest/gtest.h>

#include <vector>

using platform::SystemFont;

TEST(SystemFont, FaceNamesMapToDejaVuFaces)
{
    struct Case {
        const char* name;
        bool bold;
        bool italic;
        const char* file;
    } cases[] = {
        {"Arial", false, false, "DejaVuSans.ttf"},
        {"Arial Unicode MS", true, false, "DejaVuSans-Bold.ttf"},
        {"Tahoma", false, true, "DejaVuSans-Oblique.ttf"},
        {"SansSerif", true, true, "DejaVuSans-BoldOblique.ttf"},
        {"Courier New", false, false, "DejaVuSansMono.ttf"},
        {"Lucida Console", true, false, "DejaVuSansMono-Bold.ttf"},
    };
    for (const Case& c : cases) {
        // Only the name after the last slash is compared, so the font folder may differ between
        // machines. Without a slash, rfind gives npos, and npos + 1 is 0, which keeps the whole
        // string.
        std::string file = SystemFont::FaceFile(c.name, {c.bold, c.italic, false});
        EXPECT_EQ(file.substr(file.rfind('/') + 1), c.file) << c.name;
    }
}

TEST(SystemFont, MetricsAndWidths)
{
    auto font = SystemFont::Create("Arial", 16, {});
    ASSERT_NE(font, nullptr);
    EXPECT_GE(font->GetAscent(), 14);
    EXPECT_GT(font->GetHeight(), font->GetAscent());
    EXPECT_EQ(font->MeasureText(L""), 0);
    // Widths must add up exactly, so no kerning may be applied between neighbouring letters.
    EXPECT_EQ(font->MeasureText(L"ab"), font->MeasureText(L"a") + font->MeasureText(L"b"));

    auto mono = SystemFont::Create("Courier New", 16, {});
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->MeasureText(L"iiii"), mono->MeasureText(L"WWWW"));
    // A size of zero yields no font, so callers have to check the result for null.
    EXPECT_EQ(SystemFont::Create("Arial", 0, {}), nullptr);
}

TEST(SystemFont, DrawsInsideTheClipAndKeepsAlpha)
{
    auto font = SystemFont::Create("Arial", 16, {false, false, true});
    ASSERT_NE(font, nullptr);
    const int width = 60, height = 24;
    // Black at alpha 0x80: any change to the top byte shows up, and so does any colour added below
    // it.
    std::vector<uint32_t> pixels(width * height, 0x80000000u);
    platform::SystemFontTarget target{pixels.data(), width, height, width};
    // The text starts at x = 2 and the clip ends at 30, too narrow for four wide letters, so the
    // drawing has to be cut off.
    font->DrawText(target, {0, 0, 30, height}, 2, 2, L"WWWW", 255, 0, 0);
    int inked = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = pixels[y * width + x];
            EXPECT_EQ(pixel >> 24, 0x80u);
            if (x >= 30)
                EXPECT_EQ(pixel, 0x80000000u) << x << "," << y;
            else if (pixel != 0x80000000u) {
                ++inked;
                EXPECT_EQ(pixel & 0xFFFF, 0u); // red text: no green or blue
            }
        }
    }
    // Guards against passing with nothing drawn, as a blank result would satisfy every check in
    // the loop.
    EXPECT_GT(inked, 20);
}

// A line drawn by a font that never drew before (every glyph rendered by FreeType) and the
// same line drawn again (glyphs from the font's cache) leave the same bytes, in several
// colours and clips, over pixels of any alpha.
TEST(SystemFont, RepeatedDrawsLeaveTheSameBytes)
{
    struct Case {
        int size;
        int clipLeft, clipRight;
        uint8_t red, green, blue;
    } cases[] = {{12, 0, 200, 0, 0, 0}, {16, 0, 200, 255, 255, 255}, {16, 13, 61, 200, 30, 90}};
    const std::wstring text = L"Quick fox, 1024 jumps! \u00e9\u00fc AaWw";
    const int width = 200, height = 24;
    for (const Case& c : cases) {
        // A new font for each case makes its first draw start with no cached glyphs.
        auto font = SystemFont::Create("Arial", c.size, {});
        ASSERT_NE(font, nullptr);
        std::vector<uint32_t> under(size_t(width) * height);
        // The multiplication scatters the index over all 32 bits, so neighbouring pixels differ in
        // alpha and in colour.
        for (size_t i = 0; i < under.size(); ++i)
            under[i] = uint32_t(i * 2654435761u);
        std::vector<uint32_t> first = under, second = under;
        const platform::SystemFontClip clip{c.clipLeft, 0, c.clipRight, height};
        // Starting at x = -3 puts the beginning of the line left of every clip, so cutting on that
        // side is covered too.
        font->DrawText({first.data(), width, height, width}, clip, -3, 1, text, c.red, c.green, c.blue);
        font->DrawText({second.data(), width, height, width}, clip, -3, 1, text, c.red, c.green, c.blue);
        // Two draws that both did nothing would also match, so the first must have changed the
        // background.
        EXPECT_NE(first, under) << "size " << c.size;
        EXPECT_EQ(first, second) << "size " << c.size;
    }
}
