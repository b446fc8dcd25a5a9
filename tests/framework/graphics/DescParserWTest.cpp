/*
 * Checks how DescParserW turns description text into commands and how it reads their arguments.
 * Bytes are loaded and decoded, split into commands, and passed one by one to RunCommand, which a
 * recording subclass overrides to keep the formatted text and line number. Errors pass through an
 * overridden Error in the same way, so a test can compare both lists after a load. The later tests
 * skip loading and call the tokenizer, the define lookup and the argument readers directly.
 */
#include "framework/graphics/DescParserW.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Mivo;

namespace {

// Records every command as its formatted value and every error message, and fails the
// command whose word is "fail".
class RecordingParser : public DescParserW {
public:
    bool RunCommand(const ListDataElement& params) override
    {
        // The line is taken during the call because the parser resets it once loading is over.
        lines.push_back(mCurrentLineNum);
        commands.push_back(FormatValue(params));
        // The cast relies on the first element being a word. The parser ensures this by refusing a
        // command that starts with a list, as the Missing Command case shows.
        return static_cast<const SingleDataElementW&>(*params.mElementVector[0]).mString != L"fail";
    }
    bool Error(const std::wstring& message) override
    {
        errors.push_back(message);
        // After recording, the base class still decides the result, so the parser handles the
        // error as it would without the recording.
        return DescParserW::Error(message);
    }
    // Stores a define from its source text. A list is resolved first, so names inside it are
    // replaced at definition time, while a single word is kept as written, quotes included. Copies
    // are stored because the token lists are local and own their elements.
    void Define(const std::wstring& name, const std::wstring& body)
    {
        ListDataElement tokens, resolved;
        ASSERT_TRUE(Tokenize(body, &tokens, false));
        if (tokens.mElementVector[0]->mIsList) {
            ASSERT_TRUE(ResolveList(static_cast<ListDataElement&>(*tokens.mElementVector[0]), &resolved));
            SetDefine(name, resolved.Duplicate());
        } else {
            SetDefine(name, tokens.mElementVector[0]->Duplicate());
        }
    }
    bool Load(const std::string& text) { return LoadDescriptionBytes(std::vector<uint8_t>(text.begin(), text.end())); }

    std::vector<std::wstring> commands;
    std::vector<int> lines;
    std::vector<std::wstring> errors;
};

// Starts with the byte order mark, FE FF or FF FE, by which the parser recognises the encoding.
// Each character becomes one 16-bit unit, so 00E9 is written as E9 00 in little endian. Characters
// above FFFF would lose their upper bits and must not be passed.
std::vector<uint8_t> Utf16(const std::wstring& text, bool bigEndian)
{
    std::vector<uint8_t> bytes = bigEndian ? std::vector<uint8_t>{0xFE, 0xFF} : std::vector<uint8_t>{0xFF, 0xFE};
    for (wchar_t ch : text) {
        uint8_t hi = uint8_t(ch >> 8), lo = uint8_t(ch & 0xFF);
        bytes.push_back(bigEndian ? hi : lo);
        bytes.push_back(bigEndian ? lo : hi);
    }
    return bytes;
}

} // namespace

TEST(DescParserW, SplitsFilesIntoCommandsWithWordsListsAndLines)
{
    RecordingParser parser;
    // Covers the separators together: commas and blanks divide list items alike, a semicolon
    // inside quotes is plain text, and an indented line continues the command before it. An empty
    // command between two semicolons is dropped, and # begins a comment only outside a word, so
    // a#b survives.
    ASSERT_TRUE(parser.Load("# heading\n"
                            "# second comment line\n"
                            "A (1,2, 3) (1 2 3);b\n"
                            "  'x;y' \"q(1)\" ;  # comment after a command\n"
                            "Multi\n"
                            "  line\tcommand;;  \n"
                            "C a#b\r\n"));
    std::vector<std::wstring> expected = {L"(A, (1, 2, 3), (1, 2, 3))", L"(b, 'x;y', \"q(1)\")",
                                          L"(Multi, line, command)", L"(C, a#b)"};
    EXPECT_EQ(parser.commands, expected);
    EXPECT_EQ(parser.lines, (std::vector<int>{3, 3, 5, 7}));
    EXPECT_EQ(parser.GetCurrentLine(), L"");
    EXPECT_EQ(parser.GetCurrentLineNum(), 0);
}

