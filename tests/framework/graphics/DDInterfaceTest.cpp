/*
 * Checks DDInterface end to end against a simulated display and window system, reading results
 * back as presented pixels, counters and error texts. The path of most tests is the same: settings
 * go into mApp and mScreen, Init builds the surfaces, DrawFrame paints the screen image, Redraw
 * presents it, and Shown or CountShown reads what arrived. The cursor takes a second path, where
 * SetCursorPos records a position and either DrawPendingCursor or the next Redraw brings it to the
 * screen. Sizes, depth and the 3D flag are set before Init, which takes them in. The last fixture
 * repeats the cursor checks with a real second thread, in 2D and 3D.
 */
#include "framework/graphics/DDInterface.h"

#include "framework/app/MivoAppBase.h"
#include "framework/graphics/DisplayRGBOrder.h"
#include "framework/graphics/Graphics.h"
#include "platform/test/TestDisplay.h"
#include "platform/test/TestWindowSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Mivo {
namespace {

using platform::DisplayStep;

// Each test colour has its channels fully on or off, so it equals its own tone and can be compared
// with what Shown returns.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;

// Blending on the surfaces may round a full channel down a little: a shown pixel is read
// as its tone, each channel either full or empty.
uint32_t Tone(uint32_t rgb)
{
    // The shift binds tighter than the mask, so each pass isolates one channel and rounds it at
    // the midpoint. For example 0xF80410 becomes 0xFF0000: F8 is at least 80, while 04 and 10 are
    // below it.
    uint32_t tone = 0;
    for (int shift : {16, 8, 0})
        tone |= ((rgb >> shift & 0xFF) >= 0x80 ? 0xFFu : 0u) << shift;
    return tone;
}

// Owns the simulated platform and one DDInterface per test. SetUp leaves the display constructed
// but not initialised, so a test can still change the size, depth or failure script before it
// calls InitWindowed or InitFullScreen.
class DDInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The simulated window system and display are installed before the application and the
        // display object exist, so whatever those reach for while being built is already the
        // simulated one.
        platform::SetActiveWindowSystem(&mWindows);
        platform::SetActiveDisplayBackend(&mScreen);
        mApp = std::make_unique<MivoAppBase>();
        // A small screen keeps the pixel counts cheap. Tests that need more room overwrite the
        // size before Init.
        mApp->mWidth = 64;
        mApp->mHeight = 48;
        mApp->mColorDepth = 32;
        mDisplay = std::make_unique<DDInterface>(mApp.get());
    }
    void TearDown() override
    {
        mCursor.reset();
        // The display goes before the application it was given a raw pointer to, and both go while
        // the simulated backends are still installed. Only then are the global backend pointers
        // cleared, since they point at members of this fixture.
        mDisplay.reset();
        mApp.reset();
        platform::SetActiveDisplayBackend(nullptr);
        platform::SetActiveWindowSystem(nullptr);
    }

    platform::WindowHandle Window(int x, int y, platform::WindowKind kind = platform::WindowKind::Framed)
    {
        platform::WindowDesc desc;
        desc.kind = kind;
        desc.x = x;
        desc.y = y;
        // The size is read from mApp at the time of the call, so a test that wants another size
        // must set it before it makes the window.
        desc.width = mApp->mWidth;
        desc.height = mApp->mHeight;
        return mWindows.CreateWindow(desc);
    }
    // Each call makes a new window and runs Init again on the same display object, which is how
    // several tests go through many configurations in one run.
    int InitWindowed(int x = 0, int y = 0) { return mDisplay->Init(Window(x, y), true); }
    int InitFullScreen() { return mDisplay->Init(Window(0, 0, platform::WindowKind::FullScreen), false); }

    // Fills the screen image with one colour and `rect` of it with another.
    void DrawFrame(uint32_t background, const Rect& rect, uint32_t color)
    {
        // Needs a successful Init, because the screen image is null before it. Painting changes
        // only this image; nothing reaches the screen until Redraw. An empty rect leaves a plain
        // frame of the background colour, which many tests use with Rect(0, 0, 0, 0).
        Graphics g(mDisplay->GetScreenImage());
        g.SetColor(Color(int(background)));
        g.FillRect(0, 0, mDisplay->mWidth, mDisplay->mHeight);
        g.SetColor(Color(int(color)));
        g.FillRect(rect);
    }
    void UseCursor(int width, int height, uint32_t color)
    {
        mCursor = std::make_unique<MemoryImage>();
        mCursor->CreateBlank(width, height);
        uint32_t* bits = mCursor->GetPixels();
        // The top byte is set to FF so that the picture is fully opaque and its pixels come out as
        // the plain colour.
        std::fill(bits, bits + width * height, 0xFF000000 | color);
        // The pixels were written straight through the pointer, so the image has to be told that
        // they changed. The display gets only a raw pointer, and mCursor keeps the image alive.
        mCursor->MarkPixelsChanged();
        mDisplay->SetCursorImage(mCursor.get());
    }
    // The cursor thread's move and the main thread's showing it, in one.
    void MoveCursor(int x, int y)
    {
        // The position is the centre of the picture: an 8 by 8 cursor at (50, 50) covers columns
        // and rows 46 to 53. The expected rectangles below, such as Rect(x - 4, y - 4, 8, 8),
        // follow from this.
        mDisplay->SetCursorPos(x, y);
        mDisplay->DrawPendingCursor();
    }
    // Coordinates count from the top left of the presented area, not of the desktop, so a window
    // at (100, 50) still has its first pixel at (0, 0).
    uint32_t Shown(int x, int y) const { return Tone(mScreen.GetPresentedPixel(x, y)); }
    // The number of presented pixels of `color` inside `rect`.
    int CountShown(const Rect& rect, uint32_t color) const
    {
        int count = 0;
        for (int y = rect.mY; y < rect.mY + rect.mHeight; ++y)
            for (int x = rect.mX; x < rect.mX + rect.mWidth; ++x)
                count += Shown(x, y) == color;
        // Each comparison adds 0 or 1, so a fully covered 8 by 8 area gives 64. Counting over the
        // whole screen also reveals stray copies elsewhere, which a check of one place would miss.
        return count;
    }

    // The two simulators are declared first and therefore destroyed last, after the objects that
    // use them.
    platform::TestWindowSystem mWindows;
    platform::TestDisplay mScreen;
    std::unique_ptr<MivoAppBase> mApp;
    std::unique_ptr<DDInterface> mDisplay;
    std::unique_ptr<MemoryImage> mCursor;
};

