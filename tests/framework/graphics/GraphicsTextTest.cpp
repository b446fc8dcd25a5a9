/*
 * Checks how Graphics lays out and draws strings: colour escapes, shadows, justification and word
 * wrapping. A fake font with fixed character widths stands in for a real one, so expected
 * positions and heights can be worked out by hand. Each test draws through a Graphics bound to
 * that font, then reads back the texts, positions and colours the font received. The recorded
 * calls pile up within a test, so cases that share a fixture clear them before drawing again.
 */
#include "framework/graphics/Graphics.h"

#include "framework/graphics/Font.h"
#include "framework/images/MemoryImage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Mivo;

namespace {

struct DrawCall {
    bool unicode;
    int x;
    int y;
    std::wstring text;
    Color color;
};

// Every character is 10 pixels wide unless listed; draws are recorded, not rendered.
class RecordingFont : public Font {
public:
    // The wrap tests depend on these numbers: the first line is drawn at y 8 - 2 = 6, lines are 12
    // + 2 = 14 apart, and 12 - 8 = 4 is left below the last baseline.
    RecordingFont()
    {
        mAscent = 8;
        mAscentPadding = 2;
        mHeight = 12;
        mLineSpacingOffset = 2;
    }
    int StringWidth(const std::wstring& text) override { return Measure(text); }
    int StringWidthUnicode(const std::wstring& text) override { return Measure(text); }
    void DrawString(Graphics*, int x, int y, const std::wstring& text, const Color& color, const Rect&) override
    {
        calls.push_back({false, x, y, text, color});
    }
    void DrawStringUnicode(Graphics*, int x, int y, const std::wstring& text, const Color& color,
                           const Rect&) override
    {
        calls.push_back({true, x, y, text, color});
    }
    // The copy takes the widths and the calls recorded so far, but later draws through it are not
    // seen in the original. The caller owns the result.
    Font* Duplicate() override { return new RecordingFont(*this); }

    int Measure(const std::wstring& text)
    {
        int width = 0;
        // The count check comes first because operator[] on a missing character would insert it
        // with width 0.
        for (wchar_t ch : text)
            width += widths.count(ch) ? widths[ch] : 10;
        return width;
    }
    // The non-empty texts drawn, in order.
    std::vector<std::wstring> Texts() const
    {
        // Empty runs are dropped here but stay in calls, so an index into this list can differ
        // from the index of the same text in calls.
        std::vector<std::wstring> texts;
        for (const DrawCall& call : calls)
            if (!call.text.empty())
                texts.push_back(call.text);
        return texts;
    }

    std::map<wchar_t, int> widths;
    std::vector<DrawCall> calls;
};

struct TextFixture : ::testing::Test {
    TextFixture()
    {
        canvas.CreateBlank(400, 300);
        g = std::make_unique<Graphics>(&canvas);
        g->SetFont(&font);
        g->SetColor(Color(10, 20, 30, 40));
    }
    // Graphics holds pointers to the canvas and the font, so both are declared before it and
    // outlive it on destruction.
    MemoryImage canvas;
    RecordingFont font;
    std::unique_ptr<Graphics> g;
};

using GraphicsText = TextFixture;

} // namespace

