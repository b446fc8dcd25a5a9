// The main loop and its fixed-step timing.
//
// Each loop step is in one of four update states:
//   0  pump the window messages, then hand on one queued input message; when the queue is
//      empty the state becomes 1
//   1  the timing step decides: run one logic update (state 2 follows) or draw or sleep
//      (state 3 follows)
//   2  after an update: the catch-up updates of a refresh-locked frame and the fractional
//      update; state 3 follows
//   3  finished; the next step starts again at 0
// So every cycle sees all waiting input, then either one update or one draw or one sleep.
//
// Game time advances in updates of `mUpdatePeriod` ms, scaled by `mSpeed`. Real time goes
// into an accumulator capped at 200 ms, so a stall catches up at most 20 updates at speed
// 1; once loading is over at most ceil(10 x speed) updates run between two draws.
#include "framework/app/MivoAppBase.h"

#include "framework/app/demo/DemoStream.h"
#include "framework/common/Strings.h"
#include "framework/graphics/DDInterface.h"
#include "framework/sound/DSoundManager.h"
#include "framework/sound/MusicInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/System.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Mivo {

using namespace platform;

namespace {
// Accumulated real time beyond this is dropped rather than caught up.
constexpr double kMaxAccumulatedMs = 200.0;
// While the loading thread runs, the main thread never yields more than this per step.
constexpr int kMaxLoadingYieldMs = 250;
}

void MivoAppBase::MainLoop()
{
    while (!mShutdown) {
        mExitToTop = false;
        RunUntilUpdate();
    }
}

bool MivoAppBase::RunUntilUpdate()
{
    for (;;) {
        bool updated = false;
        if (!StepMainLoop(&updated))
            return false;
        if (updated)
            return true;
    }
}

bool MivoAppBase::StepMainLoop(bool* updated)
{
    if (updated)
        *updated = false;
    CheckExitRequest();
    if (mExitToTop)
        return false;
    if (mUpdateState == 3)
        mUpdateState = 0;
    ++mStepNesting;
    if (mUpdateState == 0) {
        WindowMessage msg;
        while (!mShutdown && mWindows.PeekMessage(msg))
            mWindows.DispatchMessage(msg);
        NoteMousePosition();
        // The cursor thread only records its moves: the screen is shown through the window's
        // renderer, which is this thread's. They are made here between frames.
        if (mDDInterface)
            mDDInterface->DrawPendingCursor();
        ReplayDemoEvents();
        if (!ProcessQueuedMessages(true))
            mUpdateState = 1;
    } else if (mStepMode == 0) {
        int before = mUpdateCount;
        TimingStep(true);
        if (updated)
            *updated = mUpdateCount != before;
    } else if (mStepMode == 2) {
        platform::Sleep(uint32_t(mUpdatePeriod));
        mUpdateState = 3;
    } else {
        mStepMode = 2;
        Update();
        UpdateFraction(1.0f);
        Draw();
    }
    --mStepNesting;
    return true;
}

bool MivoAppBase::TimingStep(bool maySleep)
{
    if (mShutdownRequested)
        Shutdown();

    bool locked = !mPlaying && mRefreshRateMode && !mNothingDrawn && !mRefreshRateModeOff &&
                  (!mIsPhysWindowed || (mWaitForVSync && !mSleepPacedVSync));
    double frameTime = mUpdatePeriod / mSpeed;
    double updatesPerFrame = 1.0;
    if (mRefreshRateMode) {
        frameTime = 1000.0 / mRefreshRate / mSpeed;
        updatesPerFrame = 1000.0 / (mRefreshRate * mUpdatePeriod);
    }

    if (mPlaying && !RunDemoJump(updatesPerFrame))
        return true;

    if (mIdlePaused) {
        // Nothing runs until input comes: the draw only looks at the idle state again.
        if (maySleep)
            platform::Sleep(uint32_t(mUpdatePeriod));
        ResetTimeAccumulator();
        Draw();
        mUpdateState = 3;
        return true;
    }

    if (mTimingPaused || !(mSpeed > 0)) {
        if (maySleep)
            platform::Sleep(uint32_t(mUpdatePeriod));
        mUpdateState = 3;
        ProcessDeferredDeletes();
        return true;
    }

    uint32_t now = GetTickCount();
    uint32_t slept = 0;
    if (!locked)
        UpdateTimeAccumulator();

    bool draw = mUpdateState != 1 && mUpdateState != 2;
    if (mUpdateState == 1) {
        ++mUpdatesSinceDraw;
        if (mUpdatesSinceDraw >= int(std::ceil(mSpeed * 10.0)) && mLoadingCompletionHandled)
            draw = true;
        else if (locked)
            draw = mUpdatedSinceDraw && int(frameTime * 0.75) > mTimeAccumulator;
        else
            draw = mTimeAccumulator < frameTime;
        if (!draw) {
            if (!mPlaying && mSpeed == 1.0)
                CheckTooFast(now);
            if (Update())
                mUpdateState = 2;
            else if (mPlaying)
                mUpdateState = 3; // a held update: pump and replay before asking again
            mUpdatedSinceDraw = true;
        }
    } else if (mUpdateState == 2) {
        RunFrameCatchUp(updatesPerFrame, frameTime, locked);
    }

    if (draw) {
        mUpdateState = 3;
        mUpdatesSinceDraw = 0;
        if (mUpdatedSinceDraw) {
            Draw();
        } else {
            int ms = int(frameTime - mTimeAccumulator);
            if (ms >= 1) {
                if (!maySleep)
                    return false;
                ++mSleepCount;
                platform::Sleep(uint32_t(ms));
                slept = uint32_t(ms);
            }
        }
    }

    if (mYieldToLoading) {
        // Twice the time this step was busy, less what it already slept.
        int busy = int(GetTickCount() - slept - now);
        int wait = std::min(2 * busy - int(slept), kMaxLoadingYieldMs);
        if (wait >= 0) {
            if (!maySleep)
                return false;
            platform::Sleep(uint32_t(wait));
        }
    }
    ProcessDeferredDeletes();
    return true;
}

