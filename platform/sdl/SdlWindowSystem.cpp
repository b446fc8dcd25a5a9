// SDL2 back end of the window system. Each SDL event becomes the window message the
// program expects, with the parameters packed as the message defines them:
//
//   window close box, SDL_QUIT,     WM_CLOSE
//   a termination request
//   shown, exposed                  WM_PAINT
//   moved                           WM_MOVE (client position)
//   minimized / maximized / restored, resized   WM_SIZE (SIZE_*, client size)
//   focus gained / lost             WM_ACTIVATEAPP (1 / 0)
//   key down / up                   WM_KEYDOWN / WM_KEYUP, or WM_SYSKEYDOWN / WM_SYSKEYUP
//                                   while Alt alone is held and for F10
//   control keys                    WM_CHAR 8, 9, 13, 27 and Ctrl+letter 1..26; with Alt,
//                                   WM_SYSCHAR
//   typed text                      WM_CHAR per UTF-16 unit
//   mouse motion, buttons           WM_MOUSEMOVE, WM_xBUTTONDOWN / UP, an even click
//                                   count as WM_xBUTTONDBLCLK
//   wheel                           WM_MOUSEWHEEL, notches x 120 in the high word
//   display change                  WM_DISPLAYCHANGE to every window
#include "platform/sdl/SdlWindowSystem.h"

#include "platform/Debug.h"
#include "platform/TerminationRequest.h"
#include "platform/Utf8.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/X11ScreenSaver.h"
#include "platform/sdl/X11WindowPlace.h"

#include <SDL.h>

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
namespace {

// SDL places the client area; the window manager's caption lies above it. An estimate is
// enough for deciding whether a window fits on the desktop.
constexpr int kCaptionEstimate = 24;

// A non-null marker for windows that have no SDL window.
int gInvisibleMarker;

// SDL shows a message box on X11 from a forked copy of the program that waits for the
// answer. That copy must end with the program: a program killed while its box is up would
// otherwise leave the box, and the copy of the process behind it, for good. Only a fork made
// by a thread that is showing a box is tied to the program; other forks (the link opener's)
// are left as they are. The flags are per thread, and the forked copy inherits the forking
// thread's.
thread_local bool tShowingBox = false;
thread_local pid_t tBoxParent = 0;

void TieBoxCopyToProgram()
{
    if (!tShowingBox)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != tBoxParent) // the program ended before the request took
        _exit(0);
}

// Marks the calling thread as showing a box for its lifetime.
class BoxShowing {
public:
    BoxShowing()
    {
        static const bool registered = pthread_atfork(nullptr, nullptr, TieBoxCopyToProgram) == 0;
        (void)registered;
        tBoxParent = getpid();
        tShowingBox = true;
    }
    ~BoxShowing() { tShowingBox = false; }
    BoxShowing(const BoxShowing&) = delete;
    BoxShowing& operator=(const BoxShowing&) = delete;
};

// Whether the video driver in use shows windows on a desktop. Other drivers draw nowhere
// (dummy, offscreen) or on the console, where nobody who runs the program without a display
// looks.
bool DesktopDriverInUse()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        return false;
    const std::string_view name = driver;
    return name == "x11" || name == "wayland";
}

// Whether a message box can be shown where the program's windows are. Under a driver without
// a desktop SDL still shows its box on any X display it finds, where nobody looks; and it
// builds that box from the owner window's data of the other driver, which crashes the copy of
// the program that SDL forks for the box while the program waits on it. Without video at all
// SDL may still find a desktop for a box without owner.
bool DesktopShowsBoxes()
{
    return SDL_GetCurrentVideoDriver() == nullptr || DesktopDriverInUse();
}

// Decodes UTF-8 into UTF-16 units; malformed bytes are skipped.
std::u16string Utf16(const char* text)
{
    std::u16string out;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        uint32_t c = *p;
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        ++p;
        if (extra < 0)
            continue;
        c &= extra == 0 ? 0x7F : (0x3F >> extra);
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p)
            c = (c << 6) | (*p & 0x3F);
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 | (c >> 10));
            out += char16_t(0xDC00 | (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

uint64_t MouseKeyFlags()
{
    uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
    SDL_Keymod mods = SDL_GetModState();
    uint64_t flags = 0;
    if (buttons & SDL_BUTTON_LMASK)
        flags |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK)
        flags |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK)
        flags |= MK_MBUTTON;
    if (mods & KMOD_SHIFT)
        flags |= MK_SHIFT;
    if (mods & KMOD_CTRL)
        flags |= MK_CONTROL;
    return flags;
}

