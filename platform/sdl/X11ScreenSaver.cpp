/*
 * Answers screen saver and idle queries through one X connection, opened by the first query and
 * kept until it is closed. The timeout comes from the core protocol, the running state and idle
 * time from the screen saver extension.
 */
#include "platform/sdl/X11ScreenSaver.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstring>

namespace platform {

namespace {

// A connection of its own to the X server SDL uses: the queries need no window.
Display* gDisplay = nullptr;
// Set even when no connection results, so a query made before SDL video starts leaves later ones
// without an answer until X11CloseScreenSaver resets it.
bool gTried = false;

Display* Connection()
{
    if (!gTried) {
        gTried = true;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::strcmp(driver, "x11") == 0)
            gDisplay = XOpenDisplay(nullptr);
    }
    return gDisplay;
}

bool QueryInfo(XScreenSaverInfo& out)
{
    Display* display = Connection();
    int eventBase = 0;
    int errorBase = 0;
    if (!display || !XScreenSaverQueryExtension(display, &eventBase, &errorBase))
        return false;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    bool ok = info && XScreenSaverQueryInfo(display, DefaultRootWindow(display), info);
    if (ok)
        out = *info;
    // The caller has its own copy by now.
    XFree(info);
    return ok;
}

} // namespace

bool X11QueryScreenSaver(int& timeoutSeconds, bool& running)
{
    Display* display = Connection();
    if (!display)
        return false;
    int timeout = 0, interval = 0, blanking = 0, exposures = 0;
    XGetScreenSaver(display, &timeout, &interval, &blanking, &exposures);
    timeoutSeconds = timeout;
    XScreenSaverInfo info{};
    // Without the extension this is false, yet the call still succeeds with the timeout.
    running = QueryInfo(info) && info.state == ScreenSaverOn;
    return true;
}

bool X11IdleTime(uint32_t& ms)
{
    XScreenSaverInfo info{};
    if (!QueryInfo(info))
        return false;
    ms = uint32_t(info.idle);
    return true;
}

void X11CloseScreenSaver()
{
    if (gDisplay)
        XCloseDisplay(gDisplay);
    gDisplay = nullptr;
    gTried = false;
}

} // namespace platform
