// The window procedure, the input queue and what the main loop does with each message.
#include "AppTestSupport.h"

#include "framework/widgets/Widget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace Mivo::test {
namespace {

using namespace platform;
using InputTest = AppTest;

// The lParam of one key press made while Alt is held: the low word of a key message's lParam is
// its repeat count, here 1, and the Alt bit is added to it.
constexpr int64_t kAlt = KF_ALTDOWN_BIT | 1;

// Calls the window procedure directly instead of posting to the fake desktop, so nothing is
// handled until the test calls `ProcessQueuedMessages` or runs the application. The result is what
// the procedure would return to the desktop.
int64_t Send(TestApp& app, uint32_t message, uint64_t wParam = 0, int64_t lParam = 0)
{
    return MivoAppBase::WindowProc(app.mMainWindow, message, wParam, lParam);
}

// Copies only the message numbers, in queue order, and leaves the queue as it is, so that a whole
// queue can be compared with a plain list.
std::vector<uint32_t> QueuedKinds(const TestApp& app)
{
    std::vector<uint32_t> kinds;
    for (const QueuedWindowMessage& msg : app.mQueuedMessages)
        kinds.push_back(msg.mMessage);
    return kinds;
}

// Pins which messages the window procedure queues. It looks only at what is waiting, since no
// message is processed here.
TEST_F(InputTest, QueueFilterDropsRepeatsAndEverythingAfterClose)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> sent;
        std::vector<uint32_t> queued;
    };
    // A timer is dropped only when it directly follows another one, so the second case keeps both.
    // A colour change is dropped even with a key in between: of the four messages sent, the first
    // change and the key remain. Once a close is queued, nothing more gets in, not even a second
    // close.
    const Case cases[] = {
        {"two timers in a row", {WM_TIMER, WM_TIMER}, {WM_TIMER}},
        {"timers apart", {WM_TIMER, WM_KEYDOWN, WM_TIMER}, {WM_TIMER, WM_KEYDOWN, WM_TIMER}},
        {"after close", {WM_CLOSE, WM_KEYDOWN, WM_TIMER, WM_CLOSE}, {WM_CLOSE}},
        {"colour changes", {WM_SYSCOLORCHANGE, WM_KEYDOWN, WM_DISPLAYCHANGE, WM_SYSCOLORCHANGE},
         {WM_SYSCOLORCHANGE, WM_KEYDOWN}},
        {"mouse and keys", {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_CHAR, WM_MOUSEWHEEL},
         {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_CHAR, WM_MOUSEWHEEL}},
        {"not input", {WM_PAINT, WM_SETCURSOR, WM_MBUTTONDBLCLK}, {}},
    };
    for (const Case& c : cases) {
        // Each case needs its own application, because a close left in the queue would shut out
        // all messages of the cases after it.
        auto app = MakeApp();
        app->mQueuedMessages.clear();
        // The key message carries 'A' as a real key code; the other kinds are queued or dropped
        // here with a wParam of 0.
        for (uint32_t message : c.sent)
            Send(*app, message, message == WM_KEYDOWN ? 'A' : 0);
        EXPECT_EQ(QueuedKinds(*app), c.queued) << c.name;
    }
}

// With `true` the call handles a single message and returns whether more are waiting; with `false`
// it empties the queue. Of 'a', 'b' and 'c', the first call delivers only 'a' and returns true,
// and the second delivers the other two and returns false.
TEST_F(InputTest, QueuedInputIsHandledOneMessagePerStep)
{
    auto app = MakeApp();
    app->mQueuedMessages.clear();
    for (char c : {'a', 'b', 'c'})
        Send(*app, WM_CHAR, uint64_t(c), 1);
    EXPECT_TRUE(app->ProcessQueuedMessages(true));
    EXPECT_EQ(app->mWidgets->mChars, std::vector<char16_t>({u'a'}));
    EXPECT_FALSE(app->ProcessQueuedMessages(false));
    EXPECT_EQ(app->mWidgets->mChars, std::vector<char16_t>({u'a', u'b', u'c'}));
}

