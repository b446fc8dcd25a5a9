#pragma once
// The character source of the XML reader: a file read through the pack-file layer and
// decoded as 8-bit, UTF-8 or UTF-16 text, chosen from the file's byte-order mark.

#include "framework/resources/PakInterface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Mivo {

class XMLInput {
public:
    enum class Result { Char, End, Illegal };

    XMLInput() = default;
    ~XMLInput();
    XMLInput(const XMLInput&) = delete;
    XMLInput& operator=(const XMLInput&) = delete;

    // Opens the file (mode "r") and picks the decoder; false when it cannot be opened.
    bool Open(const std::string& fileName);
    bool IsOpen() const { return mFile != nullptr; }
    // Back to the first character: the next one may be a byte-order mark to drop.
    void Reset();

    // The next character. Characters above U+FFFF are kept whole: our text is 32-bit.
    Result Next(wchar_t& c);

private:
    enum class Encoding { Bytes, Utf8, Utf16 };

    int NextByte(); // 0..255, or -1 at the end
    Result NextUtf8(wchar_t& c);
    Result NextUtf16(wchar_t& c);
    bool NextUnit(uint32_t& unit);

    PakFileHandle* mFile = nullptr;
    Encoding mEncoding = Encoding::Bytes;
    bool mFirstChar = true;
    bool mByteSwap = false;
    std::vector<uint8_t> mBuffer;
    size_t mBufferPos = 0;
};

} // namespace Mivo
