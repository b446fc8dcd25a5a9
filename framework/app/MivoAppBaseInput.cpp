// The window procedure, the input queue and activation.
//
// The window procedure does almost nothing itself: input, activation, size, close, colour
// and timer messages are copied into `mQueuedMessages`, which the main loop empties one
// message per step (`ProcessQueuedMessages`), so every input reaches the game between two
// updates, where the demo recorder can record it.
#include "framework/app/MivoAppBase.h"

#include "framework/app/demo/DemoCommand.h"
#include "framework/graphics/DDInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/Debug.h"
#include "platform/SingleInstance.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace Mivo {

using namespace platform;

namespace {

bool IsQueuedMessage(uint32_t message)
{
    switch (message) {
    case WM_MOVE:
    case WM_SIZE:
    case WM_CLOSE:
    case WM_SYSCOLORCHANGE:
    case WM_ACTIVATEAPP:
    case WM_DISPLAYCHANGE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_TIMER:
    case WM_MOUSEWHEEL:
        return true;
    default:
        // This range covers mouse moves and the left, right and middle button messages up to
        // WM_MBUTTONUP. A middle double click lies just past it and gets default handling; the
        // wheel lies past it too and is therefore listed above.
        return message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP;
    }
}

bool IsKeyDown(uint32_t message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }
bool IsKeyUp(uint32_t message) { return message == WM_KEYUP || message == WM_SYSKEYUP; }
// Both messages lead to the same full redraw, so QueueMessage treats them as one kind.
bool IsColorChange(uint32_t message) { return message == WM_SYSCOLORCHANGE || message == WM_DISPLAYCHANGE; }

// The tick of the last monitor power-off request, kept for the screen-saver filter.
uint32_t gMonitorPowerTick = 0;

} // namespace

int64_t MivoAppBase::WindowProc(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam)
{
    WindowSystem& windows = ActiveWindowSystem();
    // The application is found through the window's user data. Until that is set, messages other
    // than the two handled first go to the default procedure.
    auto* app = static_cast<MivoAppBase*>(windows.GetUserData(window));
    if (message == WM_DESTROY) {
        char line[48];
        std::snprintf(line, sizeof(line), "DESTROYED HWND: %d\r\n", int(window));
        DebugOutput(line);
        return windows.DefWindowProc(window, message, wParam, lParam);
    }
    // Answering 1 says the background is already erased, so the system does not paint over the
    // picture.
    if (message == WM_ERASEBKGND)
        return 1;
    if (!app)
        return windows.DefWindowProc(window, message, wParam, lParam);
    int64_t result = 0;
    // The filter sees each message before the normal handling does. Its result counts only when it
    // returns true; otherwise the message carries on as usual.
    if (app->mIsScreenSaver && app->ScreenSaverMessageFilter(lParam, wParam, window, message, result))
        return result;
    return app->HandleWindowMessage(window, message, wParam, lParam);
}

