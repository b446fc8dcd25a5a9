/*
 * Checks packing, listing and unpacking through PackTool, and that the file layer reads a pack
 * made that way exactly as it reads loose files. Files are written into a scratch folder, packed
 * or put into a hand-made pack, and the results are compared by bytes, by names or by error text,
 * where an empty string means success. The extraction tests also look at what is left on disk
 * after a refusal or a failure.
 */
#include "tools/pack/PackTool.h"

#include "framework/resources/PakInterface.h"
#include "tests/framework/resources/PakTestFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace Mivo {
namespace {

class PackToolTest : public Testing::ScratchFolderTest {
protected:
    // The 1000 binary bytes take on all 256 values, since steps of 31 visit each one before
    // repeating, so zeros, CR and LF are among them. With the mixed line endings of Readme.txt
    // this shows up any text-mode translation.
    std::map<std::string, std::string> Sample()
    {
        std::string binary;
        for (int i = 0; i < 1000; ++i)
            binary += static_cast<char>(i * 31 + 5);
        return {{"properties/resources.xml", "<ResourceManifest/>\r\n"},
                {"images/Title.png", binary},
                {"images/sub/empty.bin", ""},
                {"Readme.txt", "a\r\nb\n"}};
    }
};

TEST_F(PackToolTest, CreateListExtractRoundTripByteForByte)
{
    auto files = Sample();
    for (const auto& [name, bytes] : files)
        WriteFile("in/" + name, bytes);

    ASSERT_EQ(PackTool::CreatePack("out.pak", "in"), "");
    std::ostringstream listing;
    ASSERT_EQ(PackTool::ListPack("out.pak", listing), "");
    std::istringstream lines(listing.str());
    std::vector<std::string> names;
    // Splitting at white space works because no sample name holds a space.
    for (std::string size, time, name; lines >> size >> time >> name;) {
        names.push_back(name);
        EXPECT_NE(time, "0");
    }
    // Names come out with backslashes and in byte order, capitals first: "Readme.txt" precedes
    // "images", and "Title.png" precedes "sub".
    EXPECT_EQ(names, (std::vector<std::string>{"Readme.txt", "images\\Title.png", "images\\sub\\empty.bin",
                                               "properties\\resources.xml"}));

    ASSERT_EQ(PackTool::ExtractPack("out.pak", "back"), "");
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(ReadFile("back/" + name), bytes) << name;
}

TEST_F(PackToolTest, FilesLoadIdenticallyFromThePackAndFromTheDisk)
{
    for (const auto& [name, bytes] : Sample())
        WriteFile(name, bytes);
    std::string pack = folder_.string() + ".pak"; // outside the folder it packs
    ASSERT_EQ(PackTool::CreatePack(pack, "."), "");
    PakInterface packed;
    ASSERT_TRUE(packed.MountPackFile(pack));
    // Nothing is mounted here, so the same names must be found as loose files.
    PakInterface disk;

    // The size is the position at the end, so empty.bin asks for 0 bytes and must get 0. A failed
    // open is recorded with EXPECT because ASSERT cannot be used in a lambda that returns a
    // string.
    auto readAll = [](PakInterface& layer, const std::string& name) {
        PakFileHandle* file = layer.FOpen(name, "rb");
        EXPECT_NE(file, nullptr) << name;
        if (!file)
            return std::string();
        layer.FSeek(file, 0, SEEK_END);
        std::string bytes(static_cast<size_t>(layer.FTell(file)), '\0');
        layer.FSeek(file, 0, SEEK_SET);
        EXPECT_EQ(layer.FRead(bytes.data(), 1, bytes.size(), file), bytes.size());
        layer.FClose(file);
        return bytes;
    };
    for (const auto& [name, bytes] : Sample()) {
        EXPECT_EQ(readAll(packed, name), bytes) << name;
        EXPECT_EQ(readAll(disk, name), bytes) << name;
    }
    std::filesystem::remove(pack);
}

TEST_F(PackToolTest, ExtractRefusesNamesThatLeaveTheFolder)
{
    WritePack("evil.pak", {{"ok.txt", "fine"}, {"..\\escape.txt", "bad"}});
    EXPECT_NE(PackTool::ExtractPack("evil.pak", "out"), "");
    // The harmless entry comes first in the pack, so its absence shows that the refusal comes
    // before anything is written.
    EXPECT_FALSE(std::filesystem::exists("out/ok.txt"));
    EXPECT_FALSE(std::filesystem::exists("escape.txt"));
}

TEST_F(PackToolTest, ExtractRefusesLinksInTheTargetFolder)
{
    namespace fs = std::filesystem;
    WriteFile("outside/victim.txt", "keep");
    fs::create_directories("out");
    fs::create_symlink(fs::absolute("outside"), "out/sub");
    fs::create_symlink(fs::absolute("outside/victim.txt"), "out/file.txt");
    struct Case {
        std::vector<PackTool::PackSource> entries;
        std::string error;
    } cases[] = {
        {{{"a.txt", "new"}, {"sub\\victim.txt", "evil"}}, "refusing to write through the link out/sub"},
        {{{"a.txt", "new"}, {"file.txt", "evil"}}, "refusing to write through the link out/file.txt"},
    };
    // Both cases share one target folder. a.txt precedes the linked entry, so it would exist if
    // writing began before the links were found.
    for (const Case& c : cases) {
        WritePack("links.pak", c.entries);
        EXPECT_EQ(PackTool::ExtractPack("links.pak", "out"), c.error);
        EXPECT_EQ(ReadFile("outside/victim.txt"), "keep");
        EXPECT_FALSE(fs::exists("out/a.txt"));
    }
}

TEST_F(PackToolTest, AFailedExtractRemovesWhatItMade)
{
    namespace fs = std::filesystem;
    WriteFile("out/old.txt", "old");
    // "x" is written as a file, so the folder "x" of the next entry cannot be made.
    WritePack("clash.pak", {{"new\\a.txt", "a"}, {"old.txt", "replaced"}, {"x", "file"}, {"x\\y.txt", "b"}});
    EXPECT_EQ(PackTool::ExtractPack("clash.pak", "out"), "cannot make the folder out/x");
    EXPECT_FALSE(fs::exists("out/new"));
    EXPECT_FALSE(fs::exists("out/x"));
    // Only what the extraction created is undone: a file it overwrote keeps the new contents.
    EXPECT_EQ(ReadFile("out/old.txt"), "replaced");
    EXPECT_EQ(std::distance(fs::directory_iterator("out"), fs::directory_iterator()), 1);

    // Here the extraction makes the target folder itself, so that must go too.
    EXPECT_NE(PackTool::ExtractPack("clash.pak", "fresh"), "");
    EXPECT_FALSE(fs::exists("fresh"));
}

TEST_F(PackToolTest, BadInputGivesAnError)
{
    std::ostringstream out;
    EXPECT_EQ(PackTool::ListPack("missing.pak", out), "cannot read missing.pak");
    WriteFile("junk.pak", "not a pack at all");
    EXPECT_EQ(PackTool::ListPack("junk.pak", out), "junk.pak is not a valid pack");
    EXPECT_EQ(PackTool::ExtractPack("junk.pak", "x"), "junk.pak is not a valid pack");
    EXPECT_EQ(PackTool::CreatePack("x.pak", "no-such-folder"), "cannot list no-such-folder");
}

} // namespace
} // namespace Mivo
