/*
 * Supplies the default font behaviour: metrics come from four stored integers, text measures zero
 * wide and drawing does nothing. Character widths go through the virtual string measuring calls. A
 * derived class that overrides those therefore gets matching character widths without further
 * work.
 */
#include "framework/graphics/Font.h"

namespace Mivo {

int Font::GetAscent() { return mAscent; }
int Font::GetAscentPadding() { return mAscentPadding; }
int Font::GetDescent() { return mHeight - mAscent; }
int Font::GetHeight() { return mHeight; }
int Font::GetLineSpacingOffset() { return mLineSpacingOffset; }
// With height 20 and offset -2, baselines lie 18 pixels apart.
int Font::GetLineSpacing() { return mHeight + mLineSpacingOffset; }

int Font::StringWidth(const std::wstring&) { return 0; }

int Font::CharWidth(wchar_t ch) { return StringWidth(std::wstring(1, ch)); }

int Font::CharWidthWithKerning(wchar_t ch, wchar_t) { return CharWidth(ch); }

int Font::StringWidthUnicode(const std::wstring&) { return 0; }

int Font::CharWidthUnicode(wchar_t ch)
{
    // A terminated one-character buffer: the character 0 ends the text before it starts.
    return StringWidthUnicode(ch == 0 ? std::wstring() : std::wstring(1, ch));
}

int Font::CharWidthWithKerningUnicode(wchar_t ch, wchar_t) { return CharWidth(ch); }

void Font::DrawString(Graphics*, int, int, const std::wstring&, const Color&, const Rect&) {}

void Font::DrawStringUnicode(Graphics*, int, int, const std::wstring&, const Color&, const Rect&) {}

} // namespace Mivo