// The key goes through the fake desktop and the running loop, so this covers the whole path from a
// posted message to the new window. A toggle must consume Enter; with windowed mode forced, Enter
// reaches the widgets like any other key.
TEST_F(InputTest, AltEnterTogglesFullScreenUnlessForced)
{
    struct Case {
        bool windowedForced;
        bool toggles;
    };
    for (Case c : {Case{false, true}, Case{true, false}}) {
        auto app = MakeApp();
        app->mWindowedForced = c.windowedForced;
        // A mode change replaces the main window, so a changed handle is the sign that the toggle
        // happened.
        WindowHandle first = app->mMainWindow;
        mWindows.PostMessage({first, WM_SYSKEYDOWN, VK_RETURN, kAlt});
        app->RunFor(30);
        EXPECT_EQ(app->mIsWindowed, !c.toggles);
        EXPECT_EQ(app->mMainWindow != first, c.toggles);
        bool enterSeen = std::count(app->mWidgets->mKeysDown.begin(), app->mWidgets->mKeysDown.end(), VK_RETURN);
        EXPECT_EQ(enterSeen, !c.toggles) << "the widgets see Enter only when nothing toggled";
        if (c.toggles) {
            EXPECT_EQ(mWindows.mCreated.back().second.kind, WindowKind::FullScreen);
            // The second press must go to the current handle, since `first` no longer names the
            // main window after the toggle.
            mWindows.PostMessage({app->mMainWindow, WM_SYSKEYDOWN, VK_RETURN, kAlt});
            app->RunFor(30);
            EXPECT_TRUE(app->mIsWindowed);
            EXPECT_EQ(mWindows.mCreated.back().second.kind, WindowKind::Framed);
        }
    }
}

// Both ways of closing must pass through the same queue and produce exactly one close request.
// `Start` blocks, so a close that went missing would show as a hanging test rather than a failed
// expectation.
TEST_F(InputTest, AltF4AndCloseBoxEndTheLoop)
{
    for (bool altF4 : {true, false}) {
        auto app = MakeApp();
        WindowMessage msg = altF4 ? WindowMessage{app->mMainWindow, WM_SYSKEYDOWN, VK_F4, kAlt}
                                  : WindowMessage{app->mMainWindow, WM_CLOSE, 0, 0};
        mWindows.PostMessage(msg);
        app->Start(); // returns once the close has gone through the queue
        EXPECT_TRUE(app->mShutdown) << (altF4 ? "Alt+F4" : "close box");
        EXPECT_TRUE(app->mClosing);
        EXPECT_EQ(app->mCloseRequests, 1);
        EXPECT_TRUE(mWindows.IsWindow(app->mMainWindow)) << "the window is closed by the application, not the desktop";
    }
}

// A result of 0 tells the desktop that the message was handled, which keeps it from opening the
// system menu or beeping. Character 13 is the one Alt+Enter would produce. None of these keys may
// count as a request to close.
TEST_F(InputTest, OtherAltKeysStayAwayFromTheSystemMenu)
{
    auto app = MakeApp();
    EXPECT_EQ(Send(*app, WM_SYSKEYDOWN, 'X', kAlt), 0);
    EXPECT_EQ(Send(*app, WM_SYSCHAR, 'r', kAlt), 0);
    EXPECT_EQ(Send(*app, WM_SYSCHAR, 13, kAlt), 0);
    app->RunFor(30);
    EXPECT_FALSE(app->mShutdown);
    EXPECT_EQ(app->mCloseRequests, 0);
}

// The third number of an event names both button and click: 1 is left, -1 right, 3 middle, and 2
// and -2 are the left and right double clicks. The capture is shared by the buttons, so it is
// released only when the last one held goes up.
TEST_F(InputTest, MouseMessagesBecomeWidgetEventsWithCapture)
{
    using Ev = CountingWidgetManager::MouseEvent;
    auto app = MakeApp();
    app->mQueuedMessages.clear();
    Send(*app, WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(10, 20));
    Send(*app, WM_RBUTTONDBLCLK, MK_RBUTTON, MakeLParam(11, 21));
    Send(*app, WM_LBUTTONUP, 0, MakeLParam(12, 22));
    app->ProcessQueuedMessages(false);
    EXPECT_EQ(mWindows.mCapture, app->mMainWindow) << "the right button is still down";
    // While the mouse is captured, positions left of the client area arrive as negative numbers.
    // The -5 is packed into 16 bits of the lParam and must come out with its sign, not as 65531.
    Send(*app, WM_RBUTTONUP, 0, MakeLParam(-5, 23));
    Send(*app, WM_MBUTTONDOWN, 0, MakeLParam(1, 2));
    Send(*app, WM_MBUTTONUP, 0, MakeLParam(1, 2));
    Send(*app, WM_LBUTTONDBLCLK, 0, MakeLParam(3, 4));
    app->ProcessQueuedMessages(false);
    // A double click is reported only on the press. Downs and ups are logged separately, so this
    // checks the order within each list, not the order between the two.
    EXPECT_EQ(app->mWidgets->mMouseDowns, (std::vector<Ev>{{10, 20, 1}, {11, 21, -2}, {1, 2, 3}, {3, 4, 2}}));
    EXPECT_EQ(app->mWidgets->mMouseUps, (std::vector<Ev>{{12, 22, 1}, {-5, 23, -1}, {1, 2, 3}}));
    EXPECT_EQ(mWindows.mCapture, app->mMainWindow) << "the double click captured again";
    Send(*app, WM_LBUTTONUP, 0, MakeLParam(3, 4));
    app->ProcessQueuedMessages(false);
    EXPECT_EQ(mWindows.mCapture, 0u);
}

