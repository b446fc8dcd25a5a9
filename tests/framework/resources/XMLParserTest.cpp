/*
 * Feeds XMLParser small files and compares the items it yields with expected text. Parse writes
 * the bytes to disk, pulls items until the parser stops, renders them through Describe and appends
 * an error with its line if there was one, so one string shows both what came out and how reading
 * ended. Tests that need exact characters or sections read the items themselves.
 */
#include "framework/resources/XMLParser.h"

#include "tests/framework/resources/PakTestFixture.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

// Items in a compact form: "S name{k=v}" start, "E name" end, "T text", "P target|rest".
std::string Describe(const XMLElement& e)
{
    std::wstring text;
    switch (e.mType) {
    case XMLElementType::Start:
        text = L"S " + e.mValue;
        for (const auto& [name, value] : e.mAttributes)
            text += L"{" + name + L"=" + value + L"}";
        break;
    case XMLElementType::End: text = L"E " + e.mValue; break;
    case XMLElementType::Text: text = L"T " + e.mValue; break;
    case XMLElementType::Instruction: text = L"P " + e.mValue + L"|" + e.mInstruction; break;
    default: text = L"?"; break;
    }
    // A character from 0x80 up becomes one #, so expected strings show how many characters were
    // decoded, not which ones.
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '#';
    return out;
}

class XMLParserTest : public Testing::ScratchFolderTest {
protected:
    // Reads `bytes` as a file; the items joined by " | ", then "!error@line" on failure.
    std::string Parse(const std::string& bytes)
    {
        WriteFile("t.xml", bytes);
        XMLParser parser;
        if (!parser.OpenFile("t.xml"))
            return "cannot open";
        std::string out;
        XMLElement element;
        while (parser.NextElement(&element)) {
            out += (out.empty() ? "" : " | ") + Describe(element);
            lastSection_ = element.mSection;
            chars_ = element.mValue;
        }
        // NextElement returns false at the end and on an error alike; HasFailed separates the two.
        // The space is added even when no item came out, hence the expected texts that start with
        // a blank.
        if (parser.HasFailed()) {
            std::wstring error = parser.GetErrorText();
            out += " !" + std::string(error.begin(), error.end()) + "@" + std::to_string(parser.GetCurrentLineNum());
        }
        return out;
    }

    std::wstring lastSection_;
    std::wstring chars_; // value of the last item
};

TEST_F(XMLParserTest, TagsTextAndInstructions)
{
    // An unquoted value gives up a closing slash, so path=a.png/ yields a.png and an end item;
    // only double quotes delimit a value. Of repeated attributes the last one wins. Text is
    // trimmed and its runs of spaces joined unless quoted. Entities are decoded once, so the
    // result of one is not read again, and an unknown one collapses to a single ampersand. A
    // comment is skipped when a space follows its opening mark; in the case without one, the mark
    // becomes part of a tag name.
    struct Case {
        const char* xml;
        const char* items;
    } cases[] = {
        {"<a><b x=1 y=\"two words\">text</b></a>", "S a | S b{x=1}{y=two words} | T text | E b | E a"},
        {"<Image path=\"a.png\"/>", "S Image{path=a.png} | E Image"},
        {"<Image path=\"a.png\" />", "S Image{path=a.png} | E Image"},
        {"<Image path=a.png/>", "S Image{path=a.png} | E Image"},
        {"<Image/>", "S Image | E Image"},
        {"<Image nopal />", "S Image{nopal=} | E Image"},
        {"<Image a=1 bold />", "S Image{a=1}{bold=} | E Image"},
        // A '/' ending a name without a value stays in the name: the tag stays open.
        {"<Image nopal/></Image>", "S Image{nopal/=} | E Image"},
        {"<b &amp;\"<>\"/></b>", "S b{&<>/=} | E b"},
        {"<Image />", "S Image | E Image"},
        {"<a>  hello   world  </a>", "S a | T hello world | E a"},
        {"<a>\"  quoted  \"</a>", "S a | T \"  quoted  \" | E a"},
        {"<a v=\"<b>\" w = 'x' />", "S a{v=<b>}{w='x'} | E a"},
        {"<a v=\"x=y\"/>", "S a{v=x=y} | E a"},
        {"<a k=1 k=2/>", "S a{k=2} | E a"},
        {"<?xml version=1.0?><r/>", "P xml| version=1.0 | S r | E r"},
        {"<!-- note --><r/>", "S r | E r"},
        {"<!--note--><r/></!--note-->", "S !--note-- | S r | E r | E !--note--"},
        {"<a>&amp;lt; &lt;&gt;&quot;&apos;&nbsp;&#65;&bogus; & x</a>", "S a | T &lt; <>\"' && & x | E a"},
        {"<a t=\"&lt;&cr;\"/>", "S a{t=<\n} | E a"},
        {"<a>\"\x01\"</a>", "S a | T \"\x01\" | E a"},
        {"", ""},
        {"  \r\n  ", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.xml), c.items) << c.xml;
}

