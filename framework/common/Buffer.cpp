/*
 * Packs and unpacks values at any bit offset over a byte vector. Integers, strings and byte runs
 * go through WriteByte and ReadByte one byte at a time, so they need no alignment, while bit
 * fields are handled bit by bit. A write first pads the data up to the write position and
 * afterwards raises the bit length.
 */
#include "framework/common/Buffer.h"

namespace Mivo {

void Buffer::Clear()
{
    // Swapping with an empty temporary gives the memory back, which clear() alone need not do.
    std::vector<uint8_t>().swap(mData);
    mBitLength = 0;
    mReadBit = 0;
    mWriteBit = 0;
}

void Buffer::SetData(const uint8_t* bytes, int count)
{
    if (count < 0)
        count = 0;
    mData.assign(bytes, bytes + count);
    mBitLength = count * 8;
}

void Buffer::PadToWritePosition()
{
    // Only a write after SetData with fewer bytes can leave the write position past the
    // data; pad with zeros rather than touch memory that is not there.
    size_t needed = static_cast<size_t>((mWriteBit + 7) / 8);
    if (mData.size() < needed)
        mData.resize(needed, 0);
}

void Buffer::WriteByte(uint8_t value)
{
    PadToWritePosition();
    int offset = mWriteBit % 8;
    if (offset == 0) {
        mData.push_back(value);
    } else {
        // The low bits fill the free upper part of the last byte and the rest start a new one. At
        // offset 3, 0xFF adds 0xF8 here and 0x07 below. This relies on the write position lying in
        // the last stored byte.
        mData.back() |= static_cast<uint8_t>(value << offset);
        mData.push_back(static_cast<uint8_t>(value >> (8 - offset)));
    }
    mWriteBit += 8;
    GrowBitLength();
}

void Buffer::WriteBits(int32_t value, int count)
{
    PadToWritePosition();
    uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < count; ++i) {
        // Each byte boundary adds a zero byte, so the loop only has to set the 1 bits.
        if (mWriteBit % 8 == 0)
            mData.push_back(0);
        if ((bits >> i) & 1u)
            mData[mWriteBit / 8] |= static_cast<uint8_t>(1u << (mWriteBit % 8));
        ++mWriteBit;
    }
    GrowBitLength();
}

void Buffer::WriteInt16(int16_t value)
{
    uint16_t bits = static_cast<uint16_t>(value);
    WriteByte(static_cast<uint8_t>(bits));
    WriteByte(static_cast<uint8_t>(bits >> 8));
}

void Buffer::WriteInt32(int32_t value)
{
    uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        WriteByte(static_cast<uint8_t>(bits >> shift));
}

void Buffer::WriteString(const std::string& text)
{
    // The reader takes the length as signed, so anything longer would read back as an
    // empty string followed by stray bytes.
    int length = text.size() > kMaxStringLength ? kMaxStringLength : static_cast<int>(text.size());
    WriteInt16(static_cast<int16_t>(length));
    WriteBytes(reinterpret_cast<const uint8_t*>(text.data()), length);
}

void Buffer::WriteBytes(const uint8_t* bytes, int count)
{
    for (int i = 0; i < count; ++i)
        WriteByte(bytes[i]);
}

uint8_t Buffer::ReadByte()
{
    int byteCount = static_cast<int>(mData.size());
    // Rounding up gives the last byte this read touches: from bit 8 that is byte 1, from bit 9 it
    // is byte 2.
    if ((mReadBit + 7) / 8 >= byteCount)
        return 0;
    int index = mReadBit / 8;
    int offset = mReadBit % 8;
    mReadBit += 8;
    if (offset == 0)
        return mData[index];
    return static_cast<uint8_t>((mData[index] >> offset) | (mData[index + 1] << (8 - offset)));
}

int32_t Buffer::ReadBits(int count, bool signExtend)
{
    uint32_t result = 0;
    bool lastBit = false;
    int byteCount = static_cast<int>(mData.size());
    for (int i = 0; i < count && mReadBit / 8 < byteCount; ++i) {
        lastBit = (mData[mReadBit / 8] >> (mReadBit % 8)) & 1u;
        ++mReadBit;
        if (lastBit)
            result |= 1u << i;
    }
    // A 6-bit field holding 62 has its top bit set and becomes -2. A count of 32 is left out
    // because shifting by the full width is undefined.
    if (signExtend && lastBit && count < 32)
        result |= ~0u << count;
    return static_cast<int32_t>(result);
}

int16_t Buffer::ReadInt16()
{
    uint16_t low = ReadByte();
    uint16_t high = ReadByte();
    return static_cast<int16_t>(low | (high << 8));
}

int32_t Buffer::ReadInt32()
{
    uint32_t bits = 0;
    for (int shift = 0; shift < 32; shift += 8)
        bits |= static_cast<uint32_t>(ReadByte()) << shift;
    return static_cast<int32_t>(bits);
}

void Buffer::ReadBytes(uint8_t* bytes, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[i] = ReadByte();
}

std::string Buffer::ReadString()
{
    int length = ReadInt16();
    // A negative length would turn into a huge size in the conversion below.
    if (length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    ReadBytes(reinterpret_cast<uint8_t*>(text.data()), length);
    return text;
}

std::string Buffer::ReadLine()
{
    std::string line;
    for (;;) {
        uint8_t c = ReadByte();
        if (c == 0 || c == '\n')
            return line;
        if (c != '\r')
            line += static_cast<char>(c);
    }
}

} // namespace Mivo
