/*
 * Asks the X server through Xlib about a window, the pointer, the root window and the window
 * manager's properties. Functions that take an SDL window first get its display and native window
 * from X11Of and query nothing when that fails; they use SDL's own connection and keep no state
 * between calls. The desktop size takes another path: a single DesktopWatch, behind a mutex, opens
 * a second connection on first use and from then on reads the size events queued there. Property
 * reads check type and format before they touch the data, and give the buffer back with XFree.
 */
#include "platform/sdl/X11WindowPlace.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {

namespace {

bool X11Of(SDL_Window* window, Display*& display, Window& native)
{
    SDL_SysWMinfo info;
    // SDL reads this version to know which layout of the struct the caller was built with, so it
    // must be set before the call.
    SDL_VERSION(&info.version);
    // The subsystem is tested before `info.info` is read because that is a union: its x11 member
    // means something only under X11.
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    native = info.info.x11.window;
    return display && native;
}

// The window the window manager names on the root as its own; 0 without one.
Window ManagerWindow(Display* display)
{
    // True asks for the atom only if it exists already. None then means that no client has ever
    // named it, so no manager can have set the property.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window manager = 0;
    // The length counts 32-bit units, so 1 asks for one window ID. Xlib hands format 32 items over
    // as an array of long, 8 bytes each on 64-bit Linux, which is why the cast is to Window and
    // not to a 32-bit type.
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1)
        manager = *reinterpret_cast<Window*>(data);
    // Stands outside the test above because a successful call can return a buffer even when the
    // type or format is not the one wanted.
    if (data)
        XFree(data);
    return manager;
}

// The atoms of a window's list property; empty when it has none.
std::vector<Atom> AtomList(Display* display, Window window, Atom list)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> atoms;
    // Reads at most 1024 atoms; those of a longer list beyond that are left out.
    if (XGetWindowProperty(display, window, list, 0, 1024, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_ATOM && format == 32) {
        const auto* first = reinterpret_cast<Atom*>(data);
        atoms.assign(first, first + count);
    }
    if (data)
        XFree(data);
    return atoms;
}

// Where the pointer is, on its root window and on `native`.
struct PointerPlace {
    Window root = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
};

bool QueryPointer(Display* display, Window native, PointerPlace& place)
{
    Window child = 0;
    unsigned int buttons = 0;
    return XQueryPointer(display, native, &place.root, &child, &place.rootX, &place.rootY, &place.x, &place.y,
                         &buttons) == True;
}

bool ListsAtom(Display* display, Atom list, Atom wanted)
{
    const std::vector<Atom> atoms = AtomList(display, DefaultRootWindow(display), list);
    return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

// The root window's size as the server last told it, on a connection of its own: SDL's
// connection belongs to the main thread, and its event queue to SDL.
class DesktopWatch {
public:
    ~DesktopWatch()
    {
        if (mDisplay)
            XCloseDisplay(mDisplay);
    }

    // The lock covers opening as well as reading, since callers come from several threads and
    // share one connection. The queue is emptied, so the newest event wins: with 1920x1080 and
    // then 3840x1080 waiting, the answer is 3840x1080. With nothing waiting, the last known size
    // is returned.
    bool Size(int& width, int& height)
    {
        std::lock_guard guard(mLock);
        if (!mOpened)
            Open();
        if (!mDisplay)
            return false;
        // Only what the server has already sent is read: no round trip.
        while (XPending(mDisplay)) {
            XEvent event;
            XNextEvent(mDisplay, &event);
            // The mask on the root brings other structure events too, and some events reach
            // clients that never asked for them; these are read and dropped.
            if (event.type == ConfigureNotify && event.xconfigure.window == DefaultRootWindow(mDisplay)) {
                mWidth = event.xconfigure.width;
                mHeight = event.xconfigure.height;
            }
        }
        width = mWidth;
        height = mHeight;
        return true;
    }

private:
    void Open()
    {
        // Set before anything can fail, so that opening is tried once only. A first call made
        // before SDL has started its x11 driver therefore settles the answer at false for the rest
        // of the process.
        mOpened = true;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "x11") != 0 || !(mDisplay = XOpenDisplay(nullptr)))
            return;
        // Watching before asking, so that no change falls between the two.
        const Window root = DefaultRootWindow(mDisplay);
        XSelectInput(mDisplay, root, StructureNotifyMask);
        XWindowAttributes attributes{};
        // This waits for the server's reply and so also sends the buffered XSelectInput. A later
        // change arrives as an event, which Size reads.
        XGetWindowAttributes(mDisplay, root, &attributes);
        mWidth = attributes.width;
        mHeight = attributes.height;
    }

    std::mutex mLock;
    bool mOpened = false;
    Display* mDisplay = nullptr;
    int mWidth = 0;
    int mHeight = 0;
};

} // namespace