TEST_F(GraphicsText, ColourEscapeChangesColourAndCostsNoWidth)
{
    EXPECT_EQ(g->DrawCodedText(L"a^FF0000^b", 5, 7, 0, -1), 20);
    ASSERT_EQ(font.Texts(), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(font.calls[0].color, Color(10, 20, 30, 40));
    EXPECT_EQ(font.calls[1].x, 15);
    // The escape replaces red, green and blue only; the alpha of 40 comes from the colour set
    // before.
    EXPECT_EQ(font.calls[1].color, Color(255, 0, 0, 40));
    EXPECT_EQ(g->GetColor(), Color(255, 0, 0, 40));
    // Measuring alone leaves the colour alone.
    g->SetColor(Color::White);
    EXPECT_EQ(g->DrawCodedText(L"a^FF0000^b", 0, 0, 0, -1, false), 20);
    EXPECT_EQ(g->GetColor(), Color::White);
}

TEST_F(GraphicsText, CaretsAndCutEscapes)
{
    struct Case {
        const wchar_t* text;
        bool escapes;
        std::wstring drawn;
    } cases[] = {
        {L"a^^b", true, L"a^b"},
        {L"ab^FF", true, L"ab"},
        {L"ab^FF", false, L"ab^FF"},
        {L"x^00FF00^", true, L"x"},
    };
    for (const Case& c : cases) {
        for (bool unicode : {false, true}) {
            font.calls.clear();
            g->mColorEscapes = c.escapes;
            if (unicode)
                g->DrawCodedTextUnicode(c.text, 0, 0, 0, -1);
            else
                g->DrawCodedText(c.text, 0, 0, 0, -1);
            std::wstring drawn;
            // The shadow lands at x 1 and the text at x 0, so the x test keeps the text alone.
            // This works only while a case's visible text is one run starting at 0; a later run at
            // x 10 would be dropped too.
            for (const DrawCall& call : font.calls)
                if (!unicode || call.x == 0 || call.text.empty())
                    drawn += call.text; // the Unicode family draws each run twice: shadow, text
            EXPECT_EQ(drawn, c.drawn) << "unicode " << unicode;
        }
    }
}

TEST_F(GraphicsText, OldColourEscape)
{
    g->SetColor(Color(1, 2, 3, 200));
    g->DrawCodedText(L"^00FF00^x^oldclr^y^oxxxxx^z", 0, 0, 0, -1);
    ASSERT_EQ(font.Texts(), (std::vector<std::wstring>{L"x", L"y", L"z"}));
    // calls[0] is the empty run before the leading escape, so x, y and z are calls 1 to 3.
    EXPECT_EQ(font.calls[1].color, Color(0, 255, 0, 200));
    EXPECT_EQ(font.calls[2].color, Color(1, 2, 3, 200));
    EXPECT_EQ(font.calls[3].color, Color(0, 0, 0, 200));

    font.calls.clear();
    // The last argument replaces the starting colour as the one that ^oldclr^ returns to; alpha
    // 200 still carries over.
    g->DrawCodedText(L"^oldclr^y", 0, 0, 0, -1, true, 0, -1, 0x445566);
    EXPECT_EQ(font.calls.back().color, Color(0x44, 0x55, 0x66, 200));

    // The Unicode family reads the six characters as digits 0, 0, D, C, 0, 0.
    font.calls.clear();
    g->DrawCodedTextUnicode(L"^oldclr^y", 0, 0, 0, -1);
    EXPECT_EQ(font.calls.back().color, Color(0, 0xDC, 0, 200));
}

TEST_F(GraphicsText, UnicodeStringsGetAShadow)
{
    // A shadow is the text colour with each channel quartered and rounded down, alpha kept: (200,
    // 100, 50) gives (50, 25, 12). Black would stay black that way, so it gets a white shadow.
    struct Case {
        Color color;
        Color shadow;
    } cases[] = {
        {Color::White, Color::Black},
        {Color::Black, Color::White},
        {Color(200, 100, 50, 128), Color(50, 25, 12, 128)},
    };
    for (const Case& c : cases) {
        font.calls.clear();
        g->SetColor(c.color);
        g->DrawStringUnicode(L"hi", 30, 40);
        ASSERT_EQ(font.calls.size(), 2u);
        // The shadow comes first, one pixel right and down, so that the text covers it.
        EXPECT_EQ(font.calls[0].x, 31);
        EXPECT_EQ(font.calls[0].y, 41);
        EXPECT_EQ(font.calls[0].color, c.shadow);
        EXPECT_EQ(font.calls[1].x, 30);
        EXPECT_EQ(font.calls[1].color, c.color);
    }
}

TEST_F(GraphicsText, Justification)
{
    // The narrow i makes the text 31 wide and leaves an odd 69 of the 100 free: centring rounds
    // 34.5 down to 34, right alignment uses all 69.
    font.widths['i'] = 1;
    g->DrawCodedText(L"abci", 10, 0, 100, 0);
    EXPECT_EQ(font.calls.back().x, 10 + 34);
    g->DrawCodedText(L"abci", 10, 0, 100, 1);
    EXPECT_EQ(font.calls.back().x, 10 + 69);
    g->DrawCodedText(L"abci", 10, 0, 100, -1);
    EXPECT_EQ(font.calls.back().x, 10);
}

TEST_F(GraphicsText, WordWrapBreaksLines)
{
    // In the third case every character is wider than the line, yet one is still placed per line,
    // so wrapping moves on.
    struct Case {
        const wchar_t* text;
        int width;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"hello world", 60, {L"hello", L"world"}},
        {L"abcdefgh", 30, {L"abc", L"def", L"gh"}},
        {L"abc", 5, {L"a", L"b", L"c"}},
        {L"ab   cd", 40, {L"ab  ", L"cd"}}, // the line ends at the last space that still counts
        {L"ab\n  cd", 400, {L"ab", L"  cd"}},
    };
    for (const Case& c : cases) {
        font.calls.clear();
        int height = g->DrawWrappedText(Rect(0, 0, c.width, 0), c.text);
        EXPECT_EQ(font.Texts(), c.lines) << c.width;
        // ascent - padding + (lines - 1) x spacing + descent
        EXPECT_EQ(height, 8 - 2 + int(c.lines.size() - 1) * 14 + 4);
        // No case has colour escapes, so each line is a single call and the call index is the line
        // number.
        for (size_t line = 0; line < font.calls.size(); ++line)
            EXPECT_EQ(font.calls[line].y, 6 + int(line) * 14);
        EXPECT_EQ(g->MeasureWrappedHeight(c.width, c.text), height);
    }
}

