/*
 * Pins down the bit stream that Buffer holds: bits fill each byte from the lowest up, a value may
 * start at any bit, and reading and writing keep separate positions. The tests write values or
 * load raw bytes with SetData, then read back in the same order; AtEnd after the last read shows
 * that exactly the written bits were consumed. Truncated or malformed input has to give zeros or
 * empty strings and leave the read position predictable.
 */
#include "framework/common/Buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mivo {
namespace {

// An empty buffer may hand out a null pointer, as it does after Clear, so that case becomes an
// empty vector before any pointer arithmetic.
std::vector<uint8_t> Bytes(const Buffer& buffer)
{
    const uint8_t* data = buffer.GetBytes();
    return data ? std::vector<uint8_t>(data, data + buffer.GetByteLength()) : std::vector<uint8_t>();
}

TEST(BufferTest, UnalignedByteFollowsBitField)
{
    Buffer buffer;
    buffer.WriteBits(5, 3);
    buffer.WriteByte(0xFF);
    // The 3 bits 101 take the bottom of the first byte and the low five ones of 0xFF fill the
    // rest: 0xF8 | 5 = 0xFD. The remaining three ones start the next byte as 0x07.
    EXPECT_EQ(Bytes(buffer), (std::vector<uint8_t>{0xFD, 0x07}));
    EXPECT_EQ(buffer.GetBitLength(), 11);

    EXPECT_EQ(buffer.ReadBits(3, false), 5);
    EXPECT_EQ(buffer.ReadByte(), 0xFF);
    EXPECT_TRUE(buffer.AtEnd());
}

TEST(BufferTest, LittleEndianValuesRoundTripAtAnyBitOffset)
{
    for (int offset = 0; offset < 8; ++offset) {
        Buffer buffer;
        // Shifts all that follows by 0 to 7 bits; with offset 0 nothing is written, which covers
        // the aligned case.
        buffer.WriteBits(0, offset);
        buffer.WriteInt16(-2);
        buffer.WriteInt32(0x12345678);
        buffer.WriteBool(true);
        buffer.WriteString("pie");
        buffer.ReadBits(offset, false);
        EXPECT_EQ(buffer.ReadInt16(), -2) << offset;
        EXPECT_EQ(buffer.ReadInt32(), 0x12345678) << offset;
        EXPECT_TRUE(buffer.ReadBool()) << offset;
        EXPECT_EQ(buffer.ReadString(), "pie") << offset;
        EXPECT_TRUE(buffer.AtEnd()) << offset;
    }
}

TEST(BufferTest, MultiByteValuesAreLittleEndianOnTheWire)
{
    Buffer buffer;
    buffer.WriteInt16(0x0102);
    buffer.WriteInt32(0x03040506);
    buffer.WriteString("ab");
    // The string is stored as a 16-bit length, here 2, 0, followed by its characters without a
    // terminator.
    EXPECT_EQ(Bytes(buffer), (std::vector<uint8_t>{0x02, 0x01, 0x06, 0x05, 0x04, 0x03, 2, 0, 'a', 'b'}));
}

TEST(BufferTest, ReadsPastTheEndGiveZeros)
{
    Buffer buffer;
    const uint8_t one = 0xFF;
    buffer.SetData(&one, 1);

    buffer.ReadBits(1, false);
    EXPECT_EQ(buffer.ReadByte(), 0); // only 7 bits remain: nothing is read
    EXPECT_EQ(buffer.ReadBits(32, false), 0x7F); // the rest, then stops at the end
    EXPECT_TRUE(buffer.AtEnd());
    EXPECT_EQ(buffer.ReadInt32(), 0);
    EXPECT_EQ(buffer.ReadLine(), "");
}

TEST(BufferTest, ReadByteAtUnalignedEndKeepsPosition)
{
    Buffer buffer;
    const uint8_t one = 0xAB;
    buffer.SetData(&one, 1);
    buffer.ReadBits(1, false);
    EXPECT_EQ(buffer.ReadByte(), 0);
    EXPECT_EQ(buffer.ReadBits(7, false), 0xAB >> 1); // still at bit 1
}

TEST(BufferTest, SignExtension)
{
    struct Case {
        uint32_t bits;
        int count;
        bool signExtend;
        int32_t expected;
    } cases[] = {
        {0b111, 3, true, -1},
        {0b111, 3, false, 7},
        {0b011, 3, true, 3},
        {0b100, 3, true, -4},
        {0x80000000u, 32, true, INT32_MIN},
    };
    for (const Case& c : cases) {
        Buffer buffer;
        // Only the low c.count bits are stored, so the sign depends on the top bit of the field:
        // 100 in 3 bits reads as 4 - 8 = -4.
        buffer.WriteBits(static_cast<int32_t>(c.bits), c.count);
        EXPECT_EQ(buffer.ReadBits(c.count, c.signExtend), c.expected) << c.bits << "/" << c.count;
    }
}

TEST(BufferTest, LengthsInBitsAndBytes)
{
    Buffer buffer;
    buffer.WriteBits(0x1FF, 9);
    // Nine bits need a second byte, so the byte length rounds up.
    EXPECT_EQ(buffer.GetByteLength(), 2);
    EXPECT_EQ(buffer.ReadBits(9, false), 0x1FF);
    EXPECT_TRUE(buffer.AtEnd());

    buffer.Rewind();
    EXPECT_FALSE(buffer.AtEnd());

    buffer.Clear();
    EXPECT_EQ(buffer.GetBytes(), nullptr);
    EXPECT_EQ(buffer.GetByteLength(), 0);
    EXPECT_TRUE(buffer.AtEnd());
}

TEST(BufferTest, SetDataKeepsReadPosition)
{
    Buffer buffer;
    const uint8_t first[] = {0, 0, 0, 0};
    buffer.SetData(first, 4);
    buffer.ReadBits(3, false);

    const uint8_t second[] = {0xF0, 1, 2, 3};
    buffer.SetData(second, 4);
    EXPECT_EQ(buffer.GetBitLength(), 32);
    // The position stays at bit 3 across SetData, so the read takes the upper five bits of the new
    // first byte: 0xF0 >> 3 = 30.
    EXPECT_EQ(buffer.ReadBits(5, false), 0xF0 >> 3);
}

TEST(BufferTest, NegativeLengthStringReadsNothingMore)
{
    Buffer buffer;
    // The length bytes 0x05, 0x80 form 0x8005, which is negative as a signed 16-bit value. Only
    // those two bytes are consumed, so the next read gives 'x'.
    const uint8_t data[] = {0x05, 0x80, 'x', 'y'};
    buffer.SetData(data, 4);
    EXPECT_EQ(buffer.ReadString(), "");
    EXPECT_EQ(buffer.ReadByte(), 'x');
}

TEST(BufferTest, ShortStringIsPaddedWithZeros)
{
    Buffer buffer;
    const uint8_t data[] = {4, 0, 'a', 'b'};
    buffer.SetData(data, 4);
    // The length promises four characters but two are left; the missing ones come out as zeros,
    // and the string keeps its announced length.
    EXPECT_EQ(buffer.ReadString(), std::string("ab\0\0", 4));
    EXPECT_TRUE(buffer.AtEnd());
}

TEST(BufferTest, StringsUpToTheLimitRoundTripAndLongerAreCut)
{
    const std::string longest(Buffer::kMaxStringLength, 'q');
    const std::string tooLong = longest + "overflow";
    Buffer buffer;
    buffer.WriteString(longest);
    // The length prefix must count the cut string, not the original; otherwise the reader would
    // run on into the byte written next.
    buffer.WriteString(tooLong);
    buffer.WriteByte(0x5A);

    EXPECT_EQ(buffer.ReadString(), longest);
    EXPECT_EQ(buffer.ReadString(), longest);
    EXPECT_EQ(buffer.ReadByte(), 0x5A); // the stream after the cut string stays in step
}

TEST(BufferTest, ReadLineSplitsOnLineFeedAndDropsCarriageReturns)
{
    const std::string text = "first\r\nsecond\nlast";
    Buffer buffer;
    buffer.SetData(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
    EXPECT_EQ(buffer.ReadLine(), "first");
    EXPECT_EQ(buffer.ReadLine(), "second");
    EXPECT_EQ(buffer.ReadLine(), "last");
    EXPECT_TRUE(buffer.AtEnd());
}

TEST(BufferTest, WritingAfterShorterSetDataStaysInBounds)
{
    Buffer buffer;
    buffer.WriteBits(1, 20);
    buffer.SetData(nullptr, 0);
    buffer.WriteByte(0xFF);
    buffer.WriteBits(3, 2);
    // The write position outlives SetData: 20 + 8 + 2 = 30 bits, which takes four bytes although
    // the loaded data was empty.
    EXPECT_GE(buffer.GetByteLength(), 4);
}

} // namespace
} // namespace Mivo
