#pragma once
// Colour glyphs of a bitmap colour font (an emoji face with embedded colour bitmaps), for the
// content tools that turn them into pictures. A glyph comes out at the face's own bitmap size;
// the caller scales it.
//
// A `ColorGlyphFont` owns its face; one font is used by one thread at a time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One glyph: 0xAARRGGBB pixels with straight (not premultiplied) alpha, row-major.
struct ColorGlyph {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

class ColorGlyphFont {
public:
    // Opens the face in `fontFile` at its first bitmap size; null when the file cannot be
    // opened or the face has no colour bitmaps.
    static std::unique_ptr<ColorGlyphFont> Open(const std::string& fontFile);
    // The colour emoji face of the system (Debian's fonts-noto-color-emoji).
    static std::string EmojiFontFile();

    virtual ~ColorGlyphFont() = default;

    // The glyph of one code point; false (and `out` empty) when the face has none for it.
    virtual bool Render(char32_t codePoint, ColorGlyph* out) = 0;
};

} // namespace platform
