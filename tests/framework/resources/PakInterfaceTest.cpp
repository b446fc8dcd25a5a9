/*
 * Checks a file layer that serves names from mounted packs first and from the disk otherwise,
 * through calls shaped like those of C stdio. Most tests write a pack into a scratch folder, mount
 * it on the fixture's own interface object and read it back, so mounting has to come before the
 * opens that expect packed data. Two helpers drain a whole file, one in raw blocks and one line by
 * line, which lets pack and disk contents be compared as plain values. The last test goes through
 * the free wrapper functions and the program-wide instance instead.
 */
#include "framework/resources/PakInterface.h"

#include "framework/resources/PackFormat.h"
#include "tests/framework/resources/PakTestFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Mivo {
namespace {

using PackTool::PackSource;

TEST(NormalizePakPath, Table)
{
    // Separators become single backslashes and letters become capitals. A ".." removes the
    // component before it, while a lone "." stays as a component. A leading separator is kept, so
    // "\\A\\..\\B" gives "\\B" and not "B".
    struct Case {
        const char* name;
        const char* key;
    } cases[] = {
        {"data/x.txt", "DATA\\X.TXT"},
        {"DATA\\X.TXT", "DATA\\X.TXT"},
        {"data//x.txt", "DATA\\X.TXT"},
        {"data\\/\\x.txt", "DATA\\X.TXT"},
        {"data/./x.txt", "DATA\\.\\X.TXT"},
        {"A\\B\\..\\C", "A\\C"},
        {"\\A\\..\\B", "\\B"},
        {"//a/b", "\\A\\B"},
        {"images/", "IMAGES\\"},
        {"Ab-c_9.Png", "AB-C_9.PNG"},
        {"\xe9t\xe9.txt", "\xe9T\xe9.TXT"}, // only ASCII letters change case
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizePakPath(c.name), c.key) << c.name;
}

TEST(NormalizePakPath, FullPathBelowWorkingFolderBecomesRelative)
{
    // The working folder's prefix goes together with its separator, so the result equals the key
    // of the relative name. A full path elsewhere keeps its leading backslash and so cannot match
    // a relative entry.
    std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(NormalizePakPath(here + "/Data/x.txt"), "DATA\\X.TXT");
    EXPECT_EQ(NormalizePakPath("/elsewhere/x.txt"), "\\ELSEWHERE\\X.TXT");
}

class PakInterfaceTest : public Testing::ScratchFolderTest {
protected:
    void Mount(const std::vector<PackSource>& files, const std::string& name = "test.pak")
    {
        WritePack(name, files);
        // A fatal assertion in a helper leaves only the helper; the calling test goes on after a
        // failed mount, though it is marked as failed.
        ASSERT_TRUE(pak_.MountPackFile(name));
    }

    // Every byte of the file through FRead.
    std::string ReadAll(const std::string& name, const char* mode = "rb")
    {
        PakFileHandle* file = pak_.FOpen(name, mode);
        // The marker keeps a failed open apart from an empty file, which reads as an empty string.
        if (!file)
            return "<missing>";
        std::string bytes;
        // Deliberately small, so that longer files take several reads: 16 bytes arrive as 7, 7 and
        // 2, and the next read returns 0 and ends the loop.
        char buffer[7];
        while (size_t n = pak_.FRead(buffer, 1, sizeof buffer, file))
            bytes.append(buffer, n);
        pak_.FClose(file);
        return bytes;
    }

    // Every line of the file through FGetS.
    std::vector<std::string> ReadLines(const std::string& name, int bufferSize, const char* mode = "rt")
    {
        std::vector<std::string> lines;
        PakFileHandle* file = pak_.FOpen(name, mode);
        // A missing file and an empty one both give an empty list here, unlike in ReadAll.
        if (!file)
            return lines;
        std::vector<char> buffer(bufferSize);
        // The size passed includes the closing zero. Lines keep their newline, so a piece without
        // one is either a cut line or an unterminated last line.
        while (pak_.FGetS(buffer.data(), bufferSize, file))
            lines.emplace_back(buffer.data());
        pak_.FClose(file);
        return lines;
    }

