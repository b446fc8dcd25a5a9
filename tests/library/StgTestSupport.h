#pragma once
// Helpers shared by the storage tests: a temporary folder that checks the working folder
// is left alone, and small read/write shortcuts.

#include "library/Stg_t.h"
#include "library/errStg_e.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace stgtest {

struct StgReleaser {
    void operator()(Stg_t* s) const { s->Release(); }
};
using StgPtr = std::unique_ptr<Stg_t, StgReleaser>;

// Returns the code of the storage error `action` throws, or -1 when it throws none.
template <typename F>
int ErrorCode(F&& action)
{
    try {
        action();
    } catch (const errStg_e& e) {
        return e.GetCode();
    }
    return -1;
}

inline std::string ReadAll(Stg_t& stg, const std::string& name)
{
    FileDescr_t* d = stg.OpenFile(name, 0);
    std::string bytes(d->GetSize(), '\0');
    uint32_t count = 0;
    d->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &count);
    d->Close();
    bytes.resize(count);
    return bytes;
}

inline void WriteAll(Stg_t& stg, const std::string& name, const std::string& bytes)
{
    FileDescr_t* d = stg.OpenFile(name, 1);
    stg.WriteFile(d, bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr);
    stg.CloseFile(d);
}

// A fresh folder per test, removed afterwards; every test ends with the working folder
// where it started.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        startFolder = std::filesystem::current_path();
        root = std::filesystem::temp_directory_path() /
               ("mivo_stg_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override
    {
        EXPECT_EQ(std::filesystem::current_path(), startFolder);
        std::filesystem::remove_all(root);
    }

    void MakeFile(const std::filesystem::path& relative, const std::string& bytes)
    {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << bytes;
    }

    StgPtr Open(const std::string& relative = {}, int compressAll = 0)
    {
        std::string path = root.string() + (relative.empty() ? "" : "/" + relative);
        return StgPtr(OpenStorageByPath(path.c_str(), compressAll));
    }

    std::filesystem::path startFolder;
    std::filesystem::path root;
};

} // namespace stgtest