// One notch is a delta of 120, and the division cuts toward zero: -240 gives -2, while 60 gives 0.
// That 0 is still passed on to the widgets, and no remainder is carried to the next message: -360
// gives exactly -3.
TEST_F(InputTest, WheelDeltasBecomeNotches)
{
    auto app = MakeApp();
    app->mQueuedMessages.clear();
    // The delta sits in the high word of the wParam. The cast to 16 bits stops a negative delta
    // from filling the bits above it: -240 becomes 0xFF10 and then 0xFF100000, which the window
    // procedure has to read back as signed.
    for (int delta : {120, -240, 60, -360})
        Send(*app, WM_MOUSEWHEEL, uint64_t(uint16_t(delta)) << 16, 0);
    app->ProcessQueuedMessages(false);
    EXPECT_EQ(app->mWidgets->mWheel, (std::vector<int>{1, -2, 0, -3}));
}

// Focus depends on being active and not minimized, and each loss of it adds one automatic mute
// that the return must take away again. The mute count is checked on both routes, so that repeated
// switching cannot leave the sound off.
TEST_F(InputTest, ActivationAndMinimizeMoveFocusAndMute)
{
    auto app = MakeApp();
    app->RunFor(20);
    // Sets the starting point by hand, so that the first deactivation below is a real change from
    // focused to unfocused.
    app->mActive = true;
    app->UpdateActiveState();
    ASSERT_TRUE(app->mFocusState);

    Send(*app, WM_ACTIVATEAPP, 0);
    app->ProcessQueuedMessages(false);
    EXPECT_FALSE(app->mFocusState);
    EXPECT_FALSE(app->mWidgets->mHasFocus);
    EXPECT_EQ(app->mAutoMuteCount, 1);

    Send(*app, WM_ACTIVATEAPP, 1);
    app->ProcessQueuedMessages(false);
    EXPECT_TRUE(app->mFocusState);
    EXPECT_EQ(app->mAutoMuteCount, 0);

    // Minimizing takes the focus although no deactivation message was sent.
    Send(*app, WM_SIZE, SIZE_MINIMIZED);
    app->ProcessQueuedMessages(false);
    EXPECT_TRUE(app->mMinimized);
    EXPECT_FALSE(app->mFocusState);
    // The widget steps must stand still over the next 100 ms while the application's own update
    // count goes on, so the loop itself is not paused.
    int steps = app->mWidgets->mSteps;
    app->RunFor(100);
    EXPECT_EQ(app->mWidgets->mSteps, steps) << "a minimized program runs no widget updates";
    EXPECT_GT(app->mUpdateCount, 5);

    // Restoring gives the focus back without a new activation message, because the program counted
    // as active all along.
    Send(*app, WM_SIZE, SIZE_RESTORED);
    app->ProcessQueuedMessages(false);
    EXPECT_FALSE(app->mMinimized);
    EXPECT_TRUE(app->mFocusState);
    EXPECT_EQ(app->mAutoMuteCount, 0);
}

// Writes what the widget tree hands the widget that holds the focus.
class FocusedWidget : public Widget {
public:
    void KeyUp(int key) override { mLog.push_back("keyup " + std::to_string(key)); }
    void MouseUp(int, int, int clickCount) override { mLog.push_back("up " + std::to_string(clickCount)); }
    // The base class handles the change first, so its own focus handling still takes place; only
    // then is the call logged.
    void GotFocus() override
    {
        Widget::GotFocus();
        mLog.push_back("focus");
    }
    void LostFocus() override
    {
        Widget::LostFocus();
        mLog.push_back("unfocus");
    }
    // Calls in the order they arrive. The test clears the log after giving the widget the focus,
    // so that only the effects of the mode change remain in it.
    std::vector<std::string> mLog;
};

