/*
 * Keeps the set of live memory images and runs operations over all of them, such as freeing their
 * native or derived data. Access to the set goes through the virtual GetImageLock(), so a derived
 * class that supplies another lock moves all of it under that one. The display hooks here are the
 * answers for a registry without a 3D renderer.
 */
#include "framework/images/ImageRegistry.h"

#include "framework/graphics/NativeDisplay.h"
#include "framework/images/MemoryImage.h"

namespace Mivo {

namespace {

std::atomic<ImageRegistry*> gRegistry{nullptr};

ImageRegistry& DefaultRegistry()
{
    // Never destroyed: images in static storage may leave it during exit.
    static ImageRegistry* registry = new ImageRegistry();
    return *registry;
}

} // namespace

ImageRegistry* ImageRegistry::GetGlobal()
{
    // Loaded once, so a SetGlobal(nullptr) between the test and the return cannot make this return
    // null.
    ImageRegistry* registry = gRegistry.load();
    return registry ? registry : &DefaultRegistry();
}

void ImageRegistry::SetGlobal(ImageRegistry* registry)
{
    gRegistry.store(registry);
}

void ImageRegistry::AddMemoryImage(MemoryImage* image)
{
    std::lock_guard lock(GetImageLock());
    mMemoryImages.insert(image);
}

void ImageRegistry::RemoveMemoryImage(MemoryImage* image)
{
    std::lock_guard lock(GetImageLock());
    mMemoryImages.erase(image);
    DropTextureData(image);
}

size_t ImageRegistry::GetMemoryImageCount()
{
    std::lock_guard lock(GetImageLock());
    return mMemoryImages.size();
}

std::vector<MemoryImage*> ImageRegistry::GetMemoryImages()
{
    std::lock_guard lock(GetImageLock());
    return {mMemoryImages.begin(), mMemoryImages.end()};
}

void ImageRegistry::FreeNativeImageData()
{
    std::lock_guard lock(GetImageLock());
    // The lock is held for the whole sweep; the called method must not remove its image from the
    // set, which would invalidate the loop's iterator.
    for (MemoryImage* image : mMemoryImages)
        image->FreeNativeData();
}

void ImageRegistry::FreeDerivedImageData()
{
    std::lock_guard lock(GetImageLock());
    for (MemoryImage* image : mMemoryImages)
        image->FreeAllDerived();
}

void ImageRegistry::ReapplyImageStorage()
{
    std::lock_guard lock(GetImageLock());
    for (MemoryImage* image : mMemoryImages)
        image->ReapplyStorageOptions();
}

const NativeDisplay& ImageRegistry::GetNativeDisplay() const
{
    return NativeDisplay::Default32();
}

void ImageRegistry::DropTextureData(MemoryImage*) {}

bool ImageRegistry::ReadBackTextures(MemoryImage*, uint32_t*)
{
    // False leaves the pixels untouched.
    return false;
}

} // namespace Mivo
