// The cursor choice between system cursors, the application's hand cursors and software
// cursor pictures, and the cursor thread's decision to move the software cursor itself.
#include "AppTestSupport.h"

#include "framework/images/MemoryImage.h"

#include <chrono>
#include <memory>
#include <thread>
#include <utility>

namespace Mivo::test {
namespace {

using platform::SystemCursor;

class CursorApp : public TestApp {
public:
    using TestApp::TestApp;
    using MivoAppBase::mCursorImages;
    using MivoAppBase::mCursorKind;
    using MivoAppBase::MoveSoftwareCursor;
    using MivoAppBase::mSystemCursorShown;
    using MivoAppBase::StartCursorThread;
};

class AppCursorTest : public AppTest {
protected:
    AppCursorTest()
    {
        mApp = std::make_unique<CursorApp>(*mClock);
        mApp->mAutoStartLoadingThread = false;
        mApp->Init();
        mPicture.CreateBlank(8, 8);
    }
    platform::CursorHandle System(SystemCursor shape)
    {
        return platform::TestWindowSystem::kSystemCursorBase + platform::CursorHandle(shape);
    }

    std::unique_ptr<CursorApp> mApp;
    MemoryImage mPicture;
};

TEST_F(AppCursorTest, UpdateCursorPicksSystemOrSoftwareCursor)
{
    struct Case {
        const char* name;
        bool hidden, inWindow, custom, playing, realMouseInside;
        int kind;
        bool picture;
        platform::CursorHandle shown; // 0: hidden
        bool software;                // the picture is the display's software cursor
    };
    const platform::CursorHandle arrow = System(SystemCursor::Arrow);
    const Case cases[] = {
        {"hidden app", true, true, true, false, false, CURSOR_CUSTOM, true, arrow, false},
        {"mouse outside", false, false, true, false, false, CURSOR_CUSTOM, true, arrow, false},
        {"pointer", false, true, false, false, false, CURSOR_POINTER, false, arrow, false},
        {"hand", false, true, false, false, false, CURSOR_HAND, false, mApp->mHandCursor, false},
        {"dragging", false, true, false, false, false, CURSOR_DRAGGING, false, mApp->mDraggingCursor, false},
        {"text", false, true, false, false, false, CURSOR_TEXT, false, System(SystemCursor::IBeam), false},
        {"wait", false, true, false, false, false, CURSOR_WAIT, false, System(SystemCursor::Wait), false},
        {"none", false, true, false, false, false, CURSOR_NONE, false, 0, false},
        {"custom without picture", false, true, false, false, false, CURSOR_CUSTOM, false, 0, false},
        {"unknown kind", false, true, false, false, false, 99, false, arrow, false},
        {"picture, custom off", false, true, false, false, false, CURSOR_HAND, true, mApp->mHandCursor, false},
        {"picture, custom on", false, true, true, false, false, CURSOR_HAND, true, 0, true},
        {"custom kind", false, true, false, false, false, CURSOR_CUSTOM, true, 0, true},
        {"playing, mouse inside", false, true, false, true, true, CURSOR_HAND, true, System(SystemCursor::No), true},
        {"playing, mouse outside", false, true, false, true, false, CURSOR_HAND, true, arrow, true},
    };
    platform::ScreenRect client = mWindows.GetClientRect(mApp->mMainWindow);
    for (const Case& c : cases) {
        mApp->mDDInterface->SetCursorImage(nullptr);
        mApp->mCursorImages = {};
        mApp->mHidden = c.hidden;
        mApp->mMouseInWindow = c.inWindow;
        mApp->mCustomCursorsEnabled = c.custom;
        mApp->mPlaying = c.playing;
        mWindows.mCursorX = client.left + (c.realMouseInside ? 10 : mApp->mWidth + 10);
        mWindows.mCursorY = client.top + 10;
        mApp->mCursorKind = c.kind;
        if (c.picture)
            mApp->SetCursorImage(c.kind, &mPicture);
        mApp->UpdateCursor();
        EXPECT_EQ(mWindows.mShownCursor, c.shown) << c.name;
        EXPECT_EQ(mApp->mDDInterface->mCursorImage, c.software ? &mPicture : nullptr) << c.name;
        if (!c.hidden && c.inWindow) {
            EXPECT_EQ(mApp->mSystemCursorShown, !c.software) << c.name;
        }
    }
    mApp->mPlaying = false;
}

TEST_F(AppCursorTest, SettersStoreAndApplyAndChangingPictureForcesADraw)
{
    mApp->mMouseInWindow = true;
    mApp->SetCursorImage(CURSOR_CUSTOM, &mPicture);
    mApp->SetCursorImage(NUM_CURSORS, &mPicture); // ignored
    mApp->SetCursorImage(-1, &mPicture);
    mApp->mForceDraw = false;
    mApp->SetCursor(CURSOR_CUSTOM);
    EXPECT_EQ(mApp->mDDInterface->mCursorImage, &mPicture);
    EXPECT_TRUE(mApp->mForceDraw);
    mApp->mForceDraw = false;
    mApp->UpdateCursor();
    EXPECT_FALSE(mApp->mForceDraw) << "the same picture again is no change";

    mApp->mWidgetManager->SetCursor(CURSOR_TEXT); // the widgets' request reaches the application
    EXPECT_EQ(mApp->mCursorKind, CURSOR_TEXT);
    EXPECT_EQ(mWindows.mShownCursor, System(SystemCursor::IBeam));
    EXPECT_EQ(mApp->mDDInterface->mCursorImage, nullptr);
    EXPECT_TRUE(mApp->mForceDraw);

    mApp->SetCursorImage(CURSOR_TEXT, &mPicture);
    mApp->UseCustomCursors(true);
    EXPECT_EQ(mApp->mDDInterface->mCursorImage, &mPicture);
}

TEST_F(AppCursorTest, CursorThreadMovesTheCursorOnlyWhenNoPresentationIsDue)
{
    DDInterface* display = mApp->mDDInterface;
    uint32_t frame = uint32_t(display->mMillisecondsPerFrame);
    int lastX = 0;
    int lastY = 0;
    auto presentedAgo = [&](uint32_t ms) { mApp->mLastPresentTime = mClock->TickMs() - ms; };

    // Before the first draw the thread compares with its own last position, (0, 0) at first.
    mApp->mDrawCount = 0;
    display->mCursorX = -7;
    presentedAgo(1000);
    mApp->MoveSoftwareCursor(0, 0, lastX, lastY);
    EXPECT_EQ(display->mCursorX, -7) << "no move, nothing to do";

    mApp->MoveSoftwareCursor(5, 6, lastX, lastY);
    EXPECT_EQ(display->mCursorX, 5);
    EXPECT_EQ(lastX, 5) << "moved by the thread itself";
    EXPECT_EQ(lastY, 6);

    // Exactly a frame and 5 ms since the last present is not late yet.
    presentedAgo(frame + 5);
    mApp->MoveSoftwareCursor(7, 8, lastX, lastY);
    EXPECT_EQ(display->mCursorX, 7);
    EXPECT_EQ(display->mCursorY, 8);
    EXPECT_EQ(lastX, 5) << "left to the next presentation";

    // Once drawn, the display's drawn position is the one compared with.
    mApp->mDrawCount = 1;
    display->mCursorDrawnX = 7;
    display->mCursorDrawnY = 8;
    display->mCursorX = -7;
    presentedAgo(1000);
    mApp->MoveSoftwareCursor(7, 8, lastX, lastY);
    EXPECT_EQ(display->mCursorX, -7);
}

// The cursor thread leaves its moves pending; the main loop makes them between frames, so
// the cursor follows the mouse on an idle screen too.
TEST_F(AppCursorTest, TheMainLoopMakesACursorMoveLeftPending)
{
    mApp->mDDInterface->mCursorPending = true;
    mApp->RunFor(30);
    EXPECT_FALSE(mApp->mDDInterface->mCursorPending);
}

// The cursor thread reads the mouse where the main loop noted it: the window system is the
// main thread's alone.
TEST_F(AppCursorTest, CursorThreadFollowsTheMouseUntilShutDown)
{
    DDInterface* display = mApp->mDDInterface;
    platform::ScreenRect client = mWindows.GetClientRect(mApp->mMainWindow);
    // The thread stores x, then y: a position is whole once both are in.
    auto waitForCursor = [&](int x, int y) {
        for (int i = 0; i < 500 && (display->mCursorX != x || display->mCursorY != y); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return std::pair(display->mCursorX.load(), display->mCursorY.load());
    };
    mWindows.mCursorX = client.left + 20;
    mWindows.mCursorY = client.top + 30;
    mApp->mLastPresentTime = mClock->TickMs() - 1000;
    mApp->StartCursorThread();
    EXPECT_TRUE(mApp->mCursorThreadRunning);
    EXPECT_EQ(waitForCursor(20, 30), std::pair(20, 30));

    mWindows.mCursorX = client.left + 40;
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // a few wakes of the thread
    EXPECT_EQ(display->mCursorX, 20) << "the move is not noted before the main loop runs";
    mApp->RunFor(10);
    EXPECT_EQ(waitForCursor(40, 30), std::pair(40, 30));
    mApp->Shutdown();
    EXPECT_FALSE(mApp->mCursorThreadRunning) << "shut-down waits for the cursor thread";
}

} // namespace
} // namespace Mivo::test