    PakInterface pak_;
};

TEST_F(PakInterfaceTest, NamesThatNormaliseAlikeOpenTheSameEntry)
{
    Mount({{"Data\\X.txt", "pack"}});
    // The last name normalises to "\\DATA\\X.TXT": the ".." removes the first X.TXT, but the
    // leading separator stays and keeps it from matching.
    for (const char* name : {"data/x.txt", "DATA\\X.TXT", "data//x.txt", "/data/x.txt/../x.txt"})
        EXPECT_EQ(ReadAll(name), name[0] == '/' ? "<missing>" : "pack") << name;
    EXPECT_EQ(ReadAll("data/./x.txt"), "<missing>");
}

TEST_F(PakInterfaceTest, EntryStoredWithForwardSlashIsNeverFound)
{
    // Lookup turns slashes in the requested name into backslashes, but the stored name keeps its
    // own, so the first entry matches no request. Letter case is no obstacle, as the second entry
    // shows.
    Mount({{"Images/A.png", "fwd"}, {"Images\\B.png", "back"}});
    EXPECT_EQ(ReadAll("Images/A.png"), "<missing>");
    EXPECT_EQ(ReadAll("images/b.PNG"), "back");
}

TEST_F(PakInterfaceTest, OnlyReadingModesLookInThePack)
{
    Mount({{"x.txt", "pack"}});
    WriteFile("x.txt", "disk");
    for (const char* mode : {"r", "rb", "rt", "RB"})
        EXPECT_EQ(ReadAll("x.txt", mode), "pack") << mode;
    // A "+" makes the mode more than plain reading, so the pack is passed over and the disk copy
    // opens.
    EXPECT_EQ(ReadAll("x.txt", "r+b"), "disk");

    // Opening for writing empties the disk file at once. The packed entry is untouched and still
    // wins for reading.
    PakFileHandle* file = pak_.FOpen("x.txt", "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(pak_.FTell(file), 0);
    pak_.FClose(file);
    EXPECT_EQ(ReadFile("x.txt"), "");
    EXPECT_EQ(ReadAll("x.txt"), "pack");
}

TEST_F(PakInterfaceTest, ReadCountsWholeElementsAndConsumesTheRest)
{
    Mount({{"a.bin", "0123456789ABCDEF"}});
    PakFileHandle* file = pak_.FOpen("a.bin", "rb");
    ASSERT_TRUE(pak_.FSeek(file, 6, SEEK_SET) == 0);
    char buffer[12] = {};
    // From position 6 only 10 of the 12 requested bytes remain. The result counts whole elements,
    // 10 / 4 = 2, but all 10 bytes are copied and the position moves to 16.
    EXPECT_EQ(pak_.FRead(buffer, 4, 3, file), 2u);
    EXPECT_EQ(std::string(buffer, 10), "6789ABCDEF");
    EXPECT_EQ(pak_.FTell(file), 16);
    // The end is reported as soon as the position reaches it, without a failed read first as C's
    // feof would need.
    EXPECT_NE(pak_.FEof(file), 0);
    EXPECT_EQ(pak_.FRead(buffer, 1, 1, file), 0u);
    EXPECT_EQ(pak_.FRead(buffer, 0, 5, file), 0u);
    pak_.FClose(file);
}

TEST_F(PakInterfaceTest, SeeksStayInsideTheEntry)
{
    Mount({{"a.bin", "0123456789"}});
    PakFileHandle* file = pak_.FOpen("a.bin", "rb");
    // The rows share one handle, so their order matters: -3 from the end gives 7, then +2 gives 9,
    // then -20 is held at 0. Out-of-range targets are clamped and still return 0, and the unknown
    // origin 7 also returns 0, with the position at 0.
    struct Case {
        int64_t offset;
        int origin;
        int64_t position;
    } cases[] = {
        {0, SEEK_END, 10}, {-5, SEEK_SET, 0}, {25, SEEK_SET, 10}, {-3, SEEK_END, 7},
        {2, SEEK_CUR, 9},  {-20, SEEK_CUR, 0}, {4, 7, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pak_.FSeek(file, c.offset, c.origin), 0);
        EXPECT_EQ(pak_.FTell(file), c.position) << c.offset << " from " << c.origin;
    }
    pak_.FClose(file);
}

TEST_F(PakInterfaceTest, EmptyEntryIsAtItsEndAtOnce)
{
    Mount({{"empty", ""}});
    PakFileHandle* file = pak_.FOpen("empty", "rb");
    // An empty entry exists, so the open succeeds; only the reads report that there is nothing.
    ASSERT_NE(file, nullptr);
    char buffer[4];
    EXPECT_NE(pak_.FEof(file), 0);
    EXPECT_EQ(pak_.FGetC(file), -1);
    EXPECT_EQ(pak_.FGetS(buffer, 4, file), nullptr);
    pak_.FClose(file);
}

TEST_F(PakInterfaceTest, TextReadsSkipCarriageReturnsButFReadKeepsThem)
{
    std::string text = "one\r\ntwo\r\n\r\nlast";
    Mount({{"t.txt", text}});
    EXPECT_EQ(ReadLines("t.txt", 64), (std::vector<std::string>{"one\n", "two\n", "\n", "last"}));
    EXPECT_EQ(ReadAll("t.txt"), text);

    // Opened as binary, yet FGetC still drops the carriage returns: for packed files the mode
    // makes no difference to character reads.
    PakFileHandle* file = pak_.FOpen("t.txt", "rb");
    std::string chars;
    for (int c; (c = pak_.FGetC(file)) >= 0;)
        chars += static_cast<char>(c);
    EXPECT_EQ(chars, "one\ntwo\n\nlast");
    pak_.FClose(file);
}

TEST_F(PakInterfaceTest, GetsStopsOneShortOfTheBufferAndContinuesTheLine)
{
    // A buffer of 8 holds 7 characters and the closing zero. The 20 letters come as 7, 7 and 6,
    // and the newline just fits as the seventh character of the third piece.
    Mount({{"long.txt", "abcdefghijklmnopqrst\nz"}});
    EXPECT_EQ(ReadLines("long.txt", 8),
              (std::vector<std::string>{"abcdefg", "hijklmn", "opqrst\n", "z"}));
}

TEST_F(PakInterfaceTest, UngetcStepsBackWithoutReplacingTheByte)
{
    Mount({{"u", "xy"}});
    PakFileHandle* file = pak_.FOpen("u", "rb");
    // The pushed character is returned but not stored. Only the position moves back, so the next
    // read gives the entry's own 'x' and not 'q'.
    EXPECT_EQ(pak_.UnGetC('q', file), 'q'); // at 0: stays at 0
    EXPECT_EQ(pak_.FGetC(file), 'x');
    EXPECT_EQ(pak_.UnGetC('q', file), 'q');
    EXPECT_EQ(pak_.FGetC(file), 'x');
    EXPECT_EQ(pak_.FGetC(file), 'y');
    pak_.FClose(file);
}

TEST_F(PakInterfaceTest, APackCutShortWhileMountedGivesShortReadsNotAFault)
{
    // Entries far enough into the pack that the cut leaves whole pages of the old mapping
    // behind the file's new end.
    const std::string big(64 * 1024, 'b');
    Mount({{"a.bin", big}, {"b.txt", "line one\r\n" + big}});
    // Kept so that the file can be grown back to its full length at the end.
    const auto size = std::filesystem::file_size("test.pak");
    // The cut at 16 KB falls inside a.bin, which can still give its beginning, while b.txt lies
    // wholly behind it.
    std::filesystem::resize_file("test.pak", 16 * 1024);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ReadAll("a.bin"), big.substr(0, ReadAll("a.bin").size()));
    EXPECT_LT(ReadAll("a.bin").size(), big.size());
    // Empty rather than "<missing>": the open still succeeds after the cut, and only the data is
    // gone.
    EXPECT_EQ(ReadAll("b.txt"), "");
    EXPECT_TRUE(ReadLines("b.txt", 64).empty());
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("PakInterface: the pack holding b.txt is damaged: it ends early"), std::string::npos);
    // The pack is not mounted again, so this also shows that an earlier short read does not spoil
    // the entry for later opens.
    std::filesystem::resize_file("test.pak", size); // the bytes come back as zeros
    EXPECT_EQ(ReadAll("a.bin").size(), big.size());
}