bool X11DesktopSize(int& width, int& height)
{
    static DesktopWatch watch;
    return watch.Size(width, height);
}

// The attributes give a position relative to the parent, which is the manager's frame once the
// window has one. So the window's own origin is translated to the root instead: a client area at
// 4, 24 inside a borderless frame at 100, 50 gives 104, 74.
bool X11ClientPlace(SDL_Window* window, int& x, int& y, int& width, int& height)
{
    Display* display = nullptr;
    Window native = 0;
    if (!X11Of(window, display, native))
        return false;
    XWindowAttributes attributes{};
    Window child = 0;
    if (!XGetWindowAttributes(display, native, &attributes) ||
        !XTranslateCoordinates(display, native, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

bool X11PointerPlace(SDL_Window* window, int& x, int& y)
{
    Display* display = nullptr;
    Window native = 0;
    PointerPlace place;
    if (!X11Of(window, display, native) || !QueryPointer(display, native, place))
        return false;
    x = place.x;
    y = place.y;
    return true;
}

void X11DestroyKeepingPointer(SDL_Window* window)
{
    Display* display = nullptr;
    Window native = 0;
    PointerPlace place;
    // The place must be read before the window goes, because the query is made through that
    // window.
    const bool known = X11Of(window, display, native) && QueryPointer(display, native, place);
    SDL_DestroyWindow(window);
    if (!known)
        return;
    // SDL's own connection outlives its windows.
    XWarpPointer(display, None, place.root, 0, 0, 0, 0, place.rootX, place.rootY);
    // Xlib only buffers the warp; without the flush it would wait for some later request to carry
    // it out.
    XFlush(display);
}

bool X11HasWindowManager(SDL_Window* window)
{
    Display* display = nullptr;
    Window native = 0;
    return X11Of(window, display, native) && ManagerWindow(display) != 0;
}

bool X11HasFullScreenManager(SDL_Window* window)
{
    Display* display = nullptr;
    Window native = 0;
    if (!X11Of(window, display, native) || !ManagerWindow(display))
        return false;
    // As in ManagerWindow, True creates nothing: if either name is unknown to the server, the list
    // cannot hold the state and is not read.
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    return supported != None && fullScreen != None && ListsAtom(display, supported, fullScreen);
}

bool X11AskFullScreenOnMap(SDL_Window* window)
{
    Display* display = nullptr;
    Window native = 0;
    if (!X11Of(window, display, native))
        return false;
    // False creates the atoms where they are missing, unlike in the queries above, because here
    // the property is going to be written.
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // The write below replaces the whole property, so the states already there are read first and
    // written back with the new one, which is added only if absent.
    std::vector<Atom> states = AtomList(display, native, state);
    if (std::find(states.begin(), states.end(), fullScreen) == states.end())
        states.push_back(fullScreen);
    // SDL maps the window through this same connection, so the server has the state first.
    XChangeProperty(display, native, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()), int(states.size()));
    // True means that the request was made, not that a manager has acted on it.
    return true;
}

} // namespace platform
