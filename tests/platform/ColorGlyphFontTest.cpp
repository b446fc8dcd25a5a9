// Colour glyphs of the system's emoji face: a known emoji comes out in colour with a clear
// border, a code point the face lacks gives nothing, and a face without colour is refused.

#include "platform/ColorGlyphFont.h"
#include "platform/SystemFont.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(ColorGlyphFont, RendersAnEmojiInColour)
{
    auto font = platform::ColorGlyphFont::Open(platform::ColorGlyphFont::EmojiFontFile());
    ASSERT_NE(font, nullptr);
    platform::ColorGlyph pizza;
    ASSERT_TRUE(font->Render(0x1F355, &pizza));
    ASSERT_GT(pizza.width, 32);
    ASSERT_EQ(pizza.pixels.size(), size_t(pizza.width) * size_t(pizza.height));
    EXPECT_EQ(pizza.pixels[0] >> 24, 0u) << "the corner is transparent";
    std::set<uint32_t> opaqueColours;
    for (uint32_t p : pizza.pixels)
        if (p >> 24 == 0xFF)
            opaqueColours.insert(p & 0xFFFFFF);
    EXPECT_GT(opaqueColours.size(), 20u);

    platform::ColorGlyph none;
    EXPECT_FALSE(font->Render(0xE000, &none));
    EXPECT_TRUE(none.pixels.empty());
}

TEST(ColorGlyphFont, AFaceWithoutColourBitmapsIsRefused)
{
    EXPECT_EQ(platform::ColorGlyphFont::Open(platform::SystemFont::FaceFile("Arial", {})), nullptr);
    EXPECT_EQ(platform::ColorGlyphFont::Open("/nonexistent.ttf"), nullptr);
}

} // namespace
