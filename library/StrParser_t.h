#pragma once
// Line-by-line reading of a text, and small helpers on 8-bit C strings.
//
// `StrParser_t` keeps its own copy of the text, with tabs turned into blanks and line ends
// (CR, LF) into NULs, and hands out its non-empty, non-comment lines one by one as pointers
// into that copy. The helpers work in place on the caller's strings. Pure, no shared state:
// any thread may use its own parser.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace com_string {

class StrParser_t {
public:
    // Takes a copy of `length` bytes of `bytes` (may be null when `length` is 0).
    StrParser_t(const char* bytes, uint32_t length);
    virtual ~StrParser_t();
    StrParser_t(const StrParser_t&) = delete;
    StrParser_t& operator=(const StrParser_t&) = delete;

    // Replaces the text; earlier lines become invalid.
    void SetText(const char* bytes, uint32_t length);
    // The next line that is not empty, not made of blanks only, and does not start with ";";
    // null when the text is used up. The line keeps its blanks, may be written into, and
    // stays valid until the next SetText or the parser's end.
    char* NextLine();

private:
    std::unique_ptr<char[]> text;
    uint32_t length = 0;
    char* cursor = nullptr;
};

// A new[] copy of `text` that the caller deletes with delete[]; null for null.
char* DupString(const char* text);
// The first non-blank of `text`, with trailing blanks overwritten by NUL; only the blank
// (32) counts. Null for null.
char* TrimBlanks(char* text);
// Sets `first` to `text`, cuts `text` at the first `separator` and returns what follows it.
// Without a separator: "" (the string's end) for a non-empty text, null for an empty one.
// Null for null.
char* CutAtChar(char* text, char*& first, char separator);
// Clears `out`, then appends the trimmed, non-empty pieces of `text` cut at `separator`.
// Returns their count; 0 for a null or empty text.
int SplitString(const char* text, char separator, std::vector<std::string>& out);

} // namespace com_string
