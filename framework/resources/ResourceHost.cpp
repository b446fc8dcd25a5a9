#include "framework/resources/ResourceHost.h"

#include "framework/images/ImageLib.h"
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

ResourceHost::~ResourceHost()
{
    for (auto& [key, record] : mSharedImages)
        delete record->mImage;
}

SharedImageHandle ResourceHost::AcquireSharedImage(const std::string& path, const std::string& variant,
                                                   uint32_t alphaColor, bool* created)
{
    std::lock_guard<std::mutex> lock(mTableLock);
    if (created)
        *created = false;
    // Pictures no handle holds any more are dropped here, as the application does after
    // each update; a handle is only ever copied from a holder, so none can appear meanwhile.
    for (auto& [key, record] : mSharedImages) {
        if (record->mRefCount.load() == 0) {
            delete record->mImage;
            record->mImage = nullptr;
        }
    }
    std::unique_ptr<SharedImage>& record = mSharedImages[variant + '\n' + path];
    if (!record)
        record = std::make_unique<SharedImage>();
    if (!record->mImage) {
        record->mImage = ToMemoryImage(ImageLib::LoadImageByExtension(path, true, alphaColor), path).release();
        if (!record->mImage)
            return {};
        if (created)
            *created = true;
    }
    return SharedImageHandle(record.get());
}

std::unique_ptr<MemoryImage> ResourceHost::GetImage(const std::string& path)
{
    return ToMemoryImage(ImageLib::LoadImageByExtension(path, true), path);
}

} // namespace Mivo