TEST(DescParserW, ReadsUtf16InBothByteOrders)
{
    for (bool bigEndian : {false, true}) {
        RecordingParser parser;
        ASSERT_TRUE(parser.LoadDescriptionBytes(Utf16(L"Name '\u00e9\u4e2d';\nNext 2\n", bigEndian)));
        EXPECT_EQ(parser.commands, (std::vector<std::wstring>{L"(Name, '\u00e9\u4e2d')", L"(Next, 2)"}));
    }
    // The unit FFFF ends a command like a semicolon; an odd last byte is not a character.
    RecordingParser parser;
    // The literal is split after FFFF because B is a hexadecimal digit and would otherwise be read
    // as part of the escape.
    std::vector<uint8_t> bytes = Utf16(L"A 1\xFFFF" L"B 2", false);
    bytes.push_back('C');
    ASSERT_TRUE(parser.LoadDescriptionBytes(bytes));
    EXPECT_EQ(parser.commands, (std::vector<std::wstring>{L"(A, 1)", L"(B, 2)"}));
}

TEST(DescParserW, EightBitFilesMapEachByteToOneCharacter)
{
    RecordingParser parser;
    // Without a byte order mark each byte is one character, taken as unsigned: E9 becomes 00E9.
    // The byte FF is an ordinary character here and doesn't end the command as the unit FFFF does.
    ASSERT_TRUE(parser.Load("W \xE9\xFF;"));
    EXPECT_EQ(parser.commands, (std::vector<std::wstring>{L"(W, \u00e9\u00ff)"}));
}

TEST(DescParserW, ReportsTokenizerErrors)
{
    struct Case {
        const char* text;
        const wchar_t* error;
    } cases[] = {
        {"abc(1)", L"Unexpected List Start"},
        {"abc 1)", L"Unexpected List End"},
        {"abc 'x", L"Unterminated Single Quotes"},
        {"abc \"x", L"Unterminated Double Quotes"},
        {"abc (1 (2)", L"Unterminated List"},
        {"(1) abc", L"Missing Command"},
    };
    for (const Case& c : cases) {
        RecordingParser parser;
        EXPECT_FALSE(parser.Load(c.text)) << c.text;
        ASSERT_EQ(parser.errors.size(), 1u) << c.text;
        EXPECT_EQ(parser.errors[0], c.error) << c.text;
        EXPECT_TRUE(parser.commands.empty());
    }
}

TEST(DescParserW, DeepListsAreRefusedInsteadOfRecursingWithoutBound)
{
    RecordingParser parser;
    // The nesting is far deeper than the call stack could follow. One message is expected, not one
    // for each open level.
    std::string deep = "abc " + std::string(100000, '(');
    EXPECT_FALSE(parser.Load(deep));
    EXPECT_EQ(parser.errors.size(), 1u);
}

TEST(DescParserW, FailingCommandStopsLoading)
{
    RecordingParser parser;
    // The failing command is recorded because it did run. The load then ends with false, and c is
    // never reached.
    EXPECT_FALSE(parser.Load("a; fail 1; c;"));
    EXPECT_EQ(parser.commands, (std::vector<std::wstring>{L"(a)", L"(fail, 1)"}));
}

TEST(DescParserW, EscapesAndQuotes)
{
    RecordingParser parser;
    // After C++ escaping the parser sees a backslash before the bracket and before the inner
    // quote. The backslash is removed and the next character loses its special meaning, so a(b
    // stays one word instead of starting a list.
    ASSERT_TRUE(parser.Load("w a\\(b 'it''s' 'a\\'b' \"x y\""));
    EXPECT_EQ(parser.commands, (std::vector<std::wstring>{L"(w, a(b, 'it''s', 'a'b', \"x y\")"}));
    // StripQuotes removes the outer pair and turns a doubled quote inside into one. Text that
    // doesn't begin with a quote comes back unchanged, even if it ends with one.
    EXPECT_EQ(DescParserW::StripQuotes(L"'it''s'"), L"it's");
    EXPECT_EQ(DescParserW::StripQuotes(L"'a b'"), L"a b");
    EXPECT_EQ(DescParserW::StripQuotes(L"plain'"), L"plain'");
}

