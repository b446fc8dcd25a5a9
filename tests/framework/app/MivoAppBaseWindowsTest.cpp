// Main-window creation and the display's fall-back chain, with a display that fails on cue.
#include "AppTestSupport.h"

#include "framework/app/AppIcon.h"
#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/MemoryImage.h"
#include "tests/support/GoldenImage.h"
#include "framework/graphics/D3DTester.h"
#include "platform/CommandLine.h"
#include "platform/SettingsStore.h"
#include "platform/test/TestDisplay.h"

#include <optional>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Mivo::test {
namespace {

using namespace platform;
using WindowsTest = AppTest;

TEST_F(WindowsTest, DisplayFailuresFallBackOrEndTheProgram)
{
    struct Case {
        const char* name;
        bool windowed;
        bool is3D;
        std::vector<int> results;
        int exitCode; // -1: runs on
        bool endsWindowed;
        bool endsIn3D;
        const char* fatalText;
    };
    const Case cases[] = {
        {"window without a usable colour depth goes full screen", true, false, {RESULT_INVALID_COLORDEPTH}, -1,
         false, false, nullptr},
        {"refused full screen goes to a window", false, false, {RESULT_EXCLUSIVE_FAIL}, -1, true, false, nullptr},
        {"refused mode change goes to a window", false, false, {RESULT_DISPCHANGE_FAIL}, -1, true, false, nullptr},
        {"both modes failing is fatal", false, false, {RESULT_EXCLUSIVE_FAIL, RESULT_INVALID_COLORDEPTH}, 1, true,
         false, "Please set your desktop color depth to 16 bit."},
        {"failed 3D set-up falls back to 2D", true, true, {RESULT_3D_FAIL}, -1, true, false, nullptr},
        {"any failure with 3D falls back to 2D", true, true, {RESULT_SURFACE_FAIL}, -1, true, false, nullptr},
        {"2D failure is fatal", true, false, {RESULT_SURFACE_FAIL}, 1, true, false,
         "Failed to initialize DirectDraw: RESULT_SURFACE_FAIL CreateSurface: DDERR_OUTOFMEMORY"},
        {"2D failure after 3D is fatal", true, true, {RESULT_3D_FAIL, RESULT_DD_CREATE_FAIL}, 1, true, false,
         "Failed to initialize DirectDraw: RESULT_DD_CREATE_FAIL CreateSurface: DDERR_OUTOFMEMORY"},
    };
    for (const Case& c : cases) {
        mWindows.mBoxes.clear();
        int exitCode = -1;
        std::unique_ptr<TestApp> app;
        try {
            app = MakeApp([&](TestApp& a) {
                a.mIsWindowed = c.windowed;
                a.mDisplay->mIs3D = c.is3D;
                a.mDisplay->mResults = c.results;
                a.mDisplay->mErrorString = "CreateSurface: DDERR_OUTOFMEMORY";
            });
        } catch (const ExitCalled& exit) {
            exitCode = exit.code;
        }
        EXPECT_EQ(exitCode, c.exitCode) << c.name;
        if (c.fatalText) {
            ASSERT_EQ(mWindows.mBoxes.size(), 1u) << c.name;
            EXPECT_EQ(mWindows.mBoxes[0].caption, "FATAL ERROR");
            EXPECT_EQ(mWindows.mBoxes[0].text, c.fatalText) << c.name;
            EXPECT_TRUE(mWindows.mBoxes[0].error);
            continue;
        }
        ASSERT_TRUE(app) << c.name;
        EXPECT_TRUE(mWindows.mBoxes.empty()) << c.name;
        EXPECT_EQ(app->mIsWindowed, c.endsWindowed) << c.name;
        EXPECT_EQ(app->mIsPhysWindowed, c.endsWindowed) << c.name;
        EXPECT_EQ(app->mDisplay->mIs3D, c.endsIn3D) << c.name;
        EXPECT_EQ(app->mDisplay->mInitCalls.size(), c.results.size() + 1) << c.name;
        EXPECT_TRUE(app->mDisplay->mInitialized) << c.name;
        EXPECT_EQ(app->mFullScreenForced, c.windowed && !c.endsWindowed) << c.name;
        EXPECT_EQ(app->mWindowedForced, !c.windowed && c.endsWindowed) << c.name;
        EXPECT_EQ(app->mSwitched3DThisRun, c.is3D) << c.name;
    }
}

TEST_F(WindowsTest, WindowThatDoesNotFitStartsFullScreenForGood)
{
    auto app = MakeApp([](TestApp& a) { a.mWidth = 1600; });
    EXPECT_FALSE(app->mIsWindowed);
    EXPECT_TRUE(app->mFullScreenForced);
    EXPECT_EQ(mWindows.mCreated.back().second.kind, WindowKind::FullScreen);
    app->ChangeDisplayMode(true);
    EXPECT_FALSE(app->mIsWindowed);
    mWindows.PostMessage({app->mMainWindow, WM_SYSKEYDOWN, VK_RETURN, KF_ALTDOWN_BIT | 1});
    app->RunFor(30);
    EXPECT_FALSE(app->mIsWindowed);
}

// A window as large as the desktop forces full screen; a desktop that then refuses full
// screen (no window manager) leaves the window, for good, and nothing tries full screen again.
TEST_F(WindowsTest, AForcedFullScreenThatIsRefusedPlaysInAWindowForGood)
{
    auto app = MakeApp([](TestApp& a) {
        a.mWidth = 1600;
        a.mDisplay->mResults = {RESULT_DISPCHANGE_FAIL};
    });
    EXPECT_TRUE(app->mIsWindowed);
    EXPECT_TRUE(app->mIsPhysWindowed);
    EXPECT_TRUE(app->mDisplay->mInitialized);
    EXPECT_TRUE(app->mWindowedForced);
    EXPECT_FALSE(app->mFullScreenForced);
    EXPECT_EQ(mWindows.mCreated.back().second.kind, WindowKind::Framed);
    mWindows.PostMessage({app->mMainWindow, WM_SYSKEYDOWN, VK_RETURN, KF_ALTDOWN_BIT | 1});
    app->RunFor(30);
    EXPECT_TRUE(app->mIsWindowed);
    EXPECT_EQ(app->mDisplay->mInitCalls.size(), 2u) << "the display was set up again and again";
}

TEST_F(WindowsTest, FramedWindowIsPlacedInsideTheWorkArea)
{
    struct Case {
        int preferredX, preferredY;
        int x, y;
    };
    // Work area 1600 x 1200; the window's client area is 640 x 480.
    const Case cases[] = {
        {-1, -1, 480, 275},  // centred, a little above the middle
        {100, 50, 100, 50},  // where it was left
        {0, 0, 4, 4},        // never on the edge
        {2000, 900, 956, 716}, // pulled back inside
    };
    for (const Case& c : cases) {
        auto app = MakeApp([&](TestApp& a) {
            a.mPreferredX = c.preferredX;
            a.mPreferredY = c.preferredY;
        });
        ScreenRect client = mWindows.GetClientRect(app->mMainWindow);
        EXPECT_EQ(client.left, c.x) << c.preferredX;
        EXPECT_EQ(client.top, c.y) << c.preferredX;
        EXPECT_EQ(client.Width(), 640);
        EXPECT_EQ(client.Height(), 480);
    }
}

TEST_F(WindowsTest, MovedWindowRemembersItsPosition)
{
    auto app = MakeApp();
    mWindows.ShowWindow(app->mMainWindow, SW_SHOW);
    mWindows.MoveWindow(app->mMainWindow, 300, 200);
    mWindows.PostMessage({app->mMainWindow, WM_MOVE, 0, MakeLParam(300, 200)});
    app->RunFor(20);
    EXPECT_EQ(app->mPreferredX, 300);
    EXPECT_EQ(app->mPreferredY, 200);
}

TEST_F(WindowsTest, LostDisplayIsRecreatedAtOnceWhileActiveElseOncePerSecond)
{
    for (bool active : {true, false}) {
        auto app = MakeApp();
        app->RunFor(20);
        app->mActive = active;
        size_t inits = app->mDisplay->mInitCalls.size();
        app->mDisplay->mPresentWorks = false;
        app->Present(0);
        EXPECT_TRUE(app->mDisplayLost);
        EXPECT_EQ(app->mDisplay->mInitCalls.size(), inits + 1) << "the first failure always retries";
        mClock->Advance(500);
        app->Present(0);
        EXPECT_EQ(app->mDisplay->mInitCalls.size(), inits + (active ? 2 : 1)) << "active " << active;
        mClock->Advance(501);
        app->Present(0);
        EXPECT_EQ(app->mDisplay->mInitCalls.size(), inits + (active ? 3 : 2)) << "active " << active;

        app->mDisplay->mPresentWorks = true;
        app->Present(0);
        EXPECT_FALSE(app->mDisplayLost);
        EXPECT_EQ(app->mLastRecreateTick, 0u);
    }
}

// The application on the real display over the memory screen, 1024 x 768.
class RealDisplayTest : public WindowsTest {
protected:
    RealDisplayTest() { SetActiveDisplayBackend(&mScreen); }
    ~RealDisplayTest() override { SetActiveDisplayBackend(nullptr); }

