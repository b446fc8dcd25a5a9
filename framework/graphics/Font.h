#pragma once
// The font interface through which all text is measured and drawn. `ImageFont` draws
// glyphs cut from pictures; `SysFont` draws with an outline face of the system.
//
// Text comes in two families. The byte family (`StringWidth`, `CharWidth`,
// `CharWidthWithKerning`, `DrawString`) lets an image font use only the low 8 bits of each
// character; the Unicode family (`...Unicode`) uses the whole 16-bit character. A system
// font treats both alike.
//
// Ownership: `Graphics` borrows a font and never owns it; `Duplicate` gives the caller a
// copy of its own. Threads: one font object is used by one thread at a time.

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"

#include <string>

namespace Mivo {

class Graphics;

class Font {
public:
    Font() = default;
    Font(const Font&) = default;
    Font& operator=(const Font&) = delete;
    virtual ~Font() = default;

    // Pixels from the top of a line to the baseline.
    virtual int GetAscent();
    // The top part of the ascent that layout may leave out above a paragraph's first line.
    virtual int GetAscentPadding();
    // Height minus ascent.
    virtual int GetDescent();
    virtual int GetHeight();
    virtual int GetLineSpacingOffset();
    // Distance between two baselines: height plus line spacing offset.
    virtual int GetLineSpacing();

    // Width of the text in pixels; 0 in the base.
    virtual int StringWidth(const std::wstring& text);
    // `StringWidth` of the one-character text.
    virtual int CharWidth(wchar_t ch);
    // `CharWidth`; the base ignores the previous character.
    virtual int CharWidthWithKerning(wchar_t ch, wchar_t previous);
    virtual int StringWidthUnicode(const std::wstring& text);
    // `StringWidthUnicode` of the one-character text; the character 0 measures as empty.
    virtual int CharWidthUnicode(wchar_t ch);
    virtual int CharWidthWithKerningUnicode(wchar_t ch, wchar_t previous);

    // Draws the text with its left edge at x and its baseline at y, in the context's
    // coordinates (the font adds the context's translation). `color` is the context's colour
    // and `clip` its clip rectangle in destination pixels. Nothing in the base.
    virtual void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                            const Rect& clip);
    virtual void DrawStringUnicode(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                                   const Rect& clip);

    // A new font of the same kind and state, owned by the caller.
    virtual Font* Duplicate() = 0;

    int mAscent = 0;
    int mAscentPadding = 0;
    int mHeight = 0;
    int mLineSpacingOffset = 0;
};

} // namespace Mivo
