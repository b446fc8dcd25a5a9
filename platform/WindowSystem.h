#pragma once
// Windows and input: the program's windows, the message queue of the main thread, window
// timers, mouse capture, activation, message boxes and the clipboard.
//
// The portable core here keeps the window records (procedure, user data, show state,
// position), the posted-message queue and the window timers, and carries out the default
// window procedure. A back end supplies the native side: platform/sdl for the real program,
// platform/test for scripted input in tests. Input arrives as the messages and codes of
// platform/WindowMessages.h.
//
// Threads: everything runs on the main thread except `PostMessage`, which any thread may
// call. `ActiveWindowSystem` is swapped only while no other thread uses it.

#include "platform/WindowMessages.h"

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using WindowHandle = uintptr_t; // 0 = no window
using CursorHandle = uintptr_t; // 0 = no cursor
// Posting to this handle delivers a copy to every top-level window of the process.
constexpr WindowHandle HWND_BROADCAST = 0xFFFF;

// The desktop's standard cursor shapes.
enum class SystemCursor { Arrow, IBeam, No, SizeAll, SizeNESW, SizeNS, SizeNWSE, SizeWE, Wait };

// The application's window procedure: (window, message, wParam, lParam) -> result.
using WindowProcedure = int64_t (*)(WindowHandle, uint32_t, uint64_t, int64_t);

struct WindowMessage {
    WindowHandle window = 0;
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

enum class WindowKind {
    Framed,     // a captioned window with a system menu; the client area is width x height
    FullScreen, // a top-most pop-up covering the screen, which switches to width x height
    Invisible,  // never shown; receives messages only
};

struct WindowDesc {
    std::string className;
    std::wstring title;
    WindowKind kind = WindowKind::Framed;
    int x = 0;
    int y = 0;
    int width = 0;  // client size
    int height = 0;
    bool maximizeBox = false;
    WindowProcedure procedure = nullptr;
    // The window's icon: iconSize x iconSize pixels, 0xAARRGGBB, rows from the top; none
    // when empty.
    std::vector<uint32_t> icon;
    int iconSize = 0;
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // -- Windows --
    // 0 when the window cannot be made. The window starts hidden unless it is full screen.
    WindowHandle CreateWindow(const WindowDesc& desc);
    // Sends WM_DESTROY to the window's procedure, then removes it; unknown handles are ignored.
    void DestroyWindow(WindowHandle window);
    bool IsWindow(WindowHandle window) const;
    void SetUserData(WindowHandle window, void* data);
    void* GetUserData(WindowHandle window) const; // null for unknown windows
    // SW_HIDE, SW_SHOW, SW_SHOWNORMAL, SW_SHOWNOACTIVATE, SW_MINIMIZE, SW_RESTORE, SW_MAXIMIZE.
    void ShowWindow(WindowHandle window, int command);
    // The window's placement: SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_MAXIMIZE, or SW_HIDE while
    // hidden (also before it was first shown).
    int GetShowCommand(WindowHandle window) const;
    // Moves a framed window's client area to (x, y) in screen pixels.
    void MoveWindow(WindowHandle window, int x, int y);
    // Places a framed window's client area at (x, y) with a new size, in screen pixels.
    void SetClientArea(WindowHandle window, int x, int y, int width, int height);
    // The client area's position and size in screen pixels.
    ScreenRect GetClientRect(WindowHandle window) const;
    void SetForegroundWindow(WindowHandle window);
    // The window of this process that has the keyboard focus, or 0.
    virtual WindowHandle GetActiveWindow() = 0;

    // -- Screen --
    // Whether the program's windows show on a desktop, where a user can see and answer them;
    // false where they show nowhere (a video driver that draws nothing, no video at all).
    virtual bool HasDesktop() = 0;
    // The usable part of the desktop (without panels), in screen pixels.
    virtual ScreenRect GetWorkArea() = 0;
    // The client size of a maximized framed window: the work area less the caption.
    virtual int GetFullScreenWidth() = 0;
    virtual int GetFullScreenHeight() = 0;

    // -- Messages --
    // A number in WM_REGISTERED_FIRST.. for `name`; the same name gives the same number.
    uint32_t RegisterWindowMessage(std::string_view name);
    // Appends to the queue; thread-safe.
    void PostMessage(const WindowMessage& message);
    // Takes the next message: posted and input messages first, then a due timer message.
    // False when nothing is waiting.
    bool PeekMessage(WindowMessage& out);
    // Calls the procedure of the message's window now; 0 when the window is unknown.
    int64_t DispatchMessage(const WindowMessage& message);
    int64_t SendMessage(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);
    // What a window does with a message that its procedure leaves alone: Alt+F4 becomes the
    // close command, the close command becomes WM_CLOSE, and WM_CLOSE destroys the window.
    int64_t DefWindowProc(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);

    // -- Timers --
    // WM_TIMER with wParam = id every `periodMs`, as the message-queue timers do: one is
    // generated only when the queue is empty, and late periods are not made up.
    void SetTimer(WindowHandle window, uint32_t id, uint32_t periodMs);
    void KillTimer(WindowHandle window, uint32_t id);

