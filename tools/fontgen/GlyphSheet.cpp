// Rendering glyph sheets and writing their font descriptions.

#include "tools/fontgen/GlyphSheet.h"

#include "platform/SystemFont.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Mivo::FontGen {

namespace {

// Cells in reading order: left to right, a new row when the next cell would pass the width.
void PlaceCells(std::vector<GlyphCell>& cells, int cellHeight, int maxRowWidth, int* width, int* height)
{
    int x = 0, y = 0, widest = 0;
    for (GlyphCell& cell : cells) {
        if (maxRowWidth > 0 && x > 0 && x + cell.width > maxRowWidth) {
            x = 0;
            y += cellHeight;
        }
        cell.x = x;
        cell.y = y;
        cell.height = cellHeight;
        x += cell.width;
        widest = std::max(widest, x);
    }
    *width = widest;
    *height = cells.empty() ? 0 : y + cellHeight;
}

} // namespace

GlyphSheet RenderGlyphSheet(platform::SystemFont& font, const std::vector<unsigned>& codes, int margin, int topMargin,
                            int maxRowWidth)
{
    GlyphSheet sheet;
    sheet.ascent = font.GetAscent();
    sheet.lineHeight = font.GetHeight();
    sheet.margin = margin;
    sheet.topMargin = topMargin;
    for (unsigned code : codes) {
        int advance = font.MeasureText(std::wstring(1, wchar_t(code)));
        if (advance > 0)
            sheet.cells.push_back({code, 0, 0, advance + 2 * margin, 0, advance});
    }
    int width = 0, height = 0;
    PlaceCells(sheet.cells, sheet.lineHeight + 2 * topMargin, maxRowWidth, &width, &height);

    auto picture = std::make_unique<ImageLib::Image>();
    picture->mWidth = width;
    picture->mHeight = height;
    const size_t count = size_t(width) * size_t(height);
    picture->mBits = new uint32_t[count];
    // Opaque black, so that the red channel after drawing white is the coverage.
    std::fill(picture->mBits, picture->mBits + count, 0xFF000000u);
    platform::SystemFontTarget target{picture->mBits, width, height, width};
    for (const GlyphCell& cell : sheet.cells) {
        platform::SystemFontClip clip{cell.x, cell.y, cell.x + cell.width, cell.y + cell.height};
        font.DrawText(target, clip, cell.x + margin, cell.y + topMargin, std::wstring(1, wchar_t(cell.code)), 255, 255,
                      255);
    }
    for (size_t i = 0; i < count; ++i)
        picture->mBits[i] = ((picture->mBits[i] >> 16) & 0xFF) << 24 | 0x00FFFFFFu;
    sheet.picture = std::move(picture);
    return sheet;
}

void GrowCoverage(std::vector<float>& plane, int w, int h, int radius)
{
    const std::vector<float> source = plane;
    const int reach = radius + 1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float best = 0;
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                        continue;
                    float rim = std::clamp(float(reach) - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
                    best = std::max(best, source[size_t(sy) * w + sx] * rim);
                }
            }
            plane[size_t(y) * w + x] = best;
        }
    }
}

std::unique_ptr<ImageLib::Image> GrowGlyphs(const ImageLib::Image& picture, int radius)
{
    const int w = picture.mWidth, h = picture.mHeight;
    std::vector<float> plane(size_t(w) * size_t(h));
    for (size_t i = 0; i < plane.size(); ++i)
        plane[i] = float(picture.mBits[i] >> 24) / 255.0f;
    GrowCoverage(plane, w, h, radius);
    auto grown = std::make_unique<ImageLib::Image>();
    grown->mWidth = w;
    grown->mHeight = h;
    grown->mBits = new uint32_t[plane.size()];
    for (size_t i = 0; i < plane.size(); ++i)
        grown->mBits[i] = uint32_t(std::lround(plane[i] * 255)) << 24 | 0x00FFFFFFu;
    return grown;
}

std::vector<unsigned> Latin1Codes()
{
    std::vector<unsigned> codes;
    for (unsigned code = 0x20; code <= 0x7E; ++code)
        codes.push_back(code);
    for (unsigned code = 0xA0; code <= 0xFF; ++code)
        codes.push_back(code);
    return codes;
}

std::string QuotedChar(unsigned code)
{
    if (code == '\'')
        return "\"'\"";
    if (code == '\\')
        return "'\\\\'";
    return std::string("'") + char(code) + "'";
}

std::string FontDescription(const GlyphSheet& sheet, const FontStyle& style, const std::string& title)
{
    std::ostringstream chars, cells, widths, offsets;
    for (size_t i = 0; i < sheet.cells.size(); ++i) {
        const GlyphCell& cell = sheet.cells[i];
        const char* sep = i == 0 ? "" : " ";
        chars << sep << QuotedChar(cell.code);
        cells << sep << "(" << cell.x << " " << cell.y << " " << cell.width << " " << cell.height << ")";
        widths << sep << cell.advance;
        offsets << sep << "(" << -sheet.margin << " " << -sheet.topMargin << ")";
    }
    std::ostringstream out;
    out << "# " << title << "\n"
        << "# Made by the content generator: do not edit, run it again.\n"
        << "SetDefaultPointSize " << style.pointSize << ";\n"
        << "Define Chars (" << chars.str() << ");\n"
        << "Define Cells (" << cells.str() << ");\n"
        << "\n# The glyphs, tinted by the text colour.\n"
        << "CreateLayer Main;\n"
        << "LayerSetImage Main '" << style.pictureName << "';\n"
        << "LayerSetImageMap Main Chars Cells;\n"
        << "LayerSetCharOffsets Main Chars (" << offsets.str() << ");\n"
        << "LayerSetCharWidths Main Chars (" << widths.str() << ");\n"
        << "LayerSetAscent Main " << sheet.ascent << ";\n"
        << "LayerSetPointSize Main " << style.pointSize << ";\n";
    const char* shadowSource = "Main";
    if (!style.outlineName.empty()) {
        out << "\n# An outline round every glyph, drawn under it.\n"
            << "CreateLayerFrom Outline Main;\n"
            << "LayerSetImage Outline '" << style.outlineName << "';\n"
            << "LayerSetColorMult Outline " << style.outlineColor << ";\n"
            << "LayerSetBaseOrder Outline -1;\n";
        shadowSource = "Outline";
    }
    if (style.shadowX != 0 || style.shadowY != 0) {
        out << "\n# A soft drop shadow under everything.\n"
            << "CreateLayerFrom Shadow " << shadowSource << ";\n"
            << "LayerSetColorMult Shadow " << style.shadowColor << ";\n"
            << "LayerSetColorAdd Shadow (0 0 0 0);\n"
            << "LayerSetOffset Shadow (" << style.shadowX << " " << style.shadowY << ");\n"
            << "LayerSetBaseOrder Shadow -2;\n";
    }
    return out.str();
}

} // namespace Mivo::FontGen