    TestDisplay mScreen;
};

// Once the desktop's bounds change under the program (a screen added, taken away or moved),
// its presentation fails, the display is made again at once with a primary that spans the
// new desktop, and the next frame shows in the window wherever it lies now.
TEST_F(RealDisplayTest, AChangedDesktopHasTheDisplayMadeAgainForIt)
{
    mWindows.mWorkArea = {0, 0, 1024, 768};
    struct Case {
        const char* what;
        std::vector<ScreenRect> before, after; // the screens beside the first
        int x, y;                              // the window's client area after the change
    };
    const Case cases[] = {
        {"an 800 x 600 screen added at x = 1024", {}, {{1024, 0, 1824, 600}}, 1024, 0},
        {"the second screen taken away", {{1024, 0, 1824, 600}}, {}, 100, 100},
        {"the second screen moved below the first", {{1024, 0, 1824, 600}}, {{0, 768, 800, 1368}}, 100, 768},
    };
    for (const Case& c : cases) {
        mScreen.mOtherScreens = c.before;
        auto app = MakeApp([](TestApp& a) {
            delete a.mDDInterface;
            a.mDDInterface = new DDInterface(&a);
            a.mDisplay = nullptr;
        });
        const auto presentFrame = [&](uint32_t color) {
            Graphics g(app->mDDInterface->GetScreenImage());
            g.SetColor(Color(int(color)));
            g.FillRect(0, 0, app->mWidth, app->mHeight);
            app->Present(0);
        };
        presentFrame(0x0000FF);
        ASSERT_FALSE(app->mDisplayLost) << c.what;

        mScreen.mOtherScreens = c.after;
        mWindows.MoveWindow(app->mMainWindow, c.x, c.y);
        const int presents = mScreen.mPresentCount;
        presentFrame(0xFF0000);
        EXPECT_TRUE(app->mDisplayLost) << c.what;
        EXPECT_EQ(mScreen.mPresentCount, presents) << c.what;
        ASSERT_NE(app->mDDInterface->mPrimarySurface, nullptr) << c.what;
        SurfaceDesc primary;
        app->mDDInterface->mPrimarySurface->GetSurfaceDesc(primary);
        const ScreenRect desktop = mScreen.GetDesktopBounds();
        EXPECT_EQ(primary.width, desktop.right) << c.what;
        EXPECT_EQ(primary.height, desktop.bottom) << c.what;

        presentFrame(0x00FF00);
        EXPECT_FALSE(app->mDisplayLost) << c.what;
        EXPECT_EQ(mScreen.mPresentCount, presents + 1) << c.what;
        EXPECT_EQ(mScreen.GetPresentedWidth(), app->mWidth) << c.what;
        // The fill blends, which may take a full channel down a little.
        for (const uint32_t shown : {mScreen.GetPresentedPixel(0, 0),
                                     mScreen.GetPresentedPixel(app->mWidth - 1, app->mHeight - 1)})
            EXPECT_TRUE((shown & 0xFF00FF) == 0 && (shown >> 8 & 0xFF) >= 0xF0) << c.what << ": " << std::hex << shown;
    }
}

TEST_F(WindowsTest, DestroyedMainWindowLeavesTheInvisibleOne)
{
    auto app = MakeApp();
    WindowHandle invisible = app->mInvisWindow;
    ASSERT_NE(invisible, 0u);
    app->ChangeDisplayMode(false);
    EXPECT_TRUE(mWindows.IsWindow(invisible));
    EXPECT_EQ(mWindows.GetUserData(invisible), app.get());
    app.reset();
    EXPECT_FALSE(mWindows.IsWindow(invisible));
}

} // namespace
} // namespace Mivo::test

