/*
 * Exercises folder-backed storages against a real temporary directory, acting through the storage
 * interface and then checking the disk with std::filesystem. Tests lay out files with MakeFile or
 * write them through a storage, and pass paths in mixed case with either slash. Failures are
 * compared by the numeric code in errStg_e, and in places by its mode, which tells the failing
 * operation. Descriptors from OpenFile go back through CloseFile on the same storage. The last
 * tests add a memory storage as a copy partner and look at files that are packed on disk.
 */
#include "library/FileStg_t.h"
#include "library/MemStg_t.h"
#include "tests/library/StgTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace stgtest;
namespace fs = std::filesystem;

class FileStgTest : public TempFolderTest {};

// Enumerate appends to its output, so each call here starts from a fresh vector. The names keep
// the order the storage gave them, which means the exact comparisons below also fix that order.
std::vector<std::string> List(Stg_t& stg, const char* pattern, bool files, bool dirs)
{
    std::vector<std::string> out;
    stg.Enumerate(pattern, files, dirs, out);
    return out;
}

// The two paths differ in case, slash direction and a trailing separator, yet must lead to one
// object. The holder count goes to 2 with the second open and back to 1 with the first Release, so
// each open needs its own Release.
TEST_F(FileStgTest, RegistrySharesOneStoragePerFolderAndCountsHolders)
{
    fs::create_directories(root / "Game" / "Sounds");
    std::string upper = root.string() + "/Game/Sounds";
    std::string lower = NormalizePath(root.string()) + "\\game\\sounds\\";
    Stg_t* first = OpenStorageByPath(upper.c_str(), 0);
    Stg_t* second = OpenStorageByPath(lower.c_str(), 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->RefCount(), 2);
    EXPECT_FALSE(first->CompressAll()); // the later open's flag is ignored
    first->Release();
    EXPECT_EQ(second->RefCount(), 1);
    second->Release();

    // With both holders gone, a reopen counts from 1 again instead of carrying on from the earlier
    // holders.
    Stg_t* again = OpenStorage(upper, 0);
    EXPECT_EQ(again->RefCount(), 1);
    again->Release();
    // OpenStorage answers an empty path with null, whereas OpenStorageByPath turns an empty or
    // null path into a memory storage.
    EXPECT_EQ(OpenStorage("", 0), nullptr);
}

TEST_F(FileStgTest, FactoryCreatesTheFolderChainOrReturnsNull)
{
    StgPtr made = Open("new/deep/folder");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(fs::is_directory(root / "new" / "deep" / "folder"));
    EXPECT_EQ(made->Path(), NormalizePath(root.string() + "/new/deep/folder"));

    MakeFile("plain", "x");
    EXPECT_EQ(Open("plain/below"), nullptr); // a file stands where a folder must go
}

TEST_F(FileStgTest, OpensFilesWhateverTheCaseAndReusesSubStorages)
{
    MakeFile("Sub/Voice.WAV", "RIFF");
    StgPtr stg = Open();
    EXPECT_EQ(ReadAll(*stg, "SUB/voice.wav"), "RIFF");
    // The descriptor's name is lower case and has lost its folder part, while its owner is the
    // storage that OpenFile was called on, not the sub storage for "Sub".
    FileDescr_t* d = stg->OpenFile("Sub/Voice.WAV", 0);
    EXPECT_EQ(d->name, "voice.wav");
    EXPECT_EQ(d->owner, stg.get());
    stg->CloseFile(d);
    EXPECT_EQ(stg->OpenStoragePath("sub", 0)->Name(), "sub");
    // Comparing pointers is enough here: asking for a sub storage again, in another case, must
    // return the existing object and not a second one for the same folder.
    EXPECT_EQ(stg->OpenStoragePath("SUB", 0), stg->OpenStoragePath("sub", 0));
}