TEST_F(PakInterfaceTest, LaterMountShadowsEarlierOne)
{
    Mount({{"same.txt", "first"}, {"only1.txt", "1"}}, "one.pak");
    // The different letter case shows that shadowing goes by the normalised name. Names found only
    // in the earlier pack stay reachable.
    Mount({{"SAME.TXT", "second"}}, "two.pak");
    EXPECT_EQ(ReadAll("same.txt"), "second");
    EXPECT_EQ(ReadAll("only1.txt"), "1");
}

TEST_F(PakInterfaceTest, BadPacksFailTheMountAndLeaveNothingBehind)
{
    Mount({{"keep.txt", "kept"}}, "good.pak");
    // Holds keep.txt with other contents as well as a new name, so a half-finished mount would
    // show either by shadowing the good entry or by making new.txt appear.
    std::string good = *PackTool::BuildPack({{"keep.txt", "bad"}, {"new.txt", "0123456789"}});
    // The pack's bytes are stored XORed with kScramble, so a patched byte has to be scrambled the
    // same way to read back as the value meant.
    auto scrambled = [](uint8_t plain) { return static_cast<char>(plain ^ PackFormat::kScramble); };

    std::string badMagic = good;
    badMagic[0] = scrambled(0xC1);
    std::string badVersion = good;
    badVersion[4] = scrambled(1);
    std::string dataCut = good.substr(0, good.size() - 1);
    std::string directoryCut = good.substr(0, 20);
    // The data is 3 + 10 = 13 bytes, and the end byte of the directory stands just before it, so
    // dropping 14 removes both.
    std::string noEndByte = good.substr(0, good.size() - 14); // ends just before the end byte
    std::string hugeSize = good;
    // Skips 8 bytes of magic and version, 2 bytes before the name, the 8 letters of keep.txt, and
    // then 3 to the size's highest byte. A size of 3 becomes 0x80000003, far beyond the end of the
    // file.
    hugeSize[8 + 2 + 8 + 3] = scrambled(0x80); // the top byte of the first entry's size

    std::vector<std::string> failures;
    for (const std::string& bytes : {badMagic, badVersion, dataCut, directoryCut, noEndByte, hugeSize}) {
        WriteFile("bad.pak", bytes);
        EXPECT_FALSE(pak_.MountPackFile("bad.pak"));
        EXPECT_EQ(ReadAll("keep.txt"), "kept");
        EXPECT_EQ(ReadAll("new.txt"), "<missing>");
        failures.push_back("Resource file damaged: bad.pak");
    }
    // Not added to the expected failures, whereas the empty file below is.
    EXPECT_FALSE(pak_.MountPackFile("missing.pak"));
    WriteFile("empty.pak", "");
    EXPECT_FALSE(pak_.MountPackFile("empty.pak"));
    failures.push_back("Resource file damaged: empty.pak");
    // A pack that is there but unusable is remembered, so that what it would have served is
    // not merely reported missing; a missing pack is no fault.
    EXPECT_EQ(pak_.MountFailures(), failures);

    WriteFile("bad.pak", good);
    // The same name mounts once its contents are good, so an earlier failure does not block it.
    EXPECT_TRUE(pak_.MountPackFile("bad.pak"));
    EXPECT_EQ(ReadAll("new.txt"), "0123456789");
    // Clears the remembered failures along with the packs.
    pak_.UnmountAll();
    EXPECT_TRUE(pak_.MountFailures().empty());
}