TEST(DDInterfaceNames, ResultCodes)
{
    // The position in this array is the numeric value of the code, so the test pins the order of
    // the values 0 to 6 as well as their texts. A new code put in the middle would shift the names
    // after it.
    const char* const names[] = {"RESULT_OK",           "RESULT_FAIL",           "RESULT_DD_CREATE_FAIL",
                                 "RESULT_SURFACE_FAIL", "RESULT_EXCLUSIVE_FAIL", "RESULT_DISPCHANGE_FAIL",
                                 "RESULT_INVALID_COLORDEPTH"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(DDInterface::ResultToString(i), names[i]);
    // The 3D failure has no text of its own and gets the same fallback as a value outside the
    // range.
    EXPECT_EQ(DDInterface::ResultToString(RESULT_3D_FAIL), "RESULT_UNKNOWN");
    EXPECT_EQ(DDInterface::ResultToString(-1), "RESULT_UNKNOWN");
}

// Init derives the shift and width of each channel from its mask: 0xF800 starts at bit 11 and is 5
// bits wide. The tables are indexed by the sum of two channel values, so they need 2 * (2^bits -
// 1) + 1 entries: 511 for 8 bits, 127 for 6 and 63 for 5.
TEST_F(DDInterfaceTest, PixelFormatFillsShiftsBitsAndSaturationTables)
{
    struct Case {
        platform::PixelFormat format;
        int shifts[3];
        int bits[3];
        size_t tableSizes[3];
        bool rgbOrder;
    };
    // The last format has red in the low byte and blue in the high one, the only case here that
    // must turn the RGB order flag off.
    const Case cases[] = {
        {platform::PixelFormat::Rgb888(), {16, 8, 0}, {8, 8, 8}, {511, 511, 511}, true},
        {platform::PixelFormat::Rgb565(), {11, 5, 0}, {5, 6, 5}, {63, 127, 63}, true},
        {platform::PixelFormat::Rgb555(), {10, 5, 0}, {5, 5, 5}, {63, 63, 63}, true},
        {{32, 0x000000FF, 0x0000FF00, 0x00FF0000}, {0, 8, 16}, {8, 8, 8}, {511, 511, 511}, false},
    };
    for (const Case& c : cases) {
        mScreen.mDesktopFormat = c.format;
        ASSERT_EQ(InitWindowed(), RESULT_OK);
        EXPECT_EQ(mDisplay->mBitsPerPixel, c.format.bitsPerPixel);
        EXPECT_EQ(mDisplay->mRedMask, c.format.redMask);
        EXPECT_EQ((std::vector<int>{mDisplay->mRedShift, mDisplay->mGreenShift, mDisplay->mBlueShift}),
                  (std::vector<int>(c.shifts, c.shifts + 3)));
        EXPECT_EQ((std::vector<int>{mDisplay->mRedBits, mDisplay->mGreenBits, mDisplay->mBlueBits}),
                  (std::vector<int>(c.bits, c.bits + 3)));
        EXPECT_EQ(mDisplay->mRedAddTable.size(), c.tableSizes[0]);
        EXPECT_EQ(mDisplay->mGreenAddTable.size(), c.tableSizes[1]);
        EXPECT_EQ(mDisplay->mBlueAddTable.size(), c.tableSizes[2]);
        // The last entry is for the sum of two full channels and has to stay at the channel's
        // maximum. With 6 bits of green that is index 126 of 127 entries, holding 127 / 2 = 63.
        EXPECT_EQ(mDisplay->mGreenAddTable.back(), int(c.tableSizes[1] / 2));
        EXPECT_EQ(DisplayRGBOrder.load(), c.rgbOrder);
    }
    // The flag is global and the last case leaves it false. It is put back to true so that later
    // tests in the same process don't inherit the reversed order.
    DisplayRGBOrder = true;
}

// A 24-bit desktop is refused even though its masks are ordinary. The refusal leaves nothing to
// redraw, and the same object initialises normally once the desktop has a supported depth.
TEST_F(DDInterfaceTest, AScreenOfNeither16Nor32BitsIsAnInvalidColourDepth)
{
    mScreen.mDesktopFormat = {24, 0xFF0000, 0xFF00, 0xFF};
    EXPECT_EQ(InitWindowed(), RESULT_INVALID_COLORDEPTH);
    EXPECT_FALSE(mDisplay->Redraw(nullptr));
    mScreen.mDesktopFormat = platform::PixelFormat::Rgb888();
    EXPECT_EQ(InitWindowed(), RESULT_OK);
}

// The frame time is the whole part of 1000 / rate: 16 ms at 60, 13 ms at 75 and 10 ms at 100. A
// rate outside the range is clamped and also sets the mode-off flag, while 75 passes through and
// leaves the flag clear.
TEST_F(DDInterfaceTest, RefreshRateIsClampedTo60Through100)
{
    struct Case {
        uint32_t hz;
        bool fails;
        unsigned rate;
        int ms;
        bool modeOff;
    };
    // In the first case the query fails although the screen has a usable 75, so the result must be
    // the fallback of 60 and not the value behind the failed call.
    const Case cases[] = {
        {75, true, 60, 16, true}, {0, false, 60, 16, true},   {59, false, 60, 16, true},
        {101, false, 100, 10, true}, {120, false, 100, 10, true}, {75, false, 75, 13, false},
    };
    for (const Case& c : cases) {
        // Cleared before each Init, so the flag checked below comes from this case and not from an
        // earlier one.
        mApp->mRefreshRateModeOff = false;
        mScreen.mRefreshRate = c.hz;
        mScreen.mFailures.clear();
        if (c.fails)
            mScreen.mFailures[DisplayStep::MonitorFrequency] = platform::DDERR_GENERIC;
        ASSERT_EQ(InitWindowed(), RESULT_OK);
        EXPECT_EQ(mDisplay->mRefreshRate, c.rate) << c.hz;
        EXPECT_EQ(mDisplay->mMillisecondsPerFrame, c.ms) << c.hz;
        EXPECT_EQ(mApp->mRefreshRateModeOff, c.modeOff) << c.hz;
    }
}

// One step at a time is made to fail, and each must give its own result code and a text naming the
// call, the mode and the error. The two surface steps share RESULT_SURFACE_FAIL, so only the text
// tells a failed primary from a failed draw surface.
TEST_F(DDInterfaceTest, EachFailingStepGivesItsResultAndErrorText)
{
    struct Case {
        bool windowed;
        DisplayStep step;
        int result;
        const char* text;
    };
    const Case cases[] = {
        {true, DisplayStep::CreateDevice, RESULT_DD_CREATE_FAIL, "DirectDrawCreateEx: DDERR_OUTOFVIDEOMEMORY"},
        {true, DisplayStep::CreatePrimary, RESULT_SURFACE_FAIL,
         "CreateSurface Windowed Primary: DDERR_OUTOFVIDEOMEMORY"},
        {true, DisplayStep::CreateSurface, RESULT_SURFACE_FAIL,
         "CreateSurface Windowed DrawSurface: DDERR_OUTOFVIDEOMEMORY"},
        {true, DisplayStep::CreateClipper, RESULT_FAIL, "CreateClipper Windowed: DDERR_OUTOFVIDEOMEMORY"},
        {false, DisplayStep::CooperativeLevel, RESULT_EXCLUSIVE_FAIL,
         "SetCooperativeLevel FullScreen: DDERR_OUTOFVIDEOMEMORY"},
        {false, DisplayStep::DisplayMode, RESULT_DISPCHANGE_FAIL, "SetDisplayMode FullScreen: DDERR_OUTOFVIDEOMEMORY"},
        {false, DisplayStep::CreatePrimary, RESULT_SURFACE_FAIL,
         "CreateSurface FullScreen Primary: DDERR_OUTOFVIDEOMEMORY"},
        {false, DisplayStep::AttachedSurface, RESULT_SURFACE_FAIL, "GetAttachedSurface: DDERR_OUTOFVIDEOMEMORY"},
        {false, DisplayStep::CreateSurface, RESULT_SURFACE_FAIL,
         "CreateSurface FullScreen DrawSurface: DDERR_OUTOFVIDEOMEMORY"},
        {false, DisplayStep::CreateClipper, RESULT_FAIL, "CreateClipper FullScreen: DDERR_OUTOFVIDEOMEMORY"},
    };
    for (const Case& c : cases) {
        // The assignment replaces the whole script, so just one step fails in each case.
        mScreen.mFailures = {{c.step, platform::DDERR_OUTOFVIDEOMEMORY}};
        // Emptied first, so a text left over from the previous case can't satisfy the check.
        mDisplay->mErrorString.clear();
        EXPECT_EQ(c.windowed ? InitWindowed() : InitFullScreen(), c.result) << c.text;
        EXPECT_EQ(mDisplay->mErrorString, c.text);
        // A failed Init must leave the display unable to present: Redraw reports false and the
        // present counter stays where it was. The counter is compared with its earlier value
        // because one simulated screen serves all the cases.
        const int presents = mScreen.mPresentCount;
        EXPECT_FALSE(mDisplay->Redraw(nullptr)) << c.text;
        EXPECT_EQ(mScreen.mPresentCount, presents);
    }
    // The cooperative level of a window is not checked.
    mScreen.mFailures = {{DisplayStep::CooperativeLevel, platform::DDERR_OUTOFVIDEOMEMORY}};
    // The same failing step that gives RESULT_EXCLUSIVE_FAIL in full screen must not stop a
    // windowed Init.
    EXPECT_EQ(InitWindowed(), RESULT_OK);
    mScreen.mFailures.clear();
    EXPECT_EQ(InitFullScreen(), RESULT_OK);
    EXPECT_TRUE(mDisplay->Redraw(nullptr));
}

// Every call here is made on a constructed display without Init. Redraw and CreateSurface report
// failure, the out pointer stays null, and a cursor picture with a position is accepted but not
// marked as drawn.
TEST_F(DDInterfaceTest, BeforeInitNothingIsTouched)
{
    EXPECT_FALSE(mDisplay->Redraw(nullptr));
    EXPECT_EQ(mScreen.mPresentCount, 0);
    EXPECT_EQ(mDisplay->GetScreenImage(), nullptr);
    UseCursor(4, 4, kRed);
    MoveCursor(10, 10);
    EXPECT_FALSE(mDisplay->mCursorDrawn);
    platform::SurfaceDesc desc;
    desc.width = desc.height = 8;
    platform::DisplaySurface* surface = nullptr;
    EXPECT_EQ(mDisplay->CreateSurface(desc, &surface), platform::DDERR_NOTINITIALIZED);
    EXPECT_EQ(surface, nullptr);
}

// The window stands at (100, 50), yet the presentation rectangle and the screen bounds start at
// (0, 0), because they are relative to the client area.
TEST_F(DDInterfaceTest, WindowedFrameShowsInTheClientArea)
{
    mScreen.mPitchPadding = 12;
    ASSERT_EQ(InitWindowed(100, 50), RESULT_OK);
    EXPECT_EQ(mDisplay->mPresentationRect, Rect(0, 0, 64, 48));
    EXPECT_EQ(mApp->mScreenBounds, Rect(0, 0, 64, 48));
    // The rectangle covers columns 10 to 29 and rows 5 to 14. That makes (29, 14) its last red
    // pixel and (30, 14) the first blue one to the right, so an error of one pixel in offset or
    // size shows up.
    DrawFrame(kBlue, Rect(10, 5, 20, 10), kRed);
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    EXPECT_EQ(mScreen.GetPresentedWidth(), 64);
    EXPECT_EQ(mScreen.GetPresentedHeight(), 48);
    EXPECT_EQ(Shown(0, 0), kBlue);
    EXPECT_EQ(Shown(10, 5), kRed);
    EXPECT_EQ(Shown(29, 14), kRed);
    EXPECT_EQ(Shown(30, 14), kBlue);
    EXPECT_EQ(Shown(63, 47), kBlue);

    // A rectangle of the buffer presents only that part.
    DrawFrame(kGreen, Rect(0, 0, 0, 0), 0);
    // The whole buffer is green by now, but only columns and rows 0 to 7 are sent. The pixels at
    // (8, 8) and (10, 5) must therefore still show the blue and red of the previous frame.
    const Rect part(0, 0, 8, 8);
    ASSERT_TRUE(mDisplay->Redraw(&part));
    EXPECT_EQ(Shown(7, 7), kGreen);
    EXPECT_EQ(Shown(8, 8), kBlue);
    EXPECT_EQ(Shown(10, 5), kRed);
}

// A window dragged partly off the screen presents what is on the screen, at its own place
// in the window; a failure here would have the application re-create the display at every
// draw.
TEST_F(DDInterfaceTest, AWindowPartlyOffTheScreenStillPresents)
{
    ASSERT_EQ(InitWindowed(1000, 730), RESULT_OK);
    const platform::ScreenRect client = mWindows.GetClientRect(mDisplay->mWindow);
    // These two guard the setup: unless the client area crosses the right and bottom edges of the
    // 1024 by 768 screen, the checks below would prove nothing.
    ASSERT_GT(client.right, 1024);
    ASSERT_GT(client.bottom, 768);
    // The green rectangle spans columns 12 to 41 and rows 20 to 49, so it crosses both screen
    // edges. With the client area at (1000, 730), column 23 and row 37 are the last visible ones
    // and 24 and 38 the first hidden ones.
    DrawFrame(kBlue, Rect(12, 20, 30, 30), kGreen);
    UseCursor(4, 4, kRed);
    MoveCursor(6, 6);
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    EXPECT_EQ(mScreen.GetPresentedWidth(), 64);
    EXPECT_EQ(mScreen.GetPresentedHeight(), 48);
    // Converts the screen's edges into window coordinates, the ones Shown takes.
    const int visibleRight = 1024 - client.left;
    const int visibleBottom = 768 - client.top;
    EXPECT_EQ(Shown(0, 0), kBlue);
    EXPECT_EQ(Shown(6, 6), kRed);
    EXPECT_EQ(Shown(11, 20), kBlue);
    EXPECT_EQ(Shown(12, 20), kGreen);
    EXPECT_EQ(Shown(visibleRight - 1, visibleBottom - 1), kGreen);
    EXPECT_EQ(Shown(visibleRight, 20), 0u) << "off the screen";
    EXPECT_EQ(Shown(12, visibleBottom), 0u) << "off the screen";
}

// A window wholly on the second of two screens gets its frames too.
TEST_F(DDInterfaceTest, AWindowOnASecondScreenPresents)
{
    // The second screen adjoins the first on the right, from column 1024 to 2048. A 64-pixel
    // window at 1500 lies wholly inside it, so nothing of it falls on the primary screen.
    mScreen.mOtherScreens = {{1024, 0, 2048, 768}};
    ASSERT_EQ(InitWindowed(1500, 300), RESULT_OK);
    DrawFrame(kBlue, Rect(10, 5, 20, 10), kRed);
    const int presents = mScreen.mPresentCount;
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    // Exactly one present is expected: a window on one screen must not be sent once for each
    // screen.
    EXPECT_EQ(mScreen.mPresentCount, presents + 1);
    EXPECT_EQ(mScreen.GetPresentedWidth(), 64);
    EXPECT_EQ(Shown(9, 5), kBlue);
    EXPECT_EQ(Shown(10, 5), kRed);
    EXPECT_EQ(Shown(63, 47), kBlue);
}

// In full screen a frame is flipped normally and copied while input is suspended. The loop goes
// normal, suspended, normal, so the return to flipping is checked too, and the changing colour
// proves that each pass shows its own frame.
TEST_F(DDInterfaceTest, FullScreenFlipsAndCopiesWhileInputIsSuspended)
{
    mApp->mColorDepth = 16;
    ASSERT_EQ(InitFullScreen(), RESULT_OK);
    EXPECT_TRUE(mScreen.mFullScreen);
    EXPECT_FALSE(mScreen.mModeSwitch) << "desktop scaling unless the setting asks";
    EXPECT_EQ(mScreen.mModeWidth, 64);
    EXPECT_EQ(mScreen.mModeBitsPerPixel, 16);
    EXPECT_EQ(mDisplay->mBitsPerPixel, 16);
    EXPECT_FALSE(mDisplay->mAspectCorrected);
    for (bool suspended : {false, true, false}) {
        mApp->mInputSuspended = suspended;
        const uint32_t color = suspended ? kGreen : kRed;
        DrawFrame(0, Rect(0, 0, 8, 8), color);
        ASSERT_TRUE(mDisplay->Redraw(nullptr));
        EXPECT_EQ(Shown(7, 7), color) << suspended;
        EXPECT_EQ(Shown(8, 8), 0u);
    }
    // Only the flip is made to fail, and the error text confirms that this path was taken.
    mScreen.mFailures = {{DisplayStep::Flip, platform::DDERR_SURFACELOST}};
    EXPECT_FALSE(mDisplay->Redraw(nullptr));
    EXPECT_EQ(mDisplay->mErrorString, "Redraw FullScreen Flip: DDERR_SURFACELOST");
    mScreen.mFailures = {{DisplayStep::Blt, platform::DDERR_SURFACELOST}};
    // With page flipping not allowed, full screen uses the copy even when input is not suspended.
    // The script now fails Blt alone, so a flip would have succeeded and the failure can come only
    // from the copy.
    mApp->mAllowPageFlipping = false;
    EXPECT_FALSE(mDisplay->Redraw(nullptr));
    EXPECT_EQ(mDisplay->mErrorString, "Redraw FullScreen Blt: DDERR_SURFACELOST");
}

// The setting is read again at each Init, so turning it off and initialising once more goes back
// to no mode switch on the same object.
TEST_F(DDInterfaceTest, FullScreenSwitchesTheModeWhenTheSettingAsks)
{
    mApp->mExclusiveFullScreen = true;
    ASSERT_EQ(InitFullScreen(), RESULT_OK);
    EXPECT_TRUE(mScreen.mModeSwitch);
    EXPECT_EQ(mScreen.mModeWidth, 64);
    mApp->mExclusiveFullScreen = false;
    ASSERT_EQ(InitFullScreen(), RESULT_OK);
    EXPECT_FALSE(mScreen.mModeSwitch);
}

// A 1024 by 768 picture on a 1680 by 1050 desktop scales to the full height, which gives a width
// of 1050 * 4 / 3 = 1400. The remaining 280 columns are split into two bars of 140, hence
// Rect(140, 0, 1400, 1050). Without 3D the mode is simply the picture's own size.
TEST_F(DDInterfaceTest, FullScreen4By3OnAWideDesktopIsCorrectedOnlyWith3D)
{
    mApp->mWidth = 1024;
    mApp->mHeight = 768;
    mScreen.mDesktopWidth = 1680;
    mScreen.mDesktopHeight = 1050;
    ASSERT_EQ(InitFullScreen(), RESULT_OK);
    EXPECT_FALSE(mDisplay->mAspectCorrected);
    EXPECT_EQ(mScreen.mModeWidth, 1024);
    EXPECT_EQ(mScreen.mModeHeight, 768);
    EXPECT_EQ(mDisplay->mPresentationRect, Rect(0, 0, 1024, 768));

    // Has to be set before Init, which picks the mode and the kind of draw surface from it.
    mDisplay->mIs3D = true;
    ASSERT_EQ(mDisplay->Init(Window(0, 0, platform::WindowKind::FullScreen), false), RESULT_OK);
    EXPECT_TRUE(mDisplay->mAspectCorrected);
    EXPECT_EQ(mDisplay->mDisplayWidth, 1680);
    EXPECT_EQ(mDisplay->mDisplayHeight, 1050);
    EXPECT_EQ(mDisplay->mPresentationRect, Rect(140, 0, 1400, 1050));
    EXPECT_EQ(mScreen.mModeWidth, 1680);
    EXPECT_EQ(mScreen.mModeHeight, 1050);
    // In 3D the draw surface has a render target, which it lacks in 2D.
    ASSERT_NE(mDisplay->mDrawSurface->GetRenderTarget(), nullptr);

    // The picture is stretched to the screen's height between black bars.
    DrawFrame(kRed, Rect(0, 0, 0, 0), 0);
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    EXPECT_EQ(mScreen.GetPresentedWidth(), 1680);
    // The top, middle and bottom rows are probed. The picture takes columns 140 to 1539, so 139
    // and 1540 are the nearest black columns on either side.
    for (int y : {0, 525, 1049}) {
        EXPECT_EQ(Shown(139, y), 0u) << y;
        EXPECT_EQ(Shown(140, y), kRed) << y;
        EXPECT_EQ(Shown(1539, y), kRed) << y;
        EXPECT_EQ(Shown(1540, y), 0u) << y;
    }
}

// A height of 60 at 4:3 needs a width of 80, so the 60-pixel picture gets a bar of 10 on each
// side. The window's client area grows by the same 20 pixels and moves left by 10, from 200 to
// 190, which keeps the picture where it was on the desktop.
TEST_F(DDInterfaceTest, WindowedAspectCorrectionWidensTheWindowAroundThePicture)
{
    mApp->mWidth = 60;
    mApp->mHeight = 60;
    mApp->mEnableAspectCorrection = true;
    const platform::WindowHandle window = Window(200, 100);
    ASSERT_EQ(mDisplay->Init(window, true), RESULT_OK);
    EXPECT_TRUE(mDisplay->mAspectCorrected);
    EXPECT_EQ(mDisplay->mDisplayWidth, 80);
    EXPECT_EQ(mDisplay->mPresentationRect, Rect(10, 0, 60, 60));
    const platform::ScreenRect client = mWindows.GetClientRect(window);
    EXPECT_EQ(client.left, 190);
    EXPECT_EQ(client.top, 100);
    EXPECT_EQ(client.Width(), 80);
    EXPECT_EQ(client.Height(), 60);

    DrawFrame(kRed, Rect(0, 0, 0, 0), 0);
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    EXPECT_EQ(mScreen.GetPresentedWidth(), 80);
    // The picture covers columns 10 to 69; its outer neighbours 9 and 70 must be black.
    EXPECT_EQ(Shown(9, 30), 0u);
    EXPECT_EQ(Shown(10, 30), kRed);
    EXPECT_EQ(Shown(69, 30), kRed);
    EXPECT_EQ(Shown(70, 30), 0u);
}

// Switching the mode only changes which surface the screen image stands on: the secondary one when
// on, the draw surface again when off. A frame is presented in between to show that Redraw works
// from the secondary surface as well.
TEST_F(DDInterfaceTest, VideoMemoryDrawPutsTheScreenImageOnTheSecondary)
{
    ASSERT_EQ(InitWindowed(), RESULT_OK);
    mDisplay->SetVideoMemoryDraw(true);
    EXPECT_TRUE(mDisplay->GetScreenImage()->mVideoMemoryScreen);
    EXPECT_EQ(mDisplay->GetScreenImage()->GetSurface(), mDisplay->mSecondarySurface);
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    mDisplay->SetVideoMemoryDraw(false);
    EXPECT_EQ(mDisplay->GetScreenImage()->GetSurface(), mDisplay->mDrawSurface);
}

// Vertical sync with a scripted beam: the split copy needs the beam seen above the split
// row, then at or below it; three attempts that cannot be timed switch to the blank wait.
TEST_F(DDInterfaceTest, SplitCopyFollowsTheBeamAndGivesUpAfterThreeFailures)
{
    mApp->mWaitForVSync = true;
    mApp->mSleepPacedVSync = false;
    ASSERT_EQ(InitWindowed(), RESULT_OK);
    DrawFrame(kGreen, Rect(0, 0, 0, 0), 0);
    // The window starts at row 0, so beam rows equal window rows and the 48 rows split at 24.
    // Reading 30 is already past the split, 10 is above it and 24 has just reached it. One frame
    // must use up the whole script, the final 5 included.
    mScreen.mScanLines = {{platform::DD_OK, 30}, {platform::DD_OK, 10}, {platform::DD_OK, 24}, {platform::DD_OK, 5}};
    const int presents = mScreen.mPresentCount;
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    EXPECT_EQ(mScreen.mPresentCount, presents + 2); // two halves
    EXPECT_EQ(mScreen.mVerticalBlankWaits, 0);
    EXPECT_TRUE(mScreen.mScanLines.empty());
    EXPECT_EQ(Shown(0, 47), kGreen);

    for (int attempt = 1; attempt <= 4; ++attempt) {
        // The beam can't be read, so each frame falls back to one wait for the blank. The failure
        // count rises to 3 and stays there. On the fourth frame the script is left unread, which
        // shows that the beam is no longer asked for.
        mScreen.mScanLines = {{platform::DDERR_GENERIC, 0}};
        ASSERT_TRUE(mDisplay->Redraw(nullptr));
        EXPECT_EQ(mScreen.mVerticalBlankWaits, attempt);
        EXPECT_EQ(mDisplay->mSplitCopyFailures, std::min(attempt, 3));
        EXPECT_EQ(mScreen.mScanLines.empty(), attempt <= 3) << attempt;
    }
}

// Where the screen's presentation waits for the vertical blank itself (a renderer's vsync),
// each frame goes out in one copy asked to come at the blank, and nothing polls the beam or
// waits on it. The cursor's moves between frames, and frames without vertical sync wanted,
// show at once.
TEST_F(DDInterfaceTest, RealVerticalSyncReplacesTheBeam)
{
    mScreen.mHasPresentVSync = true;
    mApp->mWaitForVSync = true;
    mApp->mSleepPacedVSync = false;
    ASSERT_EQ(InitWindowed(), RESULT_OK);
    DrawFrame(kGreen, Rect(0, 0, 0, 0), 0);
    // A script is supplied although it should stay unused: all three readings are still there
    // afterwards. Split copies would have consumed them and made six presents instead of three.
    mScreen.mScanLines = {{platform::DD_OK, 30}, {platform::DD_OK, 10}, {platform::DD_OK, 24}};
    const int presents = mScreen.mPresentCount;
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_TRUE(mDisplay->Redraw(nullptr));
    EXPECT_EQ(mScreen.mPresentCount, presents + 3); // whole frames, no halves
    EXPECT_EQ(mScreen.mPresentsAtBlank, 3);
    EXPECT_EQ(mScreen.mScanLines.size(), 3u);
    EXPECT_EQ(mScreen.mVerticalBlankWaits, 0);
    EXPECT_EQ(Shown(0, 47), kGreen);

    UseCursor(4, 4, kRed);
    MoveCursor(20, 20);
    EXPECT_EQ(Shown(20, 20), kRed);
    // Sleep pacing takes the place of the blank wait, so this frame goes out at once. The count of
    // presents at the blank is still 3, which covers both the cursor move above and this frame.
    mApp->mSleepPacedVSync = true;
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    EXPECT_EQ(mScreen.mPresentsAtBlank, 3);
    EXPECT_EQ(mScreen.mVerticalBlankWaits, 0);
}

// A flip shows at the vertical blank: through the presentation where the screen can wait for
// one, else after a wait on the simulated beam, whatever the vertical-sync setting. A copy
// while a system box is up waits for nothing.
TEST_F(DDInterfaceTest, FullScreenFlipsComeAtTheBlank)
{
    for (const bool presentWaits : {false, true}) {
        mScreen.mHasPresentVSync = presentWaits;
        ASSERT_EQ(InitFullScreen(), RESULT_OK);
        // The counters run on through both rounds, so each round compares against its own starting
        // values.
        const int waits = mScreen.mVerticalBlankWaits;
        const int atBlank = mScreen.mPresentsAtBlank;
        // The first frame flips and the second copies. Of the two only the flip may wait, so the
        // expected difference is 1 in whichever counter fits the screen and 0 in the other.
        for (const bool suspended : {false, true}) {
            mApp->mInputSuspended = suspended;
            DrawFrame(kRed, Rect(0, 0, 0, 0), 0);
            ASSERT_TRUE(mDisplay->Redraw(nullptr));
            EXPECT_EQ(Shown(5, 5), kRed);
        }
        mApp->mInputSuspended = false;
        EXPECT_EQ(mScreen.mVerticalBlankWaits - waits, presentWaits ? 0 : 1) << presentWaits;
        EXPECT_EQ(mScreen.mPresentsAtBlank - atBlank, presentWaits ? 1 : 0) << presentWaits;
    }
}

// The cursor at (0, 0): only the lower-right quarter of its area lies on the screen.
TEST_F(DDInterfaceTest, CursorAtTheCornerSavesDrawsAndRestoresOneQuarter)
{
    ASSERT_EQ(InitWindowed(), RESULT_OK);
    DrawFrame(kBlue, Rect(0, 0, 0, 0), 0);
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    // Centred on (0, 0), the 64 by 64 picture reaches from -32 to 31 in both directions. The part
    // on the screen is 32 by 32, or 1024 pixels, ending at (31, 31).
    UseCursor(64, 64, kRed);
    MoveCursor(0, 0);
    EXPECT_TRUE(mDisplay->mCursorDrawn);
    EXPECT_EQ(CountShown(Rect(0, 0, 64, 48), kRed), 32 * 32);
    EXPECT_EQ(Shown(31, 31), kRed);
    EXPECT_EQ(Shown(32, 0), kBlue);

    // Presenting keeps it drawn: the frame carries it and the draw buffer stays clean.
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    EXPECT_EQ(CountShown(Rect(0, 0, 64, 48), kRed), 32 * 32);
    EXPECT_TRUE(mDisplay->mCursorDrawn);
    mDisplay->SetCursorImage(nullptr);
    // Nothing has been painted since the first frame, so this presents the same draw buffer again.
    // If composing the cursor had left it in the buffer, red pixels would still show here.
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    EXPECT_EQ(CountShown(Rect(0, 0, 64, 48), kRed), 0);
}

// For a short move the old and new cursor areas overlap and are updated together, so no present
// may show the screen with the cursor erased and not yet redrawn.
TEST_F(DDInterfaceTest, MovingTheCursorNeverShowsAFrameWithoutIt)
{
    mApp->mWidth = 200;
    mApp->mHeight = 120;
    ASSERT_EQ(InitWindowed(), RESULT_OK);
    DrawFrame(kBlue, Rect(0, 0, 0, 0), 0);
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    UseCursor(8, 8, kRed);
    MoveCursor(50, 50);
    int framesWithoutCursor = 0;
    // Runs at each present and looks at the screen at that very moment, which catches an empty
    // frame in between that a check after the move would miss.
    mScreen.mOnPresent = [&] { framesWithoutCursor += CountShown(Rect(0, 0, 200, 120), kRed) == 0; };
    for (auto [x, y] : {std::pair{54, 52}, {60, 60}, {40, 70}}) {
        MoveCursor(x, y);
        // The first count finds leftovers anywhere on the screen, the second confirms the place.
        // Both being 64 means one whole cursor and no trail.
        EXPECT_EQ(CountShown(Rect(0, 0, 200, 120), kRed), 64) << x;
        EXPECT_EQ(CountShown(Rect(x - 4, y - 4, 8, 8), kRed), 64) << x;
    }
    EXPECT_EQ(framesWithoutCursor, 0);
    // A move of 64 pixels: the areas do not overlap, the old place is restored first.
    mScreen.mOnPresent = nullptr;
    // From column 40 to 104 the 64-pixel areas go from 8 to 71 and from 72 to 135, so they just
    // fail to touch. The old place is restored separately, and a present without the cursor is
    // allowed here, which is why the hook was removed.
    MoveCursor(104, 70);
    EXPECT_EQ(CountShown(Rect(0, 0, 200, 120), kRed), 64);
    EXPECT_EQ(CountShown(Rect(100, 66, 8, 8), kRed), 64);
    EXPECT_EQ(mDisplay->mCursorDrawnX.load(), 104);
}

// A picture larger than the cursor area is cut to the area, so moving it leaves no trail.
TEST_F(DDInterfaceTest, ALargeCursorIsCutToItsAreaAndLeavesNoTrail)
{
    mApp->mWidth = 300;
    mApp->mHeight = 200;
    ASSERT_EQ(InitWindowed(), RESULT_OK);
    DrawFrame(kBlue, Rect(0, 0, 0, 0), 0);
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    UseCursor(100, 100, kRed);
    MoveCursor(100, 100);
    // The 100 by 100 picture shows as 64 by 64, or 4096 pixels. Only that area is saved and
    // restored, so anything drawn beyond it would remain on the screen after a move.
    EXPECT_EQ(CountShown(Rect(0, 0, 300, 200), kRed), 64 * 64);
    // The first move overlaps the old area and the second, 90 pixels on, does not, so both ways of
    // updating are tried before the count. The last area starts at 200 - 32 = 168 and 100 - 32 =
    // 68.
    MoveCursor(110, 104);
    MoveCursor(200, 100);
    EXPECT_EQ(CountShown(Rect(0, 0, 300, 200), kRed), 64 * 64);
    EXPECT_EQ(CountShown(Rect(168, 68, 64, 64), kRed), 64 * 64);
    // Composed in the draw buffer by a presentation, it is cut the same way.
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    EXPECT_EQ(CountShown(Rect(0, 0, 300, 200), kRed), 64 * 64);
    mDisplay->SetCursorImage(nullptr);
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    EXPECT_EQ(CountShown(Rect(0, 0, 300, 200), kRed), 0);
}

// A move from the cursor thread only records the position; the next presentation draws the
// cursor there and leaves the main thread nothing to do.
TEST_F(DDInterfaceTest, APresentationTakesAPendingCursorMove)
{
    ASSERT_EQ(InitWindowed(), RESULT_OK);
    UseCursor(4, 4, kRed);
    // Called without DrawPendingCursor, so the move stays pending until the Redraw below takes it.
    mDisplay->SetCursorPos(20, 20);
    EXPECT_FALSE(mDisplay->mCursorDrawn);
    EXPECT_TRUE(mDisplay->mCursorPending);
    DrawFrame(kBlue, Rect(0, 0, 0, 0), 0);
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    EXPECT_EQ(Shown(20, 20), kRed);
    EXPECT_EQ(mDisplay->mCursorDrawnX.load(), 20);
    EXPECT_FALSE(mDisplay->mCursorPending);
}

// The screen is shown through the window's renderer (SDL's in 2D, the 3D device's in 3D),
// which is the main thread's: a cursor move from the cursor thread shows nothing and is left
// for the main thread. Run in 2D and in 3D.
class DDInterfaceCursorThreadTest : public DDInterfaceTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        // The base part creates the application and the display; size and 3D flag are then changed
        // before Init, which depends on them.
        DDInterfaceTest::SetUp();
        mApp->mWidth = 200;
        mApp->mHeight = 120;
        mDisplay->mIs3D = GetParam();
        ASSERT_EQ(InitWindowed(), RESULT_OK);
        // Makes sure that the run really uses the intended path: a draw surface with a render
        // target in 3D and without one in 2D.
        ASSERT_EQ(mDisplay->mDrawSurface->GetRenderTarget() != nullptr, GetParam());
        DrawFrame(kBlue, Rect(0, 0, 0, 0), 0);
        ASSERT_TRUE(mDisplay->Redraw(nullptr));
        UseCursor(8, 8, kRed);
        // Sorts each present by the thread that made it. It is installed after the first frame, so
        // the counters hold only what the tests themselves cause.
        mScreen.mOnPresent = [this] {
            ++(std::this_thread::get_id() == mMainThread ? mMainPresents : mOtherPresents);
        };
    }
    void TearDown() override
    {
        // The hook points at this fixture's counters, which are destroyed before the simulated
        // screen in the base class. Clearing it first keeps a present during teardown from
        // reaching them.
        mScreen.mOnPresent = nullptr;
        DDInterfaceTest::TearDown();
    }
    void MoveFromAnotherThread(int x, int y)
    {
        // The thread is joined before returning, so the position has been recorded and the checks
        // that follow don't depend on timing.
        std::thread([&] { mDisplay->SetCursorPos(x, y); }).join();
    }

    // Taken when the fixture is constructed, on the thread that also runs the test body.
    const std::thread::id mMainThread = std::this_thread::get_id();
    // The counters are atomic because a present from the cursor thread, the very thing being ruled
    // out, would change them from another thread.
    std::atomic<int> mMainPresents{0};
    std::atomic<int> mOtherPresents{0};
};

