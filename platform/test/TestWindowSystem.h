#pragma once
// In-process window system for tests: windows are records only, input is whatever the
// test posts, and the screen is a fixed size the test chooses.
//
// [X] window records, show state, placement and user data (the portable core)
// [X] posted and scripted input, broadcasts, window timers on the active clock
// [X] activation: follows SetForegroundWindow and ShowWindow (unless the test pins it) and
//     posts WM_ACTIVATEAPP to the windows that lose and gain it
// [X] mouse capture, cursor position, window under a point
// [X] cursors: kept with their masks while they live; the cursor shown is recorded
// [X] message boxes: answers taken from a script, every box kept for inspection
// [X] the desktop's screen saver as the test sets it; whether the program allows it
// [ ] the desktop's idle time: the program's own input is all there is
// [ ] native events, drawing, real cursors

#include "platform/WindowSystem.h"

#include <atomic>
#include <map>
#include <string>
#include <vector>

namespace platform {

class TestWindowSystem final : public WindowSystem {
public:
    struct ShownBox {
        WindowHandle owner = 0;
        std::string caption;
        std::string text;
        BoxButtons buttons = BoxButtons::Ok;
        bool error = false;
    };

    WindowHandle GetActiveWindow() override { return mActive; }
    // The test's script sees and answers the windows.
    bool HasDesktop() override { return true; }
    ScreenRect GetWorkArea() override { return mWorkArea; }
    int GetFullScreenWidth() override { return mWorkArea.Width(); }
    int GetFullScreenHeight() override { return mWorkArea.Height() - kCaptionHeight; }

    void SetCapture(WindowHandle window) override { mCapture = window; }
    void ReleaseCapture() override { mCapture = 0; }
    bool GetCursorPos(int& x, int& y) override;
    WindowHandle WindowFromPoint(int x, int y) override;
    CursorHandle CreateCursor(const uint8_t* andMask, const uint8_t* xorMask, int width, int height, int hotX,
                              int hotY) override;
    void DestroyCursor(CursorHandle cursor) override;
    // System cursors are the handles kSystemCursorBase + shape.
    CursorHandle GetSystemCursor(SystemCursor shape) override { return kSystemCursorBase + CursorHandle(shape); }
    void SetCursor(CursorHandle cursor) override { mShownCursor = cursor; }
    BoxResult ShowMessageBox(WindowHandle owner, std::string_view caption, std::string_view text,
                             BoxButtons buttons, bool error) override;
    bool GetScreenSaverInfo(ScreenSaverInfo& info) override
    {
        info = mScreenSaver;
        return mScreenSaverKnown;
    }
    void AllowScreenSaver(bool allowed) override { mScreenSaverAllowed = allowed; }

    // Test controls.
    static constexpr int kCaptionHeight = 20;
    ScreenRect mWorkArea{0, 0, 1600, 1200};
    WindowHandle mActive = 0;
    bool mPinActive = false; // when set, showing and raising windows leave `mActive` alone
    WindowHandle mCapture = 0;
    std::atomic<int> mCursorX{-1}; // read by the application's cursor thread
    std::atomic<int> mCursorY{-1};
    static constexpr CursorHandle kSystemCursorBase = 0x5C000;
    CursorHandle mShownCursor = 0; // the cursor last set; 0 hidden
    std::vector<ShownBox> mBoxes;
    std::vector<BoxResult> mBoxAnswers; // consumed front first; Ok / No / Cancel when empty
    int mRaised = 0;
    bool mScreenSaverKnown = false; // the desktop tells nothing about its screen saver
    ScreenSaverInfo mScreenSaver;
    bool mScreenSaverAllowed = true;
    struct CursorRecord {
        std::vector<uint8_t> andMask, xorMask;
        int width, height, hotX, hotY;
    };
    std::map<CursorHandle, CursorRecord> mCursors; // the live cursors

    // Every window created so far with its description, in creation order.
    std::vector<std::pair<WindowHandle, WindowDesc>> mCreated;
    // Convenience: the show command of a window.
    int ShowCommandOf(WindowHandle window) const { return GetShowCommand(window); }

protected:
    bool CreateNative(WindowHandle handle, WindowRecord& record) override;
    void DestroyNative(WindowRecord& record) override;
    void ShowNative(WindowRecord& record, int command) override;
    void MoveNative(WindowRecord&, int, int) override {}
    void RaiseNative(WindowRecord& record) override;
    void PumpNative() override {}

private:
    // Moves the focus and posts the activation messages the desktop would send.
    void Activate(WindowHandle window);
};

} // namespace platform
