/*
 * Exercises the DirectDraw-like display layer against an in-memory screen and a simulated window
 * system, so that a test can read back what would have been shown. The fixture installs both as
 * the active ones, makes one device on first use and owns a reference to the objects put in its
 * list. Tests write pixels through locks, copy them between surfaces, and check either the pixels
 * read back or what the screen recorded of the last presentation. The later tests cover how
 * surfaces track written areas, which lets a repeated copy or a presentation look only at what may
 * have changed.
 */
#include "platform/DisplaySurface.h"
#include "platform/SurfaceRegion.h"
#include "platform/test/TestDisplay.h"
#include "platform/test/TestWindowSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace platform {
namespace {

// Holds the simulated screen and windows and releases what the tests make. A test sets the fields
// of `mScreen` before it makes the surfaces that should follow them, since format, padding and
// desktop size show in a surface as they were at its creation.
class DisplaySurfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetActiveWindowSystem(&mWindows);
        SetActiveDisplayBackend(&mScreen);
        mScreen.mDesktopWidth = 320;
        mScreen.mDesktopHeight = 200;
    }
    void TearDown() override
    {
        // Surfaces go before the device that made them. The active pointers are cleared last, and
        // must be, because they point at members of this fixture, which is destroyed after each
        // test.
        for (DisplayObject* object : mObjects)
            object->Release();
        if (mDevice)
            mDevice->Release();
        SetActiveDisplayBackend(nullptr);
        SetActiveWindowSystem(nullptr);
    }

    DisplayDevice& Device()
    {
        // Made on first use, then shared by the whole test. The check is an EXPECT because an
        // ASSERT returns without a value and so cannot stand in a function that returns a
        // reference.
        if (!mDevice) {
            EXPECT_EQ(mScreen.CreateDevice(&mDevice), DD_OK);
        }
        return *mDevice;
    }
    // A memory surface, or with DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY a render target.
    DisplaySurface* Surface(int width, int height, uint32_t caps = DDSCAPS_SYSTEMMEMORY)
    {
        SurfaceDesc desc;
        desc.caps = DDSCAPS_OFFSCREENPLAIN | caps;
        desc.width = width;
        desc.height = height;
        DisplaySurface* surface = nullptr;
        EXPECT_EQ(Device().CreateSurface(desc, &surface), DD_OK);
        // The list takes over the reference from the creation. A test that releases such a surface
        // itself must also take it out of the list, or it is released twice.
        mObjects.push_back(surface);
        return surface;
    }
    // A window of the given place and size with the normal cooperative level.
    WindowHandle WindowAt(int x, int y, int width, int height)
    {
        WindowDesc windowDesc;
        windowDesc.x = x;
        windowDesc.y = y;
        windowDesc.width = width;
        windowDesc.height = height;
        const WindowHandle window = mWindows.CreateWindow(windowDesc);
        // This also makes the window the device's current one, so a later call replaces the window
        // of an earlier call.
        EXPECT_EQ(Device().SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
        return window;
    }
    DisplaySurface* Primary()
    {
        SurfaceDesc desc;
        desc.caps = DDSCAPS_PRIMARYSURFACE;
        DisplaySurface* primary = nullptr;
        EXPECT_EQ(Device().CreateSurface(desc, &primary), DD_OK);
        if (primary)
            mObjects.push_back(primary);
        return primary;
    }
    void ClipToWindow(DisplaySurface* primary, WindowHandle window)
    {
        DisplayClipper* clipper = nullptr;
        ASSERT_EQ(Device().CreateClipper(&clipper), DD_OK);
        clipper->SetWindow(window);
        primary->SetClipper(clipper);
        // Gives up the fixture's own reference, so from here on the clipper lives only by the
        // reference the primary holds.
        clipper->Release();
    }
    // Releases an object made by this fixture before the test ends.
    void Drop(DisplayObject* object)
    {
        // Taken off the list first so that `TearDown` does not release it again. The object must
        // be in the list, as erasing the end iterator is undefined.
        mObjects.erase(std::find(mObjects.begin(), mObjects.end(), object));
        object->Release();
    }
    // A 4 x 2 picture of distinct pixels.
    DisplaySurface* Picture()
    {
        DisplaySurface* picture = Surface(4, 2);
        // The upper row is red, green, blue, white; the lower one black, grey, 0x123456, red.
        // Several tests look for 0x123456, the pixel at column 2 of row 1, because it shows a
        // shift in either direction.
        Fill(picture, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0x808080, 0x123456, 0xFF0000});
        return picture;
    }
    // Fills the surface row by row from `values` (native pixels).
    static void Fill(DisplaySurface* surface, const std::vector<uint32_t>& values)
    {
        SurfaceDesc desc;
        // A lock with neither the read-only nor the reported flag counts as writing the whole
        // surface, which matters to the tests of written areas. `values` must hold at least width
        // times height entries.
        ASSERT_EQ(surface->Lock(desc, DDLOCK_WAIT), DD_OK);
        const int bytes = desc.format.BytesPerPixel();
        // Rows are a pitch apart, which may be more than width times pixel size. For 16-bit
        // formats the copy takes the two low bytes of each value, which come first in memory on a
        // little-endian machine.
        for (int y = 0; y < desc.height; ++y)
            for (int x = 0; x < desc.width; ++x)
                std::memcpy(static_cast<uint8_t*>(desc.bits) + y * desc.pitch + x * bytes,
                            &values[size_t(y * desc.width + x)], size_t(bytes));
        ASSERT_EQ(surface->Unlock(), DD_OK);
    }
    static std::vector<uint32_t> Read(DisplaySurface* surface)
    {
        SurfaceDesc desc;
        // The read-only flag keeps this from counting as a write. Without it, looking at a surface
        // between two copies would make the second one compare everything again, and the tests of
        // limited copies would prove nothing.
        EXPECT_EQ(surface->Lock(desc, DDLOCK_WAIT | DDLOCK_READONLY), DD_OK);
        std::vector<uint32_t> values;
        const int bytes = desc.format.BytesPerPixel();
        for (int y = 0; y < desc.height; ++y)
            for (int x = 0; x < desc.width; ++x) {
                // Zeroed because a 16-bit pixel fills only half of it.
                uint32_t value = 0;
                std::memcpy(&value, static_cast<uint8_t*>(desc.bits) + y * desc.pitch + x * bytes, size_t(bytes));
                values.push_back(value);
            }
        EXPECT_EQ(surface->Unlock(), DD_OK);
        return values;
    }

    TestWindowSystem mWindows;
    TestDisplay mScreen;
    DisplayDevice* mDevice = nullptr;
    // One reference is owned for each entry, released in order from the first to the last.
    std::vector<DisplayObject*> mObjects;
};