// A case that breaks out of the switch still gets default processing, while one that returns has
// answered the message itself.
int64_t MivoAppBase::HandleWindowMessage(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam)
{
    switch (message) {
    case WM_ENABLE:
        mWindowDisabled = wParam == 0;
        break;
    case WM_PAINT:
        if (!mInitialized || mHidden)
            break;
        // Before the main loop runs, the paint is answered without presenting anything.
        if (mMainLoopRunning)
            Present(0);
        return 0;
    case WM_QUERYOPEN:
        if (!IsEnabled())
            return 0; // a disabled window is not restored
        break;
    case WM_ENDSESSION:
        // Shutdown is called at once here, without waiting for the queue to be emptied.
        Shutdown();
        break;
    case WM_SETCURSOR:
        if (!mHidden)
            UpdateCursor();
        // A nonzero answer tells the system that the cursor is set, so it does not put the window
        // class's cursor back.
        return 1;
    case WM_NCLBUTTONDOWN: {
        // The default handling of a title bar press returns only after the drag, so the clock must
        // be reset after this call and not before.
        int64_t result = DefaultProc(window, message, wParam, lParam);
        // Time spent dragging the window is not caught up.
        mTimeAccumulator = 0;
        mAccumulatorTime = GetTickCount();
        return result;
    }
    case WM_SYSCHAR:
        if (IsAltKeyReserved(wParam))
            return 0; // no beep for Alt+Enter and Alt+R
        break;
    case WM_SYSCOMMAND:
        return HandleSysCommand(window, wParam, lParam);
    // The main window's active flag changes on arrival, but muting and the focus calls wait until
    // HandleActivateApp takes the message from the queue. During playback the live activation does
    // not touch the flag.
    case WM_ACTIVATEAPP:
        if (!mPlaying && window == mMainWindow)
            mActive = wParam != 0;
        return HandleQueuedWindowMessage(window, message, wParam, lParam);
    default:
        if (IsQueuedMessage(message))
            return HandleQueuedWindowMessage(window, message, wParam, lParam);
        // The message number is a runtime value and cannot be a case label; 0 means that none is
        // set.
        if (message == mNotifyGameMessage && mNotifyGameMessage != 0 && window == mMainWindow) {
            BringToFront(wParam, lParam);
            return 0;
        }
        break;
    }
    return DefaultProc(window, message, wParam, lParam);
}

int64_t MivoAppBase::HandleSysCommand(WindowHandle window, uint64_t wParam, int64_t lParam)
{
    // The system uses the low four bits of the command for itself, so 0xF171 has to be compared as
    // 0xF170.
    uint64_t command = wParam & 0xFFF0;
    if (command == SC_MONITORPOWER) {
        // The tick is kept even when the request is refused below, because ScreenSaverEndCheck
        // measures from it.
        gMonitorPowerTick = GetTickCount();
        if (mAllowMonitorPowersave && mLoadingCompletionHandled)
            return DefaultProc(window, WM_SYSCOMMAND, wParam, lParam);
        return 0;
    }
    // Returning 0 refuses the saver while loading or in full screen, the same condition that
    // UpdateScreenSaverPermission passes on.
    if (command == SC_SCREENSAVE) {
        if (mLoadingCompletionHandled && mIsPhysWindowed)
            return DefaultProc(window, WM_SYSCOMMAND, wParam, lParam);
        return 0;
    }
    return DefaultProc(window, WM_SYSCOMMAND, wParam, lParam);
}

int64_t MivoAppBase::DefaultProc(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam)
{
    return mWindows.DefWindowProc(window, message, wParam, lParam);
}

int64_t MivoAppBase::HandleQueuedWindowMessage(WindowHandle window, uint32_t message, uint64_t wParam,
                                               int64_t lParam)
{
    // EnterModalPopup sets this in full screen. Nothing is queued and no modifier is tracked
    // meanwhile, which is why LeaveModalPopup clears the key states.
    if (mInputSuspended)
        return DefaultProc(window, message, wParam, lParam);
    // Ctrl and Alt are tracked on arrival, ahead of the queue, so OnRawKeyDown gets their current
    // state. If it returns true, the key is used up and never queued.
    if (IsKeyDown(message) || IsKeyUp(message)) {
        bool down = IsKeyDown(message);
        if (wParam == uint64_t(VK_CONTROL))
            mCtrlDown = down;
        else if (wParam == uint64_t(VK_MENU))
            mAltDown = down;
        if (down && OnRawKeyDown(int(wParam), mCtrlDown, mAltDown))
            return 0;
    }
    // Playback drops live messages when they leave the queue, so its debug and control keys must
    // act here. With a demo dialog open, characters are text for the dialog and not playback
    // commands.
    if (mPlaying && message == WM_KEYDOWN)
        DebugKeyDown(int(wParam));
    if (mPlaying && message == WM_CHAR && !mDemoDialogOpen)
        DemoPlaybackKey(int(wParam));

    // Only a refused timer leaves here. Any other message that the queue refuses still goes
    // through the switch below.
    if (!QueueMessage({window, message, wParam, lParam}) && message == WM_TIMER)
        return DefaultProc(window, message, wParam, lParam);

    switch (message) {
    case WM_SIZE:
        // This flag follows the window at once; mMinimized follows when HandleSize takes the
        // message from the queue.
        mSizeMinimized = wParam == SIZE_MINIMIZED;
        break;
    case WM_SYSKEYDOWN:
        // Alt combinations do not reach the system menu, but Alt+F4 still closes.
        if (wParam != uint64_t(VK_F4))
            return 0;
        break;
    case WM_CLOSE:
        OnCloseRequest();
        return 0; // the queue carries the close out
    default:
        break;
    }
    return DefaultProc(window, message, wParam, lParam);
}

