#pragma once
// What the 3D renderer's tests share: an image registry that hands textures to a renderer,
// a renderer on the recording device, and pictures to draw.

#include "framework/graphics/D3DInterface.h"
#include "framework/images/ImageRegistry.h"
#include "framework/images/MemoryImage.h"
#include "tests/framework/graphics/FakeRenderer3D.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Mivo::test {

// Drawing goes through `mD3D`: images registered here give their textures to it.
class D3DRegistry : public ImageRegistry {
public:
    bool IsHardwareRendering() const override { return mD3D != nullptr; }
    void DropTextureData(MemoryImage* image) override
    {
        if (mD3D)
            mD3D->RemoveImageTextures(image);
    }
    bool ReadBackTextures(MemoryImage* image, uint32_t* pixels) override
    {
        return mD3D && mD3D->RefreshTexture(image, pixels);
    }

    D3DInterface* mD3D = nullptr;
};

// A renderer on the recording device, drawing into a 64 x 64 target; images made on
// `mRegistry` give it their textures.
class FakeDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mTarget = std::make_unique<FakeTexture3D>(64, 64, platform::kTexA8R8G8B8, true, mDevice.mLockResult,
                                                  mDevice.mPaletteResult);
        ASSERT_TRUE(mD3D.AttachDevice(&mDevice, mTarget.get()));
        mRegistry.mD3D = &mD3D;
        ClearLastD3DErrorText();
    }
    void TearDown() override
    {
        mD3D.Cleanup();
        ClearLastD3DErrorText();
    }

    FakeRenderer3D mDevice;
    std::unique_ptr<FakeTexture3D> mTarget;
    D3DInterface mD3D;
    D3DRegistry mRegistry;
};

// A width x height picture whose pixel (x, y) is `pixel(x, y)`.
template <typename PixelOf>
std::unique_ptr<MemoryImage> MakePicture(ImageRegistry& registry, int width, int height, PixelOf pixel)
{
    auto image = std::make_unique<MemoryImage>(&registry);
    std::vector<uint32_t> words(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            words[size_t(y) * size_t(width) + size_t(x)] = pixel(x, y);
    image->SetPixels(words.data(), width, height, true);
    return image;
}

} // namespace Mivo::test
