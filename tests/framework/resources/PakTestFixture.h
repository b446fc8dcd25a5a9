/*
 * Runs a test inside a folder of its own under the system's temporary folder, so relative paths in
 * the test and in the code it calls land there. SetUp remembers the old working folder and enters
 * the new one; TearDown goes back before deleting. WritePack goes through WriteFile, which creates
 * parent folders as needed.
 */
#pragma once
// A scratch folder that is the working folder while a test runs, with helpers that write
// plain files and packs into it.

#include "tools/pack/PackWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Mivo::Testing {

class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = std::filesystem::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  (std::string("mivo_") + info->test_suite_name() + "_" + info->name());
        // An interrupted run skips TearDown, so leftovers under the same name are cleared before
        // the test starts.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
    }

    void TearDown() override
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::filesystem::path p(path);
        if (p.has_parent_path())
            std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static void WritePack(const std::string& path, const std::vector<PackTool::PackSource>& files)
    {
        auto bytes = PackTool::BuildPack(files);
        // A failed assertion returns from this helper only; the calling test carries on without
        // the pack.
        ASSERT_TRUE(bytes);
        WriteFile(path, *bytes);
    }

    std::filesystem::path folder_;

private:
    std::filesystem::path previous_;
};

} // namespace Mivo::Testing