// Returns false when the message is dropped. Timers merge only when adjacent: timer, mouse move,
// timer keeps all three, while timer, timer keeps one. A colour or display change is dropped if
// one is waiting anywhere in the queue.
bool MivoAppBase::QueueMessage(const QueuedWindowMessage& msg)
{
    if (!mQueuedMessages.empty()) {
        uint32_t last = mQueuedMessages.back().mMessage;
        // Nothing is accepted behind a waiting close, so the close stays last.
        if (last == WM_CLOSE)
            return false;
        if (msg.mMessage == WM_TIMER && last == WM_TIMER)
            return false;
    }
    if (IsColorChange(msg.mMessage))
        for (const QueuedWindowMessage& queued : mQueuedMessages)
            if (IsColorChange(queued.mMessage))
                return false;
    mQueuedMessages.push_back(msg);
    return true;
}

// The return value tells whether messages are still waiting, so a caller that takes one per step
// knows if there is more to do.
bool MivoAppBase::ProcessQueuedMessages(bool onlyOne)
{
    while (!mQueuedMessages.empty()) {
        QueuedWindowMessage msg = mQueuedMessages.front();
        // The message leaves the queue before it is handled, so a handler that runs the queue
        // itself does not meet it again.
        mQueuedMessages.pop_front();
        // Recording comes before handling, so commands that the handler records, such as the mouse
        // entering, follow the message that caused them.
        if (mRecording && !mShutdown)
            RecordDemoMessage(msg);
        if (!mPlaying || mDemoDialogOpen)
            HandleQueuedMessage(msg);
        // This stands outside the playback test above, so closing the window ends the program
        // during playback too.
        if (msg.mMessage == WM_CLOSE && (msg.mWindow == mMainWindow || msg.mWindow == mInvisWindow)) {
            mClosing = true;
            Shutdown();
        }
        if (onlyOne)
            break;
    }
    return !mQueuedMessages.empty();
}

void MivoAppBase::HandleQueuedMessage(const QueuedWindowMessage& msg)
{
    switch (msg.mMessage) {
    case WM_MOVE:
        if (msg.mWindow == mMainWindow && mIsWindowed) {
            int show = mWindows.GetShowCommand(mMainWindow);
            // Only the position of a normally shown window is remembered; a minimized or maximized
            // one would spoil the preferred place.
            if (show == SW_SHOW || show == SW_SHOWNORMAL) {
                ScreenRect client = mWindows.GetClientRect(mMainWindow);
                mPreferredX = client.left;
                mPreferredY = client.top;
            }
        }
        break;
    case WM_SIZE:
        HandleSize(msg);
        break;
    case WM_SYSCOLORCHANGE:
    case WM_DISPLAYCHANGE:
        mWidgetManager->OnSystemColorsChangedTree();
        mWidgetManager->InvalidateAll();
        break;
    case WM_ACTIVATEAPP:
        HandleActivateApp(msg);
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        HandleKeyDown(msg);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // Input is stamped with the tick of the last timer message, not with a fresh clock
        // reading, so the stamp is only as fine as the timer.
        mLastInputTick = mLastTimerTick;
        mWidgetManager->KeyUp(int(msg.mWParam));
        break;
    case WM_CHAR:
        mLastInputTick = mLastTimerTick;
        mWidgetManager->KeyChar(char16_t(msg.mWParam));
        break;
    case WM_TIMER:
        if (!mHidden && mMainLoopRunning)
            HandleTimer(msg);
        break;
    case WM_MOUSEWHEEL:
        // The high word is the signed turn, 120 for one notch. A high word of 0xFF88 is -120 and
        // gives -1; a turn smaller than a notch gives 0.
        mWidgetManager->MouseWheel(HighWordSigned(int64_t(msg.mWParam)) / WHEEL_DELTA);
        break;
    default:
        if (msg.mMessage >= WM_MOUSEMOVE && msg.mMessage <= WM_MBUTTONUP && !mHidden)
            HandleMouse(msg);
        break;
    }
}

