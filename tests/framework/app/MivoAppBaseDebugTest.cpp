// The debug keys of the application object, its debug text and the tools they start.
#include "AppTestSupport.h"

#include "framework/app/Paths.h"
#include "framework/app/Profiler.h"
#include "framework/app/Strings.h"
#include "platform/CrashCatcher.h"
#include "platform/SystemSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace Mivo::test {
namespace {

using namespace platform;

// An application with the debug keys on, its own user data folder, and the confirmation
// sounds counted instead of played.
class DebugKeysTest : public AppTest {
protected:
    // The profiler measures its tick rate on its first stop against the real clock, which
    // the tests replace with a virtual one: measure it before.
    static void SetUpTestSuite()
    {
        StartProfiler();
        StopProfiler();
    }

    DebugKeysTest()
    {
        mOldFolder = GetUserDataFolder();
        mDataDir = mRuntime / "data";
        fs::create_directories(mDataDir);
        SetSystemSoundHandler([this](const std::string& path) { mSounds.push_back(path); });
    }
    ~DebugKeysTest() override
    {
        SetSystemSoundHandler(nullptr);
        SetUserDataFolder(mOldFolder);
    }

    std::unique_ptr<TestApp> MakeDebugApp()
    {
        auto app = MakeApp();
        SetUserDataFolder(mDataDir.string() + "/");
        app->mDebugKeysEnabled = true;
        return app;
    }

    // `key` pressed while `held` are down, then everything released.
    void Press(TestApp& app, std::initializer_list<int> held, int key)
    {
        for (int modifier : held)
            Send(app, WM_KEYDOWN, modifier);
        Send(app, WM_KEYDOWN, key);
        for (int modifier : held)
            Send(app, WM_KEYUP, modifier);
        app.ProcessQueuedMessages(false);
    }
    static void Send(TestApp& app, uint32_t message, int key)
    {
        MivoAppBase::WindowProc(app.mMainWindow, message, uint64_t(key), 1);
    }
    // Whether the widget manager saw `key` go down.
    static bool WidgetsSaw(const TestApp& app, int key)
    {
        const auto& keys = app.mWidgets->mKeysDown;
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }

    std::string mOldFolder;
    fs::path mDataDir;
    std::vector<std::string> mSounds;
};

const char kSound[] = "c:\\windows\\media\\Windows XP Menu Command.wav";

TEST_F(DebugKeysTest, CtrlAltDTogglesTheSwitchWithASoundEachTime)
{
    auto app = MakeApp();
    Press(*app, {VK_CONTROL, VK_MENU}, 'D');
    EXPECT_TRUE(app->mDebugKeysEnabled);
    Press(*app, {VK_CONTROL, VK_MENU}, 'D');
    EXPECT_FALSE(app->mDebugKeysEnabled);
    EXPECT_EQ(mSounds, (std::vector<std::string>{kSound, kSound}));

    // With the switch off a debug key is an ordinary key.
    Press(*app, {}, VK_F10);
    EXPECT_EQ(app->mStepMode, 0);
    EXPECT_TRUE(WidgetsSaw(*app, VK_F10));
}

TEST_F(DebugKeysTest, KeysChangeTimingAndOverlaysAndSayWhetherTheyAreConsumed)
{
    struct Case {
        const char* name;
        std::initializer_list<int> held;
        int key;
        bool consumed;
        // State before, and the check after.
        std::function<void(TestApp&)> before;
        std::function<void(TestApp&)> check;
    };
    const Case cases[] = {
        {"F3 turns the overlays on", {}, VK_F3, false, [](TestApp&) {},
         [](TestApp& a) {
             EXPECT_TRUE(a.mOverlaysOn);
             EXPECT_EQ(a.mOverlayMode, 0);
         }},
        {"F3 turns them off", {}, VK_F3, false, [](TestApp& a) { a.mOverlaysOn = true; },
         [](TestApp& a) { EXPECT_FALSE(a.mOverlaysOn); }},
        {"Shift+F3 from mode 1 gives mode 0, on", {VK_SHIFT}, VK_F3, false,
         [](TestApp& a) { a.mOverlayMode = 1; },
         [](TestApp& a) {
             EXPECT_TRUE(a.mOverlaysOn);
             EXPECT_EQ(a.mOverlayMode, 0);
         }},
        {"Shift+F3 from mode 0 gives mode 1", {VK_SHIFT}, VK_F3, false, [](TestApp& a) { a.mOverlaysOn = true; },
         [](TestApp& a) {
             EXPECT_TRUE(a.mOverlaysOn);
             EXPECT_EQ(a.mOverlayMode, 1);
         }},
        {"Ctrl+F10 at 1.5 gives 0.25", {VK_CONTROL}, VK_F10, true, [](TestApp& a) { a.mSpeed = 1.5; },
         [](TestApp& a) { EXPECT_EQ(a.mSpeed, 0.25); }},
        {"Ctrl+F10 at 0.25 gives 1", {VK_CONTROL}, VK_F10, true, [](TestApp& a) { a.mSpeed = 0.25; },
         [](TestApp& a) { EXPECT_EQ(a.mSpeed, 1.0); }},
        {"F10 single-steps", {}, VK_F10, true, [](TestApp&) {}, [](TestApp& a) { EXPECT_EQ(a.mStepMode, 1); }},
        {"Shift+F10 resumes with no time owed", {VK_SHIFT}, VK_F10, true,
         [](TestApp& a) {
             a.mStepMode = 2;
             a.mTimeAccumulator = 150;
         },
         [](TestApp& a) {
             EXPECT_EQ(a.mStepMode, 0);
             EXPECT_EQ(a.mTimeAccumulator, 0);
             EXPECT_EQ(a.mAccumulatorTime, a.mClock.TickMs());
         }},
        {"R without Alt is a plain key", {}, 'R', false, [](TestApp&) {}, [](TestApp&) {}},
        {"F5 is no debug key", {}, VK_F1 + 4, false, [](TestApp&) {}, [](TestApp&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = MakeDebugApp();
        c.before(*app);
        Press(*app, c.held, c.key);
        c.check(*app);
        EXPECT_EQ(WidgetsSaw(*app, c.key), !c.consumed);
    }
}

TEST_F(DebugKeysTest, F3MarksTheWidgetsDirtyAndTheFirstFrameRateIsZero)
{
    auto app = MakeDebugApp();
    app->mWidgets->mAlwaysDirty = true;
    app->mClock.Advance(5000);
    app->mWidgetManager->mDirty = false;
    Press(*app, {}, VK_F3);
    EXPECT_TRUE(app->mWidgetManager->mDirty);
    app->Draw();
    EXPECT_EQ(app->mDebugOverlays.GetOverlayText(), "FPS: 0");

    Press(*app, {VK_SHIFT}, VK_F3);
    app->mWidgetManager->mLastMouseX = 17;
    app->mWidgetManager->mLastMouseY = 240;
    app->Draw();
    EXPECT_EQ(app->mDebugOverlays.GetOverlayText(), "17,240");
}

TEST_F(DebugKeysTest, F2StartsTheProfilerThenShowsItsReport)
{
    auto app = MakeDebugApp();
    Press(*app, {}, VK_F2);
    EXPECT_TRUE(IsProfilerRunning());
    EXPECT_TRUE(mWindows.mBoxes.empty());

    app->mTimeAccumulator = 120;
    Press(*app, {}, VK_F2);
    EXPECT_FALSE(IsProfilerRunning());
    ASSERT_EQ(mWindows.mBoxes.size(), 1u);
    EXPECT_EQ(mWindows.mBoxes[0].caption, "Perf Results");
    EXPECT_EQ(mWindows.mBoxes[0].text.rfind("Total Time: ", 0), 0u) << mWindows.mBoxes[0].text;
    EXPECT_EQ(app->mTimeAccumulator, 0);
    EXPECT_TRUE(WidgetsSaw(*app, VK_F2));
}

TEST_F(DebugKeysTest, F8ShowsTheVideoStatisticsAndShiftF8SwitchesThe3DMode)
{
    auto app = MakeDebugApp();
    Press(*app, {}, VK_F8);
    ASSERT_EQ(mWindows.mBoxes.size(), 1u);
    EXPECT_EQ(mWindows.mBoxes[0].caption, "Video Stats");
    const std::string& stats = mWindows.mBoxes[0].text;
    EXPECT_EQ(stats.rfind("3D-Mode is Off (3D is Unsupported on this system)\r\n\r\nNum Images: ", 0), 0u) << stats;
    EXPECT_NE(stats.find("\r\nNum Sounds: 0\r\nVideo Memory: 0/0 KB\r\n"), std::string::npos) << stats;

    Press(*app, {VK_SHIFT}, VK_F8);
    ASSERT_EQ(mWindows.mBoxes.size(), 2u);
    EXPECT_EQ(mWindows.mBoxes[1].caption, "Mode Switch");
    EXPECT_EQ(mWindows.mBoxes[1].text, "3D-Mode: ON");
    EXPECT_TRUE(app->mDDInterface->mIs3D);
    EXPECT_FALSE(WidgetsSaw(*app, VK_F8));
}

TEST_F(DebugKeysTest, AltRWithoutChangedSourcesWarnsAndClearsTheKeyStates)
{
    auto app = MakeDebugApp();
    Send(*app, WM_KEYDOWN, VK_SHIFT);
    Send(*app, WM_KEYDOWN, VK_MENU);
    Send(*app, WM_SYSKEYDOWN, 'R');
    app->ProcessQueuedMessages(false);
    ASSERT_EQ(mWindows.mBoxes.size(), 1u);
    EXPECT_EQ(mWindows.mBoxes[0].caption, "MODVAL WARNING!");
    EXPECT_TRUE(mSounds.empty());
    // The key itself still goes on to the widgets, after the table was cleared.
    const auto& keys = app->mWidgetManager->mKeyDown;
    EXPECT_EQ(keys[VK_SHIFT], 0);
    EXPECT_EQ(keys[VK_MENU], 0);
    EXPECT_TRUE(WidgetsSaw(*app, 'R'));
}

TEST_F(DebugKeysTest, DuringPlaybackKeysWorkWithoutTheSwitch)
{
    auto app = MakeApp();
    app->mPlaying = true;
    Send(*app, WM_KEYDOWN, VK_F10);
    EXPECT_EQ(app->mStepMode, 1);
}

TEST_F(DebugKeysTest, DebugTextNamesTheProductTheRunAndThePrimaryThread)
{
    auto app = MakeApp();
    app->mProductName = "Bistro";
    app->mProductVersion = "1.0.3";
    app->mClock.Advance((3600 + 62) * 1000 + 999);
    std::string expected = "Product: Bistro\r\nVersion: 1.0.3\r\nTime Loaded: 01:01:02\r\nFullscreen: No\r\n" +
                           FormatString("Primary ThreadId: %X\r\n", unsigned(CurrentThreadId()));
    EXPECT_EQ(app->AppendDebugInfo(), expected);
    app->mIsWindowed = false;
    EXPECT_NE(app->AppendDebugInfo().find("\r\nFullscreen: Yes\r\n"), std::string::npos);
}

} // namespace
} // namespace Mivo::test
