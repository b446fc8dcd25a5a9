#pragma once
// The window system of the real program, over SDL2's video and event subsystems. SDL is
// started on first use; under SDL's dummy video driver the windows exist but show nothing.
//
// [X] framed and full-screen windows with their icon, hiding, minimizing, restoring, placement
// [X] a full-screen window shows at its first show command, full screen from its first
//     moment: until then SDL may give it a new native window (for a renderer) unseen
// [X] keys as virtual-key messages, typed text and control keys as character messages,
//     Alt combinations as system-key messages, mouse with double clicks, wheel in 120ths
// [X] activation, minimize, maximize, move and close box as window messages
// [X] a termination request (SIGINT, SIGTERM) closes the program's windows; one that the
//     program cannot act on still ends it (platform/TerminationRequest.h)
// [X] mouse capture, cursor position, monochrome and system cursors, message boxes (the
//     debug and error output when none can show: under a driver without a desktop, or SDL
//     failing)
// [X] a desktop shows the windows under the x11 and wayland drivers only
// [ ] the invisible window has no native side: it only receives messages

#include "platform/WindowSystem.h"

struct SDL_Window;

namespace platform {

WindowSystem& SdlWindowSystemInstance();

// The SDL window of a window of the active window system; null when that is not the SDL
// one or the window has none. Platform code only.
SDL_Window* SdlWindowOf(WindowHandle window);

// The virtual-key code of an SDL key (SDL_Keycode); 0 for keys without one.
int SdlKeyToVirtualKey(int32_t sdlKey);
// The SDL key of a virtual-key code (the lowest one where several map to it); 0 for none.
int32_t VirtualKeyToSdlKey(int virtualKey);

} // namespace platform
