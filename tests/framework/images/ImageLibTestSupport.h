/*
 * Gives picture tests a temporary folder of their own, files to put in it, and ways to compare
 * what a reader or writer made of them. ScratchFolder creates the folder in SetUp and deletes it
 * in TearDown; Path and Copy depend on mFolder, so a derived SetUp calls the base one before using
 * them. Copy fills the folder from the fixtures, and SamePixels builds on Pixel to compare whole
 * images.
 */
#pragma once
// What the picture-file tests share: the fixture folder, a scratch folder per test, and
// byte-level access to files.

#include "framework/images/ImageLib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace Mivo::ImageLib::Testing {

inline std::string Fixture(const std::string& name)
{
    return std::string(MIVO_TEST_DATA_DIR) + "/images/" + name;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty vector and no error, because the iterator over a
    // failed stream equals the end at once.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline uint32_t Pixel(const Image& image, int x, int y)
{
    // Rows follow one another without padding: in a picture 3 wide, (2, 1) is index 1 * 3 + 2 = 5.
    // The range is not checked.
    return image.mBits[size_t(y) * size_t(image.mWidth) + size_t(x)];
}

// Every channel within `tolerance` (lossy formats).
inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        int a = int(actual >> shift & 0xFF), e = int(expected >> shift & 0xFF);
        // The last step, shift 24, compares alpha too, so a caller that cares only for colour
        // masks it out first.
        if (a - e > tolerance || e - a > tolerance)
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

// Exact comparison that names the first pixel that differs.
inline ::testing::AssertionResult SamePixels(const Image& a, const Image& b)
{
    if (a.mWidth != b.mWidth || a.mHeight != b.mHeight)
        return ::testing::AssertionFailure() << a.mWidth << "x" << a.mHeight << " vs " << b.mWidth << "x" << b.mHeight;
    for (int y = 0; y < a.mHeight; ++y)
        for (int x = 0; x < a.mWidth; ++x)
            if (Pixel(a, x, y) != Pixel(b, x, y))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << "): 0x" << std::hex
                                                     << Pixel(a, x, y) << " vs 0x" << Pixel(b, x, y);
    return ::testing::AssertionSuccess();
}

// A fresh folder per test, removed afterwards.
class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The random number keeps apart runs of the same test that share the temporary directory.
        mFolder = std::filesystem::temp_directory_path() /
                  ("mivo-imagelib-" + std::string(info->name()) + "-" + std::to_string(std::random_device()()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    std::string Path(const std::string& name) const { return (mFolder / name).string(); }
    // Copies a fixture into the folder under another name.
    void Copy(const std::string& fixture, const std::string& name) const
    {
        // copy_file makes no folders, and a name such as "pics.old/ball.jpg" needs one.
        std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
        std::filesystem::copy_file(Fixture(fixture), Path(name));
    }

    std::filesystem::path mFolder;
};

// A scratch folder with the JPEG 2000 codec loaded for the test.
class ScratchFolderWithCodec : public ScratchFolder {
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        // A failure here skips the test body, yet TearDown still runs and calls FreeJpeg2000Codec.
        ASSERT_TRUE(LoadJpeg2000Codec());
    }
    void TearDown() override
    {
        FreeJpeg2000Codec();
        ScratchFolder::TearDown();
    }
};

} // namespace Mivo::ImageLib::Testing
