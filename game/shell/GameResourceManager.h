#pragma once
// The game's image cache: a second resource manager, beside the application's (which holds
// the manifest), for the picture files that the image-sheet files name. A sheet registers
// its picture by path (`RegisterImage`), the loading thread loads the registered pictures
// (its default group, `BeginGroupLoad("")`), and a sheet that has none yet finds its
// picture by path (`FindImage`, loading it on first request).
//
// Code below the shell (the image sheets) takes it as the framework's `ResourceManager`;
// only the application, which creates it in its constructor and deletes it in its
// destructor, knows the concrete class. Threading is the base's: no lock; the loading
// thread loads while the main thread leaves it alone.

#include "framework/resources/ResourceManager.h"

namespace Mivo {

class GameResourceManager : public ResourceManager {
public:
    // Pictures go through `host` (borrowed, outliving the manager) like the application's.
    GameResourceManager(MivoAppBase* app, ResourceHost* host);
    ~GameResourceManager() override;
};

} // namespace Mivo
