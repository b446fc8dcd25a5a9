/*
 * Keeps the window records, the message queue and the window timers, and calls the back end's
 * native functions as the records change. A message enters the queue through PostMessage, is taken
 * out by PeekMessage and reaches the window's procedure through DispatchMessage and SendMessage.
 * What a procedure passes on to DefWindowProc may send further messages, ending in DestroyWindow.
 * Records are found by handle at each call, so an unknown or destroyed handle does nothing or
 * gives a neutral result. The lock covers the queue alone, not the windows or timers.
 */
#include "platform/WindowSystem.h"

#include "platform/Clock.h"
#include "platform/Debug.h"
#include "platform/sdl/SdlWindowSystem.h"

#include <atomic>
#include <vector>

namespace platform {

// ---------------------------------------------------------------------------------------
// Windows
// ---------------------------------------------------------------------------------------

WindowHandle WindowSystem::CreateWindow(const WindowDesc& desc)
{
    // The number is used up even when the native window fails, so a handle is not given out twice.
    WindowHandle handle = mNextHandle++;
    WindowRecord record;
    record.desc = desc;
    record.client = {desc.x, desc.y, desc.x + desc.width, desc.y + desc.height};
    if (desc.kind == WindowKind::FullScreen) {
        record.showCommand = SW_SHOWNORMAL; // created visible, as a WS_VISIBLE pop-up
        record.client = {0, 0, desc.width, desc.height};
    }
    // The record joins the map only after this succeeds, and as a copy: what the back end stores
    // in it must be there on return. Until then Find does not know the handle.
    if (!CreateNative(handle, record))
        return 0;
    mWindows.emplace(handle, record);
    return handle;
}

void WindowSystem::DestroyWindow(WindowHandle window)
{
    WindowRecord* record = Find(window);
    if (!record)
        return;
    // Sent while the record still exists, so the procedure can still read its user data and use
    // its handle.
    if (record->desc.procedure)
        record->desc.procedure(window, WM_DESTROY, 0, 0);
    record = Find(window); // the procedure may have destroyed it already
    if (!record)
        return;
    DestroyNative(*record);
    // The first half of a timer's key is its window; a timer left behind would go on producing
    // WM_TIMER for a dead handle.
    for (auto it = mTimers.begin(); it != mTimers.end();)
        it = it->first.first == window ? mTimers.erase(it) : std::next(it);
    mWindows.erase(window);
}

bool WindowSystem::IsWindow(WindowHandle window) const { return Find(window) != nullptr; }

void WindowSystem::SetUserData(WindowHandle window, void* data)
{
    if (WindowRecord* record = Find(window))
        record->userData = data;
}

void* WindowSystem::GetUserData(WindowHandle window) const
{
    const WindowRecord* record = Find(window);
    return record ? record->userData : nullptr;
}

void WindowSystem::ShowWindow(WindowHandle window, int command)
{
    WindowRecord* record = Find(window);
    if (!record || record->desc.kind == WindowKind::Invisible)
        return;
    // The back end is called first and so still sees the old placement in the record.
    ShowNative(*record, command);
    record->showCommand = PlacementAfter(record->showCommand, command);
}

// The placement a show command leaves: minimized, maximized, normal or hidden. SW_SHOW and
// SW_SHOWNOACTIVATE keep a minimized or maximized placement as it is.
int WindowSystem::PlacementAfter(int placement, int command)
{
    // SW_SHOW on a maximized window leaves SW_MAXIMIZE, but on a hidden one SW_SHOWNORMAL: hiding
    // forgets an earlier maximized state.
    switch (command) {
    case SW_HIDE:
        return SW_HIDE;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        return SW_SHOWMINIMIZED;
    case SW_MAXIMIZE:
        return SW_MAXIMIZE;
    case SW_SHOW:
    case SW_SHOWNOACTIVATE:
        return placement == SW_SHOWMINIMIZED || placement == SW_MAXIMIZE ? placement : SW_SHOWNORMAL;
    default:
        return SW_SHOWNORMAL;
    }
}

int WindowSystem::GetShowCommand(WindowHandle window) const
{
    const WindowRecord* record = Find(window);
    return record ? record->showCommand : SW_HIDE;
}

void WindowSystem::MoveWindow(WindowHandle window, int x, int y)
{
    WindowRecord* record = Find(window);
    if (!record || record->desc.kind != WindowKind::Framed)
        return;
    MoveNative(*record, x, y);
    // The size is read from the old rectangle before it is replaced: {10, 20, 650, 500} moved to
    // (100, 50) becomes {100, 50, 740, 530}.
    record->client = {x, y, x + record->client.Width(), y + record->client.Height()};
}

void WindowSystem::SetClientArea(WindowHandle window, int x, int y, int width, int height)
{
    WindowRecord* record = Find(window);
    if (!record || record->desc.kind != WindowKind::Framed)
        return;
    ResizeNative(*record, width, height);
    MoveWindow(window, x, y);
    // MoveWindow has just recorded the new position with the old size, so the whole rectangle is
    // written again.
    record->client = {x, y, x + width, y + height};
}

ScreenRect WindowSystem::GetClientRect(WindowHandle window) const
{
    const WindowRecord* record = Find(window);
    return record ? record->client : ScreenRect{};
}

void WindowSystem::SetForegroundWindow(WindowHandle window)
{
    if (WindowRecord* record = Find(window))
        RaiseNative(*record);
}

// The pointer stays valid while other windows come and go, as map entries do not move, but not
// past the erasure of its own window. Look it up again after calling a procedure.
WindowSystem::WindowRecord* WindowSystem::Find(WindowHandle window)
{
    auto it = mWindows.find(window);
    return it == mWindows.end() ? nullptr : &it->second;
}

const WindowSystem::WindowRecord* WindowSystem::Find(WindowHandle window) const
{
    auto it = mWindows.find(window);
    return it == mWindows.end() ? nullptr : &it->second;
}

WindowHandle WindowSystem::FindByNative(const void* native) const
{
    for (const auto& [handle, record] : mWindows)
        if (record.native == native)
            return handle;
    return 0;
}

// ---------------------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------------------

uint32_t WindowSystem::RegisterWindowMessage(std::string_view name)
{
    auto it = mRegistered.find(name);
    if (it != mRegistered.end())
        return it->second;
    // Names are never removed, so the count gives a fresh number: the first name gets 0xC000, the
    // second 0xC001.
    uint32_t number = WM_REGISTERED_FIRST + uint32_t(mRegistered.size());
    mRegistered.emplace(std::string(name), number);
    return number;
}

void WindowSystem::PostMessage(const WindowMessage& message)
{
    std::lock_guard lock(mQueueLock);
    mQueue.push_back(message);
}

bool WindowSystem::PeekMessage(WindowMessage& out)
{
    // Runs before the lock is taken, because posting the native events as messages needs that
    // lock.
    PumpNative();
    for (;;) {
        {
            std::lock_guard lock(mQueueLock);
            if (mQueue.empty())
                break;
            out = mQueue.front();
            mQueue.pop_front();
        }
        if (out.window != HWND_BROADCAST)
            return true;
        // A broadcast becomes one posted copy per top-level window.
        std::lock_guard lock(mQueueLock);
        // Going backwards while pushing to the front leaves the copies in ascending handle order,
        // ahead of messages posted after the broadcast. The loop then takes the first copy; with
        // no windows the broadcast simply disappears.
        for (auto it = mWindows.rbegin(); it != mWindows.rend(); ++it)
            mQueue.push_front({it->first, out.message, out.wParam, out.lParam});
    }
    // Reached only with an empty queue, so posted messages and input go before timers.
    return TakeDueTimer(out);
}

int64_t WindowSystem::DispatchMessage(const WindowMessage& message)
{
    return SendMessage(message.window, message.message, message.wParam, message.lParam);
}

int64_t WindowSystem::SendMessage(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam)
{
    const WindowRecord* record = Find(window);
    if (!record)
        return 0;
    if (!record->desc.procedure)
        return DefWindowProc(window, message, wParam, lParam);
    return record->desc.procedure(window, message, wParam, lParam);
}

int64_t WindowSystem::DefWindowProc(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam)
{
    // Each step goes through SendMessage rather than straight to the next case, so the window's
    // own procedure sees SC_CLOSE and WM_CLOSE and can stop the closing by not passing them on.
    switch (message) {
    case WM_SYSKEYDOWN:
        if (wParam == uint64_t(VK_F4) && (lParam & KF_ALTDOWN_BIT))
            SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are not part of the command: 0xF062 still counts as SC_CLOSE.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessage(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_ERASEBKGND:
    case WM_SETCURSOR:
        return 1;
    case WM_QUERYOPEN:
        return 1;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------
// Timers
// ---------------------------------------------------------------------------------------

void WindowSystem::SetTimer(WindowHandle window, uint32_t id, uint32_t periodMs)
{
    if (!Find(window))
        return;
    // Setting an existing timer again replaces its period and restarts it; the first message comes
    // a full period from now.
    mTimers[{window, id}] = {periodMs, GetTickCount()};
}

void WindowSystem::KillTimer(WindowHandle window, uint32_t id) { mTimers.erase({window, id}); }

bool WindowSystem::TakeDueTimer(WindowMessage& out)
{
    uint32_t now = GetTickCount();
    for (auto& [key, timer] : mTimers) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFFB to 5 is
        // 10 ms.
        if (now - timer.lastFired < timer.periodMs)
            continue;
        timer.lastFired = now; // missed periods are dropped, not queued
        out = {key.first, WM_TIMER, key.second, 0};
        // One message per call; other due timers keep their old time and are found by later calls.
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Message boxes, the clipboard and the active system
// ---------------------------------------------------------------------------------------

WindowSystem::BoxResult WindowSystem::ShowMessageBox(WindowHandle, std::string_view caption,
                                                     std::string_view text, BoxButtons buttons, bool error)
{
    const std::string line = std::string(caption) + ": " + std::string(text) + "\n";
    if (error)
        ErrorOutput(line);
    else
        DebugOutput(line);
    return UnansweredBox(buttons);
}

WindowSystem::BoxResult WindowSystem::UnansweredBox(BoxButtons buttons)
{
    switch (buttons) {
    case BoxButtons::YesNo:
        return BoxResult::No;
    case BoxButtons::RetryCancel:
        return BoxResult::Cancel;
    default:
        return BoxResult::Ok;
    }
}

void WindowSystem::SetClipboardText(std::string_view text)
{
    mClipboard = text;
}

std::string WindowSystem::GetClipboardText()
{
    return mClipboard;
}

namespace {
std::atomic<WindowSystem*> gActiveWindowSystem{nullptr};
} // namespace

WindowSystem& ActiveWindowSystem()
{
    // Acquire pairs with the release in SetActiveWindowSystem, so a thread that sees the pointer
    // also sees the object set up behind it. The SDL instance is asked for only when none is
    // installed.
    WindowSystem* system = gActiveWindowSystem.load(std::memory_order_acquire);
    return system ? *system : SdlWindowSystemInstance();
}

// Only the pointer is kept: the caller owns the system and must keep it alive until another one or
// null is set.
void SetActiveWindowSystem(WindowSystem* system) { gActiveWindowSystem.store(system, std::memory_order_release); }

} // namespace platform
