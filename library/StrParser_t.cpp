/*
 * Cuts a text into lines and strings into pieces by writing NULs into a buffer instead of copying
 * each part. SetText prepares the parser's buffer once, and NextLine then only moves `cursor`
 * through it. SplitString works on a private copy, while TrimBlanks and CutAtChar change the
 * caller's string.
 */
#include "library/StrParser_t.h"

#include <cstring>

namespace com_string {

StrParser_t::StrParser_t(const char* bytes, uint32_t length_) { SetText(bytes, length_); }

StrParser_t::~StrParser_t() = default;

void StrParser_t::SetText(const char* bytes, uint32_t length_)
{
    length = length_;
    // The old buffer is freed here, before the copy, so `bytes` must not point into a line from
    // this parser. The extra byte ends the last line.
    text = std::make_unique<char[]>(size_t(length) + 1);
    if (length)
        std::memcpy(text.get(), bytes, length);
    text[length] = '\0';
    for (uint32_t i = 0; i < length; ++i) {
        char& c = text[i];
        if (c == '\t')
            c = ' ';
        else if (c == '\r' || c == '\n')
            c = '\0';
    }
    cursor = text.get();
}

char* StrParser_t::NextLine()
{
    char* end = text.get() + length;
    for (;;) {
        while (cursor < end && *cursor == '\0')
            ++cursor;
        if (cursor >= end)
            return nullptr;
        char* line = cursor;
        while (cursor < end && *cursor != '\0')
            ++cursor;
        // Only the first character counts, so " ;x" is returned as a line. From "a", ";b", "  "
        // and "c" the caller gets "a" and "c".
        if (line[0] == ';')
            continue;
        if (std::strspn(line, " ") != std::strlen(line))
            return line;
    }
}

char* DupString(const char* text)
{
    if (!text)
        return nullptr;
    size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

// The result may lie past the start of `text`, so an allocated string must be freed through its
// original pointer.
char* TrimBlanks(char* text)
{
    if (!text)
        return nullptr;
    while (*text == ' ')
        ++text;
    size_t end = std::strlen(text);
    while (end > 0 && text[end - 1] == ' ')
        text[--end] = '\0';
    return text;
}

char* CutAtChar(char* text, char*& first, char separator)
{
    first = text;
    if (!text)
        return nullptr;
    // strchr finds the terminator when asked for NUL, and `at + 1` would then lie outside the
    // string; hence the test of `separator`.
    if (char* at = std::strchr(text, separator); at && separator != '\0') {
        *at = '\0';
        return at + 1;
    }
    return *text ? text + std::strlen(text) : nullptr;
}

int SplitString(const char* text, char separator, std::vector<std::string>& out)
{
    // Cleared before `text` is read, so `text` must not point into a string held by `out`.
    out.clear();
    if (!text || !*text)
        return 0;
    std::unique_ptr<char[]> copy(DupString(text));
    for (char* piece = copy.get();;) {
        char* cut = separator ? std::strchr(piece, separator) : nullptr;
        if (cut)
            *cut = '\0';
        char* trimmed = TrimBlanks(piece);
        if (*trimmed)
            out.emplace_back(trimmed);
        if (!cut)
            break;
        piece = cut + 1;
    }
    return static_cast<int>(out.size());
}

} // namespace com_string
