#pragma once
// What the 3D renderer's tests share: an image registry that hands textures to a renderer,
// and pictures to draw.

#include "framework/graphics/D3DInterface.h"
#include "framework/images/ImageRegistry.h"
#include "framework/images/MemoryImage.h"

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
