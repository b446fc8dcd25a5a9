/*
 * Tests the compressed files of a folder storage from both sides: the library writes a file whose
 * raw bytes are then examined, or bytes built by hand are put in the folder and the library reads
 * them. The layout relied on is two little-endian 32-bit sizes, first the content's and then the
 * stream's, followed by the zlib stream. Damaged content is expected to fail at the first read and
 * not at the open, while data that cannot be stored is expected to fail at the close.
 */
#include "library/FileStg_t.h"
#include "library/PackFile_t.h"
#include "tests/library/StgTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

namespace {

using namespace stgtest;
namespace fs = std::filesystem;

class PackFileTest : public TempFolderTest {
protected:
    std::string FileBytes(const char* name)
    {
        std::ifstream in(root / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A ".cdf" file with the given header over the zlib stream of `content`.
    void MakeCdf(const char* name, uint32_t declaredSize, const std::string& content)
    {
        // compressBound gives the worst case, which is larger than small content. compress then
        // sets length to the bytes it really used, and the resize cuts the unused tail so that the
        // second header field matches the stream.
        uLongf length = compressBound(content.size());
        std::string stream(length, '\0');
        compress(reinterpret_cast<Bytef*>(stream.data()), &length, reinterpret_cast<const Bytef*>(content.data()),
                 content.size());
        stream.resize(length);
        MakeFile(name, U32(declaredSize) + U32(static_cast<uint32_t>(length)) + stream);
    }

    static std::string U32(uint32_t v)
    {
        return {char(v & 0xff), char(v >> 8 & 0xff), char(v >> 16 & 0xff), char(v >> 24)};
    }
};

uint32_t HeaderField(const std::string& bytes, int index)
{
    // Goes from the highest byte down, so index 1 reads bytes 7, 6, 5 and 4. The unsigned cast
    // keeps a byte of 0x80 or more from spreading its sign over the rest. The caller must make
    // sure the bytes are there.
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<uint8_t>(bytes[4 * index + i]);
    return v;
}

TEST_F(PackFileTest, WritesHeaderAndStreamAndReadsThemBack)
{
    StgPtr stg = Open();
    WriteAll(*stg, "digits.cdf", "0123456789");
    std::string bytes = FileBytes("digits.cdf");
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(HeaderField(bytes, 0), 10u);
    EXPECT_EQ(HeaderField(bytes, 1), bytes.size() - 8);

    FileDescr_t* d = stg->OpenFile("digits.cdf", 0);
    EXPECT_EQ(d->GetSize(), 10u);
    char out[4];
    uint32_t counts[4];
    for (uint32_t& count : counts)
        d->Read(out, 4, &count);
    EXPECT_EQ(counts[0], 4u);
    EXPECT_EQ(counts[1], 4u);
    EXPECT_EQ(counts[2], 2u);
    EXPECT_EQ(counts[3], 0u);

    struct SeekCase {
        int origin;
        int32_t offset;
        uint32_t expected;
    };
    // The cases run in order on one open file, so origin 1 starts from the previous result: 5 - 3
    // = 2. Targets past the end stop at 10, and a negative target measured from the start ends
    // there too.
    const SeekCase seeks[] = {{0, 20, 10}, {0, 5, 5}, {1, -3, 2}, {2, 0, 10}, {2, -4, 6}, {0, -1, 10}};
    for (const SeekCase& s : seeks) {
        uint32_t position = 99;
        d->Seek(s.origin, s.offset, &position);
        EXPECT_EQ(position, s.expected) << s.origin << "," << s.offset;
    }
    d->Close();
}

TEST_F(PackFileTest, OutputLargerThanOneBufferStepReadsBackWhole)
{
    // Random bytes hardly compress, so the stream stays larger than kGrowStep. The fixed seed
    // gives the same content on each run.
    std::mt19937 random(7);
    std::string noise(6'000'000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    StgPtr stg = Open();
    FileDescr_t* d = stg->OpenFile("noise.cdf", 1);
    stg->WriteFile(d, noise.data(), 5'500'000, nullptr);
    stg->WriteFile(d, noise.data() + 5'500'000, 500'000, nullptr);
    uint32_t position = 99;
    stg->Seek(d, 2, 100, &position);
    EXPECT_EQ(position, 0u); // seeking while writing changes nothing
    stg->CloseFile(d);
    EXPECT_GT(fs::file_size(root / "noise.cdf"), PackFile_t::kGrowStep);
    EXPECT_EQ(ReadAll(*stg, "noise.cdf"), noise);
}

TEST_F(PackFileTest, DamagedFilesOpenAndFailAtTheFirstRead)
{
    MakeCdf("short.cdf", 100, std::string(99, 'x')); // inflates to fewer bytes than declared
    MakeCdf("long.cdf", 98, std::string(99, 'x'));   // to more
    MakeCdf("huge.cdf", 0xFFFFFFF0u, "x");          // a size no stream this small can give
    MakeFile("header.cdf", "\x05\x00");
    StgPtr stg = Open();
    // Both an empty write and an open with no write at all must leave a file of 0 bytes, without
    // even a header.
    WriteAll(*stg, "unwritten.cdf", "");
    FileDescr_t* empty = stg->OpenFile("unwritten.cdf", 1);
    stg->CloseFile(empty);
    EXPECT_EQ(fs::file_size(root / "unwritten.cdf"), 0u);

    struct Case {
        const char* name;
        uint32_t size;
    };
    const Case cases[] = {{"short.cdf", 100}, {"long.cdf", 98}, {"huge.cdf", 0xFFFFFFF0u},
                          {"header.cdf", 0}, {"unwritten.cdf", 0}};
    for (const Case& c : cases) {
        // The size comes from the header unchecked, so even the impossible 0xFFFFFFF0 is reported
        // as it stands. A file too short for a header reports 0.
        FileDescr_t* d = stg->OpenFile(c.name, 0);
        EXPECT_EQ(d->GetSize(), c.size) << c.name;
        char byte;
        try {
            d->Read(&byte, 1, nullptr);
            ADD_FAILURE() << c.name;
        } catch (const errStg_e& e) {
            EXPECT_EQ(e.GetCode(), 15);
            EXPECT_EQ(e.GetMode(), 13);
            EXPECT_EQ(e.FileName(), c.name);
        }
        // After the failed read the descriptor is still there to be closed, but seeking in it
        // fails with a code of its own.
        EXPECT_EQ(ErrorCode([&] { d->Seek(0, 0, nullptr); }), 14);
        d->Close();
    }
}

TEST_F(PackFileTest, AFailedWriteAtCloseIsReported)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this machine";
    StgPtr dev(OpenStorageByPath("/dev", 1)); // every file compressed: written at close
    FileDescr_t* d = dev->OpenFile("full", 1);
    dev->WriteFile(d, "data", 4, nullptr);
    try {
        dev->CloseFile(d);
        FAIL() << "the lost data went unreported";
    } catch (const errStg_e& e) {
        EXPECT_EQ(e.GetCode(), 16);
        EXPECT_EQ(e.GetMode(), 7);
    }
}

TEST_F(PackFileTest, EmptyContentRoundTrips)
{
    MakeCdf("nothing.cdf", 0, "");
    StgPtr stg = Open();
    EXPECT_EQ(ReadAll(*stg, "nothing.cdf"), "");
}

} // namespace
