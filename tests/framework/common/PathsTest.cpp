/*
 * Checks the path helpers, first as plain string work and then on a real directory tree. The
 * string functions accept both slash and backslash as separators, even mixed in one path, and need
 * no file to exist. The disk tests each work below a temporary folder that the fixture makes
 * beforehand and removes afterwards.
 */
#include "framework/common/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Mivo {
namespace {

namespace fs = std::filesystem;

TEST(PathsTest, NameAndFolderParts)
{
    // Splitting happens at the last separator of either kind, and the folder with slash keeps the
    // one found there. The bare name loses only its last extension, and a dot in a folder name
    // does not count as one.
    struct Case {
        std::string path;
        std::string name, bareName, dir, dirWithSlash;
    } cases[] = {
        {"a/b\\c.txt", "c.txt", "c", "a/b", "a/b\\"},
        {"a.b/c", "c", "c", "a.b", "a.b/"},
        {"file.tar.gz", "file.tar.gz", "file.tar", "", ""},
        {"dir/", "", "", "dir", "dir/"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFileName(c.path), c.name) << c.path;
        EXPECT_EQ(GetFileName(c.path, true), c.bareName) << c.path;
        EXPECT_EQ(GetFileDir(c.path), c.dir) << c.path;
        EXPECT_EQ(GetFileDir(c.path, true), c.dirWithSlash) << c.path;
    }
}

TEST(PathsTest, TrailingSlashes)
{
    EXPECT_EQ(AddTrailingSlash("dir", false), "dir/");
    EXPECT_EQ(AddTrailingSlash("dir", true), "dir\\");
    // A separator of either kind already there is enough, whatever the flag asks for. An empty
    // path stays empty, since adding a slash would turn it into the root.
    EXPECT_EQ(AddTrailingSlash("dir\\", false), "dir\\");
    EXPECT_EQ(AddTrailingSlash("", true), "");
    EXPECT_EQ(RemoveTrailingSlash("dir/"), "dir");
    // Only one separator is removed for each call.
    EXPECT_EQ(RemoveTrailingSlash("dir\\\\"), "dir\\");
    EXPECT_EQ(RemoveTrailingSlash("dir"), "dir");
    EXPECT_EQ(RemoveTrailingSlash(""), "");
}

TEST(PathsTest, ResolveRelativePath)
{
    // A leading ".." removes the last folder of the base: "../../x" against "a/b/c/" drops c and b
    // and gives "a/x". Where the base is itself "..", nothing can be removed and the steps add up
    // to "../../x". A backslash in the path turns the base's separators into backslashes too, and
    // an absolute path ignores the base.
    struct Case {
        std::string path, base, expected;
    } cases[] = {
        {"C:\\x", "anything", "C:\\x"},
        {"a/b", "base", "base/a/b"},
        {"..\\x", "C:\\", "C:x"},
        {"..\\sounds\\a.wav", "C:\\game\\data\\", "C:\\game\\sounds\\a.wav"},
        {"../x", "data/", "x"},
        {"./a/b", "base/", "base/a/b"},
        {"../../x", "a/b/c/", "a/x"},
        {"../x", "../", "../../x"},
        {"/abs/x", "base/", "/abs/x"},
        {"a/../b", "base", "base/a/../b"}, // only leading components resolve
        {"x", "base", "base/x"},
        {"a\\b", "base/dir", "base\\dir\\a\\b"},
        {"a/b", "", "a/b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveRelativePath(c.path, c.base), c.expected) << c.path << " against " << c.base;
}

class PathsDiskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Named after the running test, so that tests of this fixture do not share a folder.
        mRoot = fs::temp_directory_path()
            / ("mivo_paths_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted run may have left, since TearDown did not run then.
        fs::remove_all(mRoot);
        fs::create_directories(mRoot);
    }
    void TearDown() override { fs::remove_all(mRoot); }

    // The temporary stream closes at the end of the statement, so the file is written by the time
    // this returns.
    static void Touch(const fs::path& path) { std::ofstream(path) << "data"; }

    fs::path mRoot;
};

TEST_F(PathsDiskTest, MakeAllDirectoriesCreatesEveryLevel)
{
    std::string deep = mRoot.string() + "/one\\two/three";
    MakeAllDirectories(deep);
    EXPECT_TRUE(fs::is_directory(mRoot / "one" / "two" / "three"));
    MakeAllDirectories(deep + "/"); // existing levels are passed over
    EXPECT_TRUE(fs::is_directory(mRoot / "one" / "two" / "three"));
}

TEST_F(PathsDiskTest, DeleteDirectoryTreeRemovesEverything)
{
    fs::create_directories(mRoot / "tree" / "sub" / "deeper");
    Touch(mRoot / "tree" / "a.txt");
    Touch(mRoot / "tree" / "sub" / "deeper" / "b.txt");
    EXPECT_TRUE(DeleteDirectoryTree((mRoot / "tree").string()));
    EXPECT_FALSE(fs::exists(mRoot / "tree"));

    // A missing folder is reported as failure, not as already deleted.
    EXPECT_FALSE(DeleteDirectoryTree((mRoot / "missing").string()));
    EXPECT_FALSE(DeleteDirectoryTree("x"));
}

TEST_F(PathsDiskTest, DeleteDirectoryTreeNeverFollowsLinksOutOfTheTree)
{
    fs::create_directories(mRoot / "outside");
    Touch(mRoot / "outside" / "keep.txt");
    fs::create_directories(mRoot / "tree");
    fs::create_directory_symlink(mRoot / "outside", mRoot / "tree" / "link");
    fs::create_symlink(mRoot / "outside" / "keep.txt", mRoot / "tree" / "filelink");
    fs::create_directory_symlink(mRoot / "outside", mRoot / "rootlink");

    EXPECT_FALSE(DeleteDirectoryTree((mRoot / "rootlink").string()));
    // A trailing slash makes the system resolve a link to its target, so the link has to be
    // recognised without it.
    EXPECT_FALSE(DeleteDirectoryTree((mRoot / "rootlink").string() + "/"));
    // Links inside the tree are removed as entries, while what they point to stays.
    EXPECT_TRUE(DeleteDirectoryTree((mRoot / "tree").string() + "\\"));

    EXPECT_FALSE(fs::exists(mRoot / "tree"));
    EXPECT_TRUE(fs::exists(mRoot / "outside" / "keep.txt"));
}

TEST_F(PathsDiskTest, FileWriteTime)
{
    Touch(mRoot / "timed.txt");
    auto time = fs::last_write_time(mRoot / "timed.txt");
    // Moved back a year so that a result taken from the current time would not match.
    fs::last_write_time(mRoot / "timed.txt", time - std::chrono::hours(24 * 365));
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(fs::last_write_time(mRoot / "timed.txt")).time_since_epoch());
    EXPECT_EQ(GetFileWriteTime((mRoot / "timed.txt").string()), static_cast<uint32_t>(seconds.count()));
    // Zero stands for a file that cannot be found.
    EXPECT_EQ(GetFileWriteTime((mRoot / "none.txt").string()), 0u);
}

TEST_F(PathsDiskTest, AllowAllAccessLeavesPermissions)
{
    fs::path file = mRoot / "profile.dat";
    Touch(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    // Success only tells that the file exists; its mode must stay as set above, readable and
    // writable by the owner alone.
    EXPECT_TRUE(AllowAllAccess(file.string()));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(AllowAllAccess((mRoot / "none").string()));
}

TEST(PathsTest, UserDataFolderEndsInSeparator)
{
    SetUserDataFolder("/home/player/.local/share/Maker/Game");
    EXPECT_EQ(GetUserDataFolder(), "/home/player/.local/share/Maker/Game/");
    SetUserDataFolder("C:\\Data\\");
    EXPECT_EQ(GetUserDataFolder(), "C:\\Data\\");
    // An empty folder gets no separator. The setting is shared by the whole process, so this also
    // leaves it empty for later tests.
    SetUserDataFolder("");
    EXPECT_EQ(GetUserDataFolder(), "");
}

} // namespace
} // namespace Mivo
