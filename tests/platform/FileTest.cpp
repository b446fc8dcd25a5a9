// Opening files for reading: only a regular file opens, and opening never waits.
#include "platform/File.h"
#include "platform/MappedFile.h"

#include "tests/support/PlantedFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace platform {
namespace {

using Mivo::test::NonRegularFiles;
using Mivo::test::PipeWatch;
using Mivo::test::Planted;

class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/mivo-file-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mFolder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    std::filesystem::path mFolder;
};

// Each way of opening a file for reading, on what a damaged folder may hold under a file's
// name: none of them opens it, none waits on a pipe, and a plain file beside them opens.
TEST_F(FileTest, OnlyARegularFileOpensForReadingAndOpeningNeverWaits)
{
    struct Opener {
        const char* name;
        bool (*opens)(const std::string& path);
    };
    const Opener openers[] = {
        {"File::OpenRead", [](const std::string& path) { return File::OpenRead(path) != nullptr; }},
        {"OpenReadStream",
         [](const std::string& path) {
             std::FILE* stream = OpenReadStream(path, "rb");
             return stream != nullptr && std::fclose(stream) == 0;
         }},
        {"MappedFile::Open", [](const std::string& path) { return MappedFile::Open(path) != nullptr; }},
        {"ReadRegularFile", [](const std::string& path) { return ReadRegularFile(path) == "bytes"; }},
    };
    const std::filesystem::path plain = mFolder / "plain.dat";
    std::ofstream(plain) << "bytes";
    for (const Planted& planted : NonRegularFiles()) {
        const std::filesystem::path at = mFolder / "save.dat";
        std::filesystem::remove_all(at);
        ASSERT_TRUE(planted.make(at)) << planted.what;
        PipeWatch watch(at);
        for (const Opener& opener : openers) {
            EXPECT_FALSE(opener.opens(at.string())) << opener.name << " opened " << planted.what;
            EXPECT_TRUE(opener.opens(plain.string())) << opener.name;
        }
        EXPECT_EQ(watch.Waiters(), 0) << "opening waited on " << planted.what;
    }
}

} // namespace
} // namespace platform