TEST_F(GraphicsText, TrailingNewlineAddsALineOnlyInTheByteFamily)
{
    int plain = g->MeasureWrappedHeight(200, L"ab");
    EXPECT_EQ(g->MeasureWrappedHeight(200, L"ab\n"), plain + 14);
    EXPECT_EQ(g->MeasureWrappedHeightUnicode(200, L"ab\n"), g->MeasureWrappedHeightUnicode(200, L"ab"));
}

TEST_F(GraphicsText, WrapLimitsAndContinuation)
{
    // The final 3 limits how many characters are drawn.
    g->DrawWrappedText(Rect(0, 0, 400, 0), L"hello world", -1, -1, nullptr, 3);
    EXPECT_EQ(font.Texts(), std::vector<std::wstring>{L"hel"});

    font.calls.clear();
    int last = 40;
    int widest = 0;
    // The last argument goes both ways: 40 comes in as the indent of the first line, and the width
    // of the last line comes out without that indent.
    g->DrawWrappedText(Rect(7, 0, 400, 0), L"abc", -1, -1, &widest, -1, &last);
    EXPECT_EQ(font.calls.back().x, 7 + 40);
    EXPECT_EQ(last, 30);
    EXPECT_EQ(widest, 30);
}

TEST_F(GraphicsText, WrapRestoresColourAndNeedsAFont)
{
    g->SetColor(Color(1, 2, 3));
    g->DrawWrappedText(Rect(0, 0, 400, 0), L"a^FF0000^b");
    EXPECT_EQ(font.calls.back().color, Color(255, 0, 0));
    // Unlike DrawCodedText, which leaves the escape's colour set, wrapped drawing puts the
    // caller's colour back.
    EXPECT_EQ(g->GetColor(), Color(1, 2, 3));

    g->SetFont(nullptr);
    EXPECT_EQ(g->DrawWrappedText(Rect(0, 0, 100, 0), L"text"), 0);
    EXPECT_EQ(g->MeasureWrappedHeight(100, L"text"), 0);
    EXPECT_EQ(g->StringWidth(L"text"), 0);
    EXPECT_EQ(g->DrawCodedText(L"text", 0, 0, 0, -1), 0);
}

TEST_F(GraphicsText, MeasuredHeightMatchesDrawnHeight)
{
    // The texts cover empty input, escapes, blank lines and trailing spaces; the widths run from
    // room for one character (15) to no wrapping at all (500).
    const wchar_t* texts[] = {L"", L"one", L"a b c d e f g", L"^FF0000^red words here\nand more", L"x\n\n\ny  "};
    for (const wchar_t* text : texts)
        for (int width : {15, 35, 80, 500})
            EXPECT_EQ(g->MeasureWrappedHeight(width, text), g->DrawWrappedText(Rect(0, 0, width, 0), text))
                << width;
}
