/*
 * Turns the bytes of a pack file into single characters for a parser. Open picks the decoder from
 * the first bytes and rewinds, and Next hands each call to that decoder, which draws its bytes
 * through the buffered NextByte. The byte-order mark is therefore read a second time by the
 * decoder, which drops it and, for UTF-16, learns the byte order from it. Without a mark each byte
 * becomes one character.
 */
#include "framework/resources/XMLInputInternal.h"

namespace Mivo {
namespace {

constexpr size_t kChunkSize = 4096;
constexpr wchar_t kByteOrderMark = 0xFEFF;

// Sequence length announced by a UTF-8 lead byte; 0 for a byte that cannot lead.
int SequenceLength(int lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    if ((lead & 0xFC) == 0xF8)
        return 5;
    return 0;
}

// The smallest second byte that keeps a sequence from being an overlong form.
bool IsOverlong(int length, int lead, int second)
{
    // Bytes E0 9F BF would decode to 0x7FF, which fits in two bytes, so after E0 the second byte
    // must be at least A0. The other lengths follow the same idea.
    switch (length) {
    case 2: return lead == 0xC0 || lead == 0xC1;
    case 3: return lead == 0xE0 && second < 0xA0;
    case 4: return lead == 0xF0 && second < 0x90;
    case 5: return lead == 0xF8 && second < 0x88;
    default: return false;
    }
}

} // namespace

XMLInput::~XMLInput()
{
    if (mFile)
        ClosePakFile(mFile);
}

bool XMLInput::Open(const std::string& fileName)
{
    mFile = OpenPakFile(fileName, "r");
    if (!mFile)
        return false;
    // Sniff the mark and seek back: stdio only promises to push back a single byte.
    uint8_t mark[3] = {};
    size_t got = ReadPakFile(mark, 1, 3, mFile);
    SeekPakFile(mFile, 0, SEEK_SET);
    // UTF-16 needs only two bytes, so a file holding nothing but the mark is recognized too.
    if (got >= 2 && ((mark[0] == 0xFF && mark[1] == 0xFE) || (mark[0] == 0xFE && mark[1] == 0xFF)))
        mEncoding = Encoding::Utf16;
    else if (got == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF)
        mEncoding = Encoding::Utf8;
    return true;
}

void XMLInput::Reset()
{
    mFirstChar = true;
    mByteSwap = false;
}

XMLInput::Result XMLInput::Next(wchar_t& c)
{
    switch (mEncoding) {
    case Encoding::Utf8: return NextUtf8(c);
    case Encoding::Utf16: return NextUtf16(c);
    case Encoding::Bytes: break;
    }
    int byte = NextByte();
    if (byte < 0)
        return Result::End;
    c = static_cast<wchar_t>(byte);
    return Result::Char;
}

int XMLInput::NextByte()
{
    if (mBufferPos == mBuffer.size()) {
        if (!mFile)
            return -1;
        mBuffer.resize(kChunkSize);
        // The second resize trims the buffer to the bytes really read; an empty buffer then means
        // the end of the file.
        mBuffer.resize(ReadPakFile(mBuffer.data(), 1, kChunkSize, mFile));
        mBufferPos = 0;
        if (mBuffer.empty())
            return -1;
    }
    return mBuffer[mBufferPos++];
}

XMLInput::Result XMLInput::NextUtf8(wchar_t& c)
{
    for (;;) {
        int lead = NextByte();
        if (lead < 0)
            return Result::End;
        int length = SequenceLength(lead);
        if (length == 0)
            return Result::Illegal;
        // The mask strips the length bits from the lead byte. For E2 82 AC the length is 3 and the
        // mask 0x0F, so the value goes 0x2, 0x82, 0x20AC.
        uint32_t value = length == 1 ? lead : lead & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            int next = NextByte();
            // A file that ends inside a sequence is illegal, not a normal end.
            if (next < 0 || (next & 0xC0) != 0x80 || (i == 1 && IsOverlong(length, lead, next)))
                return Result::Illegal;
            value = (value << 6) | (next & 0x3F);
        }
        if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF)
            return Result::Illegal;
        if (mFirstChar && value == kByteOrderMark) {
            mFirstChar = false;
            continue;
        }
        c = static_cast<wchar_t>(value);
        return Result::Char;
    }
}

bool XMLInput::NextUnit(uint32_t& unit)
{
    int low = NextByte();
    int high = low < 0 ? -1 : NextByte();
    if (high < 0)
        return false;
    // Low byte first is the default: 41 00 gives 0x0041. A mark stored as FE FF thus reads as
    // 0xFFFE, which turns swapping on.
    unit = mByteSwap ? (low << 8) | high : (high << 8) | low;
    return true;
}

XMLInput::Result XMLInput::NextUtf16(wchar_t& c)
{
    uint32_t unit;
    if (!NextUnit(unit))
        return Result::End;
    if (mFirstChar) {
        mFirstChar = false;
        if (unit == 0xFEFF || unit == 0xFFFE) {
            mByteSwap = unit == 0xFFFE;
            if (!NextUnit(unit))
                return Result::End;
        }
    }
    if (unit < 0xD800 || unit > 0xDFFF) {
        c = static_cast<wchar_t>(unit);
        return Result::Char;
    }
    // A surrogate must be followed by a low surrogate; anything else ends the input.
    uint32_t second;
    if (!NextUnit(second) || second < 0xDC00 || second > 0xDFFF)
        return Result::End;
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A low surrogate in first place
    // uses up both units and gives U+FFFD.
    c = unit < 0xDC00 ? static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (second - 0xDC00)) : 0xFFFD;
    return Result::Char;
}

} // namespace Mivo
