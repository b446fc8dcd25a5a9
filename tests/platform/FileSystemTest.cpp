/*
 * Checks path lookup that ignores letter case and separator style, along with renaming, listing
 * and the choice of home folders, against real files on disk. The fixture builds Data/Sub/File.TXT
 * under the temporary folder before a test and deletes the tree afterwards, so a test may rename
 * and remove entries freely. Arguments are spelt in the wrong case or with backslashes, while the
 * expected paths carry the spelling on disk. The two tests without the fixture work on
 * process-wide environment variables, so each sets or clears the ones its result depends on.
 */
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = std::filesystem::temp_directory_path() /
               ("mivo_fs_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left its tree behind; removing a path that
        // does not exist does nothing.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Data" / "Sub");
        std::ofstream(root / "Data" / "Sub" / "File.TXT") << "x";
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::string Root() const { return root.string(); }

    std::filesystem::path root;
};

TEST_F(FileSystemTest, ResolvesAnySeparatorAndCase)
{
    std::string expected = Root() + "/Data/Sub/File.TXT";
    EXPECT_EQ(ResolvePath(Root() + "\\data\\SUB\\file.txt"), expected);
    EXPECT_EQ(ResolvePath(Root() + "/DATA/sub/File.txt"), expected);
    EXPECT_TRUE(FileExists(Root() + "\\DATA\\SUB\\FILE.TXT"));
    EXPECT_TRUE(IsDirectory(Root() + "/data/sub/"));
}

TEST_F(FileSystemTest, KeepsMissingTailForCreation)
{
    // Data exists and takes its stored spelling. New does not, so from there on the caller's
    // letters stay and only the backslash is turned.
    EXPECT_EQ(ResolvePath(Root() + "\\data\\New\\x.bin"), Root() + "/Data/New/x.bin");
    EXPECT_FALSE(FileExists(Root() + "/data/new"));
}

// Lookups remember folder listings; a change to the folder, whenever it comes, is seen.
TEST_F(FileSystemTest, CaseBlindLookupsSeeEveryChangeToTheFolder)
{
    const std::filesystem::path sub = root / "Data" / "Sub";
    std::filesystem::last_write_time(sub, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(ResolvePath(Root() + "/data/sub/file.txt"), Root() + "/Data/Sub/File.TXT");
    // The second of two equal lookups is the one a remembered listing can answer.
    EXPECT_EQ(ResolvePath(Root() + "/data/sub/file.txt"), Root() + "/Data/Sub/File.TXT");

    // A change to a folder listed long after its last one...
    std::filesystem::rename(sub / "File.TXT", sub / "FILE.txt");
    EXPECT_EQ(ResolvePath(Root() + "/data/sub/file.txt"), Root() + "/Data/Sub/FILE.txt");
    // ...and a second one within the same tick of the folder's clock, which leaves its time.
    const auto stamped = std::filesystem::last_write_time(sub);
    std::filesystem::rename(sub / "FILE.txt", sub / "file.TXT");
    // Putting the old time back means the folder's time alone cannot reveal the second rename.
    std::filesystem::last_write_time(sub, stamped);
    EXPECT_EQ(ResolvePath(Root() + "/data/sub/FILE.txt"), Root() + "/Data/Sub/file.TXT");
    std::filesystem::remove(sub / "file.TXT");
    // No entry matches now, so the last name comes back as the caller spelt it.
    EXPECT_EQ(ResolvePath(Root() + "/data/sub/File.txt"), Root() + "/Data/Sub/File.txt");
}

// A rename to a new name never replaces what has that name, in any letter case, be it a
// file, a folder or a link.
TEST_F(FileSystemTest, ARenameToANewNameReplacesNothing)
{
    const std::filesystem::path sub = root / "Data" / "Sub";
    std::ofstream(sub / "Taken.txt") << "kept";
    std::filesystem::create_directory(sub / "Folder");
    // The link's target does not exist, so a check that follows links would take the name for
    // free.
    std::filesystem::create_symlink("nowhere", sub / "Link");
    for (const char* taken : {"Taken.txt", "TAKEN.TXT", "folder", "Link"}) {
        EXPECT_FALSE(RenameToNewName(Root() + "/data/sub/file.txt", Root() + "/data/sub/" + taken)) << taken;
        EXPECT_TRUE(std::filesystem::exists(sub / "File.TXT")) << taken;
    }
    std::ifstream kept(sub / "Taken.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");

    EXPECT_TRUE(RenameToNewName(Root() + "/data/sub/file.txt", Root() + "/data/sub/File.TXT.old"));
    EXPECT_FALSE(std::filesystem::exists(sub / "File.TXT"));
    EXPECT_TRUE(std::filesystem::exists(sub / "File.TXT.old"));
    EXPECT_FALSE(RenameToNewName(Root() + "/data/sub/file.txt", Root() + "/data/sub/other")) << "nothing to move";
}

TEST_F(FileSystemTest, ListsWithoutDotsAndTellsLinks)
{
    std::filesystem::create_directory_symlink(root / "Data", root / "Data" / "Sub" / "Link");
    auto entries = ListDirectory(Root() + "/data/sub");
    ASSERT_TRUE(entries.has_value());
    // The two are File.TXT and Link; counting "." and ".." would give four.
    ASSERT_EQ(entries->size(), 2u);
    for (const DirEntry& e : *entries) {
        if (e.name == "Link") {
            EXPECT_TRUE(e.isSymlink);
            EXPECT_FALSE(e.isDirectory);
        } else {
            EXPECT_EQ(e.name, "File.TXT");
        }
    }
    EXPECT_FALSE(ListDirectory(Root() + "/missing").has_value());
}

TEST(FileSystem, HomeFoldersFollowXdg)
{
    setenv("XDG_DATA_HOME", "/tmp/xdgdata", 1);
    setenv("XDG_CONFIG_HOME", "relative", 1); // relative values are ignored by the standard
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(DataHome(), "/tmp/xdgdata/");
    EXPECT_EQ(ConfigHome(), "/home/someone/.config/");
}

TEST(FileSystem, WithoutHomeTheAccountEntryGivesTheHomeFolder)
{
    const char* saved = std::getenv("HOME");
    // Copied before unsetenv, because the pointer from getenv need not stay valid after the
    // variable is removed.
    const std::string home = saved ? saved : "";
    unsetenv("HOME");
    // An absolute value here would win over the home folder and hide the fallback under test.
    unsetenv("XDG_CONFIG_HOME");
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(ConfigHome(), std::string(entry->pw_dir) + "/.config/");
    if (saved)
        setenv("HOME", home.c_str(), 1);
}

} // namespace
} // namespace platform
