#include "framework/resources/ResourceHost.h"

#include "framework/images/ImageLib.h"
#include "framework/images/ImageRegistry.h"
#include "framework/images/MemoryImage.h"

namespace Mivo {
namespace {

std::unique_ptr<MemoryImage> ToMemoryImage(std::unique_ptr<ImageLib::Image> picture, const std::string& path)
{
    if (!picture)
        return nullptr;
    auto image = std::make_unique<MemoryImage>();
    image->SetPixels(picture->mBits, picture->mWidth, picture->mHeight, true);
    image->mFilePath = path;
    return image;
}

} // namespace

ResourceHost::ResourceHost() : mSharedImages(*ImageRegistry::GetGlobal()) {}

ResourceHost::~ResourceHost() = default;

SharedImageHandle ResourceHost::AcquireSharedImage(const std::string& path, const std::string& variant,
                                                   uint32_t alphaColor, bool* created)
{
    // Pictures no handle holds any more are dropped here, as the application does after
    // each update; a handle is only ever copied from a holder, so none can appear meanwhile.
    mSharedImages.ReleaseUnused();
    return mSharedImages.Acquire(path, variant, created, [&]() -> Image* {
        return ToMemoryImage(ImageLib::LoadImageByExtension(path, true, alphaColor), path).release();
    });
}

std::unique_ptr<MemoryImage> ResourceHost::GetImage(const std::string& path)
{
    return ToMemoryImage(ImageLib::LoadImageByExtension(path, true), path);
}

} // namespace Mivo
