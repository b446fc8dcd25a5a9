/*
 * Splits description text into commands and evaluates their arguments. LoadDescriptionBytes
 * decodes the data and cuts it at semicolons, ParseCommandLine turns each piece into a tree of
 * words and lists, and RunCommand receives that tree. Words keep their quotes through tokenizing,
 * because the argument readers need them to tell quoted text from a name in the define map. The
 * first failing command stops the load, and commands before it have already run.
 */
#include "framework/graphics/DescParserW.h"

#include "framework/common/Strings.h"
#include "framework/resources/PakInterface.h"

namespace Mivo {

namespace {

bool IsWordSeparator(wchar_t ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == ','; }
bool IsQuote(wchar_t ch) { return ch == '\'' || ch == '"'; }

// Levels of lists inside `value`: 0 for a word, 1 for a flat list.
int ListDepth(const DataElement& value)
{
    if (!value.mIsList)
        return 0;
    // An empty list still counts as one level; (1, (2, 3)) gives 2.
    int deepest = 0;
    for (const auto& element : static_cast<const ListDataElement&>(value).mElementVector) {
        int depth = ListDepth(*element);
        if (depth > deepest)
            deepest = depth;
    }
    return deepest + 1;
}

const wchar_t* const kTooDeep = L"Lists Nested Too Deeply";

// The characters of a description file, whichever encoding it has.
class DescReader {
public:
    // Keeps a reference, so the byte vector must outlive the reader. Without a mark every byte is
    // one character, from the first byte on.
    explicit DescReader(const std::vector<uint8_t>& bytes) : mBytes(bytes)
    {
        // FF FE or FE FF: UTF-16 in the order the mark shows.
        if (bytes.size() >= 2 && bytes[0] + bytes[1] == 509) {
            mWide = true;
            mBigEndian = bytes[0] == 0xFE;
            mPos = 2;
        }
    }
    // The next character; false at the end of the data.
    bool Next(unsigned* ch)
    {
        if (!mWide) {
            if (mPos >= mBytes.size())
                return false;
            *ch = mBytes[mPos++];
            return true;
        }
        // A lone last byte cannot form a character and is dropped.
        if (mPos + 2 > mBytes.size())
            return false;
        unsigned first = mBytes[mPos];
        unsigned second = mBytes[mPos + 1];
        mPos += 2;
        *ch = mBigEndian ? (first << 8 | second) : (second << 8 | first);
        return true;
    }

private:
    const std::vector<uint8_t>& mBytes;
    size_t mPos = 0;
    bool mWide = false;
    bool mBigEndian = false;
};

bool ReadWholeFile(const std::string& fileName, std::vector<uint8_t>* bytes)
{
    PakFileHandle* file = OpenPakFile(fileName, "rb");
    if (!file)
        return false;
    uint8_t block[4096];
    size_t got;
    while ((got = ReadPakFile(block, 1, sizeof block, file)) > 0)
        bytes->insert(bytes->end(), block, block + got);
    ClosePakFile(file);
    return true;
}

} // namespace

// Decides by the first character alone whether a word stands for itself: 12 and -x do, while .5 is
// looked up as a define.
bool IsLiteralWord(const std::wstring& word)
{
    if (word.empty())
        return false;
    wchar_t ch = word[0];
    return (ch >= '0' && ch <= '9') || ch == '-' || ch == '+' || IsQuote(ch);
}

// ---------------------------------------------------------------------------------------
// Defines and errors

bool DescParserW::Error(const std::wstring& message)
{
    // Replaces any earlier message; the constant false lets callers fail in one return statement.
    mError = message;
    return false;
}

// The map keeps ownership: the pointer is valid only until that define is replaced or removed.
// Names are compared in upper case, so Title and TITLE are one define.
DataElement* DescParserW::LookupDefine(const std::wstring& name)
{
    auto found = mDefineMap.find(StringToUpper(name));
    return found == mDefineMap.end() ? nullptr : found->second.get();
}

void DescParserW::SetDefine(const std::wstring& name, std::unique_ptr<DataElement> value)
{
    mDefineMap[StringToUpper(name)] = std::move(value);
}

void DescParserW::RemoveDefine(const std::wstring& name)
{
    mDefineMap.erase(StringToUpper(name));
}

bool DescParserW::DereferenceError(const std::wstring& word)
{
    return Error(L"Unable to Dereference \"" + word + L"\"");
}

// ---------------------------------------------------------------------------------------
// Reading a file

bool DescParserW::LoadDescriptionFile(const std::string& fileName)
{
    // A file that cannot be opened sets no message, so an older one must not be left standing.
    mError.clear();
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(fileName, &bytes))
        return false;
    return LoadDescriptionBytes(bytes);
}

