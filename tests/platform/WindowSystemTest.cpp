// The portable core of the window system, driven through the test back end.
#include "platform/Debug.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "platform/test/TestWindowSystem.h"
#include "platform/test/VirtualClock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace platform {
namespace {

// Messages in the order `Recorder` received them. It outlives each test, so the fixture's
// constructor empties it.
std::vector<WindowMessage> gSeen;

// Window procedure of every window the fixture makes. It records a message before the default
// handling runs, so messages which that handling sends in turn are listed after their cause. As a
// plain function it has no fixture to ask and goes through the active window system, which must
// therefore be set while messages are delivered.
int64_t Recorder(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam)
{
    gSeen.push_back({window, message, wParam, lParam});
    return ActiveWindowSystem().DefWindowProc(window, message, wParam, lParam);
}

class WindowSystemTest : public ::testing::Test {
protected:
    WindowSystemTest()
    {
        SetActiveWindowSystem(&mWindows);
        gSeen.clear();
    }
    // The body runs before the members are destroyed, so the active pointer is cleared while
    // `mWindows` still exists.
    ~WindowSystemTest() override { SetActiveWindowSystem(nullptr); }

    WindowHandle Make(WindowKind kind = WindowKind::Framed)
    {
        WindowDesc desc;
        desc.kind = kind;
        desc.width = 320;
        desc.height = 200;
        desc.procedure = &Recorder;
        return mWindows.CreateWindow(desc);
    }
    // Takes messages until none is ready, without dispatching them: what it returns has not been
    // through `Recorder` on its account.
    std::vector<WindowMessage> Drain()
    {
        std::vector<WindowMessage> out;
        WindowMessage msg;
        while (mWindows.PeekMessage(msg))
            out.push_back(msg);
        return out;
    }

    // Declared before `mWindows`, so the virtual clock is installed before the window system is
    // built and removed after it is gone.
    InstallVirtualClock mClock;
    TestWindowSystem mWindows;
};

TEST_F(WindowSystemTest, TimerFiresOncePerPeriodAndOnlyWhenTheQueueIsEmpty)
{
    WindowHandle w = Make();
    mWindows.SetTimer(w, 100, 10);
    EXPECT_TRUE(Drain().empty());
    mClock->Advance(35); // three periods late: still one message
    // Posted after the timer fell due, yet handed out first: a timer message waits until the
    // posted ones are gone.
    mWindows.PostMessage({w, WM_KEYDOWN, 'A', 1});
    auto got = Drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_KEYDOWN);
    EXPECT_EQ(got[1].message, WM_TIMER);
    EXPECT_EQ(got[1].wParam, 100u);
    // The period restarts when the late message is taken, not on the old grid: taken at 35, the
    // next is due at 45, so 44 gives nothing though 40 has passed.
    mClock->Advance(9);
    EXPECT_TRUE(Drain().empty());
    mClock->Advance(1);
    EXPECT_EQ(Drain().size(), 1u);
    mWindows.KillTimer(w, 100);
    mClock->Advance(50);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(WindowSystemTest, BroadcastReachesEveryWindow)
{
    WindowHandle a = Make();
    WindowHandle b = Make(WindowKind::Invisible);
    uint32_t notify = mWindows.RegisterWindowMessage("NotifyProduct");
    EXPECT_EQ(mWindows.RegisterWindowMessage("NotifyProduct"), notify);
    EXPECT_NE(mWindows.RegisterWindowMessage("Other"), notify);
    EXPECT_GE(notify, WM_REGISTERED_FIRST);
    // One post becomes one message per window, each carrying that window's own handle, in order of
    // creation; the invisible window gets its copy too.
    mWindows.PostMessage({HWND_BROADCAST, notify, 0, 0});
    auto got = Drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].window, a);
    EXPECT_EQ(got[1].window, b);
    EXPECT_EQ(got[1].message, notify);
}

