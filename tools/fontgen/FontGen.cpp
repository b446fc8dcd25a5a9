// Makes the fixture image font of the tests: printable ASCII rendered from a system face
// as white glyphs whose alpha is the coverage, side by side in one row, plus a font
// description that lays them out in three layers (the glyphs, a drop shadow drawn under
// them, and an additive glow that only a tag switches on) and uses every description
// command once.
//
// usage: mivo-fontgen <output folder>   writes fixture.png and fixture.txt there

#include "framework/images/ImageLib.h"
#include "platform/SystemFont.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kPixelHeight = 12;
constexpr int kFirstChar = 32;
constexpr int kLastChar = 126;
// Room left of the pen and right of the advance, so that overhanging ink is kept.
constexpr int kMargin = 1;

struct Glyph {
    int cellWidth;
    int advance;
};

// How a character is written as a quoted text of the description language.
std::string QuotedChar(char ch)
{
    if (ch == '\'')
        return "\"'\"";
    if (ch == '\\')
        return "'\\\\'";
    return std::string("'") + ch + "'";
}

void RenderRow(platform::SystemFont& font, std::vector<Glyph>& glyphs, Mivo::ImageLib::Image& image)
{
    int total = 0;
    for (int ch = kFirstChar; ch <= kLastChar; ++ch) {
        int advance = font.MeasureText(std::wstring(1, wchar_t(ch)));
        glyphs.push_back({advance + 2 * kMargin, advance});
        total += advance + 2 * kMargin;
    }
    image.mWidth = total;
    image.mHeight = font.GetHeight();
    image.mBits = new uint32_t[size_t(total) * image.mHeight];
    // Opaque black, so that the red channel after drawing white is the coverage.
    std::fill(image.mBits, image.mBits + size_t(total) * image.mHeight, 0xFF000000u);
    platform::SystemFontTarget target{image.mBits, image.mWidth, image.mHeight, image.mWidth};
    int left = 0;
    for (int ch = kFirstChar; ch <= kLastChar; ++ch) {
        const Glyph& glyph = glyphs[ch - kFirstChar];
        platform::SystemFontClip clip{left, 0, left + glyph.cellWidth, image.mHeight};
        font.DrawText(target, clip, left + kMargin, 0, std::wstring(1, wchar_t(ch)), 255, 255, 255);
        left += glyph.cellWidth;
    }
    for (size_t i = 0; i < size_t(total) * image.mHeight; ++i)
        image.mBits[i] = ((image.mBits[i] >> 16) & 0xFF) << 24 | 0x00FFFFFFu;
}

std::string Description(const platform::SystemFont& font, const std::vector<Glyph>& glyphs)
{
    std::ostringstream chars, cells, widths, offsets;
    for (int ch = kFirstChar; ch <= kLastChar; ++ch) {
        const Glyph& glyph = glyphs[ch - kFirstChar];
        const char* sep = ch == kFirstChar ? "" : " ";
        chars << sep << QuotedChar(char(ch));
        cells << sep << glyph.cellWidth;
        widths << sep << glyph.advance;
        offsets << sep << "(" << -kMargin << " 0)";
    }
    std::ostringstream out;
    out << "# Fixture font made by mivo-fontgen: do not edit, run the tool again.\n"
        << "SetDefaultPointSize " << kPixelHeight << ";\n"
        << "Define Chars (" << chars.str() << ");\n"
        << "CreateHorzSpanRectList Cells (0 0 0 " << font.GetHeight() << ") (" << cells.str() << ");\n"
        << "\n# The glyphs.\n"
        << "CreateLayer Main;\n"
        << "LayerSetImage Main 'fixture.png';\n"
        << "LayerSetImageMap Main Chars Cells;\n"
        << "LayerSetCharOffsets Main Chars (" << offsets.str() << ");\n"
        << "LayerSetCharWidths Main Chars (" << widths.str() << ");\n"
        << "LayerSetAscent Main " << font.GetAscent() << ";\n"
        << "LayerSetAscentPadding Main 2;\n"
        << "LayerSetLineSpacingOffset Main 1;\n"
        << "LayerSetPointSize Main " << kPixelHeight << ";\n"
        << "LayerPointRange Main 1 200;\n"
        << "LayerSetSpacing Main 0;\n"
        << "LayerSetKerningPairs Main ('AV' 'VA' 'To') (-1 -1 -1);\n"
        << "# The underscore lies under its neighbours.\n"
        << "LayerSetCharOrders Main ('_') (-1);\n"
        << "\n# A drop shadow one pixel right and down, drawn under every glyph.\n"
        << "CreateLayerFrom Shadow Main;\n"
        << "LayerSetImage Shadow 'fixture.png';\n"
        << "LayerSetColorMult Shadow (0 0 0 0.5);\n"
        << "LayerSetOffset Shadow (1 1);\n"
        << "LayerSetBaseOrder Shadow -1;\n"
        << "LayerExcludeTags Shadow ('NoShadow');\n"
        << "\n# An additive glow, only with the tag Glow.\n"
        << "CreateLayerFrom Glow Main;\n"
        << "LayerRequireTags Glow ('Glow');\n"
        << "LayerSetDrawMode Glow 1;\n"
        << "LayerSetColorMult Glow (0.25 0.25 0.25 1);\n"
        << "LayerSetColorAdd Glow (0 0 0.25 0);\n"
        << "\n# The currency sign borrows the dollar glyph.\n"
        << "SetCharMap ('\xA4') ('$');\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    std::string folder = std::string(argv[1]) + "/";
    auto font = platform::SystemFont::Create("SansSerif", kPixelHeight, {});
    if (!font) {
        std::fprintf(stderr, "no system face for the fixture font\n");
        return 1;
    }
    std::vector<Glyph> glyphs;
    Mivo::ImageLib::Image image;
    RenderRow(*font, glyphs, image);
    if (!Mivo::ImageLib::WritePngImage(folder + "fixture.png", image)) {
        std::fprintf(stderr, "cannot write %sfixture.png\n", folder.c_str());
        return 1;
    }
    std::ofstream(folder + "fixture.txt", std::ios::binary) << Description(*font, glyphs);
    return 0;
}
