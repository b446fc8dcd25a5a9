/*
 * Pins down how text is broken into lines, into a name and its value, and into separated pieces.
 * AllLines runs a parser until NextLine returns null, so a whole text is compared with its
 * expected lines. The remaining tests call the free functions directly.
 */
#include "library/StrParser_t.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace com_string;

std::vector<std::string> AllLines(const std::string& text)
{
    StrParser_t parser(text.data(), static_cast<uint32_t>(text.size()));
    std::vector<std::string> lines;
    while (const char* line = parser.NextLine())
        lines.emplace_back(line);
    return lines;
}

TEST(StrParserTest, SkipsCommentsAndBlankLines)
{
    EXPECT_EQ(AllLines(";comment\r\n  \r\nKey = Value\r\nx"), (std::vector<std::string>{"Key = Value", "x"}));
    // A semicolon makes a comment only in the first column: after a space the line is kept,
    // leading blank included.
    EXPECT_EQ(AllLines(" ;x\n\t\t \nlast"), (std::vector<std::string>{" ;x", "last"}));
    EXPECT_EQ(AllLines("a\rb\n\nc\r\n"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(AllLines(std::string("a\0b", 3)), (std::vector<std::string>{"a", "b"}));
    // Tabs come back as spaces and the leading one is kept, so the line starts with a blank.
    EXPECT_EQ(AllLines("\tkey\t=\tv"), (std::vector<std::string>{" key = v"}));
    EXPECT_TRUE(AllLines("").empty());
}

TEST(StrParserTest, LinesAreWritableAndSetTextStartsOver)
{
    StrParser_t parser("Volume=80\nx", 11);
    char* line = parser.NextLine();
    char* first = nullptr;
    EXPECT_STREQ(CutAtChar(line, first, '='), "80");
    EXPECT_STREQ(first, "Volume");
    EXPECT_STREQ(parser.NextLine(), "x");
    EXPECT_EQ(parser.NextLine(), nullptr);
    parser.SetText("y", 1);
    EXPECT_STREQ(parser.NextLine(), "y");
}

TEST(StrParserTest, TrimBlanksCutsOnlyBlanks)
{
    char tabbed[] = "\ta";
    EXPECT_STREQ(TrimBlanks(tabbed), "\ta");
    char padded[] = "  a  ";
    EXPECT_STREQ(TrimBlanks(padded), "a");
    char blanks[] = "   ";
    EXPECT_STREQ(TrimBlanks(blanks), "");
    EXPECT_EQ(TrimBlanks(nullptr), nullptr);
}

TEST(StrParserTest, CutAtCharWithoutSeparator)
{
    char word[] = "Volume";
    char* first = nullptr;
    char* rest = CutAtChar(word, first, '=');
    // A missing separator gives an empty rest, not null; null is the answer to empty or null
    // input, which also leaves first null.
    ASSERT_NE(rest, nullptr);
    EXPECT_STREQ(rest, "");
    char empty[] = "";
    EXPECT_EQ(CutAtChar(empty, first, '='), nullptr);
    EXPECT_EQ(CutAtChar(nullptr, first, '='), nullptr);
    EXPECT_EQ(first, nullptr);
}

TEST(StrParserTest, SplitStringTable)
{
    struct Case {
        const char* text;
        char separator;
        std::vector<std::string> pieces;
    };
    // Pieces are trimmed and empty ones dropped, so " , " yields nothing. With a zero separator
    // the text stays one piece.
    const Case cases[] = {
        {"a, b ,,c", ',', {"a", "b", "c"}},
        {" , ", ',', {}},
        {"abc", ',', {"abc"}},
        {",x,", ',', {"x"}},
        {"", ',', {}},
        {nullptr, ',', {}},
        {"a b", '\0', {"a b"}},
        {"1|2 | 3", '|', {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        // The stale entry shows that the output is replaced, not appended to, even when there are
        // no pieces.
        std::vector<std::string> out{"stale"};
        EXPECT_EQ(SplitString(c.text, c.separator, out), static_cast<int>(c.pieces.size()));
        EXPECT_EQ(out, c.pieces) << (c.text ? c.text : "(null)");
    }
}

TEST(StrParserTest, DupStringCopies)
{
    std::unique_ptr<char[]> copy(DupString("text"));
    EXPECT_STREQ(copy.get(), "text");
    EXPECT_EQ(DupString(nullptr), nullptr);
}

} // namespace