TEST_P(DDInterfaceCursorThreadTest, TheCursorThreadOnlyLeavesTheMovePending)
{
    // Once the other thread has finished, the screen must be untouched and only the pending flag
    // set. The main thread then shows the cursor at columns and rows 16 to 23.
    MoveFromAnotherThread(20, 20);
    EXPECT_EQ(mOtherPresents, 0);
    EXPECT_EQ(CountShown(Rect(0, 0, 200, 120), kRed), 0);
    EXPECT_TRUE(mDisplay->mCursorPending);

    mDisplay->DrawPendingCursor();
    EXPECT_EQ(CountShown(Rect(16, 16, 8, 8), kRed), 64);
    EXPECT_FALSE(mDisplay->mCursorPending);
    MoveFromAnotherThread(60, 40);
    mDisplay->DrawPendingCursor();
    EXPECT_EQ(CountShown(Rect(0, 0, 200, 120), kRed), 64) << "moved, not drawn twice";
    EXPECT_EQ(CountShown(Rect(56, 36, 8, 8), kRed), 64);

    // A presentation takes a pending move: the main thread has nothing left to do.
    MoveFromAnotherThread(100, 50);
    DrawFrame(kBlue, Rect(0, 0, 0, 0), 0);
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    EXPECT_EQ(CountShown(Rect(96, 46, 8, 8), kRed), 64);
    const int presents = mMainPresents;
    // The move was already taken by Redraw, so this call must not present again, and the count
    // stays equal.
    mDisplay->DrawPendingCursor();
    EXPECT_EQ(mMainPresents, presents);
    EXPECT_EQ(mOtherPresents, 0);
}

