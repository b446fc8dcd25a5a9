// The seven image fonts.

#include "tools/contentgen/Fonts.h"

#include "platform/SystemFont.h"
#include "tools/contentgen/OutputFiles.h"
#include "tools/fontgen/GlyphSheet.h"

#include <cstdio>

namespace Mivo::ContentGen {

namespace {

// One row of the font table. WriteFonts turns each row into a glyph picture, a description and,
// when `outline` is above 0, a rim picture; `outlineColor` is read only in that case. The shadow
// offsets go into the description alone and add no picture.
struct FontSpec {
    const char* id;
    const char* name;  // file stem in fonts/
    int pixelHeight;
    bool bold;
    int outline;       // 0: no outline layer
    const char* outlineColor;
    int shadowX, shadowY;
    const char* title;
};

const FontSpec kFonts[] = {
    {"FONT_DEFAULT", "Default14", 14, true, 0, "", 0, 0, "Text of dialogs, lists and buttons."},
    {"FONT_DEFAULT_SMALL", "Small12", 12, false, 0, "", 0, 0, "Small print."},
    {"FONT_DEFAULT_BIG", "Big22", 22, true, 0, "", 2, 2, "Headings, with a soft shadow."},
    {"FONT_NUMBERS", "Numbers18", 18, true, 2, "(0.3 0.15 0.08 1)", 0, 0, "Counters, outlined."},
    {"FONT_SCORES", "Scores24", 24, true, 2, "(0.3 0.15 0.08 1)", 2, 3, "Score pop-ups, outlined with a shadow."},
    {"FONT_SCORES_DONE", "ScoresDone24", 24, true, 3, "(1 0.7 0.15 1)", 2, 3,
     "Reached scores, with a golden rim."},
    {"", "_DefaultBold12", 12, true, 0, "", 0, 0, "The layout loader's fallback font."},
};

} // namespace

bool WriteFonts(const std::string& contentFolder, std::vector<FontEntry>* written)
{
    for (const FontSpec& spec : kFonts) {
        platform::SystemFontStyle style;
        style.bold = spec.bold;
        auto font = platform::SystemFont::Create("SansSerif", spec.pixelHeight, style);
        if (!font) {
            std::fprintf(stderr, "contentgen: no DejaVu face for %s\n", spec.name);
            return false;
        }
        // Room around each glyph for the rim to grow into, plus 2 pixels to spare: an outline of 3
        // gives a margin of 5.
        const int margin = spec.outline + 2;
        FontGen::GlyphSheet sheet = FontGen::RenderGlyphSheet(*font, FontGen::Latin1Codes(), margin, margin, 512);
        FontGen::FontStyle look;
        look.pictureName = std::string(spec.name) + ".png";
        look.pointSize = spec.pixelHeight;
        look.shadowX = spec.shadowX;
        look.shadowY = spec.shadowY;
        std::string stem = contentFolder + "/fonts/" + spec.name;
        if (spec.outline > 0) {
            look.outlineName = std::string(spec.name) + "-rim.png";
            look.outlineColor = spec.outlineColor;
            // The rim is grown from the very sheet saved below, so one description can serve both
            // layers.
            if (!WritePicture(stem + "-rim.png", *FontGen::GrowGlyphs(*sheet.picture, spec.outline)))
                return false;
        }
        // The description takes the bare stem as its file name, matching the path without
        // extension reported below. A failure stops the run at once and leaves files already
        // written in place.
        if (!WritePicture(stem + ".png", *sheet.picture) ||
            !WriteTextFile(stem, FontGen::FontDescription(sheet, look, spec.title)))
            return false;
        // Reported only once all the font's files are written. Entries are appended without
        // clearing the list, and the fallback font is included with its empty id.
        written->push_back({spec.id, std::string("fonts/") + spec.name});
    }
    return true;
}

} // namespace Mivo::ContentGen
