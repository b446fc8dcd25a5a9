// Buffer: the program's serialisation buffer.
//
// A growable byte array with a bit-granular read position and write position. Demos pack
// their event stream into it as unaligned bit fields; file reads and writes, player
// profiles, board layouts and the crash report use it for little-endian byte data. Every
// value is written at the current bit position, so bytes need not be byte-aligned.
//
// Bit k of the buffer is bit (k mod 8) of byte k / 8, bit 0 the least significant; an
// n-bit field occupies its bits least significant first. Multi-byte values are
// little-endian.
//
// Writing always appends: the write position is expected to equal the number of bits
// written since the last Clear. A buffer filled by SetData is for reading.
//
// Reads never fail: past the stored bytes they yield zeros (see each read for how the
// read position moves); callers that must tell a short stream from zeros test AtEnd.
//
// Threads: a Buffer is a value owned by one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Mivo {

class Buffer {
public:
    // The longest string WriteString stores; the 16-bit length field is read as signed.
    static constexpr int kMaxStringLength = 32767;

    Buffer() = default;
    virtual ~Buffer() = default;

    // Frees the data; bit length, read and write positions become 0.
    void Clear();
    // Read position 0; data and write position unchanged.
    void Rewind() { mReadBit = 0; }
    // Replaces the data with a copy of `count` bytes; bit length = 8 x count. The read
    // and write positions stay where they were.
    void SetData(const uint8_t* bytes, int count);

    // The first byte, or null when the buffer holds no bytes.
    const uint8_t* GetBytes() const { return mData.empty() ? nullptr : mData.data(); }
    // Bytes needed for the valid bits: (bit length + 7) / 8.
    int GetByteLength() const { return (mBitLength + 7) / 8; }
    int GetBitLength() const { return mBitLength; }
    // True when the read position is at or beyond the bit length.
    bool AtEnd() const { return mReadBit >= mBitLength; }
    // The read position in bits, to come back to after a look ahead.
    int GetReadBitPos() const { return mReadBit; }
    void SetReadBitPos(int bit) { mReadBit = bit; }

    void WriteByte(uint8_t value);
    // Writes the `count` (0..32) low bits of `value`, least significant first.
    void WriteBits(int32_t value, int count);
    void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
    void WriteInt16(int16_t value);
    void WriteInt32(int32_t value);
    // A 16-bit length, then the bytes. A string longer than kMaxStringLength is cut to
    // that length so that the stream stays readable.
    void WriteString(const std::string& text);
    void WriteBytes(const uint8_t* bytes, int count);

    // The next 8 bits. Returns 0 without moving when they do not all lie in stored bytes.
    uint8_t ReadByte();
    // The next `count` (0..32) bits, least significant first; stops at the end of the
    // stored bytes, so missing bits read as 0. With `signExtend`, a last bit read of 1
    // fills bits `count` to 31.
    int32_t ReadBits(int count, bool signExtend);
    bool ReadBool() { return ReadByte() != 0; }
    int16_t ReadInt16();
    int32_t ReadInt32();
    void ReadBytes(uint8_t* bytes, int count);
    // A signed 16-bit length, then that many bytes; a length of 0 or below gives an
    // empty string and reads nothing further.
    std::string ReadString();
    // Bytes up to a line feed or a 0 byte (also what the end of the data reads as); the
    // terminator is consumed, carriage returns are dropped.
    std::string ReadLine();

private:
    void PadToWritePosition();
    void GrowBitLength() { mBitLength = mWriteBit > mBitLength ? mWriteBit : mBitLength; }

    std::vector<uint8_t> mData;
    int mBitLength = 0;
    int mReadBit = 0;
    int mWriteBit = 0;
};

} // namespace Mivo
