// Text operations of the drawing context: plain and shadowed strings, strings with colour
// escapes, and word-wrapped paragraphs. The glyph work is the font's; this file decides
// where each run of characters goes, in which colour, and where lines break.

#include "framework/graphics/Graphics.h"

#include "framework/graphics/Font.h"

#include <algorithm>

namespace Mivo {

namespace {

// Length of a colour escape: a caret, six characters and one more.
constexpr size_t kEscapeLength = 8;

int HexValue(wchar_t ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return 0; // any other character counts as the digit 0
}

// Rounds toward negative infinity, so a channel never rounds up.
int QuarterDown(int value) { return value >= 0 ? value / 4 : -((-value + 3) / 4); }

} // namespace

void Graphics::DrawString(const std::wstring& text, int x, int y)
{
    if (mFont)
        mFont->DrawString(this, x, y, text, mColor, mClipRect);
}

int Graphics::StringWidth(const std::wstring& text) { return mFont ? mFont->StringWidth(text) : 0; }

void Graphics::DrawStringUnicode(const std::wstring& text, int x, int y)
{
    if (!mFont)
        return;
    Color shadow = mColor == Color::White   ? Color::Black
                   : mColor == Color::Black ? Color::White
                                            : Color(QuarterDown(mColor.GetRed()), QuarterDown(mColor.GetGreen()),
                                                    QuarterDown(mColor.GetBlue()), mColor.GetAlpha());
    mFont->DrawStringUnicode(this, x + 1, y + 1, text, shadow, mClipRect);
    mFont->DrawStringUnicode(this, x, y, text, mColor, mClipRect);
}

// ---------------------------------------------------------------------------------------
// Colour escapes

// The red, green and blue an escape starting at `at` (the caret) asks for, as 0xRRGGBB.
// Only the byte family knows "^oldclr^"; there any other word starting with 'o' is black.
static int EscapeColor(const std::wstring& text, size_t at, int oldColor, bool unicode)
{
    if (!unicode && text[at + 1] == 'o')
        return text.compare(at + 1, 6, L"oldclr") == 0 ? (oldColor & 0xFFFFFF) : 0;
    int value = 0;
    for (size_t k = 1; k <= 6; ++k)
        value = value * 16 + HexValue(text[at + k]);
    return value;
}

int Graphics::CodedText(const std::wstring& text, int x, int y, int width, int justification, bool draw,
                        int start, int count, int oldColor, bool unicode)
{
    if (!mFont)
        return 0;
    if (oldColor == -1)
        oldColor = static_cast<int>(mColor.ToInt());
    if (draw && (justification == 0 || justification == 1)) {
        int measured = CodedText(text, x, y, width, -1, false, start, count, oldColor, unicode);
        x += justification == 0 ? (width - measured) / 2 : width - measured;
    }
    size_t begin = static_cast<size_t>(std::clamp(start, 0, static_cast<int>(text.size())));
    size_t end = (count < 0 || begin + static_cast<size_t>(count) > text.size()) ? text.size()
                                                                                 : begin + static_cast<size_t>(count);
    auto runWidth = [&](const std::wstring& run) {
        return unicode ? mFont->StringWidthUnicode(run) : mFont->StringWidth(run);
    };
    auto drawRun = [&](const std::wstring& run, int at) {
        if (unicode)
            DrawStringUnicode(run, at, y);
        else
            mFont->DrawString(this, at, y, run, mColor, mClipRect);
    };

    std::wstring run;
    int advance = 0;
    for (size_t i = begin; i < end;) {
        if (text[i] != '^' || !mColorEscapes) {
            run += text[i++];
            continue;
        }
        if (i + 1 < end && text[i + 1] == '^') {
            run += '^';
            i += 2;
            continue;
        }
        // An escape cut off by the end of the range ends the text there.
        if (i + kEscapeLength > end)
            break;
        if (draw) {
            drawRun(run, x + advance);
            mColor = Color(EscapeColor(text, i, oldColor, unicode), mColor.GetAlpha());
        }
        advance += runWidth(run);
        run.clear();
        i += kEscapeLength;
    }
    if (draw)
        drawRun(run, x + advance);
    return advance + runWidth(run);
}

int Graphics::DrawCodedText(const std::wstring& text, int x, int y, int width, int justification, bool draw,
                            int start, int count, int oldColor)
{
    return CodedText(text, x, y, width, justification, draw, start, count, oldColor, false);
}

int Graphics::DrawCodedTextUnicode(const std::wstring& text, int x, int y, int width, int justification, bool draw,
                                   int start, int count)
{
    return CodedText(text, x, y, width, justification, draw, start, count, -1, true);
}

// ---------------------------------------------------------------------------------------
// Word wrap

int Graphics::DrawWrappedText(const Rect& rect, const std::wstring& text, int lineSpacing, int justification,
                              int* maxWidth, int maxChars, int* lastLineWidth)
{
    return WrapText(rect, text, lineSpacing, justification, maxWidth, maxChars, lastLineWidth, false);
}

int Graphics::DrawWrappedTextUnicode(const Rect& rect, const std::wstring& text, int lineSpacing, int justification,
                                     int* maxWidth)
{
    return WrapText(rect, text, lineSpacing, justification, maxWidth, -1, nullptr, true);
}

int Graphics::MeasureWrappedHeight(int width, const std::wstring& text, int lineSpacing, int* maxWidth)
{
    Graphics measure;
    measure.mFont = mFont;
    measure.mColorEscapes = true;
    return measure.DrawWrappedText(Rect(0, 0, width, 0), text, lineSpacing, -1, maxWidth, -1, nullptr);
}

int Graphics::MeasureWrappedHeightUnicode(int width, const std::wstring& text, int lineSpacing, int* maxWidth)
{
    Graphics measure;
    measure.mFont = mFont;
    measure.mColorEscapes = true;
    return measure.DrawWrappedTextUnicode(Rect(0, 0, width, 0), text, lineSpacing, -1, maxWidth);
}

// The byte family continues a line begun by an earlier call (lastLineWidth), stops at
// maxChars and draws a line that ends at a break point only where it can be visible; the
// Unicode family always draws and has neither limit nor continuation.
int Graphics::WrapText(const Rect& rect, const std::wstring& text, int lineSpacing, int justification,
                       int* maxWidth, int maxChars, int* lastLineWidth, bool unicode)
{
    if (!mFont)
        return 0;
    Font* font = mFont;
    Color savedColor = mColor;
    int oldColor = static_cast<int>(mColor.ToInt());
    int lineY = font->GetAscent() - font->GetAscentPadding();
    if (lineSpacing == -1)
        lineSpacing = font->GetLineSpacing();
    const int w = rect.mWidth;
    const size_t length = text.size();

    int indent = lastLineWidth ? *lastLineWidth : 0;
    int lineWidth = indent;
    size_t lineStart = 0;
    size_t breakPoint = std::wstring::npos;
    wchar_t prev = 0;
    wchar_t ch = 0;
    int widest = 0;

    // Draws `count` characters from lineStart, cut by maxChars; -1 when none are left.
    auto cutCount = [&](size_t count) {
        if (maxChars >= 0 && lineStart + count > static_cast<size_t>(maxChars))
            count = lineStart < static_cast<size_t>(maxChars) ? static_cast<size_t>(maxChars) - lineStart : 0;
        return count;
    };
    auto drawLine = [&](size_t count) {
        int x = rect.mX + indent, y = rect.mY + lineY;
        return unicode ? CodedText(text, x, y, w, justification, true, static_cast<int>(lineStart),
                                   static_cast<int>(count), -1, true)
                       : CodedText(text, x, y, w, justification, true, static_cast<int>(lineStart),
                                   static_cast<int>(count), oldColor, false);
    };

    size_t i = 0;
    while (i < length) {
        ch = text[i];
        if (ch == '^' && mColorEscapes && i + 1 < length) {
            if (text[i + 1] != '^') {
                i += kEscapeLength; // an escape costs no width and leaves prev alone
                continue;
            }
            i += 1; // two carets cost one caret
        } else if (ch == ' ') {
            breakPoint = i;
        } else if (ch == '\n') {
            breakPoint = i;
            lineWidth = w + 1;
            i += 1;
        }
        lineWidth += unicode ? font->CharWidthWithKerningUnicode(ch, prev) : font->CharWidthWithKerning(ch, prev);
        prev = ch;
        if (lineWidth <= w) {
            i += 1;
            continue;
        }

        // The line overflows: end it at the break point, or inside the word.
        int lineResult;
        if (breakPoint == std::wstring::npos) {
            if (i < lineStart + 1)
                i += 1; // a line holds at least one character
            size_t count = cutCount(i - lineStart);
            if (count == 0)
                break;
            lineResult = drawLine(count);
            if (lineResult < 0 && !unicode)
                break;
            if (lastLineWidth)
                *lastLineWidth = lineResult;
        } else {
            size_t count = cutCount(breakPoint - lineStart);
            int visibleY = static_cast<int>(static_cast<float>(rect.mY + lineY) + mTransY);
            bool visible = mClipRect.mY <= visibleY && visibleY < mClipRect.mY + mClipRect.mHeight + lineSpacing;
            if (unicode) {
                lineResult = drawLine(count);
            } else {
                if (count > 0 && visible)
                    drawLine(count);
                lineResult = lineWidth + indent;
                if (lineResult < 0)
                    break;
            }
            i = breakPoint + 1;
            if (ch != '\n')
                while (i < length && text[i] == ' ')
                    ++i;
        }
        widest = std::max(widest, lineResult);
        lineWidth = 0;
        prev = 0;
        indent = 0;
        lineY += lineSpacing;
        lineStart = i;
        breakPoint = std::wstring::npos;
    }

    if (lineStart < length) {
        size_t count = cutCount(length - lineStart);
        int lineResult = count > 0 ? drawLine(count) : -1;
        if (lineResult >= 0 || (unicode && count > 0)) {
            widest = std::max(widest, lineResult);
            if (lastLineWidth)
                *lastLineWidth = lineResult;
            lineY += lineSpacing;
        }
    } else if (!unicode && ch == '\n') {
        lineY += lineSpacing; // the paragraph ends with an empty line
        if (lastLineWidth)
            *lastLineWidth = 0;
    }

    mColor = savedColor;
    if (maxWidth)
        *maxWidth = widest;
    return font->GetDescent() + lineY - lineSpacing;
}

} // namespace Mivo
