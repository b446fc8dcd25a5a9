/*
 * Turns a demo's header fields, bookmarks and event bytes into one block of file bytes and back.
 * Write appends the fields in file order, with the bookmarks packed separately first because their
 * byte length precedes them. Read walks the same order through a FileReader, checking the space
 * left before each take, and stops with a message at the first field that does not fit. Fields
 * read before a failure have already replaced the old ones, so the object should not be used after
 * a false result.
 */
#include "framework/app/demo/DemoFile.h"

#include "framework/common/Buffer.h"

#include <algorithm>
#include <cstring>

namespace Mivo {

namespace {

const char* const kInvalid = "Invalid demo file.";

// Reads the file's fixed fields front to back and remembers whether any ran past the end.
class FileReader {
public:
    FileReader(const uint8_t* bytes, size_t count) : mBytes(bytes), mCount(count) {}

    // Compares with what is left instead of adding to the position, so a huge count cannot wrap
    // around and seem to fit.
    bool Has(size_t count) const { return count <= mCount - mPos; }
    size_t Remaining() const { return mCount - mPos; }
    // Does no check itself: callers must ask Has or Remaining first, which also keeps the position
    // from passing the end.
    const uint8_t* Take(size_t count)
    {
        const uint8_t* at = mBytes + mPos;
        mPos += count;
        return at;
    }
    uint32_t TakeU32()
    {
        const uint8_t* p = Take(4);
        // The top byte is widened to unsigned before the shift, since a value of 0x80 or more
        // would reach the sign bit of an int. The bytes 78 EF BE 42 give 0x42BEEF78.
        return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
    }
    uint16_t TakeU16()
    {
        const uint8_t* p = Take(2);
        return uint16_t(p[0] | p[1] << 8);
    }

private:
    const uint8_t* mBytes;
    size_t mCount;
    size_t mPos = 0;
};

void AppendU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

Buffer BookmarkBlock(const std::vector<DemoBookmark>& bookmarks)
{
    Buffer block;
    block.WriteInt32(int32_t(bookmarks.size()));
    for (const DemoBookmark& bookmark : bookmarks) {
        block.WriteString(bookmark.mName);
        block.WriteInt32(bookmark.mUpdateNumber);
    }
    return block;
}

// The bookmarks of a block; false when the count is negative, when an entry runs past the
// block or when fewer entries are present than counted.
bool ReadBookmarks(const uint8_t* bytes, size_t count, std::vector<DemoBookmark>& out)
{
    FileReader block(bytes, count);
    // A block too short to hold a count reads as zero bookmarks, not as an error.
    int32_t expected = block.Has(4) ? int32_t(block.TakeU32()) : 0;
    if (expected < 0)
        return false;
    out.clear();
    // Stops early when the bytes run out, and the size check at the end then refuses the block: a
    // count of 3 with two entries fails. Bytes after the last counted entry are ignored.
    for (int32_t i = 0; i < expected && block.Remaining() > 0; ++i) {
        if (!block.Has(2))
            return false;
        // A length of 0 or below is an empty name, as the buffer reads it.
        int nameLength = std::max<int>(int16_t(block.TakeU16()), 0);
        // The 4 covers the update number behind the name, so both takes below rest on this one
        // check.
        if (!block.Has(size_t(nameLength) + 4))
            return false;
        DemoBookmark bookmark;
        bookmark.mName.assign(reinterpret_cast<const char*>(block.Take(size_t(nameLength))), size_t(nameLength));
        bookmark.mUpdateNumber = int32_t(block.TakeU32());
        out.push_back(std::move(bookmark));
    }
    return int32_t(out.size()) == expected;
}

} // namespace

std::vector<uint8_t> DemoFile::Write() const
{
    std::vector<uint8_t> out;
    AppendU32(out, kMagic);
    AppendU32(out, kVersion);
    AppendU32(out, mSeed);
    // The length field has 16 bits, so a longer text is cut to 65535 bytes. A length of 300 is
    // stored as the bytes 44 and 1.
    size_t textLength = std::min<size_t>(mProductVersion.size(), 0xFFFF);
    out.push_back(uint8_t(textLength));
    out.push_back(uint8_t(textLength >> 8));
    out.insert(out.end(), mProductVersion.begin(), mProductVersion.begin() + textLength);
    Buffer block = BookmarkBlock(mBookmarks);
    AppendU32(out, uint32_t(block.GetByteLength()));
    if (block.GetBytes())
        out.insert(out.end(), block.GetBytes(), block.GetBytes() + block.GetByteLength());
    AppendU32(out, uint32_t(mDemoLength));
    out.insert(out.end(), mEvents.begin(), mEvents.end());
    return out;
}

bool DemoFile::CheckSize(uint64_t bytes, std::string& error)
{
    // The limit is 268435455 bytes, or 2147483640 bits, which an int can still count; one byte
    // more would not fit.
    if (bytes <= kMaxFileBytes)
        return true;
    error = "This demo file is too large: demo files of 256 MB or more cannot be played.";
    return false;
}

bool DemoFile::Read(const uint8_t* bytes, size_t count, const std::string& productVersion, std::string& error)
{
    if (!CheckSize(count, error))
        return false;
    FileReader file(bytes, count);
    // The 10 bytes are the version, the seed and the text length, which are then taken without
    // further checks.
    if (!file.Has(4) || file.TakeU32() != kMagic || !file.Has(10)) {
        error = kInvalid;
        return false;
    }
    mVersion = file.TakeU32();
    mSeed = file.TakeU32();
    size_t textLength = file.TakeU16();
    if (!file.Has(textLength)) {
        error = kInvalid;
        return false;
    }
    // The text compared and shown is its first bytes up to a zero byte; the rest of a
    // longer text is passed over.
    const char* text = reinterpret_cast<const char*>(file.Take(textLength));
    size_t compared = std::min<size_t>(textLength, kMaxVersionText);
    mProductVersion.assign(text, strnlen(text, compared));
    if (mProductVersion != productVersion) {
        error = "This demo file appears to be for '" + mProductVersion + "'";
        return false;
    }
    mBookmarks.clear();
    // A version 1 file goes straight on to the demo length and ends up with no bookmarks.
    if (mVersion >= 2) {
        if (!file.Has(4)) {
            error = kInvalid;
            return false;
        }
        int32_t blockLength = int32_t(file.TakeU32());
        // The sign is tested before the cast, which would turn a negative length into a huge one.
        // A block that fills the rest of the file is refused too, because the demo length and
        // events must follow it.
        if (blockLength < 0 || size_t(blockLength) >= file.Remaining() ||
            !ReadBookmarks(file.Take(size_t(blockLength)), size_t(blockLength), mBookmarks)) {
            error = kInvalid;
            return false;
        }
    }
    // Exactly 4 bytes left would mean a demo length without any events, which is refused as well.
    if (!file.Has(4) || file.Remaining() == 4) {
        error = kInvalid;
        return false;
    }
    mDemoLength = int32_t(file.TakeU32());
    size_t events = file.Remaining();
    const uint8_t* start = file.Take(events);
    mEvents.assign(start, start + events);
    return true;
}

} // namespace Mivo
