#pragma once
// The description language of font files: a file of commands, each ended by ';' or by the
// end of the file, whose words and nested parenthesised lists become `DataElement`s.
// Named defines can stand in for words and lists. A derived class gives the commands their
// meaning through `RunCommand` and may replace `Error` to report failures its own way.
//
// Files are read as UTF-16 when they start with a byte-order mark (either order) and as
// 8-bit text otherwise, each byte becoming the character of the same value. Lines starting
// with '#' (after blanks) are comments. A parser is used by one thread at a time.

#include "framework/graphics/DataElement.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

// True when the word is a literal that is never looked up as a define: it starts with a
// digit, '-', '+' or a quote. The empty word gives false.
bool IsLiteralWord(const std::wstring& word);

class DescParserW {
public:
    DescParserW() = default;
    DescParserW(const DescParserW&) = delete;
    DescParserW& operator=(const DescParserW&) = delete;
    virtual ~DescParserW() = default;

    // Records the message as the error text; always false so a failure reports in one line.
    virtual bool Error(const std::wstring& message);
    // The define named (case-insensitively) `name`, or null; the parser keeps ownership.
    virtual DataElement* LookupDefine(const std::wstring& name);
    // Interprets one command: its first element is the command word. False stops loading.
    virtual bool RunCommand(const ListDataElement& params) = 0;

    // Reads the file through the pack-file layer and runs every command. False when the
    // file cannot be opened or a command fails; the commands before a failure keep their
    // effects.
    bool LoadDescriptionFile(const std::string& fileName);
    // Runs the commands of an in-memory file, bytes exactly as they would be on disk.
    bool LoadDescriptionBytes(const std::vector<uint8_t>& bytes);
    // Tokenizes and runs one command. An empty command is ignored (true).
    bool ParseCommandLine(const std::wstring& cmd);
    // Splits `text` into words and lists appended to `out`. With `nested` the call ends at
    // the ')' closing its list. `pos` is the read index (starts at 0 when null).
    bool Tokenize(const std::wstring& text, ListDataElement* out, bool nested, size_t* pos = nullptr);
    // Removes the quotes of a quoted word; a doubled quote stands for one quote character.
    static std::wstring StripQuotes(const std::wstring& text);
    // Copies `source` into the empty `dest`, replacing define names by copies of their
    // values and stripping quoted words.
    bool ResolveList(const ListDataElement& source, ListDataElement* dest);

    // Argument readers for commands. Each clears its output first and returns false when
    // the parameter is of the wrong kind.
    bool ReadTextArg(const DataElement& param, std::wstring* text);
    bool ReadListArg(const DataElement& param, ListDataElement* list);
    bool ReadTextListArg(const DataElement& param, std::vector<std::wstring>* texts);
    bool ReadIntListArg(const DataElement& param, std::vector<int>* values);
    bool ReadDoubleListArg(const DataElement& param, std::vector<double>* values);

    // "(1, (2, 3))" for a list holding 1 and the list of 2 and 3; a word is its text.
    static std::wstring FormatValue(const DataElement& value);

    const std::wstring& GetErrorText() const { return mError; }
    // Line of the current command's first character, 0 outside loading.
    int GetCurrentLineNum() const { return mCurrentLineNum; }
    // Text of the command being collected or run, empty outside loading.
    const std::wstring& GetCurrentLine() const { return mCurrentLine; }

    // Deepest list nesting a command may use; deeper input is an error rather than a
    // stack overflow.
    static constexpr int kMaxListDepth = 64;

    // Replaces (or creates) the define of the upper-cased name.
    void SetDefine(const std::wstring& name, std::unique_ptr<DataElement> value);
    void RemoveDefine(const std::wstring& name);

protected:
    std::wstring mError;
    int mCurrentLineNum = 0;
    std::wstring mCurrentLine;
    std::map<std::wstring, std::unique_ptr<DataElement>> mDefineMap;

private:
    bool TokenizeAt(const std::wstring& text, ListDataElement* out, int depth, size_t* pos);
    bool EndCommand();
    bool DereferenceError(const std::wstring& word);
};

} // namespace Mivo