class SdlWindowSystem final : public WindowSystem {
public:
    SdlWindowSystem()
    {
        // Termination requests come through the program's own watch, which also ends a
        // program that cannot act on them; the pump hands them on as SDL's handlers did.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        InstallTerminationWatch();
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // The program decides when the screen saver may start (`AllowScreenSaver`).
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            DebugOutput(std::string("SDL video could not start: ") + SDL_GetError() + "\n");
        SDL_StartTextInput();
    }
    ~SdlWindowSystem() override
    {
        X11CloseScreenSaver();
        for (SDL_Cursor* cursor : mSystemCursors)
            if (cursor)
                SDL_FreeCursor(cursor);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    WindowHandle GetActiveWindow() override { return FindByNative(SDL_GetKeyboardFocus()); }
    bool HasDesktop() override { return DesktopDriverInUse(); }

    SDL_Window* NativeWindow(WindowHandle window)
    {
        WindowRecord* record = Find(window);
        return record ? Sdl(*record) : nullptr;
    }

    ScreenRect GetWorkArea() override
    {
        SDL_Rect r{0, 0, 640, 480};
        if (SDL_GetDisplayUsableBounds(0, &r) != 0)
            SDL_GetDisplayBounds(0, &r);
        return {r.x, r.y, r.x + r.w, r.y + r.h};
    }
    int GetFullScreenWidth() override { return GetWorkArea().Width(); }
    int GetFullScreenHeight() override { return GetWorkArea().Height() - kCaptionEstimate; }

    void SetCapture(WindowHandle) override { SDL_CaptureMouse(SDL_TRUE); }
    void ReleaseCapture() override { SDL_CaptureMouse(SDL_FALSE); }

    // Over one of the program's windows, the place its mouse events report, on that window's
    // client area: the program's picture of the pointer then agrees with its hits. The
    // place comes from the X server: SDL's mouse state keeps the place of its last event,
    // which a window shown or moved under a still pointer makes wrong. (SDL's global state
    // on X11 follows the pointer only on clicks where raw input is not delivered, as under
    // a virtual X server.)
    bool GetCursorPos(int& x, int& y) override
    {
        SDL_Window* focus = SDL_GetMouseFocus();
        if (const WindowRecord* record = Find(FindByNative(focus))) {
            if (!X11PointerPlace(focus, x, y))
                SDL_GetMouseState(&x, &y);
            // A picture scaled to the window: its mouse events are in the picture's pixels.
            SdlDisplayWindowToPicture(focus, x, y);
            x += record->client.left;
            y += record->client.top;
            return true;
        }
        SDL_GetGlobalMouseState(&x, &y);
        return true;
    }

    WindowHandle WindowFromPoint(int x, int y) override
    {
        WindowHandle handle = FindByNative(SDL_GetMouseFocus());
        ScreenRect r = GetClientRect(handle);
        return handle && x >= r.left && x < r.right && y >= r.top && y < r.bottom ? handle : 0;
    }

    CursorHandle CreateCursor(const uint8_t* andMask, const uint8_t* xorMask, int width, int height, int hotX,
                              int hotY) override;
    void DestroyCursor(CursorHandle cursor) override
    {
        if (cursor)
            SDL_FreeCursor(reinterpret_cast<SDL_Cursor*>(cursor));
    }
    CursorHandle GetSystemCursor(SystemCursor shape) override;
    void SetCursor(CursorHandle cursor) override
    {
        if (cursor)
            SDL_SetCursor(reinterpret_cast<SDL_Cursor*>(cursor));
        SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
    }
    BoxResult ShowMessageBox(WindowHandle owner, std::string_view caption, std::string_view text,
                             BoxButtons buttons, bool error) override;
    bool GetScreenSaverInfo(ScreenSaverInfo& info) override
    {
        if (!X11QueryScreenSaver(info.timeoutSeconds, info.running))
            return false;
        info.active = info.timeoutSeconds > 0;
        return true;
    }
    bool GetIdleTime(uint32_t& ms) override { return X11IdleTime(ms); }
    void AllowScreenSaver(bool allowed) override
    {
        if (allowed)
            SDL_EnableScreenSaver();
        else
            SDL_DisableScreenSaver();
    }
    void SetClipboardText(std::string_view text) override;
    std::string GetClipboardText() override;

protected:
    bool CreateNative(WindowHandle handle, WindowRecord& record) override;
    void DestroyNative(WindowRecord& record) override
    {
        if (record.native != &gInvisibleMarker) {
            auto* window = static_cast<SDL_Window*>(record.native);
            SdlDisplayForgetWindow(window);
            // SDL puts the pointer back where it had it in the window's place before full
            // screen, as its last event saw it; the program never moves the pointer.
            if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)
                X11DestroyKeepingPointer(window);
            else
                SDL_DestroyWindow(window);
        }
        record.native = nullptr;
    }
    void ShowNative(WindowRecord& record, int command) override;
    void MoveNative(WindowRecord& record, int x, int y) override { SDL_SetWindowPosition(Sdl(record), x, y); }
    void ResizeNative(WindowRecord& record, int width, int height) override
    {
        SDL_SetWindowSize(Sdl(record), width, height);
    }
    void RaiseNative(WindowRecord& record) override
    {
        if (SDL_Window* window = Sdl(record))
            SDL_RaiseWindow(window);
    }
    void PumpNative() override;

private:
    static SDL_Window* Sdl(WindowRecord& record)
    {
        return record.native == &gInvisibleMarker ? nullptr : static_cast<SDL_Window*>(record.native);
    }
    WindowHandle HandleOf(uint32_t windowId) const { return FindByNative(SDL_GetWindowFromID(windowId)); }
    void Post(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam)
    {
        if (window)
            PostMessage({window, message, wParam, lParam});
    }

