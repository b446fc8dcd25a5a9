#pragma once
// What the resource manager asks of the application: shared pictures, plain pictures for
// image fonts, the drawing mode and the sound manager.
//
// The application overrides these with its own shared-image table, display and sound
// manager. The default serves a manager on its own: it keeps a shared-image table of its
// own (the pictures through the picture readers and the pack-file layer; a picture no handle
// holds is deleted at the next acquire), draws in software and has no sound manager.
//
// Threads: the manager calls its host on the main thread and on the loading thread; an
// override must allow both. The default's table takes the global image registry's lock.

#include "framework/images/SharedImage.h"
#include "framework/images/SharedImageTable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Mivo {

class MemoryImage;
class SoundManager;

class ResourceHost {
public:
    ResourceHost();
    ResourceHost(const ResourceHost&) = delete;
    ResourceHost& operator=(const ResourceHost&) = delete;
    virtual ~ResourceHost();

    // The shared picture of `path` and `variant`, loading it when no holder has it;
    // `alphaColor` (0x00RRGGBB) colours a picture found only as an alpha companion.
    // `created` (may be null) tells whether this call loaded it. Empty when it cannot be read.
    virtual SharedImageHandle AcquireSharedImage(const std::string& path, const std::string& variant,
                                                 uint32_t alphaColor, bool* created);
    // A new picture read from `path`, owned by the caller; null when it cannot be read.
    virtual std::unique_ptr<MemoryImage> GetImage(const std::string& path);
    // True while drawing goes through the 3D renderer.
    virtual bool IsHardwareRendering() const { return false; }
    // Null without sound: every sound resource then fails to load.
    virtual SoundManager* GetSoundManager() { return nullptr; }

private:
    SharedImageTable mSharedImages;
};

} // namespace Mivo