TEST_F(XMLParserTest, SectionPathFollowsTheOpenElements)
{
    WriteFile("s.xml", "<a><b><c/></b></a>");
    XMLParser parser;
    ASSERT_TRUE(parser.OpenFile("s.xml"));
    std::vector<std::wstring> sections;
    XMLElement e;
    while (parser.NextElement(&e))
        sections.push_back(e.mSection);
    // A start is reported before its name joins the path, and an end before its name leaves it: c
    // starts in a/b and ends in a/b/c.
    EXPECT_EQ(sections, (std::vector<std::wstring>{L"", L"a", L"a/b", L"a/b/c", L"a/b", L"a"}));
}

TEST_F(XMLParserTest, ErrorsCarryTheirTextAndLine)
{
    // An item cut short by an error is not delivered: the words text and tail vanish without a T
    // item. Input that ends inside an open element is an error, whereas an empty file ends without
    // one.
    struct Case {
        const char* xml;
        const char* items;
    } cases[] = {
        {"<a>\n<b>\n</a>", "S a | S b !End 'a' Doesn't Match Start 'b'@3"},
        {"</a>", " !Unexpected End@1"},
        {"<a <b>", " !Unexpected '<'@1"},
        {"\n\ntext>", " !Unexpected '>'@3"},
        {">", " !Unexpected '>'@1"},
        {"<a>\x01</a>", "S a !Illegal Character@1"},
        {"<a x=\x01/>", " !Illegal Character@1"},
        {"<a\n", " !Unexpected End of File@2"},
        {"<a>tail", "S a !Unexpected End of File@1"},
        {"<!-- open", " !Unexpected End of File@1"},
        {"<a>", "S a !Unexpected End of File@1"},
        {"<a><b/>\n", "S a | S b | E b !Unexpected End of File@2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.xml), c.items) << c.xml;
}

TEST_F(XMLParserTest, DeepNestingStopsAtThePathLimit)
{
    std::string deep;
    for (int i = 0; i < 300000; ++i)
        deep += "<a>";
    // The last start delivered is the 512th, inside 511 names and 510 slashes, so 1021 characters.
    // The next one would make a path of 513 names and 512 slashes, 1025 characters, the length of
    // the single name refused below.
    const std::string out = Parse(deep);
    EXPECT_EQ(out.substr(out.find('!')), "!Elements Nested Too Deep@1");
    EXPECT_EQ(lastSection_.size(), 1021u); // 511 levels of "a/"
    EXPECT_EQ(Parse("<" + std::string(1025, 'n') + "/>"), " !Elements Nested Too Deep@1");
}

TEST_F(XMLParserTest, MissingFileFailsWithLineZero)
{
    XMLParser parser;
    EXPECT_FALSE(parser.OpenFile("nowhere.xml"));
    EXPECT_TRUE(parser.HasFailed());
    EXPECT_EQ(parser.GetErrorText(), L"Unable to open file nowhere.xml");
    EXPECT_EQ(parser.GetCurrentLineNum(), 0);
    XMLElement e;
    EXPECT_FALSE(parser.NextElement(&e));
}

TEST_F(XMLParserTest, ByteOrderMarksChooseTheDecoder)
{
    auto utf16 = [](const std::u16string& text, bool bigEndian) {
        std::string bytes;
        for (char16_t unit : text) {
            char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    };
    // The last character before the end tag takes two UTF-16 units, yet three # are expected in
    // all: the decoder joins the pair into one wchar_t, so the test needs a wchar_t wider than 16
    // bits.
    std::u16string text = u"\uFEFF<a>\u00E9\u4E2D\U0001F600</a>";
    for (bool big : {false, true}) {
        EXPECT_EQ(Parse(utf16(text, big)), "S a | T ### | E a") << big;
        EXPECT_EQ(chars_, L"a");
    }
    // A high surrogate without its low half ends the input.
    EXPECT_EQ(Parse(utf16(u"\uFEFF<a>x", false) + utf16(u"\xD800</a>", false)), "S a !Unexpected End of File@1");

    // Only the text item: check the characters themselves.
    WriteFile("u.xml", utf16(u"\uFEFF\u00E9\U0001F600<x/>", true));
    XMLParser parser;
    ASSERT_TRUE(parser.OpenFile("u.xml"));
    XMLElement e;
    ASSERT_TRUE(parser.NextElement(&e));
    EXPECT_EQ(e.mValue, std::wstring(L"\u00E9\U0001F600"));

    EXPECT_EQ(Parse("\xEF\xBB\xBF<a>\xC3\xA9</a>"), "S a | T # | E a");
    EXPECT_EQ(Parse("<a>\xC3\xA9</a>"), "S a | T ## | E a"); // no mark: 8-bit
    EXPECT_EQ(Parse("\xEF\xBB\xBF<a>\xEF\xBB\xBF</a>"), "S a | T # | E a"); // only the first mark is dropped
}

TEST_F(XMLParserTest, EightBitFilesGiveEveryByteItsOwnCharacter)
{
    // These bytes are above 0x7F, where a plain char may be negative; they must widen as unsigned
    // values, so 0xE9 gives U+00E9.
    WriteFile("b.xml", "<a>\xE9\xFF\x80</a>");
    XMLParser parser;
    ASSERT_TRUE(parser.OpenFile("b.xml"));
    XMLElement e;
    parser.NextElement(&e);
    parser.NextElement(&e);
    EXPECT_EQ(e.mValue, std::wstring(L"\u00E9\u00FF\u0080"));
}

TEST_F(XMLParserTest, IllegalUtf8)
{
    // Overlong forms spell a value that fits in fewer bytes: E0 9F BF would decode to 0x7FF, which
    // two bytes can hold.
    const char* bad[] = {
        "\x80",             // continuation byte as lead
        "\xFC\x80\x80",     // 111111xx lead
        "\xC3\x41",         // bad continuation
        "\xC0\x80",         // overlong 2-byte
        "\xE0\x9F\xBF",     // overlong 3-byte
        "\xF0\x8F\xBF\xBF", // overlong 4-byte
        "\xED\xA0\x80",     // surrogate
        "\xEF\xBF\xBE",     // U+FFFE
    };
    // Every sequence is tried right after the mark, after a tag and inside text. In the last place
    // the x already read is lost too, as its text item was never finished.
    for (const char* bytes : bad) {
        EXPECT_EQ(Parse(std::string("\xEF\xBB\xBF") + bytes), " !Illegal Character@1") << bytes;
        EXPECT_EQ(Parse(std::string("\xEF\xBB\xBF<a>") + bytes), "S a !Illegal Character@1") << bytes;
        EXPECT_EQ(Parse(std::string("\xEF\xBB\xBF<a>x") + bytes), "S a !Illegal Character@1") << bytes;
    }
}

} // namespace
} // namespace Mivo
