/*
 * Supplies the parsing and reading helpers that keep odd input within bounds. Text numbers are
 * clamped to int's range. The reader compares each request with the bytes left before it reads,
 * and records a shortfall in a flag that stays set, so a caller can read a whole record and check
 * once at the end.
 */
#include "game/meta/MetaInternal.h"

#include "game/shell/IniFile.h"
#include "library/StrParser_t.h"
#include "platform/Debug.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Mivo::meta {

void Log(const std::string& line)
{
    platform::DebugOutput(line + "\n");
}

std::string Printable(std::string text)
{
    for (char& c : text) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and
        // turn into '?', spoiling UTF-8 names.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return text;
}

bool ReadDataFile(IniFile& ini, const std::string& path, const char* tag)
{
    if (ini.Load(path))
        return true;
    Log(std::string(tag) + ": cannot read \"" + path + "\"");
    return false;
}

bool ContainsName(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

int32_t TruncateToInt(double value)
{
    // NaN has to go first, as clamping does not bring it into range.
    if (std::isnan(value))
        return 0;
    return int32_t(std::clamp(std::trunc(value), double(INT32_MIN), double(INT32_MAX)));
}

std::vector<std::string> SplitPieces(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    com_string::SplitString(text.c_str(), separator, pieces);
    return pieces;
}

int PieceToInt(const std::vector<std::string>& pieces, size_t index)
{
    if (index >= pieces.size())
        return 0;
    long long value = std::strtoll(pieces[index].c_str(), nullptr, 10);
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::vector<int> ScanInts(const std::string& text, size_t count)
{
    std::vector<int> values(count, 0);
    const char* at = text.c_str();
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) {
            // Blanks are skipped only after a comma, so "10 ,20" stops after the 10, while "10,
            // 20" gives both numbers.
            if (*at != ',')
                break;
            ++at;
        }
        while (*at == ' ' || (*at >= '\t' && *at <= '\r'))
            ++at;
        const char* digits = at + ((*at == '-' || *at == '+') ? 1 : 0);
        if (*digits < '0' || *digits > '9')
            break;
        bool negative = *at == '-';
        long long value = 0;
        // The cap at 2^32 keeps long digit runs from overflowing, yet lies beyond int's range, so
        // the clamp below still ends at the right limit.
        for (at = digits; *at >= '0' && *at <= '9'; ++at)
            value = std::min<long long>(value * 10 + (*at - '0'), 1LL << 32);
        values[i] = int(std::clamp<long long>(negative ? -value : value, INT_MIN, INT_MAX));
    }
    return values;
}

int BoundedReader::BytesLeft() const
{
    // A partly read byte counts as used: at bit 9 of 10 bytes, 8 are left.
    return std::max(0, mBuffer.GetByteLength() - (mBuffer.GetReadBitPos() + 7) / 8);
}

void BoundedReader::Need(int bytes)
{
    if (BytesLeft() < bytes)
        mShort = true;
}

uint8_t BoundedReader::Byte()
{
    Need(1);
    return mBuffer.ReadByte();
}

int32_t BoundedReader::Int32()
{
    Need(4);
    return mBuffer.ReadInt32();
}

std::string BoundedReader::String()
{
    Need(2);
    int length = mBuffer.ReadInt16();
    if (length <= 0)
        return {};
    // Text that runs past the end of the data is cut there, as a length never makes room for
    // more than the data holds.
    Need(length);
    // A length of 50 with 10 bytes left gives 10 characters, and `Need` has already noted the
    // shortfall.
    std::string text(size_t(std::min(length, BytesLeft())), '\0');
    mBuffer.ReadBytes(reinterpret_cast<uint8_t*>(text.data()), int(text.size()));
    return text;
}

std::vector<uint8_t> BoundedReader::Bytes(int count)
{
    Need(count);
    std::vector<uint8_t> bytes(size_t(std::max(0, count)));
    mBuffer.ReadBytes(bytes.data(), int(bytes.size()));
    return bytes;
}

void BoundedReader::ExpectBytes(int count)
{
    Need(count);
}

int32_t BoundedReader::Count(int minRecordBytes)
{
    int32_t count = Int32();
    // Rounds up: 10 bytes left hold three starts of 4-byte records. `minRecordBytes` must be at
    // least 1.
    int32_t fits = (BytesLeft() + minRecordBytes - 1) / minRecordBytes;
    return std::clamp(count, 0, fits);
}

int32_t BoundedReader::Held(int32_t count, int minRecordBytes)
{
    // Multiplied in 64 bits so that a huge count cannot wrap. Three 4-byte records do not fit in
    // 10 bytes, so here the result is 0, where `Count` would allow 3.
    if (count >= 0 && int64_t(count) * minRecordBytes <= BytesLeft())
        return count;
    mDamaged = true;
    // Moving to the end leaves no bytes for later reads.
    mBuffer.SetReadBitPos(mBuffer.GetBitLength());
    return 0;
}

} // namespace Mivo::meta