// Alt+Enter makes the main window anew; the program is active again once the desktop has
// given the new window the focus. Until then it has lost the focus with all that comes of
// it: a held key and a held button let go, the capture released, `OnDeactivated`. A
// desktop that activates a full-screen window as it makes it leaves the focus where it was.
TEST_F(InputTest, AModeChangeLosesTheFocusUntilTheNewWindowHasIt)
{
    struct Case {
        const char* name;
        bool toFullScreen;
        bool focusComesLate; // as from an X server: only when the test hands it over
        bool loses;
    };
    // The two columns after the name choose the direction and whether the desktop withholds the
    // focus; the last says whether the focus is lost. Only a full-screen window activated at once
    // keeps it, so a window activated as it is shown still goes through one loss and one gain.
    const Case cases[] = {
        {"to a window, activated as it is shown", false, false, true},
        {"to a window, the focus late", false, true, true},
        {"to full screen, the focus late", true, true, true},
        {"to full screen, activated as it is made", true, false, false},
    };
    for (const Case& c : cases) {
        mWindows.mPinActive = false;
        FocusedWidget widget; // outlives the application that holds it
        // Starts in the opposite mode, so that the same Alt+Enter leads to the mode the case
        // names.
        auto app = MakeApp([&](TestApp& a) { a.mIsWindowed = c.toFullScreen; });
        mWindows.SetForegroundWindow(app->mMainWindow);
        app->RunFor(20);
        ASSERT_TRUE(app->mFocusState) << c.name;
        widget.Resize(0, 0, app->mWidth, app->mHeight);
        app->mWidgetManager->AddWidget(&widget);
        app->mWidgetManager->SetFocus(&widget);
        widget.mLog.clear();
        // Leaves a key and a button down on purpose, with no release sent. Losing the focus has to
        // let go of both, or the widgets would go on believing they are held.
        Send(*app, WM_KEYDOWN, 'A', 1);
        Send(*app, WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(10, 20));
        app->ProcessQueuedMessages(false);
        ASSERT_EQ(mWindows.mCapture, app->mMainWindow) << c.name;
        // Start-up has already activated the program, so the checks below compare differences with
        // these counts.
        const int activations = app->mActivations;
        const int deactivations = app->mDeactivations;

        // Set only now, since start-up needed a desktop that hands over the focus in the usual
        // way.
        mWindows.mPinActive = c.focusComesLate;
        const WindowHandle old = app->mMainWindow;
        Send(*app, WM_SYSKEYDOWN, VK_RETURN, kAlt);
        app->ProcessQueuedMessages(false);
        ASSERT_NE(app->mMainWindow, old) << c.name;
        ASSERT_EQ(app->mIsWindowed, !c.toFullScreen) << c.name;
        EXPECT_EQ(app->mFocusState, !c.loses) << c.name;
        EXPECT_EQ(app->mDeactivations - deactivations, c.loses ? 1 : 0) << c.name;
        if (c.loses) {
            // The order matters: the key (65 is 'A') is released while the widget still has the
            // focus, and the left button after it has lost it.
            EXPECT_EQ(widget.mLog, (std::vector<std::string>{"keyup 65", "unfocus", "up 1"})) << c.name;
            EXPECT_EQ(mWindows.mCapture, 0u) << c.name;
            EXPECT_EQ(app->mWidgets->mDownButtons, 0) << c.name;
        } else {
            EXPECT_TRUE(widget.mLog.empty()) << c.name;
        }

        // The desktop's focus message.
        if (c.focusComesLate) {
            // Running on without a message from the desktop must not bring the focus back by
            // itself.
            app->RunFor(20);
            EXPECT_EQ(app->mFocusState, !c.loses) << c.name << ": the focus came before the desktop gave it";
            // The test plays the desktop's part here: it makes the new window the active one and
            // then posts the activation message for it.
            mWindows.mActive = app->mMainWindow;
            mWindows.PostMessage({app->mMainWindow, WM_ACTIVATEAPP, 1, 0});
        }
        app->RunFor(20);
        EXPECT_TRUE(app->mFocusState) << c.name;
        EXPECT_TRUE(app->mWidgets->mHasFocus) << c.name;
        // Losses and gains must come in pairs, so a case that kept its focus may not report an
        // activation either.
        EXPECT_EQ(app->mActivations - activations, c.loses ? 1 : 0) << c.name;
        if (c.loses)
            EXPECT_EQ(widget.mLog.back(), "focus") << c.name;
    }
}

