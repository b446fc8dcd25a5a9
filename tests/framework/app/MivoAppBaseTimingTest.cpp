// The fixed-step timing of the main loop, on a virtual clock.
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Mivo::test {
namespace {

using TimingTest = AppTest;

TEST_F(TimingTest, UpdatesFollowGameTimeAtEachSpeed)
{
    struct Case {
        double speed;
        int updatesIn10s;
    };
    for (Case c : {Case{1.0, 1000}, Case{0.25, 250}, Case{2.0, 2000}}) {
        auto app = MakeApp();
        app->mSpeed = c.speed;
        app->RunFor(1000); // settle into the rhythm
        int before = app->mUpdateCount;
        app->RunFor(10000);
        EXPECT_NEAR(app->mUpdateCount - before, c.updatesIn10s, 1) << "speed " << c.speed;
    }
}

TEST_F(TimingTest, IdleScreenIsPresentedOncePerSecond)
{
    auto app = MakeApp();
    app->RunFor(500);
    int before = app->mDisplay->mPresents;
    app->RunFor(10000);
    EXPECT_EQ(app->mDisplay->mPresents - before, 10);
    EXPECT_GE(app->mWidgets->mDrawCalls, 900); // it looked at the widgets after every update
}

// Runs until the next draw and returns the number of updates since the previous one.
int UpdatesUntilNextPresent(TestApp& app)
{
    int presents = app.mDisplay->mPresents;
    int updates = app.mUpdateCount;
    app.RunUntil([&] { return app.mDisplay->mPresents != presents; });
    return app.mUpdateCount - updates;
}

TEST_F(TimingTest, StallIsCappedAt200msAndCaughtUpInBatchesAfterLoading)
{
    struct Case {
        bool loadingEnded;
        double speed;
        int firstBatch;
    };
    // While loading runs there is no limit between draws. Afterwards the decision that
    // reaches ceil(10 x speed) draws, so one update fewer runs between two draws.
    for (Case c : {Case{false, 1.0, 20}, Case{true, 1.0, 9}, Case{true, 0.25, 2}, Case{true, 1.5, 14}}) {
        auto app = MakeApp();
        app->mWidgets->mAlwaysDirty = true;
        app->mSpeed = c.speed;
        if (c.loadingEnded) {
            app->LaunchLoadingThread();
            app->ReleaseLoading();
        }
        app->RunFor(1000);
        if (c.loadingEnded) {
            ASSERT_EQ(app->mLoadingDoneCalls, 1);
        }
        UpdatesUntilNextPresent(*app);
        mClock->Advance(1000); // a stall of one second
        app->UpdateTimeAccumulator();
        EXPECT_DOUBLE_EQ(app->mTimeAccumulator, 200.0);
        EXPECT_EQ(UpdatesUntilNextPresent(*app), c.firstBatch) << "speed " << c.speed;
    }
}

TEST_F(TimingTest, LoadingThreadGetsTwiceTheBusyTimeAtMost250ms)
{
    struct Case {
        uint32_t busyMs;
        uint32_t expectedYield;
    };
    for (Case c : {Case{5, 10}, Case{60, 120}, Case{200, 250}}) {
        auto app = MakeApp();
        app->LaunchLoadingThread();
        app->mWidgets->mUpdateBusyMs = c.busyMs;
        app->mUpdateState = 1;
        app->mTimeAccumulator = 50; // an update is due
        app->mAccumulatorTime = mClock->TickMs();
        uint32_t start = mClock->TickMs();
        ASSERT_TRUE(app->TimingStep(true));
        EXPECT_EQ(app->mUpdateCount, 1);
        EXPECT_EQ(mClock->TickMs() - start, c.busyMs + c.expectedYield) << "busy " << c.busyMs;
        // A step that would yield but may not sleep reports it.
        app->mUpdateState = 1;
        app->mTimeAccumulator = 50;
        EXPECT_FALSE(app->TimingStep(false));
    }
}

TEST_F(TimingTest, DrawsKeep50msApartWhileLoadingThenFollowTheUpdates)
{
    auto app = MakeApp();
    app->mWidgets->mAlwaysDirty = true;
    app->LaunchLoadingThread();
    app->RunFor(200);
    int before = app->mDisplay->mPresents;
    app->RunFor(1000);
    EXPECT_EQ(app->mDisplay->mPresents - before, 20);
    EXPECT_EQ(app->mLoadingDoneCalls, 0);

    app->ReleaseLoading();
    app->RunFor(100);
    EXPECT_EQ(app->mLoadingDoneCalls, 1);
    EXPECT_FALSE(app->mYieldToLoading);
    before = app->mDisplay->mPresents;
    app->RunFor(1000);
    EXPECT_NEAR(app->mDisplay->mPresents - before, 100, 1); // one draw after every update
}

TEST_F(TimingTest, RefreshLockedFrameRunsFractionalUpdates)
{
    auto app = MakeApp([](TestApp& a) { a.mIsWindowed = false; });
    ASSERT_FALSE(app->mIsPhysWindowed);
    app->mRefreshRateMode = true;
    app->mRefreshRate = 60;
    app->mTimeAccumulator = 100;
    const double frameTime = 1000.0 / 60;
    const double updatesPerFrame = 1000.0 / 600;

    int updates = app->mUpdateCount;
    app->mUpdateState = 2; // the frame's first update has just run
    app->TimingStep(true);
    EXPECT_EQ(app->mUpdateCount, updates); // 0.667 carried, no catch-up yet
    EXPECT_NEAR(app->mUpdateFraction, updatesPerFrame - 1, 1e-12);
    EXPECT_DOUBLE_EQ(app->mTimeAccumulator, 100 - frameTime - double(0.2f));
    ASSERT_FALSE(app->mWidgets->mSmoothFractions.empty());
    EXPECT_FLOAT_EQ(app->mWidgets->mSmoothFractions.back(), float(updatesPerFrame));

    app->mUpdateState = 2;
    app->TimingStep(true);
    EXPECT_EQ(app->mUpdateCount, updates + 1); // 1.333: one catch-up update
    EXPECT_NEAR(app->mUpdateFraction, 2 * updatesPerFrame - 3, 1e-12);

    // The accumulator never goes below zero in a locked frame.
    app->mTimeAccumulator = 5;
    app->mUpdateState = 2;
    app->TimingStep(true);
    EXPECT_EQ(app->mTimeAccumulator, 0.0);
}

TEST_F(TimingTest, TooFastRefreshLatchesOffAfterThreeFastChecks)
{
    struct Case {
        uint32_t msPerUpdate;
        bool latched;
    };
    for (Case c : {Case{5, true}, Case{8, true}, Case{9, false}, Case{10, false}}) {
        auto app = MakeApp();
        app->mTimeAccumulator = 200;
        app->mAccumulatorTime = mClock->TickMs();
        // The first check only starts the measure; three fast ones after it latch.
        for (int i = 0; i < 399; ++i) {
            app->mUpdateState = 1;
            app->TimingStep(true);
            mClock->Advance(c.msPerUpdate);
            app->mTimeAccumulator = 200;
        }
        EXPECT_FALSE(app->mRefreshRateModeOff);
        app->mUpdateState = 1;
        app->TimingStep(true);
        EXPECT_EQ(app->mRefreshRateModeOff, c.latched) << c.msPerUpdate << " ms per update";
        EXPECT_EQ(app->mUpdateCount, 400);
    }
}

TEST_F(TimingTest, PausedTimingStillPumpsMessages)
{
    auto app = MakeApp();
    app->mTimingPaused = true;
    app->RunFor(500);
    EXPECT_EQ(app->mUpdateCount, 0);
    mWindows.PostMessage({app->mMainWindow, platform::WM_CHAR, 'x', 1});
    app->RunFor(50);
    ASSERT_EQ(app->mWidgets->mChars.size(), 1u);
    EXPECT_EQ(app->mWidgets->mChars[0], u'x');
}

TEST_F(TimingTest, SleepRefusedWhenMayNotSleep)
{
    auto app = MakeApp();
    app->RunFor(100);
    app->mUpdatedSinceDraw = false;
    app->mTimeAccumulator = 0;
    app->mAccumulatorTime = mClock->TickMs();
    app->mUpdateState = 1;
    EXPECT_FALSE(app->TimingStep(false));
    EXPECT_EQ(app->mUpdateState, 3);
}

TEST_F(TimingTest, ShutdownFromWorkerIsCarriedOutByTheMainLoop)
{
    auto app = MakeApp();
    app->RunFor(100);
    std::thread worker([&] { app->Shutdown(); });
    worker.join();
    EXPECT_FALSE(app->mShutdown);
    EXPECT_TRUE(app->mShutdownRequested);
    const int before = app->mUpdateCount;
    app->mUpdateState = 1;
    app->mTimeAccumulator = 100;
    app->TimingStep(true);
    EXPECT_TRUE(app->mShutdown);
    EXPECT_EQ(app->mUpdateCount, before) << "the step that shuts down runs no update";
}

// A catch-up step that finds the program shut down (by an event replayed just before it)
// runs none of its updates.
TEST_F(TimingTest, CatchUpUpdatesStopAtAShutDown)
{
    for (bool shutDown : {false, true}) {
        auto app = MakeApp();
        app->RunFor(100);
        app->mRefreshRateMode = true;
        app->mRefreshRate = 50; // two updates a frame
        app->mUpdateFraction = 0;
        if (shutDown)
            app->Shutdown();
        const int before = app->mUpdateCount;
        app->mUpdateState = 2;
        app->TimingStep(true);
        EXPECT_EQ(app->mUpdateCount - before, shutDown ? 0 : 1) << shutDown;
    }
}

TEST_F(TimingTest, ExitStatisticsArePrintedInTheirFormat)
{
    struct Case {
        uint32_t presentMs;
        bool avgFps;
    };
    for (Case c : {Case{0, false}, Case{4, true}}) {
        auto app = MakeApp();
        app->mDisplay->mPresentMs = c.presentMs;
        app->mWidgets->mCloseAfterSteps = 50;
        app->mWidgets->mCloseWindow = app->mMainWindow;
        app->mWidgets->mAlwaysDirty = true;
        testing::internal::CaptureStderr();
        app->Start();
        std::string out = testing::internal::GetCapturedStderr();
        EXPECT_NE(out.find("Seconds       = "), std::string::npos) << out;
        EXPECT_NE(out.find("Sleep Count   = " + std::to_string(app->mSleepCount) + "\r\n"), std::string::npos);
        EXPECT_NE(out.find("Update Count  = " + std::to_string(app->mUpdateCount) + "\r\n"), std::string::npos);
        EXPECT_NE(out.find("Draw Count    = " + std::to_string(app->mDrawCount) + "\r\n"), std::string::npos);
        EXPECT_NE(out.find("Draw Time     = 0\r\n"), std::string::npos);
        EXPECT_NE(out.find("Screen Blt    = " + std::to_string(c.presentMs) + "\r\n"), std::string::npos);
        EXPECT_EQ(app->mUpdateCount, 50);
        if (c.avgFps) {
            EXPECT_NE(out.find("Avg FPS       = " + std::to_string(app->mDrawCount * 1000 / int(c.presentMs)) + "\r\n"),
                      std::string::npos) << out;
        } else {
            EXPECT_EQ(out.find("Avg FPS"), std::string::npos) << out;
        }
    }
}

} // namespace
} // namespace Mivo::test

