#pragma once
// The resource manager: images, sounds and fonts of the resource manifest by id and group.
// This holds what the application object relies on: it creates, owns and deletes one.
// Threads: main thread and the loading thread.

namespace Mivo {

class MivoAppBase;

class ResourceManager {
public:
    explicit ResourceManager(MivoAppBase* app) : mApp(app) {}
    virtual ~ResourceManager() = default;

    MivoAppBase* mApp;
};

} // namespace Mivo
