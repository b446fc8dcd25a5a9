#pragma once
// Compares a drawn picture with a stored golden PNG, exactly. On a difference it reports
// the first pixel that differs and writes the drawn picture beside the test's temporary
// files; with MIVO_UPDATE_GOLDEN set in the environment it rewrites the golden picture
// instead (look at it before committing).

#include "framework/images/ImageLib.h"
#include "framework/images/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace Mivo::test {

inline void ExpectMatchesGolden(MemoryImage& drawn, const std::string& goldenPath)
{
    ImageLib::Image actual;
    actual.mWidth = drawn.GetWidth();
    actual.mHeight = drawn.GetHeight();
    actual.mBits = drawn.GetPixels();
    struct Unlend {
        ImageLib::Image& picture;
        ~Unlend() { picture.mBits = nullptr; } // the image owns its pixels
    } unlend{actual};

    if (std::getenv("MIVO_UPDATE_GOLDEN"))
        ImageLib::WritePngImage(goldenPath, actual);
    auto golden = ImageLib::ReadPngImage(goldenPath);
    ASSERT_NE(golden, nullptr) << goldenPath;
    ASSERT_EQ(golden->mWidth, actual.mWidth);
    ASSERT_EQ(golden->mHeight, actual.mHeight);
    for (int i = 0; i < actual.mWidth * actual.mHeight; ++i) {
        if (golden->mBits[i] != actual.mBits[i]) {
            std::string name = goldenPath.substr(goldenPath.find_last_of('/') + 1);
            std::string actualPath = std::string(::testing::TempDir()) + "actual_" + name;
            ImageLib::WritePngImage(actualPath, actual);
            ADD_FAILURE() << "first difference at (" << i % actual.mWidth << ", " << i / actual.mWidth
                          << "): golden " << std::hex << golden->mBits[i] << ", drawn " << actual.mBits[i]
                          << "; drawn picture written to " << actualPath;
            return;
        }
    }
}

} // namespace Mivo::test
