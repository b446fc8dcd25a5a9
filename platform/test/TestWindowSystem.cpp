/*
 * Keeps windows, focus, cursors and message boxes as plain records that a test can read and set.
 * Creating a full-screen window, showing and raising lead to Activate, which moves the focus and
 * posts the messages, unless the test has pinned it.
 */
#include "platform/test/TestWindowSystem.h"

namespace platform {

bool TestWindowSystem::CreateNative(WindowHandle handle, WindowRecord& record)
{
    // The handle itself, cast to a pointer, stands in as the native window; the later calls pass
    // it to FindByNative to get the handle back.
    record.native = reinterpret_cast<void*>(handle);
    mCreated.emplace_back(handle, record.desc);
    if (record.desc.kind == WindowKind::FullScreen && !mPinActive)
        Activate(handle);
    return true;
}

void TestWindowSystem::DestroyNative(WindowRecord& record)
{
    // Clears the focus without Activate, so the window being destroyed is posted no deactivation
    // message.
    if (mActive == FindByNative(record.native))
        mActive = 0;
}

void TestWindowSystem::ShowNative(WindowRecord& record, int command)
{
    if (mPinActive)
        return;
    WindowHandle handle = FindByNative(record.native);
    if (command == SW_HIDE || command == SW_MINIMIZE || command == SW_SHOWMINIMIZED) {
        // Hiding a window that is not active leaves the focus where it is.
        if (mActive == handle)
            Activate(0);
    } else if (command != SW_SHOWNOACTIVATE) {
        Activate(handle);
    }
}

void TestWindowSystem::RaiseNative(WindowRecord& record)
{
    ++mRaised;
    if (!mPinActive)
        Activate(FindByNative(record.native));
}

void TestWindowSystem::Activate(WindowHandle window)
{
    if (window == mActive)
        return;
    // The loser's message is posted before the winner's. Activate(0) posts only the first.
    if (mActive && IsWindow(mActive))
        PostMessage({mActive, WM_ACTIVATEAPP, 0, 0});
    mActive = window;
    if (window)
        PostMessage({window, WM_ACTIVATEAPP, 1, 0});
}

bool TestWindowSystem::GetCursorPos(int& x, int& y)
{
    x = mCursorX;
    y = mCursorY;
    return true;
}

WindowHandle TestWindowSystem::WindowFromPoint(int x, int y)
{
    // Goes in creation order, so where windows overlap the oldest is found. Destroyed windows stay
    // in the list, hence the IsWindow test.
    for (const auto& [handle, desc] : mCreated) {
        if (!IsWindow(handle) || GetShowCommand(handle) == SW_HIDE)
            continue;
        ScreenRect r = GetClientRect(handle);
        // Right and bottom edges lie outside: a window from 0 to 100 contains 99 but not 100.
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return handle;
    }
    return 0;
}

CursorHandle TestWindowSystem::CreateCursor(const uint8_t* andMask, const uint8_t* xorMask, int width, int height,
                                            int hotX, int hotY)
{
    static CursorHandle next = 1;
    // Masks hold one bit per pixel, so 32x32 takes 4 * 32 = 128 bytes; the width must be a
    // multiple of 8.
    size_t bytes = size_t(width / 8) * size_t(height);
    mCursors[next] = {std::vector<uint8_t>(andMask, andMask + bytes), std::vector<uint8_t>(xorMask, xorMask + bytes),
                      width, height, hotX, hotY};
    return next++;
}

void TestWindowSystem::DestroyCursor(CursorHandle cursor)
{
    mCursors.erase(cursor);
}

WindowSystem::BoxResult TestWindowSystem::ShowMessageBox(WindowHandle owner, std::string_view caption,
                                                         std::string_view text, BoxButtons buttons, bool error)
{
    mBoxes.push_back({owner, std::string(caption), std::string(text), buttons, error});
    if (mBoxAnswers.empty())
        return UnansweredBox(buttons);
    BoxResult answer = mBoxAnswers.front();
    mBoxAnswers.erase(mBoxAnswers.begin());
    return answer;
}

} // namespace platform
