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
    EXPECT_EQ(font->MeasureText(L"ab"), font->MeasureText(L"a") + font->MeasureText(L"b"));

    auto mono = SystemFont::Create("Courier New", 16, {});
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->MeasureText(L"iiii"), mono->MeasureText(L"WWWW"));
    EXPECT_EQ(SystemFont::Create("Arial", 0, {}), nullptr);
}

TEST(SystemFont, DrawsInsideTheClipAndKeepsAlpha)
{
    auto font = SystemFont::Create("Arial", 16, {false, false, true});
    ASSERT_NE(font, nullptr);
    const int width = 60, height = 24;
    std::vector<uint32_t> pixels(width * height, 0x80000000u);
    platform::SystemFontTarget target{pixels.data(), width, height, width};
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
    EXPECT_GT(inked, 20);
}
