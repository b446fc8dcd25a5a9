#pragma once
// Where the X server really has an SDL window and the pointer, and where a window first
// shows, for the SDL display and window system. SDL records the place and size it asked
// for, which a desktop without a window manager, or one that refuses full screen, never
// grants; and it knows the pointer only from the events it has had. Kept apart so that the
// X headers meet no other code. Works only while SDL runs on its x11 video driver; every
// function answers false otherwise. Main thread only, but for `X11DesktopSize`.

struct SDL_Window;

namespace platform {

// The window's client area in root (screen) coordinates, as the X server has it now.
bool X11ClientPlace(SDL_Window* window, int& x, int& y, int& width, int& height);

// The pointer's place in the window's own coordinates, as the X server has it now; false
// while the pointer is on another screen. SDL's mouse state changes only with the events it
// receives, and a window that is shown, moved or made anew under a still pointer gets none.
bool X11PointerPlace(SDL_Window* window, int& x, int& y);

// Destroys the window (`SDL_DestroyWindow`) and leaves the pointer where it was. Off X11 it
// only destroys the window.
void X11DestroyKeepingPointer(SDL_Window* window);

// The desktop's size: the X server's root window, which its screen extension keeps as the
// box around every screen, so that it follows a screen added, taken away or moved (SDL 2.26
// follows the first two only). Heard through a connection of its own that watches the root,
// so that asking costs no round trip to the server. False off X11. Any thread.
bool X11DesktopSize(int& width, int& height);

// Whether a window manager runs. Without one, windows stay where they are made and have no
// frame. False off X11.
bool X11HasWindowManager(SDL_Window* window);

// Whether a window manager runs that supports full-screen windows (the desktop's
// _NET_WM_STATE_FULLSCREEN). False without a window manager and off X11.
bool X11HasFullScreenManager(SDL_Window* window);

// Puts the desktop's full-screen state on a window that is not mapped yet, beside the states
// it has, so that a window manager maps it full screen at once. Asked of a mapped window, as
// SDL asks it, the state comes only after the manager has framed and placed the window as
// an ordinary one, which shows. False off X11.
bool X11AskFullScreenOnMap(SDL_Window* window);

} // namespace platform