    void SettlePlace(WindowRecord& record);
    void OnWindowEvent(const SDL_WindowEvent& event);
    void OnKey(const SDL_KeyboardEvent& event);
    void PostControlCharacter(WindowHandle window, int vk, SDL_Keymod mods, bool sys);
    void OnText(const SDL_TextInputEvent& event);
    void OnMouseButton(const SDL_MouseButtonEvent& event);
    void OnWheel(const SDL_MouseWheelEvent& event);
    // Every window of the process gets the message (the invisible one too).
    void PostToAll(uint32_t message);

    SDL_Cursor* mSystemCursors[9] = {};
};

bool SdlWindowSystem::CreateNative(WindowHandle, WindowRecord& record)
{
    const WindowDesc& desc = record.desc;
    if (desc.kind == WindowKind::Invisible) {
        record.native = &gInvisibleMarker;
        return true;
    }
    uint32_t flags = SDL_WINDOW_HIDDEN;
    int x = desc.x;
    int y = desc.y;
    int width = desc.width;
    int height = desc.height;
    if (desc.kind == WindowKind::FullScreen) {
        // Hidden until its first show command, by which time the display has set it up: SDL
        // gives a window a new native window when a renderer of another kind is made for it,
        // which then shows as a second window unless the first never did. As large as the
        // screen, so that a native window made anew is full size from the start too.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALWAYS_ON_TOP;
        x = y = SDL_WINDOWPOS_UNDEFINED;
        if (SDL_Rect screen{}; SDL_GetDisplayBounds(0, &screen) == 0) {
            width = screen.w;
            height = screen.h;
        }
    }
    SDL_Window* window = SDL_CreateWindow(WideToUtf8(desc.title).c_str(), x, y, width, height, flags);
    if (!window) {
        DebugOutput(std::string("SDL_CreateWindow failed: ") + SDL_GetError() + "\n");
        return false;
    }
    record.native = window;
    if (desc.iconSize > 0 && desc.icon.size() == size_t(desc.iconSize) * size_t(desc.iconSize)) {
        // SDL copies the pixels; the surface only lends them.
        SDL_Surface* icon = SDL_CreateRGBSurfaceFrom(const_cast<uint32_t*>(desc.icon.data()), desc.iconSize,
                                                     desc.iconSize, 32, desc.iconSize * 4, 0x00FF0000, 0x0000FF00,
                                                     0x000000FF, 0xFF000000);
        if (icon) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
        }
    }
    return true;
}

