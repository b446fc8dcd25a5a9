#pragma once
// The part of the application object that memory images rely on: the set of every live
// memory image, the sweeps the display asks for around its re-creation, the lock that guards
// them, the flag that asks for a shared-image cleanup, and the few facts of the display that
// image conversions read. The application object derives from it and overrides the display
// hooks; until one exists, a process-wide default registry serves every image (software
// drawing, the default 32-bit pixel format).
//
// Threads: images register and leave from the main and the loading thread; the set and the
// sweeps take `GetImageLock()`. The cleanup flag is atomic.

#include "framework/common/CritSect.h"

#include <atomic>
#include <cstdint>
#include <set>
#include <vector>

namespace Mivo {

class MemoryImage;
class NativeDisplay;

class ImageRegistry {
public:
    ImageRegistry() = default;
    ImageRegistry(const ImageRegistry&) = delete;
    ImageRegistry& operator=(const ImageRegistry&) = delete;
    virtual ~ImageRegistry() = default;

    // The registry of images built without an explicit one: the one set by `SetGlobal`,
    // else a process-wide default.
    static ImageRegistry* GetGlobal();
    // `registry` null restores the default. The caller keeps ownership.
    static void SetGlobal(ImageRegistry* registry);

    // Called by every memory image's constructors and destructor, under the image lock.
    void AddMemoryImage(MemoryImage* image);
    void RemoveMemoryImage(MemoryImage* image);
    size_t GetMemoryImageCount();
    // Every registered image, in the set's order. The images stay valid only while the
    // caller holds the image lock.
    std::vector<MemoryImage*> GetMemoryImages();

    // Sweeps over every registered image (the display calls them around its re-creation).
    virtual void FreeNativeImageData();
    virtual void FreeDerivedImageData();
    virtual void ReapplyImageStorage();

    // True while drawing goes through the 3D renderer.
    virtual bool IsHardwareRendering() const { return false; }
    // The screen's pixel format; the default 32-bit format while there is no display.
    virtual const NativeDisplay& GetNativeDisplay() const;
    // Drops the image's 3D textures; nothing without a 3D renderer.
    virtual void DropTextureData(MemoryImage* image);
    // Asks the 3D layer to copy an image's textures back into `pixels` (width x height
    // words); false when it cannot (no textures, or textures of another change count).
    virtual bool ReadBackTextures(MemoryImage* image, uint32_t* pixels);

    // The lock of the image set and of the shared-image table; the display's lock once the
    // application takes this over.
    virtual CritSect& GetImageLock() { return mImageLock; }

    // Set when a shared picture lost its last handle; the application's update clears it.
    std::atomic<bool> mSharedImageCleanup{false};

private:
    CritSect mImageLock;
    std::set<MemoryImage*> mMemoryImages;
};

} // namespace Mivo
