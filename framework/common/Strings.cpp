/*
 * Converts, trims, parses and formats 8-bit and wide text. Trimming and number parsing are written
 * once as templates, and the public overloads only pick the character type. Bytes pass through
 * unsigned char before they reach a C character function or become wide, because a negative char
 * lies outside the range those functions accept. The variadic formatters hand over to the va_list
 * versions, which try a stack buffer before allocating.
 */
#include "framework/common/Strings.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace Mivo {

namespace {

// Formatting tries a small buffer first, then doubles a heap buffer up to this limit.
constexpr size_t kFirstCapacity = 160;
constexpr size_t kDoublingLimit = 1000000;
constexpr size_t kLargestCapacity = 1310720; // 160 doubled until past the limit

// The C function is defined only for 0..255 and EOF, so other characters, negative ones included,
// must not reach it.
wchar_t MapWide(wchar_t c, int (*map)(int))
{
    return c >= 0 && c < 256 ? static_cast<wchar_t>(map(static_cast<int>(c))) : c;
}

template <typename Char>
bool IsBlank(Char c)
{
    if constexpr (sizeof(Char) == 1)
        return std::isspace(static_cast<unsigned char>(c)) != 0;
    else
        return std::iswspace(static_cast<wint_t>(c)) != 0;
}

// Closes in from both ends. For " ab " first stops at 1 and last at 3; in an all-blank text first
// reaches the end and the length is 0.
template <typename String>
String TrimText(const String& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// The value of a digit in `base`, or -1.
template <typename Char>
int DigitValue(Char c, int base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Stores the value only after the last character is accepted, so a failure leaves 0. "0x1F" reads
// 0, switches to base 16 at index 1, then goes 1, 1 * 16 + 15 = 31. The sign is applied in
// unsigned arithmetic, so "-2147483648" needs no special case.
template <typename String>
bool ParseInt(const String& text, int* value)
{
    *value = 0;
    if (text.empty())
        return false;
    size_t i = 0;
    bool negative = text[0] == '-';
    if (negative)
        ++i;
    unsigned result = 0; // unsigned, so that a long number wraps instead of overflowing
    int base = 10;
    for (; i < text.size(); ++i) {
        auto c = text[i];
        if ((c == 'x' || c == 'X') && i == 1 && result == 0) {
            base = 16;
            continue;
        }
        int digit = DigitValue(c, base);
        if (digit < 0)
            return false;
        result = result * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    }
    *value = static_cast<int>(negative ? 0u - result : result);
    return true;
}

// "12.5" gathers 12 before the point, then adds 5 * 0.1. The first loop stops at the first point
// only, so a second one reaches DigitValue and fails the text.
template <typename String>
bool ParseDouble(const String& text, double* value)
{
    *value = 0.0;
    if (text.empty())
        return false;
    size_t i = 0;
    bool negative = text[0] == '-';
    if (negative)
        ++i;
    double result = 0.0;
    for (; i < text.size() && text[i] != '.'; ++i) {
        int digit = DigitValue(text[i], 10);
        if (digit < 0)
            return false;
        result = result * 10 + digit;
    }
    if (i < text.size()) {
        double factor = 0.1;
        for (++i; i < text.size(); ++i) {
            int digit = DigitValue(text[i], 10);
            if (digit < 0)
                return false;
            result += digit * factor;
            factor *= 0.1;
        }
    }
    *value = negative ? -result : result;
    return true;
}

} // namespace

std::string StringToUpper(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string StringToLower(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::wstring StringToUpper(const std::wstring& text)
{
    std::wstring out(text);
    for (wchar_t& c : out)
        c = MapWide(c, std::toupper);
    return out;
}

std::wstring StringToLower(const std::wstring& text)
{
    std::wstring out(text);
    for (wchar_t& c : out)
        c = MapWide(c, std::tolower);
    return out;
}

std::wstring StringToWString(const std::string& text)
{
    std::wstring out(text.size(), L'\0');
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    return out;
}

namespace {

// Length of the valid UTF-8 sequence at `at`, or 0 (overlong forms, surrogates and values
// above 0x10FFFF are not valid).
size_t Utf8SequenceLength(const std::string& text, size_t at)
{
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    // 0x80..0xC1 cannot start a sequence: they are continuation bytes or leads of overlong
    // two-byte forms. Leads above 0xF4 would exceed 0x10FFFF.
    size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4                    ? 4
                                                                    : 0;
    // A sequence cut off by the end of the text is invalid, and the reads below stay in range.
    if (length == 0 || at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    // The second byte settles the rest: a minimum after 0xE0 and 0xF0 rules out overlong forms, a
    // maximum after 0xED surrogates, and one after 0xF4 values above 0x10FFFF.
    unsigned char second = length > 1 ? byte(at + 1) : 0;
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

} // namespace

std::string WStringToUtf8(const std::wstring& text)
{
    return platform::WideToUtf8(text);
}

// One invalid sequence makes the whole text Latin-1, valid sequences before it included, so a
// result never mixes two readings. A lone byte 0xE9 announces three bytes that are not there, so
// it is re-encoded as U+00E9.
std::string TextToUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            std::string out;
            for (unsigned char c : text)
                platform::AppendUtf8(out, c);
            return out;
        }
        i += length;
    }
    return text;
}

std::string WStringToString(const std::wstring& text)
{
    // The default "C" locale here knows only ASCII, where the original platform's passed
    // 0..255 through; keep that, so that 8-bit text survives a trip through wide text.
    if (MB_CUR_MAX == 1) {
        std::string out(text.size(), '\0');
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] < 0 || text[i] > 255)
                return std::string();
            out[i] = static_cast<char>(text[i]);
        }
        return out;
    }
    // The first call only measures, without the terminator. Both calls stop at the first null
    // character, whereas the single-byte branch above converts the full size.
    size_t length = std::wcstombs(nullptr, text.c_str(), 0);
    if (length == static_cast<size_t>(-1))
        return std::string();
    std::string out(length, '\0');
    std::wcstombs(out.data(), text.c_str(), length + 1);
    return out;
}

