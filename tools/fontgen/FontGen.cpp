// Makes the fixture image font of the tests: printable ASCII rendered from a system face
// as white glyphs whose alpha is the coverage, side by side in one row, plus a font
// description that lays them out in three layers (the glyphs, a drop shadow drawn under
// them, and an additive glow that only a tag switches on) and uses every description
// command once.
//
// usage: mivo-fontgen <output folder>   writes fixture.png and fixture.txt there

#include "platform/SystemFont.h"
#include "tools/fontgen/GlyphSheet.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Mivo::FontGen::GlyphSheet;
using Mivo::FontGen::QuotedChar;

constexpr int kPixelHeight = 12;
constexpr unsigned kFirstChar = 32;
constexpr unsigned kLastChar = 126;
// Room left of the pen and right of the advance, so that overhanging ink is kept.
constexpr int kMargin = 1;

std::string Description(const GlyphSheet& sheet)
{
    std::ostringstream chars, cells, widths, offsets;
    for (size_t i = 0; i < sheet.cells.size(); ++i) {
        const char* sep = i == 0 ? "" : " ";
        chars << sep << QuotedChar(sheet.cells[i].code);
        cells << sep << sheet.cells[i].width;
        widths << sep << sheet.cells[i].advance;
        offsets << sep << "(" << -kMargin << " 0)";
    }
    std::ostringstream out;
    out << "# Fixture font made by mivo-fontgen: do not edit, run the tool again.\n"
        << "SetDefaultPointSize " << kPixelHeight << ";\n"
        << "Define Chars (" << chars.str() << ");\n"
        << "CreateHorzSpanRectList Cells (0 0 0 " << sheet.lineHeight << ") (" << cells.str() << ");\n"
        << "\n# The glyphs.\n"
        << "CreateLayer Main;\n"
        << "LayerSetImage Main 'fixture.png';\n"
        << "LayerSetImageMap Main Chars Cells;\n"
        << "LayerSetCharOffsets Main Chars (" << offsets.str() << ");\n"
        << "LayerSetCharWidths Main Chars (" << widths.str() << ");\n"
        << "LayerSetAscent Main " << sheet.ascent << ";\n"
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
    std::vector<unsigned> codes;
    for (unsigned code = kFirstChar; code <= kLastChar; ++code)
        codes.push_back(code);
    GlyphSheet sheet = Mivo::FontGen::RenderGlyphSheet(*font, codes, kMargin, 0, 0);
    if (!Mivo::ImageLib::WritePngImage(folder + "fixture.png", *sheet.picture)) {
        std::fprintf(stderr, "cannot write %sfixture.png\n", folder.c_str());
        return 1;
    }
    std::ofstream(folder + "fixture.txt", std::ios::binary) << Description(sheet);
    return 0;
}
