/*
 * Decodes the directory at the head of a scrambled pack into a list of records. A cursor walks the
 * bytes and undoes the XOR as it goes; once a read fails, later reads give zero or empty text, so
 * the parser can read several fields and test for failure once. Offsets are completed after the
 * end byte, when the start of the data is known.
 */
#include "framework/resources/PackFormat.h"

namespace Mivo::PackFormat {
namespace {

// Descrambles little-endian fields from the pack bytes; every read is bounds-checked and a
// short read latches the failure.
class DirectoryCursor {
public:
    DirectoryCursor(const uint8_t* data, uint64_t size) : data_(data), size_(size) {}

    bool Ok() const { return ok_; }
    uint64_t Position() const { return pos_; }

    // The first byte is the lowest: stored 5A 5B descrambles to 01 00, which gives 1.
    uint64_t Number(int bytes)
    {
        uint64_t value = 0;
        if (!Has(bytes))
            return 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<uint64_t>(data_[pos_ + i] ^ kScramble) << (8 * i);
        pos_ += bytes;
        return value;
    }

    std::string Text(size_t length)
    {
        std::string text;
        if (!Has(length))
            return text;
        text.resize(length);
        for (size_t i = 0; i < length; ++i)
            text[i] = static_cast<char>(data_[pos_ + i] ^ kScramble);
        pos_ += length;
        return text;
    }

private:
    bool Has(uint64_t bytes)
    {
        // The position never passes the size, so the subtraction cannot wrap.
        if (ok_ && bytes <= size_ - pos_)
            return true;
        ok_ = false;
        return false;
    }

    const uint8_t* data_;
    uint64_t size_;
    uint64_t pos_ = 0;
    bool ok_ = true;
};

} // namespace

std::optional<std::vector<Record>> ReadDirectory(const uint8_t* data, uint64_t size)
{
    DirectoryCursor in(data, size);
    if (in.Number(4) != kMagic || in.Number(4) != kVersion || !in.Ok())
        return std::nullopt;

    std::vector<Record> records;
    uint64_t dataOffset = 0;
    for (;;) {
        uint64_t flags = in.Number(1);
        if (!in.Ok())
            return std::nullopt; // the end byte is missing
        if (flags & kEndOfDirectory)
            break;
        Record record;
        record.name = in.Text(in.Number(1));
        record.size = static_cast<uint32_t>(in.Number(4));
        record.fileTime = in.Number(8);
        if (!in.Ok())
            return std::nullopt;
        // Relative to the start of the data for now: sizes 10 and 5 give offsets 0 and 10, and a
        // directory ending at byte 40 turns them into 40 and 50.
        record.offset = dataOffset;
        dataOffset += record.size;
        records.push_back(std::move(record));
    }
    uint64_t dataStart = in.Position();
    if (dataOffset > size - dataStart)
        return std::nullopt;
    for (Record& record : records)
        record.offset += dataStart;
    return records;
}

} // namespace Mivo::PackFormat