TEST_F(PakInterfaceTest, DiskFilesAreFoundWithAnySeparatorAndCase)
{
    WriteFile("Data/Sub/File.TXT", "disk\r\ntext\r\n");
    EXPECT_EQ(ReadAll("data\\sub\\file.txt"), "disk\r\ntext\r\n");
    // Text mode reads CR LF as LF on the disk as in the pack.
    EXPECT_EQ(ReadLines("DATA/SUB/FILE.TXT", 64, "rt"), (std::vector<std::string>{"disk\n", "text\n"}));
    // On the disk the mode does matter: binary line reads keep the carriage return.
    EXPECT_EQ(ReadLines("DATA/SUB/FILE.TXT", 64, "rb"), (std::vector<std::string>{"disk\r\n", "text\r\n"}));
    EXPECT_EQ(pak_.FOpen("data/missing.txt", "rb"), nullptr);
}

TEST_F(PakInterfaceTest, SameFilesReadIdenticallyFromPackAndDisk)
{
    // Steps of 7 run through all 256 byte values before repeating, so zeros, carriage returns and
    // newlines are all among the data.
    std::string binary;
    for (int i = 0; i < 600; ++i)
        binary += static_cast<char>(i * 7);
    std::string text = "line one\r\nline two\r\nno end";
    WriteFile("disk/bin.dat", binary);
    WriteFile("disk/text.txt", text);
    Mount({{"pack\\bin.dat", binary}, {"pack\\text.txt", text}});

    EXPECT_EQ(ReadAll("pack/bin.dat"), ReadAll("disk/bin.dat"));
    EXPECT_EQ(ReadAll("pack/text.txt"), ReadAll("disk/text.txt"));
    // With 4 characters to a piece, "line one" comes as "line", " one" and a lone newline. The
    // skipped carriage return must not use up space in the buffer, or the pieces would differ.
    EXPECT_EQ(ReadLines("pack/text.txt", 5), ReadLines("disk/text.txt", 5));
    for (const char* name : {"pack/bin.dat", "disk/bin.dat"}) {
        PakFileHandle* file = pak_.FOpen(name, "rb");
        pak_.FSeek(file, 0, SEEK_END);
        EXPECT_EQ(pak_.FTell(file), 600) << name;
        pak_.FClose(file);
    }
}