// The maximize box is taken as a request for full screen. Both the wanted mode and the mode of the
// actual window must have changed once the queue is empty.
TEST_F(InputTest, MaximizingMeansFullScreen)
{
    auto app = MakeApp();
    Send(*app, WM_SIZE, SIZE_MAXIMIZED);
    app->ProcessQueuedMessages(false);
    EXPECT_FALSE(app->mIsWindowed);
    EXPECT_FALSE(app->mIsPhysWindowed);
}

TEST_F(InputTest, CtrlAltDTogglesDebugKeys)
{
    auto app = MakeApp();
    // The cast gives the list one element type. No key is released again, which is why Ctrl and
    // Alt still count as down at the end.
    for (int key : {VK_CONTROL, VK_MENU, int('D')})
        mWindows.PostMessage({app->mMainWindow, WM_KEYDOWN, uint64_t(key), 1});
    app->RunFor(30);
    EXPECT_TRUE(app->mDebugKeysEnabled);
    EXPECT_TRUE(app->mCtrlDown);
    EXPECT_TRUE(app->mAltDown);
}

// The desktop sends no message when the mouse leaves, so the timer compares the cursor with the
// client area, both in screen coordinates.
TEST_F(InputTest, TimerNoticesTheMouseLeavingTheWindow)
{
    auto app = MakeApp();
    // Set by hand, because `Start` is not called here and the timer would otherwise arrive with no
    // loop running.
    app->mMainLoopRunning = true;
    mWindows.ShowWindow(app->mMainWindow, SW_SHOW);
    ScreenRect client = mWindows.GetClientRect(app->mMainWindow);
    app->mMouseInWindow = true;
    mWindows.mCursorX = client.left + 5;
    mWindows.mCursorY = client.top + 5;
    Send(*app, WM_TIMER, 100);
    app->ProcessQueuedMessages(false);
    EXPECT_TRUE(app->mMouseInWindow);
    // Only x moves, to 10 pixels beyond the right edge, and the widgets must be told once.
    mWindows.mCursorX = client.right + 10;
    Send(*app, WM_TIMER, 100);
    app->ProcessQueuedMessages(false);
    EXPECT_FALSE(app->mMouseInWindow);
    EXPECT_EQ(app->mWidgets->mLeftWindow, 1);
}

// A second start of the program, in another process. The process is forked before the
// first copy starts its threads: a child forked later could inherit a lock that one of them
// holds (the allocator's, under the sanitizers) and hang on it. It waits for the first
// copy's product name, then starts as a second copy of it.
class SecondCopy {
public:
    // If the pipe or the fork fails, `mChild` stays at or becomes -1, and `Run` reports -1 instead
    // of waiting for a child that does not exist.
    SecondCopy(VirtualClock& clock, bool screenSaver)
    {
        if (pipe(mName) != 0)
            return;
        mChild = fork();
        if (mChild == 0) {
            // The child must drop its copy of the write end. With it open, its read would never
            // reach the end of the pipe, even after the parent closes its own.
            close(mName[1]);
            // `_exit` ends the child without running the exit handlers and static destructors it
            // inherited from the test process, or flushing its output a second time.
            _exit(StartAs(ReadName(), clock, screenSaver));
        }
        close(mName[0]);
    }
    // When a test ends without `Run`, the child is still waiting on the pipe, so it is killed and
    // reaped here. The check for a positive number matters, because `kill` with -1 would signal
    // every process it may reach.
    ~SecondCopy()
    {
        if (mChild > 0) {
            kill(mChild, SIGKILL);
            waitpid(mChild, nullptr, 0);
        }
        if (mName[1] >= 0)
            close(mName[1]);
    }