void SdlWindowSystem::ShowNative(WindowRecord& record, int command)
{
    SDL_Window* window = Sdl(record);
    if (!window)
        return;
    const uint32_t flags = SDL_GetWindowFlags(window);
    if ((flags & SDL_WINDOW_FULLSCREEN) && !(flags & SDL_WINDOW_SHOWN))
        X11AskFullScreenOnMap(window); // never framed, not even for a moment
    switch (command) {
    case SW_HIDE:
        SDL_HideWindow(window);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        SDL_MinimizeWindow(window);
        break;
    case SW_MAXIMIZE:
        SDL_MaximizeWindow(window);
        break;
    case SW_RESTORE:
        SDL_RestoreWindow(window);
        SDL_ShowWindow(window);
        break;
    case SW_SHOWNOACTIVATE:
        SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "1");
        SDL_ShowWindow(window);
        SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "0");
        break;
    default:
        SDL_ShowWindow(window);
        break;
    }
    SettlePlace(record);
}

// The program maps the mouse through the client area's place, so the record holds the
// place the X server reports. Without a window manager a window shows where it was made,
// not where it was moved to while hidden: it is moved again once shown.
void SdlWindowSystem::SettlePlace(WindowRecord& record)
{
    SDL_Window* window = Sdl(record);
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    if (!window || record.desc.kind == WindowKind::FullScreen || !X11ClientPlace(window, x, y, width, height))
        return;
    if ((x != record.client.left || y != record.client.top) && !X11HasWindowManager(window)) {
        SDL_SetWindowPosition(window, record.client.left, record.client.top);
        if (!X11ClientPlace(window, x, y, width, height))
            return;
    }
    record.client = {x, y, x + width, y + height};
}

void SdlWindowSystem::PumpNative()
{
    if (TakeTerminationRequest())
        PostToAll(WM_CLOSE);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            PostToAll(WM_CLOSE);
            break;
        case SDL_WINDOWEVENT:
            OnWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            OnKey(event.key);
            break;
        case SDL_TEXTINPUT:
            OnText(event.text);
            break;
        case SDL_MOUSEMOTION:
            Post(HandleOf(event.motion.windowID), WM_MOUSEMOVE, MouseKeyFlags(),
                 MakeLParam(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            OnMouseButton(event.button);
            break;
        case SDL_MOUSEWHEEL:
            OnWheel(event.wheel);
            break;
        case SDL_DISPLAYEVENT:
            PostToAll(WM_DISPLAYCHANGE);
            break;
        default:
            break;
        }
    }
}

