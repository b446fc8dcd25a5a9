// The generator is deterministic: two runs write the same files with the same bytes, and the
// sounds it writes are the committed ones.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[fs::relative(entry.path(), folder).generic_string()] = bytes.str();
    }
    return files;
}

fs::path RunGenerator(const std::string& name)
{
    // One folder per process: other checkouts may run this test at the same time.
    fs::path folder = fs::temp_directory_path() / ("mivo_contentgen_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(folder);
    // The flight paths are measured from the hand-written map and reward layouts.
    for (const char* layout : {"ui/Map.txt", "ui/reward.txt"}) {
        fs::create_directories((folder / layout).parent_path());
        fs::copy_file(fs::path(MIVO_CONTENT_DIR) / layout, folder / layout);
    }
    std::string command = std::string("\"") + MIVO_CONTENTGEN + "\" \"" + folder.string() + "\" \"" +
                          MIVO_REQUIRED_LIST + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return folder;
}

TEST(Generator, TwoRunsWriteTheSameBytes)
{
    fs::path first = RunGenerator("first"), second = RunGenerator("second");
    auto a = Snapshot(first), b = Snapshot(second);
    EXPECT_GT(a.size(), 150u);
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        auto other = b.find(name);
        ASSERT_NE(other, b.end()) << name;
        EXPECT_TRUE(other->second == bytes) << name << " differs between runs";
    }
    // Everything it writes is what the committed content holds. The sounds come from the
    // generator's own arithmetic and the Vorbis encoder alone, and the mix tests measure the
    // committed files: those must be the very bytes it writes.
    const std::map<std::string, std::string> committed = Snapshot(MIVO_CONTENT_DIR);
    for (const auto& [name, bytes] : a) {
        auto file = committed.find(name);
        if (file == committed.end())
            ADD_FAILURE() << name << " is not committed";
        else if (name.rfind("sounds/", 0) == 0)
            EXPECT_TRUE(file->second == bytes) << name << " is not what the generator writes";
    }
    fs::remove_all(first);
    fs::remove_all(second);
}

} // namespace
