// Text helpers shared by the framework and the game: conversion between 8-bit and wide
// text, case mapping, trimming, number parsing and printf-style formatting.
//
// File names, keys and format strings are 8-bit (std::string); display text is wide
// (std::wstring). Every function returns a new value and leaves its arguments alone.
// Case mapping and trimming follow the C library's character classes in the current
// locale, so in the default locale only the ASCII letters change case.
//
// Threads: every function may be called from any thread.
#pragma once

#include <cstdarg>
#include <string>

namespace Mivo {

std::string StringToUpper(const std::string& text);
std::string StringToLower(const std::string& text);
// Characters above 255 are left as they are; the rest map like the 8-bit versions.
std::wstring StringToUpper(const std::wstring& text);
std::wstring StringToLower(const std::wstring& text);

// Each byte becomes the wide character of the same value 0..255 (no code page).
std::wstring StringToWString(const std::string& text);
inline std::wstring ToWString(const std::string& text) { return StringToWString(text); }
// Converted with the C library's wide-to-multibyte conversion of the current locale; in
// a single-byte locale (the default) characters 0..255 become the byte of that value.
// Text that cannot be converted gives an empty string.
std::string WStringToString(const std::wstring& text);
inline std::string ToNarrowString(const std::wstring& text) { return WStringToString(text); }
inline std::wstring CopyWString(const std::wstring& text) { return text; }

// UTF-8, the desktop's encoding, of wide text; characters that are no code point (lone
// surrogates, values above 0x10FFFF) become U+FFFD.
std::string WStringToUtf8(const std::wstring& text);
// 8-bit text for the desktop: text that already is valid UTF-8 (file names on this system
// are) stays as it is, anything else is read as Latin-1, the 8-bit code page of the
// program's own texts.
std::string TextToUtf8(const std::string& text);

// Without leading and trailing white space (isspace / iswspace); all blank gives "".
std::string Trim(const std::string& text);
std::wstring Trim(const std::wstring& text);

// Index of the first place where `pattern` occurs in `text` ignoring case, or -1. An
// empty pattern is found at 0 in a non-empty text and nowhere in an empty one.
int StrFindNoCase(const char* text, const char* pattern);

// Decimal, or hexadecimal after "0x" / "0X", with an optional leading "-". True and the
// value, or false and 0 for any other character or an empty text. The value wraps
// instead of overflowing; a lone "-" or "0x" is 0.
bool StringToInt(const std::string& text, int* value);
bool StringToInt(const std::wstring& text, int* value);

// Digits with an optional "." and an optional leading "-"; no exponent, plus sign or
// blanks. True and the value, or false and 0.0. "1." is 1.0 and ".5" is 0.5. Fraction
// digits are summed as d x 0.1^k, so the last bits may differ from a correctly rounded
// conversion; stored numbers depend on that.
bool StringToDouble(const std::string& text, double* value);
bool StringToDouble(const std::wstring& text, double* value);

// Decimal text with a comma before every group of three digits: 1234567 gives
// "1,234,567". A negative number gives an empty text.
std::wstring GroupThousands(int number);

// printf-style formatting into a string. A text longer than about 1.3 million
// characters is cut. Wide format strings follow the C library: "%ls" takes a wide
// string, "%s" an 8-bit one.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormatString(const char* format, va_list args);
std::wstring FormatWString(const wchar_t* format, ...);
std::wstring VFormatWString(const wchar_t* format, va_list args);

// The ordering of string-keyed maps: a before b when their case-insensitive
// comparison is negative.
struct CaselessStringOrder {
    bool operator()(const std::string& a, const std::string& b) const;
};

} // namespace Mivo