void MivoAppBase::HandleSize(const QueuedWindowMessage& msg)
{
    if (msg.mWindow != mMainWindow || mShutdown)
        return;
    bool minimized = msg.mWParam == SIZE_MINIMIZED;
    // Only a change between minimized and not minimized counts here; an ordinary resize leaves the
    // sound alone.
    if (minimized != mMinimized) {
        mMinimized = minimized;
        if (minimized) {
            if (mMuteOnLostFocus)
                Mute(true);
        } else {
            if (mMuteOnLostFocus)
                Unmute(true);
            mWidgetManager->InvalidateAll();
        }
    }
    // This reads mMinimized, so it has to come after the update above.
    UpdateActiveState();
    if (msg.mWParam == SIZE_MAXIMIZED)
        ChangeDisplayMode(false); // maximizing means full screen
}

void MivoAppBase::HandleActivateApp(const QueuedWindowMessage& msg)
{
    if (msg.mWindow != mMainWindow || mHidden || mShutdown)
        return;
    // mActive was already set when the message arrived; this call carries out what follows from
    // the change.
    UpdateActiveState();
    if (mActive && !mIsWindowed)
        mWidgetManager->InvalidateAll();
}

void MivoAppBase::HandleKeyDown(const QueuedWindowMessage& msg)
{
    int key = int(msg.mWParam);
    mLastInputTick = mLastTimerTick;
    // Alt+Enter switches between window and full screen unless one of them is forced. The key
    // states are cleared so that Alt and Enter do not stay held if their releases are lost in the
    // switch.
    if (msg.mMessage == WM_SYSKEYDOWN && key == VK_RETURN && !mFullScreenForced && !mWindowedForced) {
        ChangeDisplayMode(!mIsWindowed);
        ClearKeyStates();
        return;
    }
    const auto& keys = mWidgetManager->mKeyDown;
    if (key == 'D' && keys[VK_CONTROL] && keys[VK_MENU])
        ToggleDebugKeys();
    // With debug keys on, DebugKeyDown has first choice, and a key it uses does not reach the
    // widgets.
    if (mDebugKeysEnabled && DebugKeyDown(key))
        return;
    mWidgetManager->KeyDown(key);
}

