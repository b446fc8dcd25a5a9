#pragma once
// Helpers of the font tests: a host that hands out blank pictures and keeps error reports,
// and temporary description files.

#include "framework/graphics/FontHost.h"
#include "framework/images/MemoryImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace FontTest {

// Pictures of a fixed size for any name, and every error report kept.
class RecordingHost : public Mivo::FontHost {
public:
    std::unique_ptr<Mivo::MemoryImage> GetImage(const std::string& path, bool) override
    {
        loadedPaths.push_back(path);
        if (path.find("missing") != std::string::npos)
            return nullptr;
        auto image = std::make_unique<Mivo::MemoryImage>();
        std::vector<uint32_t> pixels(size_t(pictureWidth) * pictureHeight, pictureColor);
        image->SetPixels(pixels.data(), pictureWidth, pictureHeight, true);
        return image;
    }
    void FatalErrorPopup(const std::string& text) override { reports.push_back(text); }

    int pictureWidth = 64;
    int pictureHeight = 32;
    uint32_t pictureColor = 0; // every pixel of every picture handed out
    std::vector<std::string> loadedPaths;
    std::vector<std::string> reports;
};

// A folder of its own for the test, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mPath = std::filesystem::temp_directory_path() /
                (std::string("mivo_fonts_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~TempFolder() { std::filesystem::remove_all(mPath); }

    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::string path = (mPath / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    std::filesystem::path mPath;
};

inline std::string FixtureFolder() { return std::string(MIVO_TEST_DATA_DIR) + "/fonts/"; }

} // namespace FontTest