    // -- Mouse --
    virtual void SetCapture(WindowHandle window) = 0;
    virtual void ReleaseCapture() = 0;
    // The cursor in screen pixels; false when unknown. Any thread may ask.
    virtual bool GetCursorPos(int& x, int& y) = 0;
    // The window of this process under a screen point, or 0.
    virtual WindowHandle WindowFromPoint(int x, int y) = 0;

    // -- Cursors --
    // A monochrome cursor from the desktop's masks: one bit per pixel, rows of width / 8
    // bytes, the leftmost pixel in the highest bit; AND 1 + XOR 0 transparent, AND 0 +
    // XOR 0 black, AND 0 + XOR 1 white, AND 1 + XOR 1 inverted. 0 when none can be made.
    virtual CursorHandle CreateCursor(const uint8_t* andMask, const uint8_t* xorMask, int width, int height,
                                      int hotX, int hotY) = 0;
    // Frees a cursor made by `CreateCursor`; 0 is ignored.
    virtual void DestroyCursor(CursorHandle cursor) = 0;
    // The desktop's own cursor of a shape, owned by the window system; 0 when it has none.
    virtual CursorHandle GetSystemCursor(SystemCursor shape) = 0;
    // Shows `cursor` over the program's windows; 0 hides the cursor there.
    virtual void SetCursor(CursorHandle cursor) = 0;

    // -- Message boxes --
    enum class BoxButtons { Ok, YesNo, RetryCancel };
    enum class BoxResult { Ok, Yes, No, Retry, Cancel };
    // Blocks until answered. Caption and text are UTF-8. The box belongs to `owner` and
    // stays above it (a full-screen window included); 0 for a box of its own. A back end
    // that cannot show one writes the caption and text to the debug output, an error box's
    // also to the standard error stream (`ErrorOutput`), and answers Ok, No or Cancel at once.
    virtual BoxResult ShowMessageBox(WindowHandle owner, std::string_view caption, std::string_view text,
                                     BoxButtons buttons, bool error);

    // -- Screen saver --
    struct ScreenSaverInfo {
        int timeoutSeconds = 0; // idle time before it starts
        bool active = false;    // one is set to start
        bool running = false;   // it shows now
    };
    // The desktop's screen saver; false when the desktop does not tell (no saver then).
    virtual bool GetScreenSaverInfo(ScreenSaverInfo& info)
    {
        (void)info;
        return false;
    }
    // Milliseconds since the last input the desktop saw from the user; false when unknown.
    virtual bool GetIdleTime(uint32_t& ms)
    {
        (void)ms;
        return false;
    }
    // Whether the desktop may start its screen saver while the program runs.
    virtual void AllowScreenSaver(bool allowed) { (void)allowed; }

    // -- Clipboard: 8-bit Latin-1 text --
    // The base keeps the text inside the process (test back end, no display); the SDL
    // back end exchanges it with the desktop's clipboard as UTF-8.
    virtual void SetClipboardText(std::string_view text);
    // The clipboard's text; "" when it holds none. Characters outside Latin-1 read as '?'.
    virtual std::string GetClipboardText();

protected:
    struct WindowRecord {
        WindowDesc desc;
        void* userData = nullptr;
        int showCommand = SW_HIDE;
        ScreenRect client;
        void* native = nullptr; // the back end's object
    };
    struct TimerRecord {
        uint32_t periodMs = 0;
        uint32_t lastFired = 0;
    };

    // Native side. Create returns false when the window cannot be made.
    virtual bool CreateNative(WindowHandle handle, WindowRecord& record) = 0;
    virtual void DestroyNative(WindowRecord& record) = 0;
    virtual void ShowNative(WindowRecord& record, int command) = 0;
    virtual void MoveNative(WindowRecord& record, int x, int y) = 0;
    // Gives the native window a client area of width x height; none to resize by default.
    virtual void ResizeNative(WindowRecord&, int, int) {}
    virtual void RaiseNative(WindowRecord& record) = 0;
    // Turns waiting native events into posted messages.
    virtual void PumpNative() = 0;

    WindowRecord* Find(WindowHandle window);
    const WindowRecord* Find(WindowHandle window) const;
    // The handle of the window whose native object is `native`, or 0.
    WindowHandle FindByNative(const void* native) const;
    // What a message box no one answered gives: the button that changes nothing.
    static BoxResult UnansweredBox(BoxButtons buttons);

private:
    static int PlacementAfter(int placement, int command);
    bool TakeDueTimer(WindowMessage& out);

    std::map<WindowHandle, WindowRecord> mWindows;
    WindowHandle mNextHandle = 0x100;
    std::map<std::pair<WindowHandle, uint32_t>, TimerRecord> mTimers;
    std::map<std::string, uint32_t, std::less<>> mRegistered;
    std::mutex mQueueLock;
    std::deque<WindowMessage> mQueue;
    std::string mClipboard;
};

// The SDL window system unless a test installed another; `SetActiveWindowSystem(nullptr)`
// restores it.
WindowSystem& ActiveWindowSystem();
void SetActiveWindowSystem(WindowSystem* system);

} // namespace platform