// The cursor thread moving the mouse all along while the main thread composes and presents
// frames.
TEST_P(DDInterfaceCursorThreadTest, TheCursorThreadNeverShowsTheScreenWhileFramesAreDrawn)
{
    std::atomic<bool> done{false};
    std::thread cursorThread([&] {
        // The positions run over columns 20 to 119 on row 60 and start again, with no pause
        // between them, until the main thread sets the flag.
        for (int i = 0; !done; i = (i + 1) % 100)
            mDisplay->SetCursorPos(20 + i, 60);
        // One last fixed position after the loop, so the final picture is known however the two
        // threads interleaved.
        mDisplay->SetCursorPos(150, 90);
    });
    for (int frame = 0; frame < 200; ++frame) {
        // The green square moves to a new place each frame and stays within rows 10 to 49. The
        // cursor covers rows 56 to 63 while moving and 86 to 93 at the end, so the square never
        // hides any red pixels from the final count.
        DrawFrame(kBlue, Rect(frame % 150, 10, 40, 40), kGreen);
        ASSERT_TRUE(mDisplay->Redraw(nullptr));
        mDisplay->DrawPendingCursor();
    }
    done = true;
    // Joining first guarantees that (150, 90) has been recorded before the last pending move is
    // drawn.
    cursorThread.join();
    mDisplay->DrawPendingCursor();
    EXPECT_EQ(mOtherPresents, 0);
    EXPECT_EQ(CountShown(Rect(0, 0, 200, 120), kRed), 64);
    EXPECT_EQ(CountShown(Rect(146, 86, 8, 8), kRed), 64);
}