bool DescParserW::EndCommand()
{
    // No text, as between two semicolons, counts as success. The text is emptied even when the
    // command fails.
    bool ok = mCurrentLine.empty() || ParseCommandLine(mCurrentLine);
    mCurrentLine.clear();
    return ok;
}

bool DescParserW::LoadDescriptionBytes(const std::vector<uint8_t>& bytes)
{
    // This pass only finds where commands end; quotes, backslashes and the line breaks inside a
    // command stay in the text for the tokenizer.
    DescReader reader(bytes);
    int lineCounter = 0;
    bool ok = true;
    bool escapePending = false, inSingle = false, inDouble = false, inComment = false;
    bool lineStart = true;
    auto startCommand = [&] {
        escapePending = inSingle = inDouble = inComment = false;
        lineStart = true;
    };
    auto append = [&](wchar_t ch) {
        if (mCurrentLine.empty())
            mCurrentLineNum = lineCounter + 1;
        mCurrentLine += ch;
    };

    mCurrentLine.clear();
    unsigned ch;
    while (ok && reader.Next(&ch)) {
        // Ends a command like a semicolon, but is tested before everything else and so also cuts
        // short a comment or open quotes. Single-byte data cannot contain it.
        if (ch == 0xFFFF) {
            ok = EndCommand();
            startCommand();
            continue;
        }
        // Dropped before any state changes, so CR LF and LF files parse alike.
        if (ch == '\r')
            continue;
        // Counted ahead of the branches that leave early, so comments and blank lines count too.
        if (ch == '\n')
            ++lineCounter;
        if (inComment) {
            // The next line starts afresh, so a run of comment lines stays a run of comments.
            if (ch == '\n') {
                inComment = false;
                lineStart = true;
            }
            continue;
        }
        // Skips indentation and blank lines. A # opens a comment only as the first other character
        // of a line; in `a #b` it is ordinary text.
        if (lineStart) {
            if (ch == ' ' || ch == '\t' || ch == '\n')
                continue;
            lineStart = false;
            if (ch == '#') {
                inComment = true;
                continue;
            }
        }
        // Comes before the quote and semicolon tests, so an escaped quote does not close the text.
        if (escapePending) {
            // The tokenizer sees the backslash again and applies the escape itself.
            append('\\');
            append(static_cast<wchar_t>(ch));
            escapePending = false;
            lineStart = ch == '\n';
            continue;
        }
        // Kept as a word separator: with the next line's indentation skipped, the last word of
        // this line would otherwise run into the first of the next.
        if (ch == '\n') {
            lineStart = true;
            append('\n');
            continue;
        }
        if ((inSingle || inDouble) && ch == '\\') {
            escapePending = true;
            continue;
        }
        // Each kind of quote is plain text inside the other, so the apostrophe in "it's" opens
        // nothing. A semicolon ends a command only outside both.
        if (ch == '\'' && !inDouble)
            inSingle = !inSingle;
        else if (ch == '"' && !inSingle)
            inDouble = !inDouble;
        else if (ch == ';' && !inSingle && !inDouble) {
            ok = EndCommand();
            startCommand();
            continue;
        }
        append(static_cast<wchar_t>(ch));
    }
    // Text left at the end of the data is a command too, so the last semicolon is optional.
    if (ok)
        ok = EndCommand();
    mCurrentLine.clear();
    // Reset on failure as well, so the number tells a line only while a command is being parsed or
    // run.
    mCurrentLineNum = 0;
    return ok;
}

// ---------------------------------------------------------------------------------------
// Commands and tokens

bool DescParserW::ParseCommandLine(const std::wstring& cmd)
{
    ListDataElement params;
    if (!Tokenize(cmd, &params, false))
        return false;
    // Text made only of separators, such as a lone comma, is no command and succeeds.
    if (params.mElementVector.empty())
        return true;
    if (params.mElementVector[0]->mIsList)
        return Error(L"Missing Command");
    return RunCommand(params);
}