void MivoAppBase::HandleTimer(const QueuedWindowMessage& msg)
{
    uint32_t t = GetTickCount();
    // A gap of more than half a second restarts the steady period. With ticks at 1000 and 1800 it
    // starts again at 1800, so a pending URL is not judged until after 6800. The unsigned
    // differences stay right when the tick count wraps.
    if (t - mLastTimerTick > 500)
        mSteadyTicksStart = t;
    mLastTimerTick = t;
    // A browser that never took the activation: judged only while the timer runs steadily,
    // so that a stalled program does not count the stall as waiting.
    if (mOpeningURL && t - mSteadyTicksStart > 5000) {
        // Being inactive after 8 seconds counts as a browser that opened; still being active after
        // 12 counts as a failure. Losing the focus normally settles it sooner, in
        // UpdateActiveState.
        if (!mActive && t - mURLOpenTick > 8000)
            OnUrlOpened(mPendingURL);
        else if (mActive && t - mURLOpenTick > 12000)
            OnUrlOpenError(mPendingURL);
    }

    int cursorX = 0;
    int cursorY = 0;
    mWindows.GetCursorPos(cursorX, cursorY);
    ScreenRect client = mWindows.GetClientRect(msg.mWindow);
    Rect picture = mDDInterface ? mDDInterface->mPresentationRect : Rect();
    int x = cursorX - client.left;
    int y = cursorY - client.top;
    // The cursor must be over this window, not over another one covering it, and within the size
    // of the presented picture.
    bool inside = mWindows.WindowFromPoint(cursorX, cursorY) == msg.mWindow && x >= 0 && y >= 0 &&
                  x < picture.mWidth && y < picture.mHeight;
    if (inside == mMouseInWindow)
        return;
    // The crossing is found by polling and has no window message of its own, so the recording
    // needs a separate command.
    if (mRecording)
        RecordDemoCommand(inside ? DEMO_MOUSE_ENTER : DEMO_MOUSE_LEAVE);
    if (!inside) {
        mWidgetManager->MapMouseToScreen(x, y);
        mWidgetManager->MouseLeftWindow(x, y);
    }
    mMouseInWindow = inside;
    UpdateCursor();
}

void MivoAppBase::HandleMouse(const QueuedWindowMessage& msg)
{
    // The coordinates are signed: with the mouse captured, a point left of the window arrives as
    // 0xFFFF and must read as -1.
    int x = LowWordSigned(msg.mLParam);
    int y = HighWordSigned(msg.mLParam);
    mWidgetManager->MapMouseToScreen(x, y);
    mLastInputTick = mLastTimerTick;
    // The move goes first, so the widgets know the cursor's position before a press or release at
    // that point.
    mWidgetManager->MouseMove(x, y);
    // A mouse message can arrive before the next timer notices the entry, so the entry is recorded
    // here; the flag keeps HandleTimer from recording it again.
    if (!mMouseInWindow) {
        if (mRecording)
            RecordDemoCommand(DEMO_MOUSE_ENTER);
        mMouseInWindow = true;
        UpdateCursor();
    }
    struct Press {
        uint32_t message;
        int button;
    };
    // The sign separates left from right and 2 marks a double click; the middle button is 3.
    static constexpr Press kPresses[] = {{WM_LBUTTONDOWN, 1}, {WM_LBUTTONDBLCLK, 2}, {WM_RBUTTONDOWN, -1},
                                         {WM_RBUTTONDBLCLK, -2}, {WM_MBUTTONDOWN, 3}};
    struct Release {
        uint32_t message;
        int button;
        int heldBit;
    };
    static constexpr Release kReleases[] = {{WM_LBUTTONUP, 1, 1}, {WM_RBUTTONUP, -1, 2}, {WM_MBUTTONUP, 3, 4}};
    for (const Press& press : kPresses) {
        if (press.message == msg.mMessage) {
            // Capturing the mouse lets the release arrive even if the cursor has left the window
            // by then.
            mWindows.SetCapture(msg.mWindow);
            mWidgetManager->MouseDown(x, y, press.button);
        }
    }
    for (const Release& release : kReleases) {
        if (release.message == msg.mMessage) {
            // The mask still contains the button being released, because MouseUp comes afterwards.
            // With left and right held it is 3: releasing left leaves 2 and keeps the capture, and
            // releasing right then leaves 0 and ends it.
            if ((mWidgetManager->mDownButtons & ~release.heldBit) == 0)
                mWindows.ReleaseCapture();
            mWidgetManager->MouseUp(x, y, release.button);
        }
    }
}