TEST_F(DisplaySurfaceTest, LockDescribesTheScreenFormatWithItsPaddedPitch)
{
    struct Case {
        PixelFormat format;
        int padding;
        int pitch;
    };
    // The pitches for a width of 7 are 7 x 4 = 28 bytes, 7 x 2 = 14 bytes, and 14 + 6 bytes of
    // padding = 20.
    const Case cases[] = {
        {PixelFormat::Rgb888(), 0, 28},
        {PixelFormat::Rgb565(), 0, 14},
        {PixelFormat::Rgb555(), 6, 20},
    };
    for (const Case& c : cases) {
        // The device stays the same through the loop while the format changes, so each surface has
        // to take the format from the screen when it is made.
        mScreen.mDesktopFormat = c.format;
        mScreen.mPitchPadding = c.padding;
        DisplaySurface* surface = Surface(7, 3);
        SurfaceDesc desc;
        ASSERT_EQ(surface->Lock(desc, DDLOCK_WAIT), DD_OK);
        EXPECT_EQ(desc.format, c.format);
        EXPECT_EQ(desc.pitch, c.pitch);
        EXPECT_EQ(desc.width, 7);
        EXPECT_EQ(desc.height, 3);
        EXPECT_NE(desc.bits, nullptr);
        SurfaceDesc again;
        // The wait flag does not help against a lock held by the caller itself: a second lock and
        // a copy are both refused at once instead of hanging.
        EXPECT_EQ(surface->Lock(again, DDLOCK_WAIT), DDERR_SURFACEBUSY);
        EXPECT_EQ(surface->Blt(nullptr, surface, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
        EXPECT_EQ(surface->Unlock(), DD_OK);
        // Locks do not nest, and the refused second lock left nothing to undo, so one unlock is
        // enough and another is an error.
        EXPECT_EQ(surface->Unlock(), DDERR_NOTLOCKED);
    }
}

TEST_F(DisplaySurfaceTest, CopiesScaleByNearestPixelAndSkipTheSourceKey)
{
    // With padding, a row of the 2 x 2 source takes 12 bytes instead of 8, so a copy that mixed up
    // pitch and width would give wrong pixels.
    mScreen.mPitchPadding = 4;
    DisplaySurface* source = Surface(2, 2);
    Fill(source, {1, 2, 3, 4});

    DisplaySurface* doubled = Surface(4, 4);
    ASSERT_EQ(doubled->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Read(doubled), (std::vector<uint32_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));

    DisplaySurface* halved = Surface(1, 1);
    ASSERT_EQ(halved->Blt(nullptr, doubled, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // The one pixel comes from the start of the area it stands for, not its centre: column 0 x 4 /
    // 1 = 0, giving 1, where the centre would give 4.
    EXPECT_EQ(Read(halved), std::vector<uint32_t>{1});

    // Keyed: pixels 2..3 of the source stay out; a part of the destination is the target.
    DisplaySurface* keyed = Surface(3, 2);
    Fill(keyed, {9, 9, 9, 9, 9, 9});
    // Asking for a keyed copy before the source has a key is an error, not a plain copy.
    EXPECT_EQ(keyed->Blt(nullptr, source, nullptr, DDBLT_KEYSRC, nullptr), DDERR_COLORKEYNOTSET);
    // The key is a range with both ends included. The copy lands in columns 1 and 2: the upper row
    // brings 1 and skips 2, the lower one skips 3 and brings 4, and the skipped places keep their
    // 9.
    ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, {2, 3}), DD_OK);
    const SurfaceRect dest{1, 0, 3, 2};
    ASSERT_EQ(keyed->Blt(&dest, source, nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr), DD_OK);
    EXPECT_EQ(Read(keyed), (std::vector<uint32_t>{9, 1, 9, 9, 9, 4}));
}

TEST_F(DisplaySurfaceTest, CopiesRefuseRectanglesOutsideEitherSurface)
{
    DisplaySurface* a = Surface(4, 4);
    DisplaySurface* b = Surface(4, 4);
    // The surfaces are 4 x 4: the first rectangle ends at column 5, the second has no width, the
    // third starts at column -1. Without a clipper such rectangles are refused whole, not cut to
    // fit.
    const SurfaceRect outside{2, 2, 5, 4};
    const SurfaceRect empty{1, 1, 1, 3};
    const SurfaceRect negative{-1, 0, 2, 2};
    EXPECT_EQ(a->Blt(&outside, b, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    EXPECT_EQ(a->Blt(nullptr, b, &outside, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    EXPECT_EQ(a->Blt(&empty, b, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    EXPECT_EQ(a->Blt(nullptr, b, &negative, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    EXPECT_EQ(a->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS);
}

TEST_F(DisplaySurfaceTest, OverlappingCopyWithinOneSurfaceReadsTheOldPixels)
{
    DisplaySurface* row = Surface(5, 1);
    Fill(row, {1, 2, 3, 4, 5});
    const SurfaceRect src{0, 0, 4, 1};
    const SurfaceRect dest{1, 0, 5, 1};
    // Each pixel moves one to the right. Copying in place from the left would read pixels already
    // overwritten and end with 1 in all five.
    ASSERT_EQ(row->Blt(&dest, row, &src, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Read(row), (std::vector<uint32_t>{1, 1, 2, 3, 4}));
}

TEST_F(DisplaySurfaceTest, WindowedPrimaryShowsTheWindowsClientArea)
{
    const WindowHandle window = WindowAt(10, 20, 4, 2);
    DisplaySurface* primary = Primary();
    ASSERT_NE(primary, nullptr);
    SurfaceDesc desc;
    desc.caps = DDSCAPS_PRIMARYSURFACE;
    DisplaySurface* second = nullptr;
    // A device has one primary at a time; tests that want a new one release the old one first.
    EXPECT_EQ(Device().CreateSurface(desc, &second), DDERR_PRIMARYSURFACEALREADYEXISTS);
    primary->GetSurfaceDesc(desc);
    // The primary is as large as the desktop, not the window, so places on it are screen
    // coordinates: the 4 x 2 window at (10, 20) is the rectangle from (10, 20) to (14, 22).
    EXPECT_EQ(desc.width, 320);
    EXPECT_EQ(desc.height, 200);

    ClipToWindow(primary, window);
    DisplaySurface* picture = Picture();
    const SurfaceRect dest{10, 20, 14, 22};
    ASSERT_EQ(primary->Blt(&dest, picture, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // A copy onto a windowed primary is presented at once, without a flip.
    EXPECT_EQ(mScreen.mPresentCount, 1);
    EXPECT_EQ(mScreen.mPresentedWindow, window);
    EXPECT_EQ(mScreen.GetPresentedWidth(), 4);
    EXPECT_EQ(mScreen.GetPresentedHeight(), 2);
    // Presented pixels are counted from the window's own corner, so (2, 1) here is (12, 21) on the
    // primary.
    EXPECT_EQ(mScreen.GetPresentedPixel(0, 0), 0xFF0000u);
    EXPECT_EQ(mScreen.GetPresentedPixel(3, 0), 0xFFFFFFu);
    EXPECT_EQ(mScreen.GetPresentedPixel(2, 1), 0x123456u);
}

// Each presentation names the rows of the primary that may differ from the last one: all of
// it the first time (what the window shows is not the new primary's), then the rows a copy
// changed, none after a copy of the same picture, all after a writing lock.
TEST_F(DisplaySurfaceTest, ThePrimaryTellsEachPresentationWhatChanged)
{
    const WindowHandle window = WindowAt(10, 20, 4, 2);
    DisplaySurface* primary = Primary();
    ASSERT_NE(primary, nullptr);
    ClipToWindow(primary, window);
    DisplaySurface* picture = Picture();
    const SurfaceRect dest{10, 20, 14, 22};
    const auto copy = [&] { ASSERT_EQ(primary->Blt(&dest, picture, nullptr, DDBLT_WAIT, nullptr), DD_OK); };

    copy();
    EXPECT_EQ(mScreen.mLastChanged, (SurfaceRect{0, 0, 320, 200}));
    copy();
    // The second copy finds every pixel equal, so the changed area is empty, yet the window still
    // shows the picture.
    EXPECT_EQ(mScreen.mLastChanged, SurfaceRect{});
    EXPECT_EQ(mScreen.GetPresentedPixel(2, 1), 0x123456u);

    Fill(picture, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0x808080, 0x654321, 0xFF0000});
    copy();
    // Only the pixel at (2, 1) of the picture differs. Changes are named by rows, so the area is
    // row 21 over the full width of the copy, 10 to 14, not just column 12.
    EXPECT_EQ(mScreen.mLastChanged, (SurfaceRect{10, 21, 14, 22}));
    EXPECT_EQ(mScreen.GetPresentedPixel(2, 1), 0x654321u);

    SurfaceDesc desc;
    // Nothing is written here. The lock alone is enough, because the surface cannot tell what a
    // locker without the reported flag did.
    ASSERT_EQ(primary->Lock(desc, DDLOCK_WAIT), DD_OK);
    ASSERT_EQ(primary->Unlock(), DD_OK);
    copy();
    EXPECT_EQ(mScreen.mLastChanged, (SurfaceRect{0, 0, 320, 200}));

    // The display made again on the same window: a new primary, whose first frame differs
    // from zero in one row only, still names all of it.
    mObjects.erase(std::find(mObjects.begin(), mObjects.end(), primary));
    // The old primary has to go first, since a second one is refused while it exists.
    primary->Release();
    primary = Primary();
    ASSERT_NE(primary, nullptr);
    ClipToWindow(primary, window);
    Fill(picture, {0, 0, 0, 0, 0, 0, 0x654321, 0});
    copy();
    EXPECT_EQ(mScreen.mLastChanged, (SurfaceRect{0, 0, 320, 200}));
}

// A window reaching past the screen's edge: its clipper cuts the copy to the screen, the
// visible part shows at its place in the window and nothing fails; without a clipper the
// copy is refused.
TEST_F(DisplaySurfaceTest, AWindowPartlyOffTheScreenShowsItsVisiblePart)
{
    const WindowHandle window = WindowAt(318, 199, 4, 2);
    DisplaySurface* primary = Primary();
    ASSERT_NE(primary, nullptr);
    DisplaySurface* picture = Picture();
    const SurfaceRect dest{318, 199, 322, 201};
    // The same rectangle is tried before and after the clipper is set, so the clipper is the only
    // difference between refusal and success.
    EXPECT_EQ(primary->Blt(&dest, picture, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);

    ClipToWindow(primary, window);
    ASSERT_EQ(primary->Blt(&dest, picture, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // The presentation keeps the whole window's size. Of the window only columns 318 and 319 of
    // row 199 lie on the 320 x 200 screen, so two pixels show and the rest stay 0.
    EXPECT_EQ(mScreen.GetPresentedWidth(), 4);
    EXPECT_EQ(mScreen.GetPresentedHeight(), 2);
    EXPECT_EQ(mScreen.GetPresentedPixel(0, 0), 0xFF0000u);
    EXPECT_EQ(mScreen.GetPresentedPixel(1, 0), 0x00FF00u);
    EXPECT_EQ(mScreen.GetPresentedPixel(2, 0), 0u) << "off the screen";
    EXPECT_EQ(mScreen.GetPresentedPixel(0, 1), 0u) << "off the screen";

    // Stretched twice across and down from (-2, -2): the visible part starts in the middle
    // of the picture.
    const SurfaceRect stretched{-2, -2, 6, 2};
    ASSERT_EQ(primary->Blt(&stretched, picture, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    const std::vector<uint32_t> screen = Read(primary);
    // The picture is scaled from 4 x 2 to 8 x 4. Screen pixel (0, 0) is 2 across and 2 down in the
    // copy, so it shows the picture's (1, 1), the grey one. Pixel (2, 0) is 4 across and shows (2,
    // 1); pixel (5, 0) is 7 across and shows (3, 1). Cutting the rectangle must move the start in
    // the source too.
    EXPECT_EQ(screen[0], 0x808080u);
    EXPECT_EQ(screen[2], 0x123456u);
    EXPECT_EQ(screen[320 + 3], 0x123456u);
    EXPECT_EQ(screen[5], 0xFF0000u);
    EXPECT_EQ(screen[6], 0u) << "right of the copy";
    EXPECT_EQ(screen[320 * 2], 0u) << "below the copy";

    const int presents = mScreen.mPresentCount;
    const SurfaceRect away{400, 300, 404, 302};
    // With a clipper nothing is left to copy, which counts as success but presents nothing.
    EXPECT_EQ(primary->Blt(&away, picture, nullptr, DDBLT_WAIT, nullptr), DD_OK) << "wholly off the screen";
    EXPECT_EQ(mScreen.mPresentCount, presents);
}

// A windowed primary spans the desktop it was made on. Once the desktop's bounds change, it
// is lost: copies onto it fail, and go on failing when the desktop is as it was again; a new
// primary spans the new desktop and shows a window on any of its screens. A screen moved
// within the bounds loses nothing, and a full-screen primary, of the mode's size, is not
// lost by a change of the desktop.
TEST_F(DisplaySurfaceTest, AWindowedPrimaryIsLostOnceTheDesktopsBoundsChange)
{
    // One change of the screens. `lost` is true where the bounds differ: a screen added beside
    // takes them from 320 x 200 to 480 x 200, while the last case has 480 x 200 both before and
    // after.
    struct Case {
        const char* what;
        std::vector<ScreenRect> before, after; // the screens beside the first, 320 x 200
        int windowX, windowY;                  // a place on the desktop after the change
        bool lost;
    };
    const Case cases[] = {
        {"a screen added beside", {}, {{320, 0, 480, 120}}, 400, 50, true},
        {"a screen added below", {}, {{0, 200, 160, 320}}, 50, 250, true},
        {"a screen taken away", {{320, 0, 480, 120}}, {}, 10, 20, true},
        {"a screen moved below", {{320, 0, 480, 120}}, {{0, 200, 160, 320}}, 50, 250, true},
        {"a screen moved within the bounds", {{320, 0, 480, 120}}, {{320, 80, 480, 200}}, 400, 150, false},
    };
    DisplaySurface* picture = Picture();
    // The window's place is read at each call, so the copy follows the window after it is moved.
    const auto copyInto = [&](DisplaySurface* primary, WindowHandle window) {
        const ScreenRect client = mWindows.GetClientRect(window);
        const SurfaceRect dest{client.left, client.top, client.right, client.bottom};
        return primary->Blt(&dest, picture, nullptr, DDBLT_WAIT, nullptr);
    };
    for (const Case& c : cases) {
        mScreen.mOtherScreens = c.before;
        const WindowHandle window = WindowAt(10, 20, 4, 2);
        DisplaySurface* primary = Primary();
        ASSERT_NE(primary, nullptr);
        ClipToWindow(primary, window);
        ASSERT_EQ(copyInto(primary, window), DD_OK) << c.what;

        mScreen.mOtherScreens = c.after;
        // Moved so that in the cases with a screen added or moved, the window lies on that other
        // screen, which the primary made afterwards has to reach.
        mWindows.MoveWindow(window, c.windowX, c.windowY);
        const int presents = mScreen.mPresentCount;
        EXPECT_EQ(copyInto(primary, window), c.lost ? DDERR_SURFACELOST : DD_OK) << c.what;
        mScreen.mOtherScreens = c.before;
        EXPECT_EQ(copyInto(primary, window), c.lost ? DDERR_SURFACELOST : DD_OK) << c.what << ", back as it was";
        // Both copies count when the primary survives, neither when it is lost: a failed copy must
        // not present.
        EXPECT_EQ(mScreen.mPresentCount, presents + (c.lost ? 0 : 2)) << c.what;
        Drop(primary);

        mScreen.mOtherScreens = c.after;
        primary = Primary();
        ASSERT_NE(primary, nullptr);
        SurfaceDesc desc;
        primary->GetSurfaceDesc(desc);
        // The first screen starts at (0, 0) and no case puts one left of it or above it, so the
        // right and bottom edges are also the width and height.
        const ScreenRect desktop = mScreen.GetDesktopBounds();
        EXPECT_EQ(desc.width, desktop.right) << c.what;
        EXPECT_EQ(desc.height, desktop.bottom) << c.what;
        ClipToWindow(primary, window);
        ASSERT_EQ(copyInto(primary, window), DD_OK) << c.what;
        // One more than at the count above, for the copy onto the new primary: 0 + 1 or 2 + 1.
        EXPECT_EQ(mScreen.mPresentCount, presents + (c.lost ? 1 : 3)) << c.what;
        EXPECT_EQ(mScreen.GetPresentedPixel(2, 1), 0x123456u) << c.what;
        Drop(primary);
        mWindows.DestroyWindow(window);
    }

    const WindowHandle window = mWindows.CreateWindow({});
    ASSERT_EQ(Device().SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    // The mode has the picture's size, so a copy without rectangles fills the primary exactly. The
    // screen added next widens the desktop's bounds but leaves the mode alone.
    ASSERT_EQ(Device().SetDisplayMode(4, 2, 32), DD_OK);
    DisplaySurface* primary = Primary();
    ASSERT_NE(primary, nullptr);
    mScreen.mOtherScreens = {{320, 0, 480, 120}};
    EXPECT_EQ(primary->Blt(nullptr, picture, nullptr, DDBLT_WAIT, nullptr), DD_OK) << "full screen";
}

TEST_F(DisplaySurfaceTest, FullScreenFlipShowsTheBackBufferInTheModesFormat)
{
    // The desktop is far larger than the mode set below, so a buffer or a presentation that took
    // the desktop's size would show.
    mScreen.mDesktopWidth = 1680;
    mScreen.mDesktopHeight = 1050;
    const WindowHandle window = mWindows.CreateWindow({});
    // The order is fixed: the mode can be set only once the window has the exclusive level.
    EXPECT_EQ(Device().SetDisplayMode(8, 4, 16), DDERR_NOEXCLUSIVEMODE);
    ASSERT_EQ(Device().SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    EXPECT_EQ(Device().SetDisplayMode(8, 4, 24), DDERR_INVALIDMODE);
    ASSERT_EQ(Device().SetDisplayMode(8, 4, 16), DD_OK);
    EXPECT_TRUE(mScreen.mFullScreen);

    SurfaceDesc desc;
    desc.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.backBufferCount = 1;
    DisplaySurface* primary = nullptr;
    ASSERT_EQ(Device().CreateSurface(desc, &primary), DD_OK);
    mObjects.push_back(primary);
    DisplaySurface* back = nullptr;
    ASSERT_EQ(primary->GetAttachedSurface(DDSCAPS_BACKBUFFER, &back), DD_OK);
    // Getting the attached surface hands out a reference of its own, which has to be released like
    // one from a creation.
    mObjects.push_back(back);
    back->GetSurfaceDesc(desc);
    EXPECT_EQ(desc.width, 8);
    EXPECT_EQ(desc.height, 4);
    EXPECT_EQ(desc.format, PixelFormat::Rgb565());

    // The mode has 8 x 4 = 32 pixels. 0xF800 sets the five red bits of a 5-6-5 pixel, and the
    // screen reports it widened to 0xFF0000.
    Fill(back, std::vector<uint32_t>(32, 0xF800));
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(mScreen.GetPresentedWidth(), 8);
    EXPECT_EQ(mScreen.GetPresentedPixel(7, 3), 0xFF0000u);
    // After the flip the back buffer holds what the primary held before, which was all zero: the
    // two trade their pixels. Only the primary can start a flip.
    EXPECT_EQ(Read(back), std::vector<uint32_t>(32, 0));
    EXPECT_EQ(back->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);

    // Leaving the exclusive level gives the desktop back.
    ASSERT_EQ(Device().SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
    EXPECT_FALSE(mScreen.mFullScreen);
}

TEST_F(DisplaySurfaceTest, AnyStepCanBeMadeToFail)
{
    const HResult failure = DDERR_OUTOFVIDEOMEMORY;
    const WindowHandle window = mWindows.CreateWindow({});
    // Made while nothing is set to fail, because the lock and copy cases need working surfaces.
    // This also creates the device, so `Device()` inside the cases does not run into the failure
    // set for making one.
    DisplaySurface* surface = Surface(2, 2);
    DisplaySurface* other = Surface(2, 2);
    SurfaceDesc desc;
    uint32_t value = 0;
    struct Case {
        DisplayStep step;
        std::function<HResult()> call;
    };
    const Case cases[] = {
        {DisplayStep::CreateDevice,
         [&] {
             DisplayDevice* device = nullptr;
             return mScreen.CreateDevice(&device);
         }},
        {DisplayStep::CooperativeLevel, [&] { return Device().SetCooperativeLevel(window, DDSCL_NORMAL); }},
        {DisplayStep::CreatePrimary,
         [&] {
             SurfaceDesc primary;
             primary.caps = DDSCAPS_PRIMARYSURFACE;
             DisplaySurface* made = nullptr;
             return Device().CreateSurface(primary, &made);
         }},
        {DisplayStep::CreateSurface,
         [&] {
             SurfaceDesc plain;
             plain.width = plain.height = 1;
             DisplaySurface* made = nullptr;
             return Device().CreateSurface(plain, &made);
         }},
        {DisplayStep::CreateClipper,
         [&] {
             DisplayClipper* clipper = nullptr;
             return Device().CreateClipper(&clipper);
         }},
        {DisplayStep::Lock, [&] { return surface->Lock(desc, DDLOCK_WAIT); }},
        {DisplayStep::Blt, [&] { return surface->Blt(nullptr, other, nullptr, DDBLT_WAIT, nullptr); }},
        {DisplayStep::MonitorFrequency, [&] { return Device().GetMonitorFrequency(value); }},
        {DisplayStep::ScanLine, [&] { return Device().GetScanLine(value); }},
    };
    for (const Case& c : cases) {
        // Replaces the whole list, so that only the step under test fails and nothing carries over
        // from the case before.
        mScreen.mFailures = {{c.step, failure}};
        EXPECT_EQ(c.call(), failure) << int(c.step);
    }
    mScreen.mFailures.clear();
    // Setting a mode is tried apart from the table because it needs the exclusive level first, and
    // getting that must not fail.
    ASSERT_EQ(Device().SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    mScreen.mFailures = {{DisplayStep::DisplayMode, failure}};
    EXPECT_EQ(Device().SetDisplayMode(4, 4, 32), failure);
}

TEST_F(DisplaySurfaceTest, TheBackBufferOutlivesItsPrimaryWhileReferenced)
{
    const WindowHandle window = mWindows.CreateWindow({});
    ASSERT_EQ(Device().SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(Device().SetDisplayMode(4, 4, 32), DD_OK);
    SurfaceDesc desc;
    desc.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.backBufferCount = 1;
    DisplaySurface* primary = nullptr;
    ASSERT_EQ(Device().CreateSurface(desc, &primary), DD_OK);
    DisplaySurface* back = nullptr;
    ASSERT_EQ(primary->GetAttachedSurface(DDSCAPS_BACKBUFFER, &back), DD_OK);
    // The count reaches zero although the back buffer is still held: a reference to the back
    // buffer does not keep the primary alive. Neither surface is in the fixture's list, since the
    // test releases both by hand.
    EXPECT_EQ(primary->Release(), 0u);
    Fill(back, std::vector<uint32_t>(16, 7));
    EXPECT_EQ(Read(back), std::vector<uint32_t>(16, 7));
    EXPECT_EQ(back->Release(), 0u);
    // With the old primary gone a new one can be made.
    ASSERT_EQ(Device().CreateSurface(desc, &primary), DD_OK);
    mObjects.push_back(primary);
}

// A 3D surface is a render target of the device's renderer; copies convert its pixels to
// the screen's format.
TEST_F(DisplaySurfaceTest, RenderTargetSurfacesCopyIntoTheScreensFormat)
{
    mScreen.mDesktopFormat = PixelFormat::Rgb565();
    DisplaySurface* target = Surface(4, 2, DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY);
    Renderer3D* renderer = Device().GetRenderer3D();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(target->GetRenderTarget(), nullptr);
    ASSERT_EQ(renderer->SetRenderTarget(target->GetRenderTarget()), DD_OK);
    // Opaque green, with alpha in the top byte.
    ASSERT_EQ(renderer->Clear(0xFF00FF00), DD_OK);

    SurfaceDesc locked;
    ASSERT_EQ(target->Lock(locked, DDLOCK_WAIT | DDLOCK_READONLY), DD_OK);
    // The target keeps its 32-bit pixels even though the desktop is 16-bit, so the copy below has
    // to convert them.
    EXPECT_EQ(locked.format, PixelFormat::Rgb888());
    // The mask drops the top byte, leaving only the colour to compare.
    EXPECT_EQ(*static_cast<uint32_t*>(locked.bits) & 0xFFFFFF, 0x00FF00u);
    ASSERT_EQ(target->Unlock(), DD_OK);

    DisplaySurface* plain = Surface(4, 2);
    ASSERT_EQ(plain->Blt(nullptr, target, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // Full green in 5-6-5 is six set bits above the five blue ones, 63 x 32 = 0x07E0.
    EXPECT_EQ(Read(plain), std::vector<uint32_t>(8, 0x07E0));
}

// Writes seen by `GetWrittenSince`: reported areas, everything after an unreported writing
// lock, nothing before the mark; a mark taken under a lock comes before the lock's writes;
// an older write pushed out of the log still counts; a mark from before the surface was
// made, and any mark of a render target, answer "not known".
TEST_F(DisplaySurfaceTest, TheWrittenAreasSinceAMark)
{
    // Counts how often each pixel is covered instead of marking it, so overlapping rectangles in a
    // region show up as a 2.
    const auto pixelsIn = [](const SurfaceRegion& region) {
        std::vector<int> inside(16 * 8, 0);
        for (const SurfaceRect& area : region)
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x)
                    ++inside[size_t(y * 16 + x)];
        return inside;
    };
    // Reports areas without touching a pixel: the tracking goes by the reports, not by the
    // contents.
    const auto report = [](DisplaySurface* surface, const std::vector<SurfaceRect>& areas) {
        SurfaceDesc desc;
        ASSERT_EQ(surface->Lock(desc, DDLOCK_WAIT | DDLOCK_WRITESREPORTED), DD_OK);
        for (const SurfaceRect& area : areas)
            surface->ReportWritten(area);
        ASSERT_EQ(surface->Unlock(), DD_OK);
    };
    // This mark comes from another surface, made earlier, so marks have to be ordered across
    // surfaces for it to count as too old.
    const uint64_t beforeMade = Surface(1, 1)->GetWriteMark();
    DisplaySurface* surface = Surface(16, 8);
    SurfaceRegion region;
    EXPECT_FALSE(surface->GetWrittenSince(beforeMade, region));

    report(surface, {{0, 0, 2, 2}});
    const uint64_t mark = surface->GetWriteMark();
    // The last area reaches past the 16 x 8 surface and has to be cut to columns 14 and 15 of rows
    // 6 and 7.
    report(surface, {{3, 1, 5, 2}, {10, 4, 12, 8}, {14, 6, 20, 9}});
    ASSERT_TRUE(surface->GetWrittenSince(mark, region));
    std::vector<int> expected(16 * 8, 0);
    for (int x : {3, 4})
        expected[size_t(16 + x)] = 1;
    // Columns 10 and 11 are written in rows 4 to 7, columns 14 and 15 only from row 6 on.
    for (int y = 4; y < 8; ++y)
        for (int x : {10, 11, 14, 15})
            expected[size_t(y * 16 + x)] = x < 14 || y >= 6;
    EXPECT_EQ(pixelsIn(region), expected) << "each written pixel once, nothing else";

    SurfaceDesc desc;
    ASSERT_EQ(surface->Lock(desc, DDLOCK_WAIT), DD_OK);
    const uint64_t underLock = surface->GetWriteMark();
    ASSERT_EQ(surface->Unlock(), DD_OK);
    // Emptied so that nothing from the last query can be taken for an answer to this one.
    region.Clear();
    ASSERT_TRUE(surface->GetWrittenSince(underLock, region));
    EXPECT_EQ(pixelsIn(region), std::vector<int>(16 * 8, 1)) << "a writing lock writes everything";

    const uint64_t beforeMany = surface->GetWriteMark();
    // Two reports in each of 600 locks make far more writes than the answer needs to list one by
    // one.
    for (int i = 0; i < 600; ++i)
        report(surface, {{i % 16, i % 8, i % 16 + 1, i % 8 + 1}, {0, 7, 1, 8}});
    region.Clear();
    ASSERT_TRUE(surface->GetWrittenSince(beforeMany, region));
    // Checks only that every reported pixel is covered, and once. The answer may be wider than the
    // reports, since covering too much costs time while missing a write would leave old pixels in
    // a copy.
    for (int i = 0; i < 600; ++i)
        EXPECT_EQ(pixelsIn(region)[size_t((i % 8) * 16 + i % 16)], 1) << i;

    DisplaySurface* target = Surface(4, 2, DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY);
    EXPECT_FALSE(target->GetWrittenSince(target->GetWriteMark(), region)) << "its renderer writes it unseen";
}

// A plain copy that repeats the last one onto a surface looks only at what either surface
// had written since; after every kind of write, to either side, the copied area must still
// come out equal to the source.
TEST_F(DisplaySurfaceTest, ARepeatedCopyRedoesWhatEitherSurfaceHadWritten)
{
    mScreen.mPitchPadding = 8;
    uint32_t next = 1;
    // The values keep counting up and never repeat, so a pixel that a copy wrongly skipped cannot
    // be right by chance.
    const auto numbered = [&next](int count) {
        std::vector<uint32_t> values(static_cast<size_t>(count));
        for (uint32_t& value : values)
            value = next++;
        return values;
    };
    // Writes one pixel. With flags of 0 the lock counts as writing everything; with the reported
    // flag only that pixel is named. The pitch is in bytes, hence the division by 4 to step in
    // whole pixels.
    const auto writeLocked = [](DisplaySurface* surface, uint32_t flags, int x, int y, uint32_t value) {
        SurfaceDesc desc;
        ASSERT_EQ(surface->Lock(desc, DDLOCK_WAIT | flags), DD_OK);
        static_cast<uint32_t*>(desc.bits)[y * desc.pitch / 4 + x] = value;
        if (flags & DDLOCK_WRITESREPORTED)
            surface->ReportWritten({x, y, x + 1, y + 1});
        ASSERT_EQ(surface->Unlock(), DD_OK);
    };
    DisplaySurface* source = Surface(6, 4);
    DisplaySurface* dest = Surface(8, 6);
    DisplaySurface* other = Surface(6, 4);
    // The same 6 x 4 size as the source, set in by one pixel on each side, so the copy is not
    // stretched and the two surfaces have different coordinates for the same pixel.
    const SurfaceRect area{1, 1, 7, 5};
    // Takes `source` by reference, so it uses the new surface after the last case has replaced it.
    const auto copy = [&] { ASSERT_EQ(dest->Blt(&area, source, nullptr, DDBLT_WAIT, nullptr), DD_OK); };
    const auto expectCopied = [&](const char* what) {
        const std::vector<uint32_t> from = Read(source), to = Read(dest);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(to[size_t((y + 1) * 8 + x + 1)], from[size_t(y * 6 + x)]) << what << " at " << x << "," << y;
    };
    const SurfaceRect corner{0, 0, 2, 2};
    const SurfaceRect middle{2, 1, 4, 3};
    // The numbers start at 1, so no pixel matches a key of 0 and the keyed case goes the keyed way
    // while still writing the whole area.
    ASSERT_EQ(other->SetColorKey(DDCKEY_SRCBLT, {0, 0}), DD_OK);

    struct Case {
        const char* what;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"source: a writing lock", [&] { writeLocked(source, 0, 5, 3, next++); }},
        {"source: a reported write", [&] { writeLocked(source, DDLOCK_WRITESREPORTED, 2, 2, next++); }},
        {"source: a copy onto it", [&] { Fill(other, numbered(24)); source->Blt(&middle, other, &corner, DDBLT_WAIT, nullptr); }},
        {"source: a stretched copy", [&] { source->Blt(&middle, other, nullptr, DDBLT_WAIT, nullptr); }},
        {"source: a keyed copy", [&] { Fill(other, numbered(24)); source->Blt(&corner, other, &middle, DDBLT_KEYSRC, nullptr); }},
        {"source: a copy within itself", [&] { source->Blt(&middle, source, &corner, DDBLT_WAIT, nullptr); }},
        {"dest: a writing lock", [&] { writeLocked(dest, 0, 3, 3, next++); }},
        {"dest: a reported write", [&] { writeLocked(dest, DDLOCK_WRITESREPORTED, 6, 4, next++); }},
        {"dest: a copy onto the area", [&] { Fill(other, numbered(24)); dest->Blt(&middle, other, &corner, DDBLT_WAIT, nullptr); }},
        {"dest: another picture's copy over the area", [&] { Fill(other, numbered(24)); dest->Blt(&area, other, nullptr, DDBLT_WAIT, nullptr); }},
        {"dest: a copy of another part of the source", [&] { dest->Blt(&middle, source, &corner, DDBLT_WAIT, nullptr); }},
        {"source: made anew", [&] {
             source->Release();
             mObjects.erase(std::find(mObjects.begin(), mObjects.end(), source));
             // The new surface may land at the address of the old one. A copy that knew its last
             // source by the pointer alone would take this for a repeat and leave the old picture
             // in place.
             source = Surface(6, 4);
             Fill(source, numbered(24));
         }},
    };
    // The copy after these fills is the one that the first case repeats. Later cases build on each
    // other, with the surfaces left as the case before ended.
    Fill(source, numbered(24));
    Fill(dest, numbered(48));
    copy();
    for (const Case& c : cases) {
        c.write();
        copy();
        expectCopied(c.what);
    }

    // A write the locker leaves unreported is not looked at: the copy really is limited.
    SurfaceDesc desc;
    ASSERT_EQ(dest->Lock(desc, DDLOCK_WAIT | DDLOCK_WRITESREPORTED), DD_OK);
    // Pixel (3, 2) lies inside the copied area, so a full comparison would have put the source's
    // value back.
    static_cast<uint32_t*>(desc.bits)[2 * desc.pitch / 4 + 3] = 0xBAD;
    ASSERT_EQ(dest->Unlock(), DD_OK);
    copy();
    EXPECT_EQ(Read(dest)[2 * 8 + 3], 0xBADu);
}

// A copy of a frame that begins with a cover and whose drawings are all named compares only
// where its drawings differ from those of the frame copied last (after their longest shared
// beginning and end). Each frame below writes new values under every drawing, so a value that
// reaches the copy shows where it looked. Any other write, and a frame after such a one,
// is compared wherever it was written.
TEST_F(DisplaySurfaceTest, ACopyOfAFrameDrawnAlikeComparesOnlyWhereItsDrawingsDiffer)
{
    DisplaySurface* source = Surface(8, 1);
    DisplaySurface* dest = Surface(8, 1);
    // A drawing is recognised by its name alone. The cases change `value` under an unchanged name
    // on purpose, which a real frame would not do, to show which pixels the copy looked at.
    struct Drawing {
        int x; // two pixels wide
        uint64_t name;
        uint32_t value;
    };
    // The negative x marks a write that is reported as an area only, with no name.
    constexpr Drawing kUnnamed{-1, 0, 0};
    // Draws one frame under a single lock and copies it. A frame without a cover goes on from the
    // pixels and the drawings of the one before.
    const auto frame = [&](bool cover, const std::vector<Drawing>& drawings) {
        SurfaceDesc desc;
        ASSERT_EQ(source->Lock(desc, DDLOCK_WAIT | DDLOCK_WRITESREPORTED), DD_OK);
        auto* pixels = static_cast<uint32_t*>(desc.bits);
        if (cover) {
            std::fill(pixels, pixels + 8, 1u);
            source->ReportWritten({0, 0, 8, 1});
            const uint64_t words[] = {100};
            source->ReportCovered(words);
        }
        for (const Drawing& drawing : drawings) {
            if (drawing.x < 0) {
                // Adds to the pixel, so on a fresh cover of 1 it becomes 1001.
                pixels[7] += 1000;
                source->ReportWritten({7, 0, 8, 1});
                continue;
            }
            pixels[drawing.x] = pixels[drawing.x + 1] = drawing.value;
            // The second word is the same for every drawing, so two drawings are alike exactly
            // when their names are.
            const uint64_t words[] = {drawing.name, 7};
            source->ReportDrawn({drawing.x, 0, drawing.x + 2, 1}, words);
        }
        ASSERT_EQ(source->Unlock(), DD_OK);
        ASSERT_EQ(dest->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    };
    // One pixel stands for each two-pixel drawing, but 6 and 7 are both taken because an unnamed
    // write changes only 7.
    const auto shown = [&] {
        const std::vector<uint32_t> pixels = Read(dest);
        return std::vector<uint32_t>{pixels[0], pixels[2], pixels[4], pixels[6], pixels[7]};
    };
    struct Case {
        const char* what;
        bool cover;
        std::vector<Drawing> drawings;
        std::vector<uint32_t> expected; // at x = 0, 2, 4, 6, 7
    };
    // Names 1, 2, 3 followed by 1, 5, 3 share a beginning and an end, so only x = 2 is compared
    // and 22 arrives while 10 and 30 stay. Adding 6 before 3 brings in its 40, and taking it out
    // compares that place again and finds the cover's 1. The frame without a cover adds a second 3
    // to the list, so only x = 4 is renewed, to 35.
    const Case cases[] = {
        {"the first frame", true, {{0, 1, 10}, {2, 2, 20}, {4, 3, 30}}, {10, 20, 30, 1, 1}},
        {"the same drawings", true, {{0, 1, 11}, {2, 2, 21}, {4, 3, 31}}, {10, 20, 30, 1, 1}},
        {"one named otherwise", true, {{0, 1, 12}, {2, 5, 22}, {4, 3, 32}}, {10, 22, 30, 1, 1}},
        {"one more in between", true, {{0, 1, 13}, {2, 5, 23}, {6, 6, 40}, {4, 3, 33}}, {10, 22, 30, 40, 40}},
        {"one less in between", true, {{0, 1, 14}, {2, 5, 24}, {4, 3, 34}}, {10, 22, 30, 1, 1}},
        {"one more at the end, without a cover", false, {{4, 3, 35}}, {10, 22, 35, 1, 1}},
        {"an unnamed write", true, {{0, 1, 16}, kUnnamed, {2, 5, 26}, {4, 3, 36}}, {16, 26, 36, 1, 1001}},
        {"the frame after it", true, {{0, 1, 17}, {2, 5, 27}, {4, 3, 37}}, {17, 27, 37, 1, 1}},
        {"alike again", true, {{0, 1, 18}, {2, 5, 28}, {4, 3, 38}}, {17, 27, 37, 1, 1}},
        {"no cover after an unnamed write", false, {kUnnamed, {0, 1, 19}}, {19, 27, 37, 1, 1001}},
        {"a cover again", true, {{0, 1, 20}, {2, 5, 29}, {4, 3, 39}}, {20, 29, 39, 1, 1}},
    };
    // The order of the cases matters, as each is judged against the frame before it. The unnamed
    // write makes its own frame and the next covered one compare everything, so 16, 26, 36 and
    // then 17, 27, 37 arrive; only the third, alike again, keeps the old values.
    for (const Case& c : cases) {
        frame(c.cover, c.drawings);
        EXPECT_EQ(shown(), c.expected) << c.what;
    }
}

TEST_F(DisplaySurfaceTest, ScriptedBeamAndRefreshRate)
{
    mScreen.mRefreshRate = 75;
    uint32_t hz = 0;
    ASSERT_EQ(Device().GetMonitorFrequency(hz), DD_OK);
    EXPECT_EQ(hz, 75u);
    // The answers are handed out in this order, one for each call. A call after the last one gets
    // a general error, so a test that asks too often is noticed.
    mScreen.mScanLines = {{DD_OK, 12}, {DDERR_VERTICALBLANKINPROGRESS, 0}};
    uint32_t line = 0;
    EXPECT_EQ(Device().GetScanLine(line), DD_OK);
    EXPECT_EQ(line, 12u);
    EXPECT_EQ(Device().GetScanLine(line), DDERR_VERTICALBLANKINPROGRESS);
    EXPECT_EQ(Device().GetScanLine(line), DDERR_GENERIC);
}

TEST_F(DisplaySurfaceTest, TheDefaultBeamStaysOnTheScreenOrInTheBlank)
{
    // A plain backend of its own, not the fixture's screen, whose beam follows a script.
    MemoryDisplayBackend screen;
    screen.mDesktopHeight = 100;
    for (int i = 0; i < 200; ++i) {
        // Starts out of range, so a call that reports success without setting the line fails the
        // check below.
        uint32_t line = 1000;
        const HResult result = screen.GetScanLine(line);
        // The vertical blank is a proper answer at any time and has no line to check.
        if (result == DDERR_VERTICALBLANKINPROGRESS)
            continue;
        ASSERT_EQ(result, DD_OK);
        EXPECT_LT(line, 100u);
    }
}

} // namespace
} // namespace platform
