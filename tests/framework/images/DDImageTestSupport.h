#pragma once
// A display with a device and nothing else, on memory surfaces with padded rows, so surface
// images can make, lock and read their surfaces in any of the screen formats; steps of the
// surface service can be made to fail and surface locks are counted.

#include "framework/graphics/DDInterface.h"
#include "framework/images/DDImage.h"
#include "platform/DisplaySurface.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace Mivo::test {

using platform::DisplayStep;
using platform::PixelFormat;

// Memory surfaces with padded rows, a count of surface locks, and steps made to fail.
class TestBackend : public platform::MemoryDisplayBackend {
public:
    int GetPitchPadding() override { return 12; }
    platform::HResult Fails(DisplayStep step) override
    {
        if (step == DisplayStep::Lock)
            ++mLocks;
        return mFailing.count(step) ? platform::DDERR_GENERIC : platform::DD_OK;
    }

    int mLocks = 0;
    std::set<DisplayStep> mFailing;
};

// A display with a device in the given format and nothing else: images make their surfaces
// through it.
class SurfaceImageTest : public ::testing::Test {
protected:
    void UseFormat(const PixelFormat& format)
    {
        mBackend.mDesktopFormat = format;
        platform::SetActiveDisplayBackend(&mBackend);
        mDisplay = std::make_unique<DDInterface>(nullptr);
        platform::DisplayDevice* device = nullptr;
        ASSERT_FALSE(platform::Failed(mBackend.CreateDevice(&device)));
        mDisplay->mDD7 = device;
        mDisplay->SetPixelFormat(format.bitsPerPixel, format.redMask, format.greenMask, format.blueMask);
        mDisplay->mRedAddTable = NativeDisplay::BuildSaturationTable(mDisplay->mRedBits);
        mDisplay->mGreenAddTable = NativeDisplay::BuildSaturationTable(mDisplay->mGreenBits);
        mDisplay->mBlueAddTable = NativeDisplay::BuildSaturationTable(mDisplay->mBlueBits);
    }

    void SetUp() override { UseFormat(PixelFormat::Rgb888()); }

    void TearDown() override
    {
        mImages.clear();
        mDisplay.reset();
        platform::SetActiveDisplayBackend(nullptr);
    }

    DDImage* MakeImage(const std::vector<uint32_t>& pixels, int width, int height)
    {
        mImages.push_back(std::make_unique<DDImage>(mDisplay.get()));
        mImages.back()->SetPixels(pixels.data(), width, height, true);
        return mImages.back().get();
    }

    // The surface's raw value at (x, y).
    static uint32_t SurfaceValue(DDImage& image, int x, int y)
    {
        EXPECT_TRUE(image.LockSurface());
        const SurfaceLockDesc& lock = image.GetLockDesc();
        const uint8_t* row = lock.mBits + y * lock.mPitch;
        const uint32_t value = lock.mBitCount == 16 ? reinterpret_cast<const uint16_t*>(row)[x]
                                                    : reinterpret_cast<const uint32_t*>(row)[x];
        image.UnlockSurface();
        return value;
    }

    static void SetSurfaceValue(DDImage& image, int x, int y, uint32_t value)
    {
        ASSERT_TRUE(image.LockSurface());
        const SurfaceLockDesc& lock = image.GetLockDesc();
        uint8_t* row = lock.mBits + y * lock.mPitch;
        if (lock.mBitCount == 16)
            reinterpret_cast<uint16_t*>(row)[x] = uint16_t(value);
        else
            reinterpret_cast<uint32_t*>(row)[x] = value;
        image.UnlockSurface();
    }

    static std::vector<uint32_t> Pixels(DDImage& image)
    {
        const uint32_t* bits = image.GetPixels();
        return bits ? std::vector<uint32_t>(bits, bits + image.mWidth * image.mHeight) : std::vector<uint32_t>();
    }

    TestBackend mBackend;
    std::unique_ptr<DDInterface> mDisplay;
    std::vector<std::unique_ptr<DDImage>> mImages;
};

} // namespace Mivo::test