// Focus means active and not minimized. Both size and activation messages lead here, so the
// comparison with mFocusState makes the hooks run once per change.
void MivoAppBase::UpdateActiveState()
{
    bool focus = mActive && !mMinimized;
    if (focus == mFocusState)
        return;
    mFocusState = focus;
    if (focus) {
        if (mMuteOnLostFocus)
            Unmute(true);
        mWidgetManager->GotFocus();
        OnActivated();
    } else {
        if (mMuteOnLostFocus)
            Mute(true);
        mWidgetManager->LostFocus();
        OnDeactivated();
        if (mOpeningURL)
            OnUrlOpened(mPendingURL); // the browser came up
        // Once the focus is gone, a button release may go to another window, so both captures end
        // here.
        mWindows.ReleaseCapture();
        mWidgetManager->ReleaseMouseCapture();
    }
}

// The widget manager's key table and the two modifier flags kept on arrival must be cleared
// together, or they would disagree about Ctrl and Alt.
void MivoAppBase::ClearKeyStates()
{
    mWidgetManager->mKeyDown.fill(0);
    mCtrlDown = false;
    mAltDown = false;
}

bool MivoAppBase::IsAltKeyReserved(uint64_t key)
{
    // The range check is needed because tolower is defined only for unsigned char values and EOF.
    // 13 is Enter.
    int lower = key < 256 ? std::tolower(int(key)) : int(key);
    return lower == 13 || lower == 'r';
}

// Nothing here tests whether another copy runs, so the caller must know that already. With the
// single-copy option on, this copy ends; true tells the caller so.
bool MivoAppBase::NotifyRunningInstance()
{
    if (!mOnlyAllowOneCopyToRun)
        return false;
    if (mNotifyGameMessage != 0 && mInstanceGuard)
        mInstanceGuard->NotifyFirst();
    ExitProgram(0);
    return true;
}

void MivoAppBase::BringToFront(uint64_t wParam, int64_t)
{
    if (wParam != 0)
        return;
    // A minimized window is restored first, since bringing it to the front would not by itself
    // show it.
    if (mWindows.GetShowCommand(mMainWindow) == SW_SHOWMINIMIZED)
        mWindows.ShowWindow(mMainWindow, SW_RESTORE);
    mWindows.SetForegroundWindow(mMainWindow);
}

// ---------------------------------------------------------------------------------------
// Screensaver mode: the first real input ends the program. Mouse jitter is forgiven: only
// the fourth distinct cursor position counts. This desktop has no screen-saver password.
// ---------------------------------------------------------------------------------------

bool MivoAppBase::ScreenSaverMessageFilter(int64_t, uint64_t wParam, WindowHandle window, uint32_t message,
                                           int64_t& result)
{
    // Once the close has been posted, everything passes, so the filter neither holds it up nor
    // posts another.
    if (mScreenSaverBusy)
        return false;
    // The first message fixes the starting cursor position, so the place where the mouse already
    // lay does not count as a move.
    if (!mScreenSaverStarted) {
        mScreenSaverStarted = true;
        mWindows.GetCursorPos(mScreenSaverCursorX, mScreenSaverCursorY);
    }
    switch (message) {
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        // Only losing the activation can end the run; gaining it passes through.
        return wParam == 0 && ScreenSaverEndCheck(window, message);
    case WM_CLOSE:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        return ScreenSaverEndCheck(window, message);
    case WM_SYSCOMMAND: {
        uint64_t command = wParam & 0xFFF0;
        if (command == SC_CLOSE || command == SC_NEXTWINDOW || command == SC_PREVWINDOW || command == SC_SCREENSAVE) {
            result = 0;
            return true;
        }
        return false;
    }
    case WM_MOUSEMOVE: {
        int x = 0;
        int y = 0;
        mWindows.GetCursorPos(x, y);
        if (x != mScreenSaverCursorX || y != mScreenSaverCursorY) {
            mScreenSaverCursorX = x;
            mScreenSaverCursorY = y;
            ++mScreenSaverMoves;
        }
        // The first three changes of position are swallowed; the fourth brings the count to 4 and
        // may end the run.
        if (mScreenSaverMoves >= 4)
            return ScreenSaverEndCheck(window, message);
        result = 0;
        return true;
    }
    default:
        return false;
    }
}