bool DescParserW::Tokenize(const std::wstring& text, ListDataElement* out, bool nested, size_t* pos)
{
    // With `nested`, scanning starts just inside an opened list, so a closing bracket is required
    // and `*pos` ends up just past it.
    size_t start = 0;
    return TokenizeAt(text, out, nested ? 1 : 0, pos ? pos : &start);
}

// Calls itself for each list with the shared `*pos`, so the outer call goes on right after the
// inner closing bracket: `move (1, 2) x` gives a word, a list of two words and a word. The order
// of the tests matters: an escaped character is taken as it is, and quoted text is collected
// before brackets and separators get a meaning.
bool DescParserW::TokenizeAt(const std::wstring& text, ListDataElement* out, int depth, size_t* pos)
{
    bool inSingle = false, inDouble = false, escaped = false;
    // Points to an element owned by `out`; a growing vector moves only the owning pointers, so it
    // stays valid. Null means the next character begins a new word.
    SingleDataElementW* word = nullptr;
    auto addToWord = [&](wchar_t ch) {
        if (!word) {
            auto fresh = std::make_unique<SingleDataElementW>();
            word = fresh.get();
            out->mElementVector.push_back(std::move(fresh));
        }
        word->mString += ch;
    };

    while (*pos < text.size()) {
        wchar_t ch = text[(*pos)++];
        if (escaped) {
            addToWord(ch);
            escaped = false;
        } else if (ch == '\\') {
            escaped = true;
        } else if (ch == '\'' && !inDouble) {
            inSingle = !inSingle;
            addToWord(ch);
        } else if (ch == '"' && !inSingle) {
            inDouble = !inDouble;
            addToWord(ch);
        } else if (inSingle || inDouble) {
            addToWord(ch);
        } else if (ch == '(') {
            // A list must be separated from the word before it: `a (b)` is a word and a list,
            // `a(b)` fails.
            if (word)
                return Error(L"Unexpected List Start");
            // Bounds the recursion here and in the functions that walk the tree later.
            if (depth >= kMaxListDepth)
                return Error(kTooDeep);
            auto list = std::make_unique<ListDataElement>();
            ListDataElement* inner = list.get();
            out->mElementVector.push_back(std::move(list));
            if (!TokenizeAt(text, inner, depth + 1, pos))
                return false;
        } else if (ch == ')') {
            if (depth > 0)
                return true;
            return Error(L"Unexpected List End");
        } else if (IsWordSeparator(ch)) {
            word = nullptr;
        } else {
            addToWord(ch);
        }
    }
    // Open quotes swallow any closing bracket after them, so they are reported ahead of the
    // unterminated list.
    if (inSingle)
        return Error(L"Unterminated Single Quotes");
    if (inDouble)
        return Error(L"Unterminated Double Quotes");
    if (depth > 0)
        return Error(L"Unterminated List");
    return true;
}

std::wstring DescParserW::StripQuotes(const std::wstring& text)
{
    // Only the kind of quote the text starts with is removed, and one directly after another is
    // kept: 'it''s' becomes it's.
    if (text.empty() || !IsQuote(text[0]))
        return text;
    wchar_t quote = text[0];
    std::wstring result;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != quote || (i > 0 && text[i - 1] == quote))
            result += text[i];
    return result;
}

bool DescParserW::ResolveList(const ListDataElement& source, ListDataElement* dest)
{
    // Appends to `dest`, which keeps the elements resolved so far on failure. A list define stays
    // one element: with A as (1, 2), the list (A, 3) becomes ((1, 2), 3).
    for (const auto& element : source.mElementVector) {
        if (element->mIsList) {
            auto list = std::make_unique<ListDataElement>();
            ListDataElement* inner = list.get();
            dest->mElementVector.push_back(std::move(list));
            if (!ResolveList(static_cast<const ListDataElement&>(*element), inner))
                return false;
            continue;
        }
        const std::wstring& word = static_cast<const SingleDataElementW&>(*element).mString;
        if (word.empty())
            continue;
        // Tested first, because IsLiteralWord also accepts quoted words and would leave the quotes
        // on.
        if (IsQuote(word[0])) {
            dest->mElementVector.push_back(std::make_unique<SingleDataElementW>(StripQuotes(word)));
        } else if (IsLiteralWord(word)) {
            dest->mElementVector.push_back(std::make_unique<SingleDataElementW>(word));
        } else {
            DataElement* value = LookupDefine(word);
            if (!value)
                return DereferenceError(word);
            // Defines hold resolved values, so only splicing one into another list can
            // deepen it; stop before a chain of defines grows without bound.
            if (ListDepth(*value) >= kMaxListDepth)
                return Error(kTooDeep);
            dest->mElementVector.push_back(value->Duplicate());
        }
    }
    // The test above sees one define by itself; this one also counts the levels around it.
    if (ListDepth(*dest) > kMaxListDepth)
        return Error(kTooDeep);
    return true;
}

