#include "platform/sdl/SdlRenderer3D.h"

namespace platform {

std::unique_ptr<Renderer3D> CreateSdlRenderer3D(SDL_Renderer* renderer, bool ownsRenderer)
{
    (void)renderer;
    (void)ownsRenderer;
    return nullptr;
}

SDL_Texture* SdlTextureOf(Texture3D* texture)
{
    (void)texture;
    return nullptr;
}

std::unique_ptr<Renderer3D> CreateSoftwareRenderer3D()
{
    return nullptr;
}

} // namespace platform
