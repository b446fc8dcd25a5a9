/*
 * Re-reads tunable literals from source files into the slots that the call sites read. AddTag
 * notes a site's file, sequence number and line; Register marks the file as used and hands out the
 * site's slot; Reparse then runs a SourceScanner over the used files and stores the literals it
 * finds. Sites and source text meet only through the line number and the index on that line, so
 * edits must leave line numbers as they were when the program was built. An error stops the
 * re-parse, and values stored before it stay.
 */
#include "framework/app/debug/ModValTable.h"

#include "framework/common/Paths.h"
#include "framework/common/Strings.h"
#include "platform/FileSystem.h"
#include "platform/WindowSystem.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <vector>

namespace Mivo {

namespace {

// The M macro puts this text in front of the path, and ParseTag cuts the tag right after it, so
// both must change together.
constexpr std::string_view kTagMarker = "MIVOMODVAL";

void ShowBox(const char* caption, const std::string& text, bool error)
{
    platform::ActiveWindowSystem().ShowMessageBox(0, caption, text, platform::WindowSystem::BoxButtons::Ok, error);
}

// ---------------------------------------------------------------------------------------
// Literal values: the text right after the "(" of a macro call.

// A double-quoted string with the escapes \" \\ \n \t; it gives no number.
bool IsStringValue(std::string_view text)
{
    if (text.empty() || text[0] != '"')
        return false;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '"')
            return true;
        if (text[i] == '\\') {
            if (i + 1 >= text.size() || std::string_view("\"\\nt").find(text[i + 1]) == std::string_view::npos)
                return false;
            ++i;
        }
    }
    return false;
}

// The text between the "(" and the first ")", or nothing when the line has no ")".
bool ArgumentText(std::string_view text, std::string& argument)
{
    size_t close = text.find(')');
    if (close == std::string_view::npos)
        return false;
    argument.assign(text.substr(0, close));
    return true;
}

bool ParseIntValue(std::string_view text, int& value)
{
    std::string argument;
    if (!ArgumentText(text, argument))
        return false;
    value = 0;
    // An empty argument counts as 0 rather than as an error.
    if (argument.empty())
        return true;
    // A name would be looked up among named constants; none are defined, so it never resolves.
    unsigned char first = static_cast<unsigned char>(argument[0]);
    if (std::isalpha(first) || first == '_')
        return false;
    return StringToInt(argument, &value);
}