namespace Mivo::test {
namespace {

using namespace platform;

// With the desktop's screen saver set to start after 5 s, 3 s without input pause every
// update, draw and presentation, so that the saver can start; a key lifts the pause. A
// desktop without a screen saver never pauses the program.
TEST_F(TimingTest, IdleTimeBeforeTheScreenSaverPausesTheProgram)
{
    mWindows.mScreenSaverKnown = true;
    mWindows.mScreenSaver = {5, true, false};
    auto app = MakeApp();
    app->mMainLoopRunning = true;
    app->mLastInputTick = app->mLastTimerTick = mClock->TickMs();
    app->RunFor(2500);
    EXPECT_FALSE(app->mIdlePaused);
    app->RunFor(2000);
    ASSERT_TRUE(app->mIdlePaused);
    int steps = app->mWidgets->mSteps;
    int presents = app->mDisplay->mPresents;
    app->RunFor(3000);
    EXPECT_EQ(app->mWidgets->mSteps, steps);
    EXPECT_EQ(app->mDisplay->mPresents, presents);

    mWindows.PostMessage({app->mMainWindow, WM_KEYDOWN, 'A', 0});
    app->RunFor(1500);
    EXPECT_FALSE(app->mIdlePaused);
    EXPECT_GT(app->mWidgets->mSteps, steps + 50);

    // A screen saver that shows keeps the pause even while input comes.
    mWindows.mScreenSaver.running = true;
    app->RunFor(4000);
    ASSERT_TRUE(app->mIdlePaused);
    mWindows.PostMessage({app->mMainWindow, WM_KEYDOWN, 'A', 0});
    app->RunFor(1500);
    EXPECT_TRUE(app->mIdlePaused);
    mWindows.mScreenSaver.running = false;
    app->RunFor(1500);
    EXPECT_FALSE(app->mIdlePaused);

    mWindows.mScreenSaverKnown = false;
    auto quiet = MakeApp();
    quiet->mMainLoopRunning = true;
    quiet->RunFor(65000);
    EXPECT_FALSE(quiet->mIdlePaused);
}

// The desktop's screen saver may start once loading is over, in a window only.
TEST_F(TimingTest, TheScreenSaverMayStartAfterLoadingInAWindow)
{
    auto app = MakeApp();
    EXPECT_FALSE(mWindows.mScreenSaverAllowed);
    app->LaunchLoadingThread();
    app->ReleaseLoading();
    app->RunUntil([&] { return app->mLoadingCompletionHandled; });
    EXPECT_TRUE(mWindows.mScreenSaverAllowed);
    app->ChangeDisplayMode(false);
    EXPECT_FALSE(mWindows.mScreenSaverAllowed);
}

} // namespace
} // namespace Mivo::test