// Refresh-rate mode turns itself off for the run when three checks in a row find 100
// updates done within 800 ms: the display then runs faster than its refresh claims.
void MivoAppBase::CheckTooFast(uint32_t now)
{
    ++mFastCheckUpdates;
    if (mFastCheckUpdates < (mUpdatePeriod + 999) / mUpdatePeriod)
        return;
    if (now - mFastCheckTime <= 800) {
        if (++mFastCheckCount >= 3)
            mRefreshRateModeOff = true;
    } else {
        mFastCheckCount = 0;
    }
    mFastCheckTime = now;
    mFastCheckUpdates = 0;
}

void MivoAppBase::RunFrameCatchUp(double updatesPerFrame, double frameTime, bool locked)
{
    mUpdateState = 3;
    mUpdateFraction += updatesPerFrame - 1.0;
    ProcessDeferredDeletes();
    while (mUpdateFraction >= 1.0) {
        ReplayDemoEvents();
        ++mUpdatesSinceDraw;
        if (!Update())
            break;
        ProcessDeferredDeletes();
        mUpdateFraction -= 1.0;
    }
    UpdateFraction(float(updatesPerFrame));
    ProcessDeferredDeletes();
    mTimeAccumulator -= frameTime;
    if (locked) {
        // The extra 0.2 ms (as the single-precision constant) keeps a refresh-locked loop
        // from drifting ahead of the display.
        mTimeAccumulator -= double(0.2f);
        if (mTimeAccumulator <= 0)
            mTimeAccumulator = 0;
    }
}

void MivoAppBase::UpdateTimeAccumulator()
{
    uint32_t t = GetTickCount();
    if (mAccumulatorTime != 0)
        mTimeAccumulator = std::min(mTimeAccumulator + double(t - mAccumulatorTime), kMaxAccumulatedMs);
    mAccumulatorTime = t;
}

void MivoAppBase::ResetTimeAccumulator()
{
    mTimeAccumulator = 0;
    mAccumulatorTime = GetTickCount();
}

bool MivoAppBase::Update()
{
    // No update follows a shut-down: a close replayed in a catch-up step would otherwise be
    // followed by an update that the recorded run, which took the close between two
    // updates, never had.
    if (mIdlePaused || mShutdown)
        return false;
    if (mPlaying) {
        if (mLoadingThreadCompleted && !mLoadingCompletionHandled && mDemoLoadingDone)
            HandleLoadingDone(false);
        if (mLoadingCompletionHandled != mDemoLoadingDone || mDemo->IsEventDue(mUpdateCount))
            return false;
    } else if (mLoadingThreadCompleted && !mLoadingCompletionHandled) {
        HandleLoadingDone(true);
    }
    RunUpdates();
    return true;
}

void MivoAppBase::HandleLoadingDone(bool writeEvent)
{
    mLoadingCompletionHandled = true;
    mYieldToLoading = false;
    UpdateScreenSaverPermission();
    OnLoadingDone();
    // The loading thread's file and decoding buffers are freed by now, but its heap would keep
    // their pages for good.
    platform::ReleaseFreedMemory();
    if (writeEvent && mRecording)
        RecordDemoCommand(DEMO_LOADING_COMPLETE);
}

void MivoAppBase::RunUpdates()
{
    // The loading thread reads the count to stamp what it records (`DemoUpdateCount`).
    std::atomic_ref<int>(mUpdateCount).store(mUpdateCount + 1);
    if (!mMinimized)
        mWidgetManager->StepFrame();
    if (mMusicInterface)
        mMusicInterface->UpdateFades();
    ReleaseUnusedSharedImages();
}

