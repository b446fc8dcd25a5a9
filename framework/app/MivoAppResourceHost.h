#pragma once
// What the resource manager takes from the application object: for now its sound
// manager, so that the sounds of the resource manifest load into it. Pictures are still
// served by the resource host's own shared-image table until the application keeps one.
//
// Threads: called on the main thread and on the loading thread; the sound manager exists
// from `Init` on, before either loads a resource group.

#include "framework/resources/ResourceHost.h"

namespace Mivo {

class MivoAppBase;

class MivoAppResourceHost : public ResourceHost {
public:
    explicit MivoAppResourceHost(MivoAppBase& app) : mApp(app) {}

    SoundManager* GetSoundManager() override;

private:
    MivoAppBase& mApp;
};

} // namespace Mivo