namespace Mivo::test {
namespace {

// The loading thread reads the widget tree late; the base destructor must wait for it before
// it deletes the tree. Derived straight from the base, so that nothing else waits. The
// results live outside the object: by then only its base part is still alive.
std::atomic<bool> gLoadingStarted{false};
std::atomic<int> gLoadingSawWidth{-1};

class SlowLoadingApp : public MivoAppBase {
public:
    SlowLoadingApp()
    {
        platform::SetProcessArguments({"mivo_test"});
        mProductName = "MivoSlowLoading" + std::to_string(getpid());
        mAutoStartLoadingThread = false;
    }
    void RunLoadingTasks() override
    {
        gLoadingStarted = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gLoadingSawWidth = mWidgetManager ? mWidgetManager->mWidth : -2;
    }
};

TEST_F(WindowsTest, DestructorWaitsForTheLoadingThread)
{
    auto app = std::make_unique<SlowLoadingApp>();
    app->Init();
    app->LaunchLoadingThread();
    while (!gLoadingStarted)
        std::this_thread::yield();
    app.reset();
    EXPECT_EQ(gLoadingSawWidth.load(), 640);
}

} // namespace
} // namespace Mivo::test

namespace Mivo::test {
namespace {

// The 3D choice lasts: a switch made during a run, or the switch-off after a failed 3D
// step, is stored as "Is3D" at exit and picked up by the next run's display.
class Remembered3DTest : public AppTest {
protected:
    Remembered3DTest() { platform::SetSettingsRoot((mRuntime / "settings").string()); }
    ~Remembered3DTest() override
    {
        D3DInterface::sRenderTargetLost = false;
        platform::SetSettingsRoot("");
    }
    template <typename Prepare>
    std::unique_ptr<TestApp> Run(Prepare prepare)
    {
        return MakeApp([&](TestApp& app) {
            app.mRegKey = "Mivo\\Remembered3D";
            prepare(app);
        });
    }
    std::unique_ptr<TestApp> Run()
    {
        return Run([](TestApp&) {});
    }
    std::optional<uint32_t> Stored()
    {
        auto app = Run();
        uint32_t value = 0;
        std::optional<uint32_t> result;
        if (app->ReadRegistryDword("Is3D", &value))
            result = value;
        return result;
    }
};

TEST_F(Remembered3DTest, ASwitchHoldsAfterARestart)
{
    auto app = Run();
    app->SwitchDisplay(true, true);
    app.reset();
    EXPECT_EQ(Stored(), 1u);
    EXPECT_TRUE(mWindows.mBoxes.empty());

    auto next = Run();
    EXPECT_TRUE(next->mDisplay->mIs3D);
    EXPECT_TRUE(next->mTest3D);
    next->SwitchDisplay(false, true);
    next.reset();
    EXPECT_EQ(Stored(), 0u);
}

TEST_F(Remembered3DTest, TheSwitchOffAfterAFailed3DStepHolds)
{
    auto app = Run([](TestApp& a) {
        a.mDisplay->mIs3D = true;
        a.mDisplay->mResults = {RESULT_3D_FAIL};
    });
    EXPECT_FALSE(app->mDisplay->mIs3D);
    app.reset();
    EXPECT_EQ(Stored(), 0u);
    EXPECT_FALSE(Run()->mDisplay->mIs3D);
}

// When the start-up test had doubts and nothing was stored yet, the player is asked; No
// turns 3D off and stores nothing. A lost render target asks whether to keep 3D.
TEST_F(Remembered3DTest, DoubtfulRunsAskThePlayer)
{
    using Answer = platform::WindowSystem::BoxResult;
    struct Case {
        const char* name;
        bool doubtfulTest;
        bool targetLost;
        Answer answer;
        const char* question;
        std::optional<uint32_t> stored;
    };
    const Case cases[] = {
        {"doubtful test, keep", true, false, Answer::Yes, "was switched on", 1u},
        {"doubtful test, switch off", true, false, Answer::No, "was switched on", std::nullopt},
        {"lost target, keep", false, true, Answer::Yes, "may not have been working", std::nullopt},
        {"lost target, switch off", false, true, Answer::No, "may not have been working", 0u},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(mRuntime / "settings");
        mWindows.mBoxes.clear();
        auto app = Run([&](TestApp& a) { a.mCaptionPrefix = "Mivo"; });
        if (c.doubtfulTest) {
            app->mDisplay->mD3DTester = new D3DTester(); // the display owns it
            app->mDisplay->mD3DTester->Run(0, nullptr);  // no device: a failure reason
            app->SwitchDisplay(true, true);
        }
        D3DInterface::sRenderTargetLost = c.targetLost;
        mWindows.mBoxAnswers = {c.answer};
        app.reset();
        D3DInterface::sRenderTargetLost = false;
        ASSERT_EQ(mWindows.mBoxes.size(), 1u) << c.name;
        EXPECT_EQ(mWindows.mBoxes[0].owner, 0u) << c.name;
        EXPECT_EQ(mWindows.mBoxes[0].caption, "Mivo Hardware Acceleration Confirmation") << c.name;
        EXPECT_NE(mWindows.mBoxes[0].text.find(c.question), std::string::npos) << c.name;
        EXPECT_EQ(Stored(), c.stored) << c.name;
    }
}

} // namespace
} // namespace Mivo::test

namespace Mivo::test {
namespace {

// Every main window, framed or full screen, carries the program's icon.
TEST_F(WindowsTest, TheMainWindowHasItsIcon)
{
    auto app = MakeApp();
    app->ChangeDisplayMode(false);
    std::vector<uint32_t> icon = MakeAppIcon();
    int mainWindows = 0;
    for (const auto& [handle, desc] : mWindows.mCreated) {
        if (desc.className != "MainWindow")
            continue;
        ++mainWindows;
        EXPECT_EQ(desc.iconSize, kAppIconSize);
        EXPECT_EQ(desc.icon, icon);
    }
    EXPECT_EQ(mainWindows, 2);

    MemoryImage picture;
    picture.CreateBlank(kAppIconSize, kAppIconSize);
    std::copy(icon.begin(), icon.end(), picture.GetPixels());
    ExpectMatchesGolden(picture, std::string(MIVO_TEST_DATA_DIR) + "/app/icon.png");
}

} // namespace
} // namespace Mivo::test