TEST_F(WindowSystemTest, AltF4BecomesCloseAndCloseDestroysByDefault)
{
    WindowHandle w = Make();
    mWindows.SendMessage(w, WM_SYSKEYDOWN, VK_F4, 1); // F4 without Alt does nothing
    EXPECT_TRUE(mWindows.IsWindow(w));
    mWindows.SendMessage(w, WM_SYSKEYDOWN, VK_F4, KF_ALTDOWN_BIT | 1);
    EXPECT_FALSE(mWindows.IsWindow(w));
    std::vector<uint32_t> kinds;
    for (const WindowMessage& m : gSeen)
        kinds.push_back(m.message);
    // The first key press, without Alt, ends at its own entry; the second starts the chain in
    // which each default handling leads to the next message, down to the window's destruction.
    EXPECT_EQ(kinds, (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
}

TEST_F(WindowSystemTest, PlacementFollowsShowCommands)
{
    WindowHandle w = Make();
    struct Step {
        int command;
        int placement;
    };
    // The steps build on each other, as the window keeps its state between them: `SW_SHOW` leaves
    // a minimized window minimized, and `SW_SHOWNOACTIVATE` leaves a maximized one maximized.
    const Step steps[] = {{SW_SHOW, SW_SHOWNORMAL},       {SW_MINIMIZE, SW_SHOWMINIMIZED},
                          {SW_SHOW, SW_SHOWMINIMIZED},    {SW_RESTORE, SW_SHOWNORMAL},
                          {SW_MAXIMIZE, SW_MAXIMIZE},     {SW_SHOWNOACTIVATE, SW_MAXIMIZE},
                          {SW_SHOWNORMAL, SW_SHOWNORMAL}, {SW_HIDE, SW_HIDE}};
    // A new window stays hidden until it is first shown.
    EXPECT_EQ(mWindows.GetShowCommand(w), SW_HIDE);
    for (const Step& step : steps) {
        mWindows.ShowWindow(w, step.command);
        EXPECT_EQ(mWindows.GetShowCommand(w), step.placement) << "after " << step.command;
    }
}

TEST_F(WindowSystemTest, UserDataAndProceduresBelongToLiveWindowsOnly)
{
    WindowHandle w = Make();
    int owner = 0;
    mWindows.SetUserData(w, &owner);
    EXPECT_EQ(mWindows.GetUserData(w), &owner);
    mWindows.DestroyWindow(w);
    EXPECT_EQ(mWindows.GetUserData(w), nullptr);
    EXPECT_EQ(mWindows.SendMessage(w, WM_CLOSE, 0, 0), 0);
    mWindows.DestroyWindow(w); // twice is harmless
    mWindows.PostMessage({w, WM_CHAR, 'x', 1});
    auto got = Drain();
    ASSERT_EQ(got.size(), 1u); // still handed out; dispatching it finds no window
    EXPECT_EQ(mWindows.DispatchMessage(got[0]), 0);
}

// Where no box can show (no desktop), a fatal error must still reach whoever started the
// program, though the debug output goes only to the log; a question is answered at once.
TEST_F(WindowSystemTest, ABoxThatCannotShowPutsAnErrorOnStderr)
{
    // The process id keeps test programs running at the same time out of each other's logs.
    const std::filesystem::path logs =
        std::filesystem::temp_directory_path() / ("mivo-box-log-" + std::to_string(getpid()));
    ASSERT_TRUE(OpenDebugLog(logs.string(), 1));
    SetDebugEcho(false);
    testing::internal::CaptureStderr();
    WindowSystem& portable = mWindows;
    // The qualified name bypasses virtual dispatch, so the portable base version runs even where
    // the test back end overrides it.
    EXPECT_EQ(portable.WindowSystem::ShowMessageBox(0, "FATAL ERROR", "broken", WindowSystem::BoxButtons::Ok, true),
              WindowSystem::BoxResult::Ok);
    EXPECT_EQ(portable.WindowSystem::ShowMessageBox(0, "Question", "keep it?", WindowSystem::BoxButtons::YesNo, false),
              WindowSystem::BoxResult::No);
    const std::string errors = testing::internal::GetCapturedStderr();
    // The path is fetched while the log is open; the file is read only after closing.
    const std::string log = DebugLogPath();
    CloseDebugLog();
    std::ifstream in(log);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(logs);
    EXPECT_EQ(errors, "FATAL ERROR: broken\n");
    // Both boxes reach the log, but only the one flagged as an error reaches stderr.
    EXPECT_EQ(logged, "FATAL ERROR: broken\nQuestion: keep it?\n");
}

TEST(SdlKeyMapTest, KeysMapToVirtualKeyCodes)
{
    // SDL key codes of printable keys are their characters.
    struct Case {
        int32_t sdlKey;
        int vk;
    };
    // Letters arrive as lower case codes and map to upper case ones, 97 to 65 for the first; an
    // upper case code is no key and gives 0.
    const Case cases[] = {{'a', 'A'}, {'z', 'Z'}, {'0', '0'}, {'9', '9'}, {'\r', VK_RETURN},
                          {'\b', VK_BACK}, {'\t', VK_TAB}, {27, VK_ESCAPE}, {' ', VK_SPACE},
                          {';', VK_OEM_1}, {'/', VK_OEM_2}, {'[', VK_OEM_4}, {'\'', VK_OEM_7},
                          {127, VK_DELETE}, {'A', 0}};
    for (const Case& c : cases)
        EXPECT_EQ(SdlKeyToVirtualKey(c.sdlKey), c.vk) << c.sdlKey;
}

} // namespace
} // namespace platform