// Ends the screen saver by closing its window; always lets the message go on.
bool MivoAppBase::ScreenSaverEndCheck(WindowHandle window, uint32_t message)
{
    if (window != mMainWindow)
        return false;
    // Right after the monitor was powered off, its own side effects do not end the run.
    bool sideEffect = message == WM_CLOSE || message == WM_MOUSEMOVE || message == WM_ACTIVATE ||
                      message == WM_ACTIVATEAPP || message == WM_NCACTIVATE;
    // Key and button presses are not side effects, so they end the run even within this second.
    if (sideEffect && GetTickCount() - gMonitorPowerTick < 1000)
        return false;
    mScreenSaverBusy = true;
    mWindows.PostMessage({window, WM_CLOSE, 0, 0});
    return false;
}

// The idle pause: once the user has left the program alone for nearly as long as the
// desktop's screen-saver timeout, updates, draws and presentations stop, so that the
// screen saver can start; the next input (or the saver's end) lifts the pause.
void MivoAppBase::CheckScreenSaverIdle(uint32_t now)
{
    if (!mIsPhysWindowed || mIsScreenSaver)
        return;
    WindowSystem::ScreenSaverInfo saver;
    bool known = mWindows.GetScreenSaverInfo(saver);
    // 0 means that no reading has been taken yet, so a reading at tick 0 is stored as 1.
    if (mLastSaverReading == 0 || now - mLastSaverReading >= kSaverReadingPeriodMs) {
        mLastSaverReading = now == 0 ? 1 : now;
        mSaverActive = known && saver.active;
        // The pause comes two seconds ahead of the saver: a timeout of 60 seconds gives 58000 ms,
        // and one under 3 seconds gives 1000 ms.
        mIdleLimitMs = saver.timeoutSeconds < 3 ? 1000 : uint32_t(saver.timeoutSeconds - 2) * 1000;
        if (!mSaverActive)
            mIdlePaused = false;
    }
    uint32_t idle = 0;
    // Where the window system reports an idle time, it replaces the stamp left by input messages.
    // The min keeps the subtraction from wrapping below 0.
    if (mWindows.GetIdleTime(idle))
        mLastInputTick = now - std::min(idle, now);
    if (!mSaverActive)
        return;
    if (mIdlePaused) {
        // The pause lifts only when the saver is not running and there was recent input. Drawing
        // had stopped, so everything is then redrawn.
        if (!(known && saver.running) && now - mLastInputTick < mIdleLimitMs) {
            mIdlePaused = false;
            mWidgetManager->InvalidateAll();
        }
    } else if (now - mLastInputTick > mIdleLimitMs) {
        mIdlePaused = true;
    }
}

// The desktop's own screen saver may start once loading is over, and only in a window:
// a full-screen game keeps the screen.
void MivoAppBase::UpdateScreenSaverPermission()
{
    mWindows.AllowScreenSaver(mLoadingCompletionHandled && mIsPhysWindowed);
}

void MivoAppBase::LogScreenSaverError(const std::string& text)
{
    static bool firstCall = true;
    // The first call in a run starts the file afresh and later calls append, so it holds the
    // messages of one run only.
    FILE* file = std::fopen("ScrError.txt", firstCall ? "w" : "a+");
    firstCall = false;
    if (!file)
        return;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    local = *std::localtime(&now);
    char clock[16];
    std::strftime(clock, sizeof(clock), "%H:%M:%S", &local);
    std::fprintf(file, "%s %s %u\n", text.c_str(), clock, GetTickCount());
    std::fclose(file);
}

} // namespace Mivo
