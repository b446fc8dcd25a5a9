/*
 * Default font services: pictures are decoded and wrapped in memory images that join the registry
 * returned by the virtual GetImageRegistry, so overriding that hook also changes what GetImage
 * uses.
 */
#include "framework/graphics/FontHost.h"

#include "framework/images/ImageLib.h"
#include "framework/images/ImageRegistry.h"
#include "framework/images/MemoryImage.h"
#include "platform/Debug.h"

namespace Mivo {

FontHost* FontHost::GetDefault()
{
    static FontHost host;
    return &host;
}

std::unique_ptr<MemoryImage> FontHost::GetImage(const std::string& path, bool /*commitBits*/)
{
    std::unique_ptr<ImageLib::Image> picture = ImageLib::LoadImageByExtension(path, true);
    if (!picture)
        return nullptr;
    auto image = std::make_unique<MemoryImage>(GetImageRegistry());
    image->SetPixels(picture->mBits, picture->mWidth, picture->mHeight, true);
    image->mFilePath = path;
    return image;
}

// Null for a null pointer or an image that is not a MemoryImage, so the caller must check the
// result.
std::unique_ptr<Image> FontHost::CopyImage(Image* image)
{
    if (auto* memory = dynamic_cast<MemoryImage*>(image))
        return std::make_unique<MemoryImage>(*memory);
    return nullptr;
}

ImageRegistry* FontHost::GetImageRegistry() { return ImageRegistry::GetGlobal(); }

void FontHost::FatalErrorPopup(const std::string& text) { platform::DebugOutput("FATAL ERROR: " + text + "\n"); }

} // namespace Mivo
