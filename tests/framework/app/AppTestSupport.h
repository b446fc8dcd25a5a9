#pragma once
// A headless application for tests: the scripted window system and a virtual clock are
// installed before the application exists, the widget manager counts what reaches it, and
// `ExitProgram` throws instead of ending the test process.

#include "framework/app/MivoAppBase.h"
#include "framework/graphics/DDInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/CommandLine.h"
#include "platform/test/TestWindowSystem.h"
#include "platform/test/VirtualClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Mivo::test {

struct ExitCalled {
    int code;
};

// Waits until `done` holds, which another thread brings about; false when `limit` of real
// time passed first.
template <typename Pred>
bool WaitWithin(Pred done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Counts the widget tree's events; a logic update can be made to take virtual time.
class CountingWidgetManager : public WidgetManager {
public:
    CountingWidgetManager(MivoAppBase* app, platform::VirtualClock& clock) : WidgetManager(app), mClock(clock) {}

    bool StepFrame() override
    {
        ++mSteps;
        mClock.Advance(mUpdateBusyMs);
        if (mSteps == mCloseAfterSteps)
            platform::ActiveWindowSystem().PostMessage({mCloseWindow, platform::WM_CLOSE, 0, 0});
        return false;
    }
    void StepFrameSmooth(float fraction) override { mSmoothFractions.push_back(fraction); }
    bool DrawAllLayers() override
    {
        ++mDrawCalls;
        return mAlwaysDirty;
    }
    void KeyDown(int key) override
    {
        mKeysDown.push_back(key);
        WidgetManager::KeyDown(key);
    }
    void KeyChar(char16_t c) override
    {
        mChars.push_back(c);
        WidgetManager::KeyChar(c);
    }
    void MouseDown(int x, int y, int button) override
    {
        mMouseDowns.push_back({x, y, button});
        WidgetManager::MouseDown(x, y, button);
    }
    void MouseUp(int x, int y, int button) override
    {
        mMouseUps.push_back({x, y, button});
        WidgetManager::MouseUp(x, y, button);
    }
    void MouseWheel(int notches) override { mWheel.push_back(notches); }
    void MouseLeftWindow(int x, int y) override
    {
        ++mLeftWindow;
        WidgetManager::MouseLeftWindow(x, y);
    }

    struct MouseEvent {
        int x, y, button;
        bool operator==(const MouseEvent&) const = default;
    };

    platform::VirtualClock& mClock;
    uint32_t mUpdateBusyMs = 0;
    bool mAlwaysDirty = false;
    int mCloseAfterSteps = -1; // posts WM_CLOSE to `mCloseWindow` after this many updates
    platform::WindowHandle mCloseWindow = 0;
    int mSteps = 0;
    int mDrawCalls = 0;
    int mLeftWindow = 0;
    std::vector<float> mSmoothFractions;
    std::vector<int> mKeysDown;
    std::vector<char16_t> mChars;
    std::vector<MouseEvent> mMouseDowns;
    std::vector<MouseEvent> mMouseUps;
    std::vector<int> mWheel;
};

// A display whose `Init` results come from a script (then success) and whose presentation
// can fail or take virtual time. It makes no surfaces: a successful `Init` only sets the
// geometry, the application's size shown 1:1 at the client origin.
class ScriptedDisplay : public DDInterface {
public:
    ScriptedDisplay(MivoAppBase* app, platform::VirtualClock& clock)
        : DDInterface(app), mClock(clock)
    {
    }
    int Init(uintptr_t window, bool windowed) override
    {
        mInitCalls.push_back({windowed, mIs3D});
        mInitialized = false;
        if (!mResults.empty()) {
            int result = mResults.front();
            mResults.erase(mResults.begin());
            if (result != RESULT_OK)
                return result;
        }
        mWindow = window;
        mIsWindowed = windowed;
        mWidth = mDisplayWidth = mApp->mWidth;
        mHeight = mDisplayHeight = mApp->mHeight;
        mPresentationRect = Rect(0, 0, mWidth, mHeight);
        mMillisecondsPerFrame = 1000 / int(mRefreshRate);
        mInitialized = true;
        return RESULT_OK;
    }
    bool Redraw(const Rect*) override
    {
        ++mPresents;
        mClock.Advance(mPresentMs);
        return mPresentWorks;
    }

    struct InitCall {
        bool windowed;
        bool is3D;
    };
    platform::VirtualClock& mClock;
    std::vector<int> mResults;
    std::vector<InitCall> mInitCalls;
    uint32_t mPresentMs = 0;
    bool mPresentWorks = true;
    int mPresents = 0;
};

class TestApp : public MivoAppBase {
public:
    explicit TestApp(platform::VirtualClock& clock) : mClock(clock)
    {
        // Init reads the process's arguments, which here are the test runner's.
        platform::SetProcessArguments({"mivo_test"});
        static std::atomic<int> counter{0};
        // A name of its own, so that parallel test processes never meet in the instance lock.
        mProductName = "MivoTest" + std::to_string(getpid()) + "_" + std::to_string(counter++);
        mDebugLogToFile = false; // tests read the debugger output on stderr
        delete mWidgetManager;
        mWidgetManager = mWidgets = new CountingWidgetManager(this, clock);
        mDDInterface = mDisplay = new ScriptedDisplay(this, clock);
    }
    ~TestApp() override { ReleaseLoading(); }

    void ExitProgram(int code) override { throw ExitCalled{code}; }
    void OnLoadingDone() override { ++mLoadingDoneCalls; }
    void OnCloseRequest() override { ++mCloseRequests; }
    void OnActivated() override { ++mActivations; }
    void OnDeactivated() override { ++mDeactivations; }
    void RunLoadingTasks() override
    {
        std::unique_lock lock(mGateLock);
        mGate.wait(lock, [this] { return mLoadingReleased; });
    }
    // Lets the loading thread go on without waiting for it.
    void OpenLoadingGate()
    {
        {
            std::lock_guard lock(mGateLock);
            mLoadingReleased = true;
        }
        mGate.notify_all();
    }
    // Lets the loading thread finish and waits until it has.
    void ReleaseLoading()
    {
        OpenLoadingGate();
        if (mLoadingThread.joinable())
            mLoadingThread.join();
    }
    void FatalErrorPopup(const std::string& text) override
    {
        mFatalTexts.push_back(text);
        MivoAppBase::FatalErrorPopup(text);
    }

    // One loop step that costs a little real time, as every step does: a loop that waits
    // for less than a millisecond spins, and without this its clock would stand still.
    void Step()
    {
        StepMainLoop();
        mClock.AdvanceMicros(kStepCostUs);
    }
    static constexpr int64_t kStepCostUs = 20;

    // Runs loop steps until `ms` of virtual time have passed.
    void RunFor(uint32_t ms)
    {
        uint32_t end = mClock.TickMs() + ms;
        while (int32_t(mClock.TickMs() - end) < 0 && !mShutdown)
            Step();
    }
    // Runs loop steps until `done` holds (at most `maxSteps`).
    template <typename Pred>
    bool RunUntil(Pred done, int maxSteps = 100000)
    {
        for (int i = 0; i < maxSteps && !mShutdown; ++i) {
            if (done())
                return true;
            Step();
        }
        return done();
    }
    // Runs loop steps until `done` holds when another thread has a part in it. That thread
    // runs in real time, and on a busy machine it may get no turn while the loop takes many
    // thousand steps: so the bound is real time too. False when `limit` passed first.
    template <typename Pred>
    bool RunUntilWithin(Pred done, std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (mShutdown || std::chrono::steady_clock::now() >= end)
                return done();
            Step();
        }
        return true;
    }
    // Shuts down, which lets a loading thread that waits for the main thread go, and joins
    // the loading thread. One that has still not ended after `limit` ends the test program
    // with a message, rather than holding it until the test runner's time limit.
    void ShutDownAndJoinLoading(std::chrono::milliseconds limit)
    {
        Shutdown();
        OpenLoadingGate();
        if (!WaitWithin([this] { return !mLoadingThreadStarted || mLoadingThreadCompleted; }, limit)) {
            std::fprintf(stderr, "The loading thread has not ended %lld ms after the shut-down.\n",
                         static_cast<long long>(limit.count()));
            std::abort();
        }
        JoinLoadingThread();
    }

    using MivoAppBase::mInstanceGuard;
    using MivoAppBase::mLoadingThread;

    platform::VirtualClock& mClock;
    CountingWidgetManager* mWidgets;
    ScriptedDisplay* mDisplay;
    int mLoadingDoneCalls = 0;
    int mCloseRequests = 0;
    int mActivations = 0;
    int mDeactivations = 0;
    std::vector<std::string> mFatalTexts;
    std::mutex mGateLock;
    std::condition_variable mGate;
    bool mLoadingReleased = false;
};

