#pragma once
// The X11 desktop's screen saver for the SDL window system, kept apart so that the X headers
// meet no other code. Works only while SDL runs on its x11 video driver; every function
// answers false otherwise. Main thread only.

#include <cstdint>

namespace platform {

// Timeout before the screen saver starts (seconds, 0 for none) and whether it shows now.
bool X11QueryScreenSaver(int& timeoutSeconds, bool& running);
// Milliseconds since the last user input the X server saw.
bool X11IdleTime(uint32_t& ms);
// Closes the connection the queries opened.
void X11CloseScreenSaver();

} // namespace platform
