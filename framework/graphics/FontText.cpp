/*
 * Converts text and numbers and resolves paths with fixed rules that ignore the locale. The number
 * parsers set the output to 0 first and write the result only once the whole text has been
 * accepted, so a failure leaves 0. The path functions work on the text alone and accept both kinds
 * of separator.
 */
#include "framework/graphics/FontTextInternal.h"

namespace Mivo::FontText {

namespace {

template <typename Str>
Str UpperCopy(const Str& text)
{
    Str result = text;
    for (auto& ch : result)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<typename Str::value_type>(ch - 'a' + 'A');
    return result;
}

int HexDigit(wchar_t ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

bool IsSeparator(char ch) { return ch == '/' || ch == '\\'; }

} // namespace

std::wstring ToUpper(const std::wstring& text) { return UpperCopy(text); }
std::string ToUpper(const std::string& text) { return UpperCopy(text); }

std::wstring Widen(const std::string& text)
{
    std::wstring result;
    result.reserve(text.size());
    // Going through unsigned char keeps bytes from 128 up positive where char is signed: 0xE9
    // becomes 233.
    for (char ch : text)
        result += static_cast<wchar_t>(static_cast<unsigned char>(ch));
    return result;
}

std::string Narrow(const std::wstring& text)
{
    std::string result;
    result.reserve(text.size());
    for (wchar_t ch : text)
        result += (ch >= 0 && ch < 256) ? static_cast<char>(ch) : '?';
    return result;
}

// Negation is unsigned too, so "-2147483648" yields the lowest int without overflow.
bool ToInt(const std::wstring& text, int* value)
{
    *value = 0;
    if (text.empty())
        return false;
    size_t i = 0;
    bool negative = text[0] == '-';
    if (negative)
        i = 1;
    // Unsigned arithmetic: an overlong number wraps instead of overflowing.
    unsigned result = 0;
    unsigned base = 10;
    for (; i < text.size(); ++i) {
        wchar_t ch = text[i];
        // The x counts only as the second character after a zero value: "0x1F" switches to base 16
        // at index 1, then gives 1 * 16 + 15 = 31.
        if ((ch == 'x' || ch == 'X') && i == 1 && result == 0 && base == 10) {
            base = 16;
            continue;
        }
        int digit = HexDigit(ch);
        // HexDigit accepts letters in either base, so this bound is what rejects "1F" as a
        // decimal.
        if (digit < 0 || digit >= static_cast<int>(base))
            return false;
        result = result * base + static_cast<unsigned>(digit);
    }
    *value = static_cast<int>(negative ? 0u - result : result);
    return true;
}

bool ToDouble(const std::wstring& text, double* value)
{
    *value = 0.0;
    if (text.empty())
        return false;
    size_t i = 0;
    bool negative = text[0] == '-';
    if (negative)
        i = 1;
    double result = 0.0;
    for (; i < text.size() && text[i] != '.'; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        result = result * 10 + (text[i] - '0');
    }
    // The index stands on the '.', which the loop skips. "1.25" adds 2 * 0.1 and 5 * 0.01 to 1; a
    // second '.' fails the digit test.
    if (i < text.size()) {
        double factor = 0.1;
        for (++i; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            result += (text[i] - '0') * factor;
            factor *= 0.1;
        }
    }
    *value = negative ? -result : result;
    return true;
}

std::string FileDir(const std::string& path)
{
    size_t last = path.find_last_of("/\\");
    return last == std::string::npos ? std::string() : path.substr(0, last);
}

// Only the leading "." and ".." parts are resolved. "../img/a.png" against "data/fonts" drops
// "fonts", then appends the rest to give "data/img/a.png".
std::string ResolveRelativePath(const std::string& path, const std::string& baseDir)
{
    // A path with its own drive ignores the base and keeps its separators as they are.
    if (path.size() >= 2 && path[1] == ':')
        return path;
    bool backslash = path.find('\\') != std::string::npos || baseDir.find('\\') != std::string::npos;
    char sep = backslash ? '\\' : '/';

    // The drive is set aside so that ".." cannot remove it and a rooted path keeps it.
    std::string drive;
    std::string dir = baseDir;
    if (dir.size() >= 2 && dir[1] == ':') {
        drive = dir.substr(0, 2);
        dir = dir.substr(2);
    }
    if (!dir.empty() && !IsSeparator(dir.back()))
        dir += sep;

    std::string rest = path;
    // Once the base is used up, any further ".." stays in the result: "../../a" against "fonts"
    // gives "../a".
    while (!dir.empty()) {
        size_t cut = rest.find_first_of("/\\");
        if (cut == std::string::npos)
            break;
        std::string part = rest.substr(0, cut);
        if (part == ".") {
            rest = rest.substr(cut + 1);
            continue;
        }
        if (part == "..") {
            rest = rest.substr(cut + 1);
            // The working directory ends in a separator; find the one before its last folder.
            size_t prev = dir.size() < 2 ? std::string::npos : dir.find_last_of("/\\", dir.size() - 2);
            // A base that already ends in ".." has no folder name to drop, so another ".." is
            // added instead.
            std::string last = prev == std::string::npos ? dir.substr(0, dir.size() - 1)
                                                         : dir.substr(prev + 1, dir.size() - prev - 2);
            if (last == "..")
                dir += std::string("..") + sep;
            else if (prev == std::string::npos)
                dir.clear();
            else
                dir.resize(prev + 1);
            continue;
        }
        // An empty part means a leading separator: "/img/a.png" against "C:/data" restarts at the
        // root and gives "C:/img/a.png".
        if (part.empty()) {
            dir = std::string(1, sep);
            rest = rest.substr(cut + 1);
            break;
        }
        // The first ordinary folder ends the resolving; what follows it is appended unchanged.
        dir += part + sep;
        rest = rest.substr(cut + 1);
        break;
    }
    std::string result = drive + dir + rest;
    for (char& ch : result)
        if (IsSeparator(ch))
            ch = sep;
    return result;
}

} // namespace Mivo::FontText