// ---------------------------------------------------------------------------------------
// Arguments

bool DescParserW::ReadTextArg(const DataElement& param, std::wstring* text)
{
    text->clear();
    if (param.mIsList)
        return false;
    const std::wstring& word = static_cast<const SingleDataElementW&>(param).mString;
    // An unknown name is no error here: the word itself becomes the text. Quoted words are looked
    // up with their quotes on, so "Title" misses a define stored as Title.
    if (DataElement* value = LookupDefine(word)) {
        if (value->mIsList)
            return false;
        *text = StripQuotes(static_cast<const SingleDataElementW&>(*value).mString);
        return true;
    }
    *text = StripQuotes(word);
    return true;
}

bool DescParserW::ReadListArg(const DataElement& param, ListDataElement* list)
{
    list->mElementVector.clear();
    if (param.mIsList)
        return ResolveList(static_cast<const ListDataElement&>(param), list);
    // A bare word must name a list define. If it does not, the call fails without a message,
    // whereas a failing ResolveList sets one.
    DataElement* value = LookupDefine(static_cast<const SingleDataElementW&>(param).mString);
    if (!value || !value->mIsList)
        return false;
    *list = static_cast<const ListDataElement&>(*value);
    return true;
}

bool DescParserW::ReadTextListArg(const DataElement& param, std::vector<std::wstring>* texts)
{
    texts->clear();
    ListDataElement resolved;
    // Points to either the resolved copy or the define's own list, which is read in place; the
    // define map does not change meanwhile.
    const ListDataElement* list = &resolved;
    if (param.mIsList) {
        if (!ResolveList(static_cast<const ListDataElement&>(param), &resolved))
            return false;
    } else {
        const std::wstring& word = static_cast<const SingleDataElementW&>(param).mString;
        DataElement* value = LookupDefine(word);
        if (!value)
            return DereferenceError(word);
        if (!value->mIsList)
            return false;
        list = static_cast<const ListDataElement*>(value);
    }
    for (const auto& element : list->mElementVector) {
        // Only flat lists are accepted: `(1, (2))` fails and leaves no partial result.
        if (element->mIsList) {
            texts->clear();
            return false;
        }
        texts->push_back(static_cast<const SingleDataElementW&>(*element).mString);
    }
    return true;
}

bool DescParserW::ReadIntListArg(const DataElement& param, std::vector<int>* values)
{
    values->clear();
    std::vector<std::wstring> texts;
    if (!ReadTextListArg(param, &texts))
        return false;
    // All or nothing: one text that fails to convert empties `values`. That sets no message,
    // unlike a name that cannot be resolved.
    for (const auto& text : texts) {
        int value;
        if (!StringToInt(text, &value)) {
            values->clear();
            return false;
        }
        values->push_back(value);
    }
    return true;
}

bool DescParserW::ReadDoubleListArg(const DataElement& param, std::vector<double>* values)
{
    values->clear();
    std::vector<std::wstring> texts;
    if (!ReadTextListArg(param, &texts))
        return false;
    // The same all-or-nothing rule as for integers.
    for (const auto& text : texts) {
        double value;
        if (!StringToDouble(text, &value)) {
            values->clear();
            return false;
        }
        values->push_back(value);
    }
    return true;
}

std::wstring DescParserW::FormatValue(const DataElement& value)
{
    if (!value.mIsList)
        return static_cast<const SingleDataElementW&>(value).mString;
    // Quotes are not put back, so a list holding the single text `a, b` prints as (a, b), just
    // like a list of two words.
    std::wstring text = L"(";
    const auto& elements = static_cast<const ListDataElement&>(value).mElementVector;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i > 0)
            text += L", ";
        text += FormatValue(*elements[i]);
    }
    return text + L")";
}

} // namespace Mivo
