#pragma once
// The 3D renderer service on an SDL_Renderer. Internal to platform/: the display's SDL back
// end makes the device on its window's renderer and presents its render targets.

#include "platform/Renderer3D.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// A device drawing with `renderer`, which the caller keeps alive for the device's life.
// `ownsRenderer` hands the renderer (and its window or surface) over to the device.
std::unique_ptr<Renderer3D> CreateSdlRenderer3D(SDL_Renderer* renderer, bool ownsRenderer);

// Who a device on an SDL renderer named `rendererName` ("opengl", "software", ...) is, on
// the current video driver.
AdapterIdentity3D SdlRendererIdentity(const std::string& rendererName);

// The SDL texture behind a texture of an SDL device (null for any other).
SDL_Texture* SdlTextureOf(Texture3D* texture);

} // namespace platform