// Runs each test of the suite with false and with true, and names the runs 2D and 3D so that a
// failure tells which path broke.
INSTANTIATE_TEST_SUITE_P(, DDInterfaceCursorThreadTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "3D" : "2D"; });

TEST_F(DDInterfaceTest, ImageSetAndCursorImage)
{
    ASSERT_EQ(InitWindowed(), RESULT_OK);
    // The display may already hold images of its own after Init, so the counts are compared with
    // this starting size and not with zero.
    const size_t before = mDisplay->mImages.size();
    {
        // The image enters the display's set when constructed and leaves it when the block ends,
        // so the set never keeps a pointer to a destroyed image.
        DDImage image(mDisplay.get());
        EXPECT_EQ(mDisplay->mImages.size(), before + 1);
        EXPECT_TRUE(mDisplay->mImages.count(&image));
    }
    EXPECT_EQ(mDisplay->mImages.size(), before);
    MemoryImage picture;
    // The result tells whether the cursor image changed: setting the same picture twice gives
    // false the second time, and clearing it counts as a change.
    EXPECT_TRUE(mDisplay->SetCursorImage(&picture));
    EXPECT_FALSE(mDisplay->SetCursorImage(&picture));
    EXPECT_TRUE(mDisplay->SetCursorImage(nullptr));
}

} // namespace
} // namespace Mivo
