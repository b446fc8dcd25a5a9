#pragma once
// Scripted input for the SDL window system: pushes the events a desktop would deliver to a
// window, so that a test (or a headless run) drives the same event translation as a player
// does. The events are taken by the window system's next message pump.
//
// Every function returns false when the active window system is not the SDL one, the
// window has no SDL window or SDL refused the event. Main thread only.

#include "platform/WindowSystem.h"

#include <string>

namespace platform {

// The mouse moved to (x, y) in the window's client area.
bool SdlPushMouseMotion(WindowHandle window, int x, int y);
// A press or release at (x, y): button 1 left, 2 middle, 3 right; `clicks` 2 makes a press
// a double click.
bool SdlPushMouseButton(WindowHandle window, int x, int y, int button, bool down, int clicks = 1);
// Wheel notches, positive away from the user.
bool SdlPushWheel(WindowHandle window, int notches);
// A key by its virtual-key code (letters as upper-case ASCII), without modifiers.
bool SdlPushKey(WindowHandle window, int virtualKey, bool down);
// Typed text, UTF-8, at most 31 bytes per call.
bool SdlPushText(WindowHandle window, const std::string& utf8);

} // namespace platform