TEST_F(FileStgTest, WritingCreatesFoldersReadingDoesNot)
{
    StgPtr stg = Open();
    try {
        // The walk stops at the first missing folder, so the error names "new" and the storage in
        // which it was looked up, not the whole path or the file at its end.
        stg->OpenFile("new/dir/a.txt", 0);
        FAIL();
    } catch (const errStg_e& e) {
        EXPECT_EQ(e.GetCode(), 3);
        EXPECT_EQ(e.GetMode(), 13);
        EXPECT_EQ(e.FileName(), "new");
        EXPECT_EQ(e.StorageName(), stg->Path());
    }
    WriteAll(*stg, "new/dir/a.txt", "hello");
    EXPECT_TRUE(fs::is_regular_file(root / "new" / "dir" / "a.txt"));
    EXPECT_EQ(ReadAll(*stg, "new\\dir\\a.txt"), "hello");

    // Writing over an existing (even read-only) file empties it first.
    fs::permissions(root / "new" / "dir" / "a.txt", fs::perms::owner_read);
    // The new text is shorter on purpose: without emptying the file first, "hi" written over
    // "hello" would read back as "hillo".
    WriteAll(*stg, "new/dir/a.txt", "hi");
    EXPECT_EQ(ReadAll(*stg, "new/dir/a.txt"), "hi");
}

TEST_F(FileStgTest, DescriptorOperationsAndTheirErrors)
{
    MakeFile("data.bin", "0123456789");
    StgPtr stg = Open();
    FileDescr_t* d = stg->OpenFile("data.bin", 0);
    EXPECT_EQ(stg->GetSize(d), 10u);
    uint32_t position = 0;
    // Origin 2 counts from the end, so a size of 10 and an offset of -3 give position 7.
    stg->Seek(d, 2, -3, &position);
    EXPECT_EQ(position, 7u);
    stg->Seek(d, 9, 4, &position); // unknown origin counts from the start
    EXPECT_EQ(position, 4u);
    char out[8];
    uint32_t count = 0;
    // Only 6 bytes remain after position 4, so a request for 8 succeeds with a count of 6. A short
    // read is not an error, and callers must use the count.
    stg->ReadFile(d, out, 8, &count);
    EXPECT_EQ(std::string(out, count), "456789");
    EXPECT_EQ(ErrorCode([&] { stg->Seek(d, 0, -1, nullptr); }), 14);
    EXPECT_EQ(ErrorCode([&] { stg->WriteFile(d, "x", 1, nullptr); }), 6);
    // Reading depends on the descriptor's kind, and a value it does not know gives code 22. The
    // real kind is put back before CloseFile, which must see the descriptor as it was opened.
    d->kind = 7;
    EXPECT_EQ(ErrorCode([&] { stg->ReadFile(d, out, 1, nullptr); }), 22);
    d->kind = FileDescr_t::kPlain;
    stg->CloseFile(d);

    // Code 2 is the same for each null descriptor, so the mode is what tells which operation
    // refused it.
    struct NullCase {
        int mode;
        std::function<void()> call;
    };
    const NullCase nulls[] = {
        {7, [&] { stg->CloseFile(nullptr); }},
        {8, [&] { stg->ReadFile(nullptr, out, 1, nullptr); }},
        {9, [&] { stg->WriteFile(nullptr, out, 1, nullptr); }},
        {2, [&] { stg->Seek(nullptr, 0, 0, nullptr); }},
        {3, [&] { stg->GetSize(nullptr); }},
    };
    for (const NullCase& c : nulls) {
        try {
            c.call();
            ADD_FAILURE() << "mode " << c.mode;
        } catch (const errStg_e& e) {
            EXPECT_EQ(e.GetCode(), 2);
            EXPECT_EQ(e.GetMode(), c.mode);
        }
    }
}

TEST_F(FileStgTest, RefusedNames)
{
    MakeFile("inside.txt", "x");
    // This file lies next to root and really exists, so code 2 for it comes from refusing ".." and
    // not from a missing file, which has the same code.
    MakeFile("../outside_of_storage.txt", "secret");
    StgPtr stg = Open();
    struct Case {
        std::function<void()> call;
        int code;
    };
    // The path "a/../../x.txt" enters a, returns to the root and then steps above it, so checking
    // only the start of a path would let it through. Deleting a missing file gives 18 here, while
    // a memory storage accepts it silently.
    const Case cases[] = {
        {[&] { stg->OpenFile("", 0); }, 2},
        {[&] { stg->OpenFile("missing.txt", 0); }, 2},
        {[&] { stg->OpenFile("..\\outside_of_storage.txt", 0); }, 2},
        {[&] { stg->OpenFile("a/../../x.txt", 1); }, 2},
        {[&] { stg->OpenStoragePath("..", 0); }, 2},
        {[&] { stg->DeleteFile("../outside_of_storage.txt"); }, 2},
        {[&] { stg->OpenFile("sound.cda", 1); }, 22},
        {[&] { stg->TestFilePresent(""); }, 2},
        {[&] { stg->OpenStoragePath("", 0); }, 2},
        {[&] { stg->DeleteFile("missing.txt"); }, 18},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ErrorCode(cases[i].call), cases[i].code) << "case " << i;
    EXPECT_TRUE(fs::exists(root.parent_path() / "outside_of_storage.txt"));
    // The name is refused before anything is created, even though the file was opened for writing.
    EXPECT_FALSE(fs::exists(root / "sound.cda"));
    // The file is outside root, so the test removes it itself.
    fs::remove(root.parent_path() / "outside_of_storage.txt");
}

