#pragma once
// The display on SDL: the memory screen whose presented frames also go into the SDL window.
// A frame whose picture fills the window one to one is copied into the window surface, and
// only the rows that changed are sent to the window system. A frame that must be scaled, and
// every frame of a window that a 3D renderer draws in, goes through one streaming texture on
// the window's one SDL_Renderer, scaled to the window with black bars where the proportions
// differ. Either way the part of a window's picture that lies on the desktop shows at its
// own place in the window. Full screen is SDL's desktop full screen, or its exclusive full
// screen in the closest mode when the mode switch is asked for.
//
// [X] desktop size, format (32-bit, or 16-bit 5-6-5 / 5-5-5) and refresh rate from SDL;
//     windows on every screen SDL knows
// [X] windowed and full-screen presentation; the 3D renderer on the same SDL_Renderer
// [X] full screen that switches the screen's mode, when asked
// [X] under SDL's dummy driver, or for windows SDL does not know, the last frame stays
//     readable as with the memory screen
// [X] presentation in step with the vertical blank through the renderer (SDL's vsync),
//     for frames asked to come at it
// [ ] a real beam position, and the blank for frames in the window surface, which cannot
//     wait for it: those follow the beam simulated from the refresh rate
//
// Internal to platform/.

#include "platform/DisplaySurface.h"

struct SDL_Renderer;
struct SDL_Window;

namespace platform {

DisplayBackend& SdlDisplayInstance();

// The one renderer of the window's SDL window, made on first use; null when the window has
// no SDL window or no renderer can be made.
SDL_Renderer* SdlRendererOf(WindowHandle window);

// The window system lost the window's contents (shown, exposed, resized): the next frame is
// sent whole.
void SdlDisplayInvalidateWindow(SDL_Window* window);

// Moves a point on the window to the picture the window shows scaled (through the
// scaling and the bars of its last present); false, leaving it, when the window shows its
// picture one to one. Any thread.
bool SdlDisplayWindowToPicture(SDL_Window* window, int& x, int& y);

// Frees the texture and renderer the display made for `window`; the window system calls it
// before it destroys the window.
void SdlDisplayForgetWindow(SDL_Window* window);

} // namespace platform