    // Starts it as a second copy of `first`; what became of it: 0 when it ended with exit
    // code 0, 1 when its `Init` went on.
    int Run(const TestApp& first)
    {
        const std::string& name = first.mProductName;
        // A partly written name would start a different program, so it counts as a failure as
        // well.
        if (mChild <= 0 || write(mName[1], name.data(), name.size()) != ssize_t(name.size()))
            return -1;
        // Closing the write end is what marks the end of the name. The -1 stored next keeps the
        // destructor from closing the same descriptor number again.
        close(mName[1]);
        mName[1] = -1;
        int status = 0;
        // Clears `mChild` as it waits, so the destructor cannot signal a process number that has
        // been reaped and may already belong to another process.
        waitpid(std::exchange(mChild, -1), &status, 0);
        // Passes on the child's code, where 2 is an exit with a failing code and 3 an `Init` that
        // returned without a window. A child ended by a signal gives -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    std::string ReadName() const
    {
        std::string name;
        char part[64];
        // Reads in pieces until the parent closes its end, so the name may be longer than the
        // 64-byte buffer.
        for (ssize_t got; (got = read(mName[0], part, sizeof part)) > 0;)
            name.append(part, size_t(got));
        return name;
    }

    // Runs in the child. Taking over the first copy's product name is what makes the two count as
    // the same program. The test application turns an exit into an `ExitCalled` exception, which
    // is translated into the child's exit code here.
    static int StartAs(const std::string& productName, VirtualClock& clock, bool screenSaver)
    {
        TestApp second(clock);
        second.mProductName = productName;
        second.mAutoStartLoadingThread = false;
        second.mIsScreenSaver = screenSaver;
        try {
            second.Init();
        } catch (const ExitCalled& exit) {
            return exit.code == 0 ? 0 : 2;
        }
        return second.mMainWindow != 0 ? 1 : 3;
    }

    int mName[2] = {-1, -1};
    pid_t mChild = -1;
};

TEST_F(InputTest, SecondInstanceNotifiesTheFirstAndExits)
{
    SecondCopy second(*mClock, false);
    auto first = MakeApp();
    // The first copy starts minimized, so that being raised has to restore it as well.
    mWindows.ShowWindow(first->mMainWindow, SW_MINIMIZE);
    int raised = mWindows.mRaised;

    EXPECT_EQ(second.Run(*first), 0) << "the second instance went on";

    // The notification arrives on the listener thread and reaches the main window's queue.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The deadline uses the real clock, because the listener thread does not follow the virtual
    // one. The loop keeps stepping, since the main window's messages are handled only there.
    while (mWindows.mRaised == raised && std::chrono::steady_clock::now() < deadline) {
        first->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(mWindows.mRaised, raised);
    EXPECT_EQ(mWindows.GetShowCommand(first->mMainWindow), SW_SHOWNORMAL);
}

// The same arrangement as above, but the second copy's `Init` goes on and makes its window, so
// `Run` gives 1.
TEST_F(InputTest, ScreensaverModeAllowsASecondInstance)
{
    SecondCopy second(*mClock, true);
    auto first = MakeApp();
    EXPECT_EQ(second.Run(*first), 1);
}

} // namespace
} // namespace Mivo::test

namespace Mivo::test {
namespace {

using namespace platform;
using ScreenSaverTest = AppTest;

// Small jitters must not end a screensaver, so only changes of position count. From the start at
// 10, the repeats of 10 and 11 add nothing; 11, 12 and 13 are the first three new positions, and
// 14 is the fourth, which ends the run.
TEST_F(ScreenSaverTest, FourthDistinctMousePositionEndsTheRun)
{
    auto app = MakeApp([](TestApp& a) { a.mIsScreenSaver = true; });
    EXPECT_FALSE(app->mOnlyAllowOneCopyToRun);
    mWindows.mCursorX = 10;
    mWindows.mCursorY = 10;
    // Moves the desktop's cursor together with the message, so that the two agree on where the
    // mouse is.
    auto move = [&](int x) {
        mWindows.mCursorX = x;
        return MivoAppBase::WindowProc(app->mMainWindow, WM_MOUSEMOVE, 0, MakeLParam(x, 10));
    };
    move(10); // starts the filter at this position
    for (int x : {10, 11, 11, 12, 13}) {
        move(x);
        app->RunFor(20);
        EXPECT_FALSE(app->mShutdown) << "position " << x;
    }
    move(14);
    app->RunFor(20);
    EXPECT_TRUE(app->mShutdown);
    EXPECT_TRUE(app->mClosing);
}

// A refused window switch returns 0 and leaves the screensaver running, whereas a single key press
// ends it.
TEST_F(ScreenSaverTest, KeysEndTheRunAndWindowSwitchingIsRefused)
{
    auto app = MakeApp([](TestApp& a) { a.mIsScreenSaver = true; });
    EXPECT_EQ(MivoAppBase::WindowProc(app->mMainWindow, WM_SYSCOMMAND, SC_NEXTWINDOW, 0), 0);
    app->RunFor(20);
    EXPECT_FALSE(app->mShutdown);
    MivoAppBase::WindowProc(app->mMainWindow, WM_KEYDOWN, 'A', 1);
    app->RunFor(20);
    EXPECT_TRUE(app->mShutdown);
}

} // namespace
} // namespace Mivo::test
