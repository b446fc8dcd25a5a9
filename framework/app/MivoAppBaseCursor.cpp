// The mouse cursor: the choice between system cursors, the application's own hand cursors
// and pictures the display draws as a software cursor, and the cursor thread that follows
// the mouse between presentations and leaves each move for the main loop to show.
#include "framework/app/MivoAppBase.h"

#include "framework/app/demo/DemoStream.h"
#include "framework/graphics/DDInterface.h"
#include "framework/images/MemoryImage.h"
#include "platform/Clock.h"
#include "platform/CrashCatcher.h"

#include <chrono>
#include <thread>

namespace Mivo {

using namespace platform;

namespace {

// How often the cursor thread looks at the mouse.
constexpr std::chrono::milliseconds kCursorThreadPeriod{10};
// The main loop counts as slow once it has not presented for a frame and this much more.
constexpr uint32_t kCursorSlackMs = 5;

} // namespace

void MivoAppBase::SetCursor(int kind)
{
    mCursorKind = kind;
    UpdateCursor();
}

void MivoAppBase::UseCustomCursors(bool on)
{
    mCustomCursorsEnabled = on;
    UpdateCursor();
}

void MivoAppBase::SetCursorImage(int kind, Image* image)
{
    if (kind < 0 || kind >= NUM_CURSORS)
        return;
    mCursorImages[size_t(kind)] = image;
    UpdateCursor();
}

CursorHandle MivoAppBase::SystemCursorFor(int kind)
{
    switch (kind) {
    case CURSOR_HAND: return mHandCursor;
    case CURSOR_DRAGGING: return mDraggingCursor;
    case CURSOR_TEXT: return mWindows.GetSystemCursor(SystemCursor::IBeam);
    case CURSOR_NO: return mWindows.GetSystemCursor(SystemCursor::No);
    case CURSOR_SIZE_ALL: return mWindows.GetSystemCursor(SystemCursor::SizeAll);
    case CURSOR_SIZE_NESW: return mWindows.GetSystemCursor(SystemCursor::SizeNESW);
    case CURSOR_SIZE_NS: return mWindows.GetSystemCursor(SystemCursor::SizeNS);
    case CURSOR_SIZE_NWSE: return mWindows.GetSystemCursor(SystemCursor::SizeNWSE);
    case CURSOR_SIZE_WE: return mWindows.GetSystemCursor(SystemCursor::SizeWE);
    case CURSOR_WAIT: return mWindows.GetSystemCursor(SystemCursor::Wait);
    case CURSOR_NONE:
    case CURSOR_CUSTOM: return 0;
    default: return mWindows.GetSystemCursor(SystemCursor::Arrow);
    }
}

bool MivoAppBase::RealMouseInDrawArea()
{
    int x = 0;
    int y = 0;
    if (!mWindows.GetCursorPos(x, y))
        return false;
    ScreenRect client = mWindows.GetClientRect(mMainWindow);
    x -= client.left;
    y -= client.top;
    return x >= 0 && y >= 0 && x < mWidth && y < mHeight;
}

void MivoAppBase::UpdateCursor()
{
    if (!mDDInterface)
        return;
    if (mHidden || !mMouseInWindow) {
        mWindows.SetCursor(mWindows.GetSystemCursor(SystemCursor::Arrow));
        return;
    }
    bool known = mCursorKind >= 0 && mCursorKind < NUM_CURSORS;
    auto* picture = known ? dynamic_cast<MemoryImage*>(mCursorImages[size_t(mCursorKind)]) : nullptr;
    if (picture && (mPlaying || mCustomCursorsEnabled || mCursorKind == CURSOR_CUSTOM)) {
        if (mDDInterface->SetCursorImage(picture))
            mForceDraw = true;
        // While a demo plays, the no-entry cursor tells the user that the mouse is not live.
        CursorHandle system = 0;
        if (mPlaying)
            system = mWindows.GetSystemCursor(RealMouseInDrawArea() ? SystemCursor::No : SystemCursor::Arrow);
        mWindows.SetCursor(system);
        mSystemCursorShown = false;
        return;
    }
    mWindows.SetCursor(SystemCursorFor(mCursorKind));
    if (mDDInterface->SetCursorImage(nullptr))
        mForceDraw = true;
    mSystemCursorShown = true;
}

// ---------------------------------------------------------------------------------------
// The cursor thread
// ---------------------------------------------------------------------------------------

void MivoAppBase::StartCursorThread()
{
    NoteMousePosition();
    mCursorThreadRunning = true;
    mCursorThread = std::thread(&MivoAppBase::CursorThreadEntry, this);
}

void MivoAppBase::StopCursorThread()
{
    if (mCursorThread.joinable())
        mCursorThread.join();
}

void MivoAppBase::CursorThreadEntry(MivoAppBase* app)
{
    platform::PrepareThreadForCrashes();
    app->CursorThreadProc();
}

void MivoAppBase::CursorThreadProc()
{
    int lastX = 0;
    int lastY = 0;
    while (!mShutdown) {
        // The mouse moves in real time whatever clock paces the main loop, so this wait is
        // not the program clock's sleep (a test's clock must not run ahead by it).
        std::this_thread::sleep_for(kCursorThreadPeriod);
        int x = 0;
        int y = 0;
        GetCursorThreadPosition(x, y);
        MoveSoftwareCursor(x, y, lastX, lastY);
    }
    mCursorThreadRunning = false;
}

void MivoAppBase::NoteMousePosition()
{
    int x = 0;
    int y = 0;
    mWindows.GetCursorPos(x, y);
    const ScreenRect client = mWindows.GetClientRect(mMainWindow);
    mNotedMouseX = x - client.left;
    mNotedMouseY = y - client.top;
}

void MivoAppBase::GetCursorThreadPosition(int& x, int& y)
{
    if (mPlaying) {
        x = mDemo->GetMouseX();
        y = mDemo->GetMouseY();
        return;
    }
    x = mNotedMouseX;
    y = mNotedMouseY;
}

void MivoAppBase::MoveSoftwareCursor(int x, int y, int& lastX, int& lastY)
{
    DDInterface* display = mDDInterface;
    if (!display)
        return;
    int previousX = lastX;
    int previousY = lastY;
    if (mDrawCount > 0) {
        previousX = display->mCursorDrawnX;
        previousY = display->mCursorDrawnY;
    }
    if (x == previousX && y == previousY)
        return;
    uint32_t sincePresent = GetTickCount() - mLastPresentTime;
    if (sincePresent > uint32_t(display->mMillisecondsPerFrame) + kCursorSlackMs) {
        display->SetCursorPos(x, y);
        lastX = x;
        lastY = y;
        return;
    }
    // The main loop presents soon enough: its next presentation draws the cursor there.
    display->mCursorX = x;
    display->mCursorY = y;
}

} // namespace Mivo