std::string Trim(const std::string& text) { return TrimText(text); }
std::wstring Trim(const std::wstring& text) { return TrimText(text); }

// Tries each start in turn. The inner loop cannot run past the text, because the text's terminator
// matches no pattern character before the pattern's own end.
int StrFindNoCase(const char* text, const char* pattern)
{
    for (int start = 0; text[start] != '\0'; ++start) {
        int i = 0;
        while (pattern[i] != '\0'
               && std::tolower(static_cast<unsigned char>(text[start + i]))
                      == std::tolower(static_cast<unsigned char>(pattern[i])))
            ++i;
        if (pattern[i] == '\0')
            return start;
    }
    return -1;
}

bool StringToInt(const std::string& text, int* value) { return ParseInt(text, value); }
bool StringToInt(const std::wstring& text, int* value) { return ParseInt(text, value); }
bool StringToDouble(const std::string& text, double* value) { return ParseDouble(text, value); }
bool StringToDouble(const std::wstring& text, double* value) { return ParseDouble(text, value); }

std::wstring GroupThousands(int number)
{
    if (number < 0)
        return std::wstring();
    std::wstring digits = std::to_wstring(number);
    std::wstring out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits still to come form whole groups: for 1234567, at i = 1
        // with 6 left and at i = 4 with 3 left.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += L',';
        out += digits[i];
    }
    return out;
}

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = VFormatString(format, args);
    va_end(args);
    return text;
}

std::string VFormatString(const char* format, va_list args)
{
    char small[kFirstCapacity];
    va_list copy;
    // The arguments may be needed twice and one pass uses up a va_list, so the first attempt works
    // on a copy.
    va_copy(copy, args);
    int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0)
        return std::string();
    // The count leaves out the terminator: 159 characters fit in the 160, 160 do not.
    if (static_cast<size_t>(needed) < sizeof small)
        return std::string(small, static_cast<size_t>(needed));

    size_t length = std::min(static_cast<size_t>(needed), kLargestCapacity - 1);
    std::string text(length, '\0');
    std::vsnprintf(text.data(), length + 1, format, args);
    return text;
}

std::wstring FormatWString(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring text = VFormatWString(format, args);
    va_end(args);
    return text;
}

std::wstring VFormatWString(const wchar_t* format, va_list args)
{
    // vswprintf cannot report the length it needs, so the buffer grows until it fits.
    wchar_t small[kFirstCapacity];
    va_list copy;
    va_copy(copy, args);
    int written = std::vswprintf(small, kFirstCapacity, format, copy);
    va_end(copy);
    if (written >= 0)
        return std::wstring(small, static_cast<size_t>(written));

    std::vector<wchar_t> buffer;
    // Tries 320, 640 and so on; 655360 is still under the limit, so the last attempt has 1310720.
    // A conversion error is negative too and runs through every size.
    for (size_t capacity = kFirstCapacity; capacity < kDoublingLimit;) {
        capacity *= 2;
        buffer.assign(capacity, L'\0');
        va_copy(copy, args);
        written = std::vswprintf(buffer.data(), capacity, format, copy);
        va_end(copy);
        if (written >= 0)
            return std::wstring(buffer.data(), static_cast<size_t>(written));
    }
    // Still too long: keep what the last attempt wrote.
    buffer.back() = L'\0';
    return std::wstring(buffer.data());
}

// Keys that differ only in case are neither before the other, so a map treats them as one key.
// When one is a prefix of the other, the shorter goes first: "ab" before "ABC".
bool CaselessStringOrder::operator()(const std::string& a, const std::string& b) const
{
    size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

} // namespace Mivo
