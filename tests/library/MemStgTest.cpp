/*
 * Checks in-memory files at three levels: a free-standing descriptor, the growing buffer, and
 * whole storages with folders, wildcards, deletion and copying. Written files stay in their
 * storage after CloseFile, so the storage tests write first and then find the data again by path.
 * An open descriptor blocks a second open and deletion, which makes the order of opening and
 * closing matter. Some error codes differ from those a folder storage gives for the same call.
 */
#include "library/MemStg_t.h"
#include "library/errStg_e.h"
#include "tests/library/StgTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace stgtest;

// The empty path is what selects a memory storage.
StgPtr NewMemory() { return StgPtr(OpenStorageByPath("", 0)); }

TEST(MemFileDescrTest, FreeStandingDescriptorReadsAndSeeks)
{
    const char digits[] = "0123456789";
    auto d = CreateMemoryFileDescr(digits, 10, 0);
    char out[4];
    uint32_t count = 99;
    uint32_t counts[3];
    // Ten bytes read four at a time give 4, 4 and then 2, the last read being cut short without an
    // error.
    for (uint32_t& c : counts) {
        d->Read(out, 4, &count);
        c = count;
    }
    EXPECT_EQ(counts[0], 4u);
    EXPECT_EQ(counts[1], 4u);
    EXPECT_EQ(counts[2], 2u);

    uint32_t position = 99;
    // A target past the end is not clamped to 10: the position goes back to 0. Seeking to exactly
    // 10 is valid, and a read from there reports 0 bytes.
    d->Seek(0, 11, &position);
    EXPECT_EQ(position, 0u);
    d->Seek(0, 10, &position);
    EXPECT_EQ(position, 10u);
    d->Read(out, 4, &count);
    EXPECT_EQ(count, 0u);
    d->Seek(2, -3, &position);
    EXPECT_EQ(position, 7u);
    EXPECT_EQ(d->GetSize(), 10u);

    d->Close(); // frees the buffer; the descriptor stays and reads nothing
    // The preset 77 separates two outcomes: at the end of the data a read sets the count to 0, but
    // after Close it leaves the count untouched.
    count = 77;
    d->Read(out, 4, &count);
    EXPECT_EQ(count, 77u);
}

TEST(MemFileDescrTest, NullDescriptorsAreRefused)
{
    uint8_t byte;
    try {
        ReadFileChecked(nullptr, &byte, 1, nullptr);
        FAIL();
    } catch (const errStg_e& e) {
        EXPECT_EQ(e.GetCode(), 2);
        EXPECT_EQ(e.GetMode(), 8);
    }
    EXPECT_EQ(ErrorCode([] { GetFileSizeChecked(nullptr); }), 2);
}

// Capacity starts at 1 even for no data, since doubling 0 would never grow. Five bytes take it
// through 2 and 4 to 8. Writing "X" at position 2 then ends the file at 3, dropping "de".
TEST(MemFileBufferTest, GrowsByDoublingAndCutsAtWriteEnd)
{
    MemFileBuffer buffer(nullptr, 0, true);
    EXPECT_EQ(buffer.capacity, 1u);
    ASSERT_TRUE(buffer.Write("abcde", 5, nullptr));
    EXPECT_EQ(buffer.capacity, 8u);
    buffer.Seek(0, 2, nullptr);
    ASSERT_TRUE(buffer.Write("X", 1, nullptr));
    EXPECT_EQ(buffer.size, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data), 3), "abX");
}

TEST(MemFileBufferTest, RefusesToGrowPastTheCap)
{
    MemFileBuffer buffer("abc", 3, true);
    // Two bytes from here would end one past the cap. The write must be refused before anything
    // changes, so count, size and capacity keep their values.
    buffer.position = MemFileBuffer::kMaxCapacity - 1;
    uint32_t count = 5;
    EXPECT_FALSE(buffer.Write("xy", 2, &count));
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(buffer.size, 3u);
    EXPECT_EQ(buffer.capacity, 4u);
}

TEST(MemStgTest, FilesAreCreatedInSubStoragesAndKeptAfterClose)
{
    StgPtr mem = NewMemory();
    EXPECT_EQ(mem->Name(), "Mem");
    EXPECT_EQ(mem->IsMemory(), 1);
    WriteAll(*mem, "A/B.txt", "xyz");
    EXPECT_TRUE(mem->TestDirPresent("a"));
    EXPECT_TRUE(mem->TestFilePresent("a\\b.TXT"));
    EXPECT_FALSE(mem->TestFilePresent("b.txt"));

    FileDescr_t* d = mem->OpenFile("a/b.txt", 0);
    char out[10];
    uint32_t count = 0;
    mem->ReadFile(d, out, 10, &count);
    EXPECT_EQ(std::string(out, count), "xyz");
    // The -1 means that no error was thrown. A folder storage gives code 6 for writing to a file
    // opened for reading.
    EXPECT_EQ(ErrorCode([&] { mem->WriteFile(d, "q", 1, nullptr); }), -1); // created writable, stays so
    mem->CloseFile(d);
    EXPECT_EQ(mem->OpenStoragePath("a", 0)->Path(), "Mem\\a");
}

