#pragma once
// UTF-8, the encoding of the desktop's text interfaces (window titles, message boxes,
// clipboard, typed text). Thread-safe.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Appends the UTF-8 bytes of code point `c`; what is no code point (a surrogate, a value
// above 0x10FFFF) becomes U+FFFD.
void AppendUtf8(std::string& out, uint32_t c);
// Wide text (one code point per character) as UTF-8.
std::string WideToUtf8(std::wstring_view text);

} // namespace platform
