// Watches the X server for the tests that start the game as a player would: which of a
// program's windows can be seen, and where, from before its start. Each time that changes it
// prints one line,
//
//     SECONDS WINDOW:WIDTHxHEIGHT+X+Y ...
//
// with the time since the watch began, and for each viewable window of the program its id and
// its place on the screen; "none" when no window of it can be seen. A program's windows are
// those whose WM_CLASS instance is NAME. Every change of the window tree wakes the watch, and
// the tree is read with the server held, so a window that shows for a moment is seen.
//   window_watch NAME
// Runs until it is killed; each line is flushed as it is printed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// Windows come and go while the tree is read; a window already gone is simply left out.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

bool IsInstance(Display* display, Window window, const std::string& name)
{
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint))
        return false;
    const bool named = hint.res_name && name == hint.res_name;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return named;
}

// Appends the program's viewable windows below `parent`, and asks for the structure events
// of every window on the way, so that a change anywhere in the tree wakes the watch.
void CollectViewable(Display* display, Window parent, const std::string& name, std::string& out)
{
    Window root = 0;
    Window ignored = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &ignored, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i) {
        const Window window = children[i];
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window, &attributes))
            continue;
        XSelectInput(display, window, StructureNotifyMask | SubstructureNotifyMask);
        int x = 0;
        int y = 0;
        Window child = 0;
        if (attributes.map_state == IsViewable && IsInstance(display, window, name) &&
            XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child)) {
            char place[96];
            std::snprintf(place, sizeof place, " 0x%lx:%dx%d%+d%+d", window, attributes.width, attributes.height, x, y);
            out += place;
        }
        CollectViewable(display, window, name, out);
    }
    if (children)
        XFree(children);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_watch NAME\n");
        return 2;
    }
    const std::string name = argv[1];
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_watch: no X display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    const auto start = std::chrono::steady_clock::now();
    std::string last = "unread";
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
        std::string seen;
        XGrabServer(display);
        CollectViewable(display, root, name, seen);
        XUngrabServer(display);
        XSync(display, False);
        if (seen.empty())
            seen = " none";
        if (seen != last) {
            const std::chrono::duration<double> since = std::chrono::steady_clock::now() - start;
            std::printf("%.3f%s\n", since.count(), seen.c_str());
            std::fflush(stdout);
            last = seen;
        }
        // Woken by the next event; a look every 20 ms besides, for changes no event announces.
        pollfd wake{ConnectionNumber(display), POLLIN, 0};
        poll(&wake, 1, 20);
    }
}
