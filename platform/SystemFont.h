#pragma once
// System fonts: outline faces named the way the program names them ("Arial", "Tahoma",
// "Courier New", ...) and rendered anti-aliased into 32-bit pixels. Every face name maps to
// one of the DejaVu families: monospaced names ("Courier", "Console", "Mono", "Fixed") to
// DejaVu Sans Mono, every other name to DejaVu Sans; bold and italic pick the bold and
// oblique cuts. The faces are found through fontconfig, wherever they are installed.
//
// A `SystemFont` owns its face and renderer state, so different fonts can be used from
// different threads; one font is used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

struct SystemFontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Blends the colour `rgb` (0xRRGGBB) by a rectangle of coverage bytes (`rows` rows of
// `width`, `stride` bytes apart) into pixels (`pitch` pixels apart): every channel becomes
// d + (s - d) x coverage / 255, truncated toward zero; alpha is kept. Only the rectangle's
// pixels are written, but the coverage may be read whole registers at a time: it stays
// readable for `kCoverageReadSlack` bytes past the last row's `width`.
using CoverageBlend = void (*)(uint32_t* pixels, ptrdiff_t pitch, const uint8_t* coverage, ptrdiff_t stride,
                               int width, int rows, uint32_t rgb);
constexpr int kCoverageReadSlack = 16;

// A 32-bit 0xAARRGGBB pixel buffer to draw into; `pitch` counts pixels per row. A caller with
// a faster blend of the same bytes passes it in `blend`; null leaves the font's own.
struct SystemFontTarget {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    CoverageBlend blend = nullptr;
};

// The part of the target that may change, in target pixels (right and bottom exclusive).
struct SystemFontClip {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class SystemFont {
public:
    // `pixelHeight` is the character height without internal leading (the em size in
    // pixels). Null when no face file can be opened or the height is not positive.
    static std::unique_ptr<SystemFont> Create(const std::string& faceName, int pixelHeight, SystemFontStyle style);

    virtual ~SystemFont() = default;

    // Pixels from the top of a text line to the baseline, and the full line height.
    virtual int GetAscent() const = 0;
    virtual int GetHeight() const = 0;
    // Em height in pixels the font was made with and its style, so a copy can be made.
    virtual int GetPixelHeight() const = 0;
    virtual const std::string& GetFaceName() const = 0;
    virtual SystemFontStyle GetStyle() const = 0;

    // Advance width of the text in pixels, without kerning.
    virtual int MeasureText(const std::wstring& text) = 0;
    // Draws the text with its top-left corner at (x, top), blending the colour's red,
    // green and blue by glyph coverage; destination alpha is kept. Nothing outside `clip`
    // or the target changes.
    virtual void DrawText(const SystemFontTarget& target, const SystemFontClip& clip, int x, int top,
                          const std::wstring& text, uint8_t red, uint8_t green, uint8_t blue) = 0;

    // The font file a face name and style resolve to (for diagnostics and tests); empty when
    // fontconfig finds no face.
    static std::string FaceFile(const std::string& faceName, SystemFontStyle style);
};

} // namespace platform