void MivoAppBase::UpdateFraction(float fraction)
{
    if (mRefreshRateMode && !mMinimized)
        mWidgetManager->StepFrameSmooth(fraction);
}

bool MivoAppBase::Draw()
{
    if (mDisplayLost) {
        Present(0); // a re-creation attempt
        mUpdatedSinceDraw = false;
        mNothingDrawn = true;
        return false;
    }
    PrepareDebugOverlays();
    uint32_t now = GetTickCount();
    if (now - mLastIdleCheck > 1000) {
        mLastIdleCheck = now;
        CheckScreenSaverIdle(now);
    }
    if (!mIdlePaused && DrawWidgets(now)) {
        PresentFrame(now);
        mUpdatedSinceDraw = false;
        mForceDraw = false;
        return true;
    }
    mNothingDrawn = true;
    mUpdatedSinceDraw = false;
    return false;
}

// Draws the dirty widgets; true when the frame is to be presented now.
bool MivoAppBase::DrawWidgets(uint32_t now)
{
    mDrawingWidgets = true;
    bool drew = mWidgetManager->DrawAllLayers();
    mDrawingWidgets = false;
    // An idle screen is still presented once a second.
    if (!drew && now - mLastPresentTime < 1000 && !mForceDraw)
        return false;
    if (int32_t(now - mEarliestNextDraw) < 0)
        return false;
    ++mDrawCount;
    mNothingDrawn = false;
    mDrawTime += int(GetTickCount() - now);
    DrawDebugOverlays();
    return true;
}

void MivoAppBase::PresentFrame(uint32_t now)
{
    if (mWaitForVSync && mIsPhysWindowed && mSleepPacedVSync && mDDInterface) {
        uint32_t sinceLast = GetTickCount() - mLastPresentTime;
        if (sinceLast < uint32_t(mDDInterface->mMillisecondsPerFrame))
            platform::Sleep(uint32_t(mDDInterface->mMillisecondsPerFrame) - sinceLast);
    }
    uint32_t t = GetTickCount();
    mLastPresentTime = t;
    Present(0);
    UpdateTimeAccumulator();
    uint32_t after = GetTickCount();
    mLastPresentDuration = int(after - t);
    if (mLoadingThreadStarted && !mLoadingThreadCompleted) {
        // While loading, draws keep at least 50 ms apart (draw time + 35 ms when slower).
        uint32_t spent = std::max<uint32_t>(after - now, 15);
        mEarliestNextDraw += spent + 35;
        if (int32_t(mEarliestNextDraw - after) <= 0)
            mEarliestNextDraw = after;
    } else {
        mEarliestNextDraw = after;
    }
}

void MivoAppBase::Present(int flags)
{
    if (mDrawingWidgets || mShutdown || mIdlePaused || !mDDInterface)
        return;
    // Every caller passes 0: the whole buffer is presented.
    (void)flags;
    if (mDDInterface->Redraw(nullptr)) {
        if (mDisplayLost) {
            mDisplayLost = false;
            mLastRecreateTick = 0;
        }
        return;
    }
    mDisplayLost = true;
    uint32_t t = GetTickCount();
    bool minimized = mMinimized || mWindows.GetShowCommand(mMainWindow) == SW_SHOWMINIMIZED;
    bool retry = mActive || (t - mLastRecreateTick > 1000 && mIsPhysWindowed);
    if (retry && !minimized)
        RecreateDisplay(t);
}

void MivoAppBase::RecreateDisplay(uint32_t tick)
{
    mLastRecreateTick = tick;
    mWidgetManager->mScreenImage = nullptr;
    bool fits = mWidth < mWindows.GetFullScreenWidth() && mHeight < mWindows.GetFullScreenHeight();
    if (!fits && mIsWindowed) {
        if (mWindowedForced) {
            FatalErrorPopup(WStringToString(
                GetString("PLEASE_SET_COLOR_DEPTH", L"Please set your desktop color depth to 16 bit.")));
            Shutdown();
            return;
        }
        mFullScreenForced = true;
        ChangeDisplayMode(false);
        return;
    }
    int result = InitDisplay();
    if (mIsWindowed && result == RESULT_INVALID_COLORDEPTH) {
        if (mActive) {
            ChangeDisplayMode(false);
            mFullScreenForced = true;
        }
        return;
    }
    if (result == RESULT_3D_FAIL) {
        SwitchDisplay(false, true);
        return;
    }
    if (result != RESULT_OK)
        return;
    ReapplyImageStorage();
    mWidgetManager->mScreenImage = mDDInterface->GetScreenImage();
    mWidgetManager->InvalidateAll();
}

} // namespace Mivo
