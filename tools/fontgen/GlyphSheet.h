#pragma once
// Glyph sheets of image fonts: characters of a system face rendered as white glyphs whose
// alpha is the coverage, laid out in rows on one picture, and the font description that
// maps each character to its cell. The fixture font of the tests and the game's fonts are
// made with it.
//
// A sheet can carry two extra layers drawn under the glyphs from pictures of the same
// layout: an outline (the glyphs grown by a radius, tinted by a colour factor) and a drop
// shadow (the glyphs moved by an offset). Everything here is deterministic: the same face
// file and settings give the same bytes. Single-threaded.

#include "framework/images/ImageLib.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class SystemFont;
}

namespace Mivo::FontGen {

// One rendered character and where it lies on the sheet.
struct GlyphCell {
    unsigned code = 0;
    int x = 0;
    int y = 0;
    int width = 0;   // cell width: the advance plus both side margins
    int height = 0;  // cell height: the line height plus both top margins
    int advance = 0; // pen movement in pixels
};

// Rendered glyphs with their cells. `margin` pixels stay free left and right of each
// advance, `topMargin` above and below the line, so that overhangs, outlines and blurs fit.
struct GlyphSheet {
    std::vector<GlyphCell> cells;
    std::unique_ptr<ImageLib::Image> picture; // white, alpha = coverage
    int ascent = 0;
    int lineHeight = 0;
    int margin = 0;
    int topMargin = 0;
};

// Renders `codes` in `font` into rows no wider than `maxRowWidth` pixels (one row when it
// is 0). Codes whose glyph has no advance are left out.
GlyphSheet RenderGlyphSheet(platform::SystemFont& font, const std::vector<unsigned>& codes, int margin, int topMargin,
                            int maxRowWidth);

// Grows the shapes of a coverage plane (w x h values 0..1, row-major) by `radius` pixels:
// each value becomes the largest coverage within a disc of that radius, with a soft rim one
// pixel wide.
void GrowCoverage(std::vector<float>& plane, int w, int h, int radius);
// A copy of the sheet's picture with every glyph grown by `radius` pixels.
std::unique_ptr<ImageLib::Image> GrowGlyphs(const ImageLib::Image& picture, int radius);

// The codes of printable Latin-1: U+0020-U+007E and U+00A0-U+00FF.
std::vector<unsigned> Latin1Codes();

// How a character is written as a quoted text of the font description language; bytes
// above 127 are written as themselves (descriptions are read as 8-bit text).
std::string QuotedChar(unsigned code);

// What the description of a game font says beyond its glyphs.
struct FontStyle {
    std::string pictureName;  // glyph picture, relative to the description
    std::string outlineName;  // outline picture, empty for none
    std::string outlineColor; // colour factor list of the outline layer, e.g. "(0.3 0.15 0.05 1)"
    int shadowX = 0;          // drop shadow offset; no shadow layer when both are 0
    int shadowY = 0;
    std::string shadowColor = "(0 0 0 0.45)";
    int pointSize = 0;
};

// The font description of a sheet: one layer of glyphs, with the outline and shadow layers
// the style asks for drawn under it.
std::string FontDescription(const GlyphSheet& sheet, const FontStyle& style, const std::string& title);

} // namespace Mivo::FontGen