void SdlWindowSystem::OnWindowEvent(const SDL_WindowEvent& event)
{
    WindowHandle handle = HandleOf(event.windowID);
    WindowRecord* record = Find(handle);
    if (!record)
        return;
    int w = record->client.Width();
    int h = record->client.Height();
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        Post(handle, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
        SdlDisplayInvalidateWindow(SDL_GetWindowFromID(event.windowID));
        Post(handle, WM_PAINT, 0, 0);
        break;
    case SDL_WINDOWEVENT_MOVED:
        record->client = {event.data1, event.data2, event.data1 + w, event.data2 + h};
        Post(handle, WM_MOVE, 0, MakeLParam(event.data1, event.data2));
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        SdlDisplayInvalidateWindow(SDL_GetWindowFromID(event.windowID));
        record->client.right = record->client.left + event.data1;
        record->client.bottom = record->client.top + event.data2;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        record->showCommand = SW_SHOWMINIMIZED;
        Post(handle, WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        record->showCommand = SW_MAXIMIZE;
        Post(handle, WM_SIZE, SIZE_MAXIMIZED, MakeLParam(w, h));
        break;
    case SDL_WINDOWEVENT_RESTORED:
        record->showCommand = SW_SHOWNORMAL;
        Post(handle, WM_SIZE, SIZE_RESTORED, MakeLParam(w, h));
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Post(handle, WM_ACTIVATEAPP, 1, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Post(handle, WM_ACTIVATEAPP, 0, 0);
        break;
    default:
        break;
    }
}

void SdlWindowSystem::OnKey(const SDL_KeyboardEvent& event)
{
    WindowHandle handle = HandleOf(event.windowID);
    int vk = SdlKeyToVirtualKey(event.keysym.sym);
    if (!handle || vk == 0)
        return;
    auto mods = SDL_Keymod(event.keysym.mod);
    bool alt = (mods & KMOD_ALT) != 0 || vk == VK_MENU;
    bool ctrl = (mods & KMOD_CTRL) != 0;
    bool down = event.state == SDL_PRESSED;
    // Alt without Ctrl makes the key a system key (Ctrl+Alt is AltGr on many layouts).
    bool sys = (alt && !ctrl) || vk == VK_F10;
    int64_t lParam = 1 | (int64_t(event.keysym.scancode & 0xFF) << 16);
    if (alt)
        lParam |= KF_ALTDOWN_BIT;
    if (event.repeat || !down)
        lParam |= KF_REPEAT_BIT;
    if (!down)
        lParam |= KF_UP_BIT;
    uint32_t message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    Post(handle, message, uint64_t(vk), lParam);
    if (down)
        PostControlCharacter(handle, vk, mods, sys);
}

// The characters that typed text does not deliver: control keys, Ctrl+letter, and the
// characters of Alt combinations, which arrive as WM_SYSCHAR.
void SdlWindowSystem::PostControlCharacter(WindowHandle window, int vk, SDL_Keymod mods, bool sys)
{
    bool ctrl = (mods & KMOD_CTRL) != 0;
    int ch = 0;
    if (vk == VK_BACK)
        ch = ctrl ? 0x7F : 8;
    else if (vk == VK_TAB)
        ch = 9;
    else if (vk == VK_RETURN)
        ch = ctrl ? 10 : 13;
    else if (vk == VK_ESCAPE)
        ch = 27;
    else if (vk >= 'A' && vk <= 'Z' && (ctrl || sys))
        ch = ctrl && !sys ? vk - 'A' + 1 : ((mods & KMOD_SHIFT) ? vk : vk + 32);
    else if (vk >= '0' && vk <= '9' && sys)
        ch = vk;
    if (ch == 0 || (ctrl && (mods & KMOD_ALT)))
        return;
    Post(window, sys ? WM_SYSCHAR : WM_CHAR, uint64_t(ch), 1);
}

void SdlWindowSystem::OnText(const SDL_TextInputEvent& event)
{
    SDL_Keymod mods = SDL_GetModState();
    if ((mods & KMOD_ALT) && !(mods & KMOD_CTRL))
        return; // delivered as WM_SYSCHAR with the key
    WindowHandle handle = HandleOf(event.windowID);
    for (char16_t unit : Utf16(event.text))
        Post(handle, WM_CHAR, uint64_t(unit), 1);
}

void SdlWindowSystem::OnMouseButton(const SDL_MouseButtonEvent& event)
{
    struct Codes {
        uint32_t down, up, doubleClick;
    };
    Codes codes;
    switch (event.button) {
    case SDL_BUTTON_LEFT:
        codes = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
        break;
    case SDL_BUTTON_RIGHT:
        codes = {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};
        break;
    case SDL_BUTTON_MIDDLE:
        codes = {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK};
        break;
    default:
        return;
    }
    uint32_t message = event.state == SDL_RELEASED ? codes.up
                       : event.clicks % 2 == 0     ? codes.doubleClick
                                                   : codes.down;
    Post(HandleOf(event.windowID), message, MouseKeyFlags(), MakeLParam(event.x, event.y));
}

void SdlWindowSystem::OnWheel(const SDL_MouseWheelEvent& event)
{
    int notches = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y;
    if (notches == 0)
        return;
    int x = 0;
    int y = 0;
    GetCursorPos(x, y);
    uint64_t wParam = (uint64_t(uint16_t(notches * WHEEL_DELTA)) << 16) | MouseKeyFlags();
    Post(HandleOf(event.windowID), WM_MOUSEWHEEL, wParam, MakeLParam(x, y));
}

void SdlWindowSystem::PostToAll(uint32_t message)
{
    PostMessage({HWND_BROADCAST, message, 0, 0});
}

// SDL's cursor bits: data 1 + mask 1 black, data 0 + mask 1 white, data 0 + mask 0
// transparent, data 1 + mask 0 inverted.
CursorHandle SdlWindowSystem::CreateCursor(const uint8_t* andMask, const uint8_t* xorMask, int width, int height,
                                           int hotX, int hotY)
{
    size_t bytes = size_t(width / 8) * size_t(height);
    std::string data(bytes, '\0');
    std::string mask(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i) {
        uint8_t a = andMask[i];
        uint8_t x = xorMask[i];
        data[i] = char((a & x) | (~a & ~x));
        mask[i] = char(~a);
    }
    SDL_Cursor* cursor = SDL_CreateCursor(reinterpret_cast<const Uint8*>(data.data()),
                                          reinterpret_cast<const Uint8*>(mask.data()), width, height, hotX, hotY);
    return reinterpret_cast<CursorHandle>(cursor);
}

CursorHandle SdlWindowSystem::GetSystemCursor(SystemCursor shape)
{
    static constexpr SDL_SystemCursor kShapes[] = {
        SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_IBEAM,  SDL_SYSTEM_CURSOR_NO,
        SDL_SYSTEM_CURSOR_SIZEALL,  SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_SIZENS,
        SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZEWE, SDL_SYSTEM_CURSOR_WAIT,
    };
    size_t index = size_t(shape);
    if (index >= std::size(kShapes))
        return 0;
    // Made once per shape and kept for the run, as the desktop's shared cursors are.
    if (!mSystemCursors[index])
        mSystemCursors[index] = SDL_CreateSystemCursor(kShapes[index]);
    return reinterpret_cast<CursorHandle>(mSystemCursors[index]);
}

WindowSystem::BoxResult SdlWindowSystem::ShowMessageBox(WindowHandle owner, std::string_view caption,
                                                        std::string_view text, BoxButtons buttons, bool error)
{
    if (!DesktopShowsBoxes())
        return WindowSystem::ShowMessageBox(owner, caption, text, buttons, error);
    std::string captionText(caption);
    std::string bodyText(text);
    // Each button's id is the result it gives.
    static const SDL_MessageBoxButtonData kOk[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, int(BoxResult::Ok), "OK"}};
    static const SDL_MessageBoxButtonData kYesNo[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, int(BoxResult::Yes), "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, int(BoxResult::No), "No"}};
    static const SDL_MessageBoxButtonData kRetryCancel[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, int(BoxResult::Retry), "Retry"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, int(BoxResult::Cancel), "Cancel"}};
    SDL_MessageBoxData data{};
    data.flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    // With its owner as parent the box stays above a full-screen window.
    data.window = NativeWindow(owner);
    data.title = captionText.c_str();
    data.message = bodyText.c_str();
    data.numbuttons = buttons == BoxButtons::Ok ? 1 : 2;
    data.buttons = buttons == BoxButtons::Ok ? kOk : buttons == BoxButtons::YesNo ? kYesNo : kRetryCancel;
    int pressed = -1;
    int failed = 0;
    {
        BoxShowing showing;
        failed = SDL_ShowMessageBox(&data, &pressed);
    }
    if (failed != 0)
        return WindowSystem::ShowMessageBox(owner, caption, text, buttons, error);
    if (pressed < 0) // closed without a button
        return UnansweredBox(buttons);
    return static_cast<BoxResult>(pressed);
}

// Latin-1 to UTF-8 and back: every Latin-1 character is one code point.
std::string Latin1ToUtf8(std::string_view text)
{
    std::string out;
    for (unsigned char c : text)
        AppendUtf8(out, c);
    return out;
}

std::string Utf8ToLatin1(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        int length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (length == 2 && i + 1 < text.size() && c <= 0xC3)
            out.push_back(char((c & 0x03) << 6 | (text[i + 1] & 0x3F)));
        else
            out.push_back(length == 1 ? char(c) : '?');
        i += size_t(length);
    }
    return out;
}

void SdlWindowSystem::SetClipboardText(std::string_view text)
{
    if (SDL_SetClipboardText(Latin1ToUtf8(text).c_str()) != 0)
        WindowSystem::SetClipboardText(text); // no desktop clipboard: keep it here
}

std::string SdlWindowSystem::GetClipboardText()
{
    if (!SDL_HasClipboardText())
        return WindowSystem::GetClipboardText();
    char* text = SDL_GetClipboardText();
    std::string result = text ? Utf8ToLatin1(text) : std::string();
    SDL_free(text);
    return result;
}

} // namespace

WindowSystem& SdlWindowSystemInstance()
{
    static SdlWindowSystem system;
    return system;
}

SDL_Window* SdlWindowOf(WindowHandle window)
{
    auto* system = dynamic_cast<SdlWindowSystem*>(&ActiveWindowSystem());
    return system ? system->NativeWindow(window) : nullptr;
}

} // namespace platform