TEST(MemStgTest, OpenErrors)
{
    StgPtr mem = NewMemory();
    WriteAll(*mem, "f.bin", "1");
    FileDescr_t* d = mem->OpenFile("f.bin", 0);
    // A file that is already open gives the same code as one that is missing, so code 10 alone
    // does not tell a caller which it was.
    EXPECT_EQ(ErrorCode([&] { mem->OpenFile("F.BIN", 0); }), 10); // already open
    mem->CloseFile(d);
    EXPECT_EQ(mem->OpenFile("f.bin", 0), d); // same descriptor, from position 0

    struct Case {
        const char* name;
        int write;
        int code;
    };
    // A missing file gives 10 but a missing folder on the way gives 3. The name ending in
    // separators leaves no file name, and ".." is refused even when writing.
    const Case cases[] = {
        {"missing.bin", 0, 10}, {"", 0, 2}, {"dir\\\\", 1, 2}, {"nodir/x.bin", 0, 3}, {"../x.bin", 1, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorCode([&] { mem->OpenFile(c.name, c.write); }), c.code) << c.name;
    EXPECT_EQ(ErrorCode([&] { mem->WriteFile(nullptr, "x", 1, nullptr); }), 2);
}

TEST(MemStgTest, EnumerateMatchesMemoryWildcards)
{
    StgPtr mem = NewMemory();
    for (const char* name : {"snd01.wav", "snd1x.wav", "readme", "a"})
        WriteAll(*mem, name, "");
    mem->CreateDir("Sub");

    auto list = [&](const char* pattern, bool files, bool dirs) {
        std::vector<std::string> out;
        mem->Enumerate(pattern, files, dirs, out);
        return out;
    };
    // Folders come before files, and files keep the order of their creation instead of being
    // sorted. The pattern "*.*" also matches names without a dot, such as "readme".
    EXPECT_EQ(list("*.*", true, true), (std::vector<std::string>{"sub", "snd01.wav", "snd1x.wav", "readme", "a"}));
    // Each # stands for one digit, so "snd1x.wav" fails at the x.
    EXPECT_EQ(list("snd##.wav", true, false), (std::vector<std::string>{"snd01.wav"}));
    EXPECT_EQ(list("a*", true, false), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(list("ab?", true, false).empty());
    EXPECT_EQ(list("*", false, true), (std::vector<std::string>{"sub"}));
    EXPECT_EQ(ErrorCode([&] { list("missing\\*", true, true); }), 3);
}

TEST(MemStgTest, DeletingFilesAndFolders)
{
    StgPtr mem = NewMemory();
    // The same name exists at both levels, so deleting "a/b.txt" shows that the path picks the
    // right folder.
    WriteAll(*mem, "b.txt", "top");
    WriteAll(*mem, "a/b.txt", "sub");
    mem->DeleteFile("a/b.txt");
    EXPECT_FALSE(mem->TestFilePresent("a/b.txt"));
    EXPECT_TRUE(mem->TestFilePresent("b.txt"));
    EXPECT_NO_THROW(mem->DeleteFile("a/none.txt"));
    mem->DeleteTree(); // does nothing in memory
    EXPECT_TRUE(mem->TestFilePresent("b.txt"));

    // An open file cannot be deleted, alone or with its folder, so no descriptor dangles.
    FileDescr_t* open = mem->OpenFile("a/c.txt", 1);
    EXPECT_EQ(ErrorCode([&] { mem->DeleteFile("a/c.txt"); }), 11);
    EXPECT_EQ(ErrorCode([&] { mem->DeleteDir("a"); }), 11);
    mem->CloseFile(open);
    mem->DeleteDir("a");
    EXPECT_FALSE(mem->TestDirPresent("a"));
    // The folder itself is gone now, which is an error, whereas a missing file in an existing
    // folder was accepted above.
    EXPECT_EQ(ErrorCode([&] { mem->DeleteFile("a/c.txt"); }), 3);
}

TEST(MemStgTest, CopiesBetweenMemoryStorages)
{
    StgPtr from = NewMemory();
    StgPtr to = NewMemory();
    WriteAll(*from, "one.txt", "1");
    WriteAll(*from, "dir/two.txt", "22");
    WriteAll(*from, "dir/deeper/three.txt", "333");
    from->CopyTreeTo(to.get());
    EXPECT_EQ(ReadAll(*to, "dir/deeper/three.txt"), "333");
    EXPECT_EQ(ReadAll(*to, "one.txt"), "1");

    // A second tree copy stops at the first file that exists; CopyFilesTo overwrites.
    WriteAll(*from, "one.txt", "changed");
    EXPECT_EQ(ErrorCode([&] { from->CopyTreeTo(to.get()); }), 20);
    from->CopyFilesTo(to.get(), "DIR");
    EXPECT_EQ(ReadAll(*to, "one.txt"), "changed");

    from->CopyTreeTo(from.get()); // the same storage: nothing happens
    // Both storages are named "Mem", so the comparison cannot rest on the name.
    EXPECT_FALSE(Stg_t::IsSameStorage(from.get(), to.get()));
}

} // namespace
