#pragma once
// What the resource manager takes from the application object: its shared-image table,
// pictures read onto its display, its drawing mode and its sound manager.
//
// Threads: called on the main thread and on the loading thread; the sound manager exists
// from `Init` on, before either loads a resource group.

#include "framework/resources/ResourceHost.h"

namespace Mivo {

class MivoAppBase;

class MivoAppResourceHost : public ResourceHost {
public:
    explicit MivoAppResourceHost(MivoAppBase& app) : mApp(app) {}

    SharedImageHandle AcquireSharedImage(const std::string& path, const std::string& variant, uint32_t alphaColor,
                                         bool* created) override;
    std::unique_ptr<MemoryImage> GetImage(const std::string& path) override;
    bool IsHardwareRendering() const override;
    SoundManager* GetSoundManager() override;

private:
    MivoAppBase& mApp;
};

} // namespace Mivo
