// The demo file: what is written, and which damaged files are refused with which message.
#include "framework/app/demo/DemoFile.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstring>

namespace Mivo {
namespace {

// The message shared by every kind of structural damage; a wrong product version and an oversized
// file have messages of their own.
constexpr const char* kInvalid = "Invalid demo file.";

// The offsets in the tests below follow from these values. The five-character version text makes
// the fixed part 4 + 4 + 4 + 2 + 5 = 19 bytes long, so changing it moves the block length and the
// bookmark count.
DemoFile SampleFile()
{
    DemoFile file;
    file.mSeed = 0xCAFE1234;
    file.mProductVersion = "1.2.3";
    file.mBookmarks = {{"start", 10}, {"boss", 2500}};
    file.mDemoLength = 3000;
    file.mEvents = {0x11, 0x22, 0x33};
    return file;
}

// Overwrites four existing bytes, lowest byte first, without changing the size; the vector must
// already reach to at + 4.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

TEST(DemoFileTest, WrittenFileHasTheDocumentedLayoutAndReadsBack)
{
    std::vector<uint8_t> bytes = SampleFile().Write();
    // Four magic bytes, format version 2, the seed 0xCAFE1234 with its lowest byte first, then a
    // two-byte text length of 5 and the text without a terminator.
    const uint8_t head[] = {0x78, 0xEF, 0xBE, 0x42, 2, 0, 0, 0, 0x34, 0x12, 0xFE, 0xCA, 5, 0, '1', '.', '2', '.', '3'};
    ASSERT_GE(bytes.size(), sizeof head);
    EXPECT_EQ(std::memcmp(bytes.data(), head, sizeof head), 0);
    // Bookmark block: count, then (length, name, update) twice.
    size_t block = 4 + 2 + 5 + 4 + 2 + 4 + 4;
    // The block is 25 bytes, so its four-byte length shows entirely in the lowest byte.
    EXPECT_EQ(bytes[19], block);
    // Header 19, block length 4, block 25, demo length 4 and events 3 add up to 55 bytes. The
    // events have no length field of their own and run to the end of the file.
    EXPECT_EQ(bytes.size(), 19 + 4 + block + 4 + 3);
    EXPECT_EQ(bytes[bytes.size() - 3], 0x11);

    DemoFile read;
    std::string error;
    ASSERT_TRUE(read.Read(bytes.data(), bytes.size(), "1.2.3", error)) << error;
    EXPECT_EQ(read.mSeed, 0xCAFE1234u);
    ASSERT_EQ(read.mBookmarks.size(), 2u);
    EXPECT_EQ(read.mBookmarks[1].mName, "boss");
    EXPECT_EQ(read.mBookmarks[1].mUpdateNumber, 2500);
    EXPECT_EQ(read.mDemoLength, 3000);
    EXPECT_EQ(read.mEvents, (std::vector<uint8_t>{0x11, 0x22, 0x33}));
}

// In format version 1 the demo length follows the version text directly, with no bookmark block
// between them. Here it is 7, followed by a single event byte.
TEST(DemoFileTest, VersionOneFilesHaveNoBookmarkFields)
{
    std::vector<uint8_t> bytes = {0x78, 0xEF, 0xBE, 0x42, 1, 0, 0, 0, 9, 0, 0, 0, 1, 0, 'v', 7, 0, 0, 0, 0xAB};
    DemoFile read;
    std::string error;
    ASSERT_TRUE(read.Read(bytes.data(), bytes.size(), "v", error)) << error;
    EXPECT_EQ(read.mSeed, 9u);
    EXPECT_EQ(read.mDemoLength, 7);
    EXPECT_EQ(read.mEvents, (std::vector<uint8_t>{0xAB}));
}

// The file stores all 300 bytes of the text, but only the first 255 are kept for the comparison. A
// program version of 255 "a" therefore matches, while the full 300-byte text that was written does
// not. The reader still has to skip all 300 bytes to find the next field.
TEST(DemoFileTest, ALongVersionTextIsComparedOnItsFirst255Bytes)
{
    DemoFile file = SampleFile();
    file.mProductVersion = std::string(255, 'a') + std::string(45, 'b');
    std::vector<uint8_t> bytes = file.Write();
    DemoFile read;
    std::string error;
    EXPECT_TRUE(read.Read(bytes.data(), bytes.size(), std::string(255, 'a'), error)) << error;
    EXPECT_EQ(read.mDemoLength, 3000) << "the fields after the text are found at their places";
    EXPECT_FALSE(read.Read(bytes.data(), bytes.size(), file.mProductVersion, error));
    EXPECT_EQ(error, "This demo file appears to be for '" + std::string(255, 'a') + "'");
}

TEST(DemoFileTest, FilesOf256MegabytesAreRefusedBeforeTheyAreRead)
{
    // A valid file's bytes at the start of a mapping whose untouched rest costs no memory:
    // the size alone refuses it.
    const size_t size = size_t(DemoFile::kMaxFileBytes) + 1;
    void* mapping = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    std::vector<uint8_t> valid = SampleFile().Write();
    // The content is valid for version 1.2.3, so the refusal can only come from the size.
    std::memcpy(mapping, valid.data(), valid.size());
    DemoFile file;
    std::string error;
    // From here to munmap the checks are EXPECT, which carry on after a failure, so the mapping is
    // released either way.
    EXPECT_FALSE(file.Read(static_cast<const uint8_t*>(mapping), size, "1.2.3", error));
    EXPECT_EQ(error, "This demo file is too large: demo files of 256 MB or more cannot be played.");
    EXPECT_TRUE(file.mEvents.empty());
    munmap(mapping, size);

    // The limit itself is still accepted; one byte more was refused above. A size of 5 GB, which
    // needs more than 32 bits, is refused as well.
    EXPECT_TRUE(DemoFile::CheckSize(DemoFile::kMaxFileBytes, error));
    EXPECT_FALSE(DemoFile::CheckSize(uint64_t{5} << 30, error));
}

TEST(DemoFileTest, DamagedFilesAreRefusedWithTheirMessage)
{
    const std::vector<uint8_t> good = SampleFile().Write();
    // Matches the 19 bytes before the bookmark block in SampleFile's layout; the count follows the
    // four-byte length, at 23.
    const size_t blockLengthAt = 19;
    const size_t countAt = 23;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string error;
    };
    // Applies one change to a fresh copy of the good file, so each case has a single fault and
    // cases do not affect one another.
    auto with = [&](auto change) {
        std::vector<uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    // The numbers sit just past a limit. Cutting to 16 bytes ends inside the version text, which
    // covers bytes 14 to 18. A block length of 0x7FFFFFF0 added to offset 23 would exceed a signed
    // 32-bit number. The byte at countAt + 4 is the low byte of the first name's length, raised
    // from 5 to 200 in a block of 25.
    const Case cases[] = {
        {"empty", {}, kInvalid},
        {"wrong magic", with([](auto& b) { b[0] = 0x79; }), kInvalid},
        {"other product", good, "This demo file appears to be for '1.2.3'"},
        {"version text past the end", with([](auto& b) { b.resize(16); }), kInvalid},
        {"more bookmarks counted than present", with([&](auto& b) { PutU32(b, countAt, 3); }), kInvalid},
        {"negative bookmark count", with([&](auto& b) { PutU32(b, countAt, uint32_t(-1)); }), kInvalid},
        {"negative block length", with([&](auto& b) { PutU32(b, blockLengthAt, uint32_t(-8)); }), kInvalid},
        {"block longer than the file", with([&](auto& b) { PutU32(b, blockLengthAt, 0x7FFFFFF0); }), kInvalid},
        {"bookmark name past the block", with([&](auto& b) { b[countAt + 4] = 200; }), kInvalid},
        {"no event bytes", with([](auto& b) { b.resize(b.size() - 3); }), kInvalid},
    };
    for (const Case& c : cases) {
        DemoFile read;
        std::string error;
        // The file is undamaged in the "other product" case; there the version asked for is what
        // differs.
        std::string version = std::string(c.name) == "other product" ? "2.0" : "1.2.3";
        EXPECT_FALSE(read.Read(c.bytes.data(), c.bytes.size(), version, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

} // namespace
} // namespace Mivo