TEST_F(PakInterfaceTest, FindListsPackMatchesInKeyOrderThenTheDisk)
{
    // The entries are packed out of order, so the sorted result comes from the search. The '*'
    // also matches across a separator, which brings in c.png from the subfolder, and only the last
    // part of each name is reported.
    Mount({{"Images\\b.png", "bb"}, {"Images\\a.png", "a"}, {"Images\\Sub\\c.png", "c"},
           {"Images\\d.jpg", "d"}, {"Other\\e.png", "e"}});
    WriteFile("images/z.png", "zz");
    WriteFile("images/y.jpg", "y");

    PakFindData data;
    std::vector<std::string> found;
    PakFindHandle search = pak_.FindFirstFile("images/*.png", &data);
    ASSERT_NE(search, nullptr);
    // FindFirstFile has already filled data with the first match, so it is recorded before asking
    // for the next one.
    do
        found.push_back(data.fileName + ":" + std::to_string(data.fileSizeLow));
    while (pak_.FindNextFile(search, &data));
    EXPECT_TRUE(pak_.FindClose(search));
    EXPECT_EQ(found, (std::vector<std::string>{"a.png:1", "b.png:2", "c.png:1", "z.png:2"}));

    EXPECT_EQ(pak_.FindFirstFile("nothing/*.png", &data), nullptr);
    search = pak_.FindFirstFile("images\\a.png", &data); // no '*': only the disk can match
    EXPECT_EQ(search, nullptr);
}

TEST_F(PakInterfaceTest, WrappersGoThroughTheProgramInstance)
{
    ASSERT_EQ(GetPakInterface(), gPakInterface);
    WritePack("main.pak", {{"w\\x.txt", "ab\r\ncd"}});
    // Mounted on the program's instance, not on pak_, because the wrappers below take no interface
    // argument.
    ASSERT_TRUE(gPakInterface->MountPackFile("main.pak"));

    PakFileHandle* file = OpenPakFile("W/X.TXT", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(GetcPakFile(file), 'a');
    EXPECT_EQ(UngetcPakFile('a', file), 'a');
    char buffer[8];
    // After the character is put back, reading starts at 0 again. The line uses 4 stored bytes but
    // returns 3, so 2 of the 6 bytes are left for the next read.
    EXPECT_STREQ(GetsPakFile(buffer, 8, file), "ab\n");
    EXPECT_EQ(ReadPakFile(buffer, 1, 8, file), 2u);
    EXPECT_NE(EofPakFile(file), 0);
    EXPECT_EQ(SeekPakFile(file, -1, SEEK_END), 0);
    EXPECT_EQ(TellPakFile(file), 5);
    EXPECT_EQ(ClosePakFile(file), 0);

    PakFilePtr missing(OpenPakFile("w/none.txt", "rb"));
    EXPECT_EQ(missing, nullptr);
}

} // namespace
} // namespace Mivo