bool ParseDoubleValue(std::string_view text, double& value)
{
    std::string argument;
    if (!ArgumentText(text, argument))
        return false;
    // 2.5f becomes 2.5. The check below lets through only digits, points and minus signs, so 1e5
    // is refused.
    if (!argument.empty() && argument.back() == 'f')
        argument.pop_back();
    if (argument.empty() || argument == "-")
        return false;
    for (char c : argument) {
        if (c != '-' && c != '.' && !std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return StringToDouble(argument, &value);
}

// String first, then integer, then decimal; false when none fits.
bool ParseValue(std::string_view text, ModValRecord& parsed)
{
    parsed = ModValRecord{true, 0, 0.0};
    if (IsStringValue(text))
        return true;
    int intValue = 0;
    if (ParseIntValue(text, intValue)) {
        parsed.intValue = intValue;
        return true;
    }
    double doubleValue = 0.0;
    if (ParseDoubleValue(text, doubleValue)) {
        parsed.doubleValue = doubleValue;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// The source lexer: finds macro calls outside comments and string literals.

// "(" directly after "M" or "M1".."M9", where that "M" is neither the first character of
// the line nor preceded by a letter.
bool IsMacroCall(std::string_view line, size_t paren)
{
    // In f(M3(7) the second paren, at index 4, has the digit 3, then M, then a paren before it, so
    // it is a call. In MAXM( the X before the last M rules it out.
    size_t m = paren;
    if (m >= 1 && line[m - 1] >= '1' && line[m - 1] <= '9')
        --m;
    if (m < 2 || line[m - 1] != 'M')
        return false;
    return !std::isalpha(static_cast<unsigned char>(line[m - 2]));
}

// Reads one source file line by line and reports macro calls through a callback. The state carries
// over between lines, so comments and strings can span them. A scanner serves one file only,
// because neither the state nor the line count is reset when a scan starts.
class SourceScanner {
public:
    enum class Result { Done, Stopped, QuoteError, BlockCommentError, LineCommentError };
    // Called at every macro call with its line number and the text after the "("; false
    // stops the scan.
    using MacroHandler = std::function<bool(int line, std::string_view rest)>;

    Result Scan(std::istream& in, const MacroHandler& onMacro)
    {
        std::string line;
        // Lines are read whole, however long, so line numbers stay those of the editor.
        while (std::getline(in, line)) {
            ++mLine;
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
                line.pop_back();
            if (!ScanLine(line, onMacro))
                return Result::Stopped;
            // A string may run on to the next line only behind a backslash.
            if (mState == State::String && !EndsInBackslash(line))
                return Result::QuoteError;
        }
        // The file ended in the middle of something; even a line comment counts when its last line
        // ends in a backslash.
        switch (mState) {
        case State::String: return Result::QuoteError;
        case State::BlockComment: return Result::BlockCommentError;
        case State::LineComment: return Result::LineCommentError;
        case State::Code: break;
        }
        return Result::Done;
    }
    int Line() const { return mLine; }

private:
    enum class State { Code, String, BlockComment, LineComment };

    static bool EndsInBackslash(std::string_view line) { return !line.empty() && line.back() == '\\'; }

    bool ScanLine(std::string_view line, const MacroHandler& onMacro)
    {
        if (mState == State::LineComment) {
            if (!EndsInBackslash(line))
                mState = State::Code;
            return true;
        }
        size_t i = 0;
        while (i < line.size()) {
            char c = line[i];
            char next = i + 1 < line.size() ? line[i + 1] : '\0';
            switch (mState) {
            case State::Code:
                if (c == '"') {
                    mState = State::String;
                } else if (c == '/' && next == '*') {
                    mState = State::BlockComment;
                    // Skips the star, so that a slash right after it does not close the comment
                    // just opened.
                    ++i;
                } else if (c == '/' && next == '/') {
                    mState = EndsInBackslash(line) ? State::LineComment : State::Code;
                    return true;
                } else if (c == '(' && IsMacroCall(line, i) && !onMacro(mLine, line.substr(i + 1))) {
                    // Only the handler stops the scan here. After a handled call the loop goes on
                    // right behind the paren, so further calls on the line are found too.
                    return false;
                }
                break;
            case State::String:
                // Steps over the escaped character, so an escaped quote does not end the string. A
                // backslash at the end of the line leaves the state at String for the next one.
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    mState = State::Code;
                break;
            case State::BlockComment:
                // The closing "/" is consumed here, so it never starts a line comment.
                if (c == '*' && next == '/') {
                    mState = State::Code;
                    ++i;
                }
                break;
            case State::LineComment: break;
            }
            ++i;
        }
        return true;
    }

    State mState = State::Code;
    int mLine = 0;
};

} // namespace

// ---------------------------------------------------------------------------------------
// The table

ModValTable::ModValTable(std::string referencePath)
    : mReferencePath(std::move(referencePath))
{
}

ModValTable& ModValTable::Global()
{
    // Built on the first call, because sites announce themselves during static initialisation,
    // which has no fixed order between source files. It is never deleted, so it can still be used
    // while other static objects are destroyed.
    static ModValTable* table = new ModValTable(platform::ProgramPath());
    return *table;
}

// The tail after the marker is read backwards: digits, one comma, digits; they must read
// as "%d,%d" (sequence number, line) and leave a path in front.
ModValTable::TagPosition ModValTable::ParseTag(std::string_view tag)
{
    size_t marker = tag.find(kTagMarker);
    std::string_view tail = marker == std::string_view::npos ? tag : tag.substr(marker + kTagMarker.size());
    size_t start = tail.size();
    bool comma = false;
    while (start > 0) {
        char c = tail[start - 1];
        if (c == ',' && !comma)
            comma = true;
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        --start;
    }
    // The fallback for a tag without readable numbers: the whole tail as the path, with 0 for both
    // numbers.
    TagPosition position{std::string(tail), 0, 0};
    if (start == tail.size() || start == 0)
        return position;
    int sequence = 0;
    int line = 0;
    std::string numbers(tail.substr(start));
    if (std::sscanf(numbers.c_str(), "%d,%d", &sequence, &line) != 2)
        return position;
    return {std::string(tail.substr(0, start)), sequence, line};
}

void ModValTable::AddTag(std::string_view tag)
{
    TagPosition position = ParseTag(tag);
    mFiles[position.path].tags.emplace(position.sequence, position.line);
}

const ModValRecord* ModValTable::Register(std::string_view tag)
{
    TagPosition position = ParseTag(tag);
    FileEntry& entry = mFiles[position.path];
    entry.used = true;
    entry.tags.emplace(position.sequence, position.line);
    // Sites of one line are told apart by their order in the source, which is the order
    // of their sequence numbers.
    int index = 0;
    for (const auto& [sequence, line] : entry.tags) {
        if (line == position.line && sequence < position.sequence)
            ++index;
    }
    // The site keeps this address for good, so slots must never move or be erased. A value parsed
    // before the site first ran is already in it.
    return &entry.values[{position.line, index}];
}

int ModValTable::TagsOnLine(const FileEntry& entry, int line) const
{
    int count = 0;
    for (const auto& tag : entry.tags)
        count += tag.second == line ? 1 : 0;
    return count;
}

bool ModValTable::Reparse()
{
    // The first re-parse compares against the write time of the reference file, which for the
    // Global table is the program itself.
    if (!mStarted) {
        mStarted = true;
        mLastChange = GetFileWriteTime(mReferencePath);
    }
    bool changed = false;
    std::vector<std::string> parsed;
    for (auto& [path, entry] : mFiles) {
        if (!entry.used)
            continue;
        uint32_t written = GetFileWriteTime(path);
        // Decides only the result and the warning, as used files are parsed whether newer or not.
        // With a mark of 100 and files written at 150 and then 120, the first raises the mark to
        // 150 and the second is no longer newer, but changed stays true.
        if (written > mLastChange) {
            mLastChange = written;
            changed = true;
        }
        parsed.push_back(path);
        if (!ReparseFile(path, entry))
            return false;
    }
    if (changed)
        return true;
    std::string list = parsed.empty() ? "none" : parsed[0];
    for (size_t i = 1; i < parsed.size(); ++i)
        list += "\r\n  " + parsed[i];
    ShowBox("MODVAL WARNING!", "WARNING: No file changes detected.  Files parsed: \r\n  " + list, false);
    return false;
}

bool ModValTable::ReparseFile(const std::string& path, FileEntry& entry)
{
    std::ifstream in(platform::ResolvePath(path), std::ios::binary);
    if (!in) {
        ShowBox("MODVAL ERROR!", "ERROR: Unable to open " + path + " for reparsing.", true);
        return false;
    }
    int indexLine = 0;
    int index = 0;
    auto onMacro = [&](int line, std::string_view rest) {
        index = line == indexLine ? index + 1 : 0;
        indexLine = line;
        if (index >= TagsOnLine(entry, line))
            return true; // no call site of this program on that line
        ModValRecord parsed;
        if (!ParseValue(rest, parsed)) {
            ShowBox("MODVAL ERROR", FormatString("ERROR in %s on line %d.  Parsing Error.", path.c_str(), line), true);
            return false;
        }
        entry.values[{line, index}] = parsed;
        return true;
    };
    SourceScanner scanner;
    SourceScanner::Result result = scanner.Scan(in, onMacro);
    const char* error = nullptr;
    switch (result) {
    case SourceScanner::Result::Done: return true;
    // The handler has already shown its error box.
    case SourceScanner::Result::Stopped: return false;
    case SourceScanner::Result::QuoteError: error = "ERROR in %s on line %d: Error parsing quotes"; break;
    case SourceScanner::Result::BlockCommentError: error = "ERROR in %s on line %d: Error parsing c comment"; break;
    case SourceScanner::Result::LineCommentError: error = "ERROR in %s on line %d: Error parsing c++ comment"; break;
    }
    // The scanner reports the last line it read, so for a block comment left open this is the end
    // of the file, not the place where the comment began.
    ShowBox("MODVAL ERROR", FormatString(error, path.c_str(), scanner.Line()), true);
    return false;
}

} // namespace Mivo