TEST_F(FileStgTest, PresenceTestsTellFilesFromFolders)
{
    MakeFile("Dir/File.txt", "x");
    StgPtr stg = Open();
    EXPECT_TRUE(stg->TestFilePresent("dir/file.txt"));
    EXPECT_FALSE(stg->TestFilePresent("dir"));
    EXPECT_TRUE(stg->TestDirPresent("DIR"));
    EXPECT_FALSE(stg->TestDirPresent("dir/file.txt"));
    stg->CreateDir("made/one/two");
    EXPECT_TRUE(fs::is_directory(root / "made" / "one" / "two"));
    EXPECT_NO_THROW(stg->CreateDir("made/one"));
}

TEST_F(FileStgTest, EnumerateListsLowerCaseNamesByKind)
{
    MakeFile("A.TXT", "");
    MakeFile("b.txt", "");
    MakeFile("c.wav", "");
    MakeFile("Sub/inner.txt", "");
    StgPtr stg = Open();
    EXPECT_EQ(List(*stg, "*", true, false), (std::vector<std::string>{"a.txt", "b.txt", "c.wav"}));
    EXPECT_EQ(List(*stg, "*", false, true), (std::vector<std::string>{"sub"}));
    EXPECT_EQ(List(*stg, "*.TXT", true, false), (std::vector<std::string>{"a.txt", "b.txt"}));
    // Names come back without the folder part of the pattern: "inner.txt", not "sub/inner.txt".
    EXPECT_EQ(List(*stg, "sub/*.*", true, true), (std::vector<std::string>{"inner.txt"}));
    // A missing folder simply lists nothing, unlike a memory storage, which throws code 3.
    EXPECT_TRUE(List(*stg, "missing/*", true, true).empty());

    std::vector<std::string> kept{"earlier"};
    stg->Enumerate("?.wav", true, false, kept);
    EXPECT_EQ(kept, (std::vector<std::string>{"earlier", "c.wav"}));
}

TEST_F(FileStgTest, DeletesFilesFoldersAndTrees)
{
    MakeFile("keep/a.txt", "1");
    MakeFile("keep/sub/b.txt", "2");
    MakeFile("keep/sub/deeper/c.txt", "3");
    MakeFile("elsewhere/precious.txt", "do not follow");
    // The link sits inside the tree to be deleted but points outside it. DeleteTree has to remove
    // the link itself and leave the target's files alone.
    fs::create_directory_symlink(root / "elsewhere", root / "keep" / "sub" / "link");
    StgPtr stg = Open();

    stg->DeleteFile("keep/a.txt");
    EXPECT_FALSE(fs::exists(root / "keep" / "a.txt"));
    EXPECT_EQ(ErrorCode([&] { stg->DeleteDir("keep"); }), 3); // not empty

    // DeleteTree empties the folder but keeps the folder itself, which is why DeleteDir can
    // succeed only afterwards.
    Stg_t* keep = stg->OpenStoragePath("keep", 0);
    keep->DeleteTree();
    EXPECT_TRUE(fs::is_directory(root / "keep"));
    EXPECT_TRUE(fs::is_empty(root / "keep"));
    EXPECT_EQ(ReadAll(*stg, "elsewhere/precious.txt"), "do not follow");

    stg->DeleteDir("keep");
    EXPECT_FALSE(fs::exists(root / "keep"));
}

