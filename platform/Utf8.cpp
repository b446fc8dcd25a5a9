/*
 * Encodes code points as UTF-8: each range takes the shortest form that holds it, and wide text is
 * converted one character at a time.
 */
#include "platform/Utf8.h"

namespace platform {

void AppendUtf8(std::string& out, uint32_t c)
{
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = 0xFFFD;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC gives E2 82 AC: the top 4 bits, then two groups of 6.
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string WideToUtf8(std::wstring_view text)
{
    std::string out;
    // Exact for ASCII text; other characters make the string grow.
    out.reserve(text.size());
    for (wchar_t c : text)
        AppendUtf8(out, static_cast<uint32_t>(c));
    return out;
}

} // namespace platform
