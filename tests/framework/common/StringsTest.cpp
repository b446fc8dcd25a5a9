/*
 * Exercises the string helpers: case mapping, conversion between 8-bit, wide and UTF-8 text,
 * trimming, searching, number parsing, digit grouping, printf-style formatting and a caseless map
 * order. Most tests walk a table of inputs and expected results. Trimming and number parsing are
 * checked on narrow and wide text from one table by widening the input with StringToWString, so
 * those checks depend on that conversion being right. Narrowing depends on the process-wide C
 * locale, which one test changes and puts back to "C".
 */
#include "framework/common/Strings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <map>
#include <string>

namespace Mivo {
namespace {

// Only a-z and A-Z count as letters: byte E9, é and U+0100 come back unchanged although Unicode
// has another case for each.
TEST(StringsTest, CaseMappingChangesOnlyLetters)
{
    EXPECT_EQ(StringToUpper(std::string("Mix 3 of a-Z\xE9")), "MIX 3 OF A-Z\xE9");
    EXPECT_EQ(StringToLower(std::string("Mix 3 OF A-Z")), "mix 3 of a-z");
    EXPECT_EQ(StringToUpper(std::wstring(L"caf\u00e9 \u4e2d x")), L"CAF\u00e9 \u4e2d X");
    EXPECT_EQ(StringToLower(std::wstring(L"ABC\u0100")), L"abc\u0100");
}

TEST(StringsTest, WidthConversion)
{
    EXPECT_EQ(StringToWString("a\xFF"), std::wstring(L"a\u00FF")); // bytes map to 0..255
    EXPECT_EQ(ToWString(""), L"");
    EXPECT_EQ(WStringToString(L"plain text"), "plain text");
    EXPECT_EQ(ToNarrowString(L"x"), "x");
    // The default locale passes 8-bit text through unchanged and cannot express a CJK
    // character, which drops the whole text.
    EXPECT_EQ(WStringToString(StringToWString("caf\xE9")), "caf\xE9");
    EXPECT_EQ(WStringToString(L"a\u4e2d"), "");
    EXPECT_EQ(CopyWString(L"copy"), L"copy");
}

TEST(StringsTest, WideToNarrowFollowsAMultiByteLocale)
{
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        GTEST_SKIP() << "no C.UTF-8 locale";
    std::string text = WStringToString(L"caf\u00e9 \u4e2d");
    // The locale belongs to the whole process, so it is put back as soon as the text is converted.
    // Left at UTF-8, it would let the CJK character in WidthConversion convert instead of dropping
    // the text.
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(text, "caf\xC3\xA9 \xE4\xB8\xAD");
}

// The desktop's encoding: wide text converts whole; 8-bit text that is not valid UTF-8 is
// Latin-1. Overlong forms and surrogates are not valid UTF-8.
TEST(StringsTest, TextForTheDesktopIsUtf8)
{
    // The four characters need one, two, three and four bytes in turn.
    EXPECT_EQ(WStringToUtf8(L"A\u00e9\u20ac\U0001F600"), "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
    // A lone surrogate has no UTF-8 form and becomes U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(WStringToUtf8(std::wstring(1, wchar_t(0xD800))), "\xef\xbf\xbd");
    // In the "cut" case E2 82 opens a three-byte sequence that never ends, so both bytes are read
    // as Latin-1: E2 becomes C3 A2 and 82 becomes C2 82.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"caf\xe9", "caf\xc3\xa9"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"\xc0\xaf", "\xc3\x80\xc2\xaf"},         // overlong "/"
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"}, // a surrogate
        {"cut \xe2\x82", "cut \xc3\xa2\xc2\x82"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TextToUtf8(in), out) << in;
}

TEST(StringsTest, Trim)
{
    const std::pair<std::string, std::string> cases[] = {
        {"  a b \t\r\n", "a b"}, {"ab", "ab"}, {" \t ", ""}, {"", ""}, {"\nx", "x"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Trim(text), expected) << text;
        EXPECT_EQ(Trim(StringToWString(text)), StringToWString(expected)) << text;
    }
}

TEST(StringsTest, StrFindNoCase)
{
    // The expected value is the index of the first match, or -1. An empty pattern matches at 0,
    // except in an empty text. "AAB" in "aaab" fails at index 0 on the third letter and must be
    // retried from index 1.
    struct Case {
        const char* text;
        const char* pattern;
        int expected;
    } cases[] = {
        {"Hello World", "WORLD", 6}, {"Hello World", "hello", 0}, {"Hello", "lo!", -1},
        {"aaab", "AAB", 1},          {"abc", "", 0},             {"", "", -1},
        {"", "a", -1},               {"ab", "abc", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrFindNoCase(c.text, c.pattern), c.expected) << c.text << " / " << c.pattern;
}

TEST(StringsTest, StringToInt)
{
    // A sign or a "0x" with no digits after it succeeds with 0, while an empty text fails. The hex
    // prefix counts only at the very start, so "-0x10" fails. 4294967297 is 2^32 + 1 and wraps to
    // 1.
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"0x1F", true, 31}, {"0XfF", true, 255}, {"-42", true, -42},  {"0", true, 0},
        {"5x3", false, 0},  {"12a", false, 0},   {"", false, 0},      {"-0x10", false, 0},
        {"x5", false, 0},   {"-", true, 0},      {"0x", true, 0},     {" 1", false, 0},
        {"+1", false, 0},   {"ff", false, 0},    {"4294967297", true, 1}, // wraps
        {"2147483647", true, 2147483647},        {"-2147483648", true, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        // Starting from 99 shows that a failed parse also writes its result, since the table
        // expects 0 there.
        int value = 99;
        EXPECT_EQ(StringToInt(std::string(c.text), &value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        int wideValue = 99;
        EXPECT_EQ(StringToInt(StringToWString(c.text), &wideValue), c.ok) << c.text;
        EXPECT_EQ(wideValue, c.value) << c.text;
    }
}

TEST(StringsTest, StringToDouble)
{
    // Digits may be missing on one side of the point, but exponents, a leading plus and blanks are
    // refused.
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"-2.25", true, -2.25}, {"1.", true, 1.0},     {".5", true, 0.5},   {"10", true, 10.0},
        {"1e5", false, 0.0},    {"1.2.3", false, 0.0}, {"", false, 0.0},    {"+1", false, 0.0},
        {" 1", false, 0.0},     {"1.5x", false, 0.0},  {"-", true, 0.0},    {"0.125", true, 0.125},
    };
    for (const Case& c : cases) {
        double value = 99;
        EXPECT_EQ(StringToDouble(std::string(c.text), &value), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        double wideValue = 99;
        EXPECT_EQ(StringToDouble(StringToWString(c.text), &wideValue), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(wideValue, c.value) << c.text;
    }
}

TEST(StringsTest, FractionDigitsAreSummedWithRunningFactor)
{
    // 0.3 built as 0.1 x 3 is not the nearest double to 0.3; saved values depend on it.
    double value = 0;
    ASSERT_TRUE(StringToDouble(std::string("0.3"), &value));
    // 3 * 0.1 is 0.30000000000000004. The comparison must stay exact, because EXPECT_DOUBLE_EQ
    // tolerates four units in the last place and would accept 0.3 too.
    EXPECT_EQ(value, 3 * 0.1);
}

TEST(StringsTest, GroupThousands)
{
    // A negative number gives an empty text rather than a grouped one.
    const std::pair<int, std::wstring> cases[] = {
        {0, L"0"},           {999, L"999"},           {1000, L"1,000"},  {1234567, L"1,234,567"},
        {100000, L"100,000"}, {2147483647, L"2,147,483,647"}, {-5, L""},
    };
    for (const auto& [number, expected] : cases)
        EXPECT_EQ(GroupThousands(number), expected) << number;
}

TEST(StringsTest, FormattingKeepsLongTexts)
{
    EXPECT_EQ(FormatString("%d-%s", 7, "x"), "7-x");
    EXPECT_EQ(FormatWString(L"%d %ls %s", 3, L"wide", "narrow"), L"3 wide narrow");

    // 159 characters and a terminator just fill 160 elements, and 160 characters no longer fit;
    // the longer lengths go well past that.
    for (size_t length : {159u, 160u, 200u, 5000u}) {
        std::string text(length, 'a');
        EXPECT_EQ(FormatString("%s", text.c_str()), text) << length;
        std::wstring wide(length, L'b');
        EXPECT_EQ(FormatWString(L"%ls", wide.c_str()), wide) << length;
    }
}

TEST(StringsTest, FormattingCutsBeyondTheLargestBuffer)
{
    std::string huge(2000000, 'z');
    std::string text = FormatString("%s", huge.c_str());
    EXPECT_LT(text.size(), huge.size());
    EXPECT_GE(text.size(), 1310000u);

    std::wstring wideHuge(2000000, L'z');
    std::wstring wideText = FormatWString(L"%ls", wideHuge.c_str());
    EXPECT_LT(wideText.size(), wideHuge.size());
    EXPECT_GE(wideText.size(), 1310000u);
}

TEST(StringsTest, CaselessStringOrderMergesKeysOfAnyCase)
{
    std::map<std::string, int, CaselessStringOrder> map;
    map["Sound"] = 1;
    // This finds the entry made as "Sound" and overwrites its value, so three entries remain.
    map["SOUND"] = 2;
    map["apple"] = 3;
    map["Banana"] = 4;
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map["sound"], 2);
    // In plain byte order "Banana" would come first, as capitals sort before small letters.
    EXPECT_EQ(map.begin()->first, "apple");
    EXPECT_TRUE(CaselessStringOrder()("ab", "ABC"));
    EXPECT_FALSE(CaselessStringOrder()("ABC", "ab"));
}

} // namespace
} // namespace Mivo