// Installs the scripted window system and the virtual clock for one test, and points the
// data folder, which holds the instance lock, and the runtime folder at folders of its own.
class AppTest : public ::testing::Test {
protected:
    AppTest()
    {
        mRuntime = std::filesystem::temp_directory_path() / ("mivo-app-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(mRuntime);
        setenv("XDG_RUNTIME_DIR", mRuntime.c_str(), 1);
        if (const char* data = getenv("XDG_DATA_HOME"))
            mOldDataHome = data;
        setenv("XDG_DATA_HOME", (mRuntime / "data").c_str(), 1);
        platform::SetActiveWindowSystem(&mWindows);
    }
    ~AppTest() override
    {
        platform::SetActiveWindowSystem(nullptr);
        if (mOldDataHome)
            setenv("XDG_DATA_HOME", mOldDataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::error_code ec;
        std::filesystem::remove_all(mRuntime, ec);
    }

    // An application made and initialised with `prepare` applied before `Init`; the window
    // system starts with no active window unless a test says otherwise.
    template <typename Prepare>
    std::unique_ptr<TestApp> MakeApp(Prepare prepare)
    {
        auto app = std::make_unique<TestApp>(*mClock);
        app->mAutoStartLoadingThread = false;
        prepare(*app);
        app->Init();
        return app;
    }
    std::unique_ptr<TestApp> MakeApp()
    {
        return MakeApp([](TestApp&) {});
    }

    platform::InstallVirtualClock mClock;
    platform::TestWindowSystem mWindows;
    std::filesystem::path mRuntime;
    std::optional<std::string> mOldDataHome;
};

} // namespace Mivo::test
