#pragma once
// Text helpers shared by the font files: the number, case and path rules their file
// formats are written in. Internal to framework/graphics.

#include <string>

namespace Mivo::FontText {

// Only A..Z and a..z change, whatever the character's width.
std::wstring ToUpper(const std::wstring& text);
std::string ToUpper(const std::string& text);
// Each byte becomes the wide character of the same value.
std::wstring Widen(const std::string& text);
// Characters above 255 cannot be written in 8 bits and become '?'.
std::string Narrow(const std::wstring& text);

// Decimal with an optional leading '-', or hexadecimal after "0x"; false and 0 for any
// other character. "-" and "0x" alone give true and 0.
bool ToInt(const std::wstring& text, int* value);
// Digits, one optional '.', an optional leading '-'; no exponent or blanks.
bool ToDouble(const std::wstring& text, double* value);

// The folder part of a path without its trailing separator; empty when there is none.
std::string FileDir(const std::string& path);
// `path` taken relative to `baseDir` (".." and "." resolved against it), with the
// separator kind that either of them uses.
std::string ResolveRelativePath(const std::string& path, const std::string& baseDir);

} // namespace Mivo::FontText