TEST(DescParserW, FormatValueNestsWithCommaAndBlank)
{
    ListDataElement inner;
    inner.mElementVector.push_back(std::make_unique<SingleDataElementW>(L"2"));
    inner.mElementVector.push_back(std::make_unique<SingleDataElementW>(L"3"));
    ListDataElement outer;
    outer.mElementVector.push_back(std::make_unique<SingleDataElementW>(L"1"));
    outer.mElementVector.push_back(inner.Duplicate());
    EXPECT_EQ(DescParserW::FormatValue(outer), L"(1, (2, 3))");
}

TEST(DescParserW, ResolvesDefinesInsideListsButNotLiterals)
{
    RecordingParser parser;
    parser.Define(L"foo", L"(7 8)");
    parser.Define(L"one", L"'1'");
    ListDataElement tokens, resolved;
    // FOO finds the define foo, so the lookup ignores case. Numbers, words starting with a sign
    // and quoted text are literals and are never looked up, so they need no define.
    ASSERT_TRUE(parser.Tokenize(L"(FOO one 5 -x +y 'q' \"\")", &tokens, false));
    ASSERT_TRUE(parser.ResolveList(static_cast<ListDataElement&>(*tokens.mElementVector[0]), &resolved));
    // A word define keeps its quotes; a doubled quote stands for one quote character.
    EXPECT_EQ(DescParserW::FormatValue(resolved), L"((7, 8), '1', 5, -x, +y, q, \")");

    std::vector<int> ints;
    SingleDataElementW word(L"Foo");
    EXPECT_TRUE(parser.ReadIntListArg(word, &ints));
    EXPECT_EQ(ints, (std::vector<int>{7, 8}));

    ListDataElement bad;
    ASSERT_TRUE(parser.Tokenize(L"(nothing)", &tokens, false));
    // tokens was filled once before, so back() is used to get the list just read. A bare word
    // without a define is an error, not a literal.
    EXPECT_FALSE(parser.ResolveList(static_cast<ListDataElement&>(*tokens.mElementVector.back()), &bad));
    EXPECT_EQ(parser.errors.back(), L"Unable to Dereference \"nothing\"");
}

TEST(DescParserW, ArgumentReaders)
{
    RecordingParser parser;
    parser.Define(L"word", L"'hello'");
    parser.Define(L"list", L"(1 0x10 -3)");
    std::wstring text;
    EXPECT_TRUE(parser.ReadTextArg(SingleDataElementW(L"WORD"), &text));
    EXPECT_EQ(text, L"hello");
    EXPECT_TRUE(parser.ReadTextArg(SingleDataElementW(L"'a''b'"), &text));
    EXPECT_EQ(text, L"a'b");
    // A define holding a list can't serve as text, just as a word define can't serve as a list
    // below.
    EXPECT_FALSE(parser.ReadTextArg(SingleDataElementW(L"list"), &text));

    std::vector<int> ints;
    EXPECT_TRUE(parser.ReadIntListArg(SingleDataElementW(L"list"), &ints));
    // Hexadecimal and negative numbers are accepted, so 0x10 arrives as 16.
    EXPECT_EQ(ints, (std::vector<int>{1, 16, -3}));
    EXPECT_FALSE(parser.ReadIntListArg(SingleDataElementW(L"word"), &ints));
    EXPECT_FALSE(parser.ReadIntListArg(SingleDataElementW(L"missing"), &ints));
    EXPECT_EQ(parser.errors.back(), L"Unable to Dereference \"missing\"");

    std::vector<double> doubles;
    ListDataElement tokens;
    ASSERT_TRUE(parser.Tokenize(L"(1 0.5 -2.25) (1e5)", &tokens, false));
    EXPECT_TRUE(parser.ReadDoubleListArg(*tokens.mElementVector[0], &doubles));
    // The values have exact binary forms, so comparing doubles for equality is sound here.
    EXPECT_EQ(doubles, (std::vector<double>{1.0, 0.5, -2.25}));
    // Exponent notation is refused. The output is emptied on failure, so the three values of the
    // previous call don't remain.
    EXPECT_FALSE(parser.ReadDoubleListArg(*tokens.mElementVector[1], &doubles));
    EXPECT_TRUE(doubles.empty());
}