TEST_F(FileStgTest, DeleteRetriesThroughThePrompt)
{
    MakeFile("full/x.txt", "");
    StgPtr stg = Open();
    int asked = 0;
    // Returning true asks for another attempt. The callback removes the file that blocks the first
    // one, so the second succeeds and the prompt is shown once.
    SetStgDeletePrompt([&](const std::string& text, const std::string& caption) {
        ++asked;
        EXPECT_EQ(caption, "Cannot delete Directory");
        EXPECT_EQ(text, (root / "full").string());
        fs::remove(root / "full" / "x.txt"); // the user makes room, then retries
        return true;
    });
    stg->DeleteDir("full");
    // The callback refers to this test's local variables, so it must be taken out before they go
    // out of scope.
    SetStgDeletePrompt(nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(fs::exists(root / "full"));
}

TEST_F(FileStgTest, FoldersNamedSvnAreNeverDeleted)
{
    MakeFile("work/.svn/entries", "x");
    StgPtr stg = Open();
    // The folder is not empty, which would give code 3 for another name. Here the call returns
    // quietly, so a caller cannot tell from it that nothing was deleted.
    EXPECT_NO_THROW(stg->DeleteDir("work/.svn"));
    stg->OpenStoragePath("work/.svn", 0)->DeleteTree();
    EXPECT_TRUE(fs::exists(root / "work" / ".svn" / "entries"));
}

TEST_F(FileStgTest, CopiesTreesBetweenDiskAndMemory)
{
    MakeFile("src/One.txt", "1");
    MakeFile("src/Dir/Two.txt", "22");
    MakeFile("src/Dir/Deeper/three.txt", "333");
    StgPtr source = Open("src");
    StgPtr memory(OpenStorageByPath(nullptr, 0));
    StgPtr target = Open("dst");

    // The tree goes from disk to memory and back to disk, and names arrive in lower case:
    // "One.txt" ends up as "one.txt".
    source->CopyTreeTo(memory.get());
    memory->CopyTreeTo(target.get());
    EXPECT_EQ(ReadAll(*target, "dir/deeper/three.txt"), "333");
    EXPECT_TRUE(fs::is_regular_file(root / "dst" / "one.txt"));
    EXPECT_TRUE(fs::is_regular_file(root / "dst" / "dir" / "two.txt"));

    // Copies into the same folder, reached by another spelling, do nothing.
    Stg_t* sameAgain = source->OpenStoragePath("dir", 0);
    StgPtr direct = Open("SRC/DIR");
    EXPECT_TRUE(Stg_t::IsSameStorage(sameAgain, direct.get()));
    EXPECT_NO_THROW(direct->CopyTreeTo(sameAgain));

    // A file that exists at the top stops the tree copy before it is copied.
    WriteAll(*source, "one.txt", "new");
    EXPECT_EQ(ErrorCode([&] { source->CopyTreeTo(target.get()); }), 20);
    EXPECT_EQ(ReadAll(*target, "one.txt"), "1");
}

TEST_F(FileStgTest, CompressedFilesByNameOrByStorage)
{
    StgPtr stg = Open();
    WriteAll(*stg, "packed.cdf", "compressed text");
    EXPECT_EQ(ReadAll(*stg, "PACKED.CDF"), "compressed text");
    EXPECT_EQ(fs::file_size(root / "packed.cdf") > 8, true);

    // The ending on the folder part is enough to pack the files below it, whatever their own names
    // are.
    WriteAll(*stg, "store.cdf/plain-name.txt", "inside");
    FileDescr_t* d = stg->OpenFile("store.cdf/plain-name.txt", 0);
    EXPECT_EQ(d->kind, FileDescr_t::kCompressed);
    stg->CloseFile(d);

    // Here the flag given to the storage decides, as neither "all" nor "x.txt" has the telling
    // ending.
    Stg_t* all = stg->CreateStoragePath("all", 1);
    WriteAll(*all, "x.txt", "squeezed");
    d = all->OpenFile("x.txt", 0);
    EXPECT_EQ(d->kind, FileDescr_t::kCompressed);
    all->CloseFile(d);
    EXPECT_EQ(ReadAll(*all, "x.txt"), "squeezed");
    // Going through the parent must unpack the file too, or the caller would get the packed bytes.
    EXPECT_EQ(ReadAll(*stg, "all/x.txt"), "squeezed");
}

} // namespace
