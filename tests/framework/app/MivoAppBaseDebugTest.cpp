// The debug keys of the application object, its debug text and the tools they start.
#include "AppTestSupport.h"

#include "framework/app/debug/Profiler.h"
#include "framework/common/Paths.h"
#include "framework/common/Strings.h"
#include "framework/graphics/TextureData.h"
#include "framework/images/DDImage.h"
#include "framework/images/ImageLib.h"
#include "framework/images/ImageRegistry.h"
#include "platform/CrashCatcher.h"
#include "platform/DisplaySurface.h"
#include "platform/SystemSound.h"
#include "platform/test/TestDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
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
        // The user data folder is global to the process, so the old one is kept here and put back
        // by the destructor.
        mOldFolder = GetUserDataFolder();
        mDataDir = mRuntime / "data";
        fs::create_directories(mDataDir);
        // The handler holds `this`, so the destructor has to remove it before the fixture and its
        // mSounds go away.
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
        // Set after MakeApp, so this folder is the one in force when the keys are pressed,
        // whatever start-up did before. Dumps and screenshots then land in mDataDir.
        SetUserDataFolder(mDataDir.string() + "/");
        app->mDebugKeysEnabled = true;
        return app;
    }

    // `key` pressed while `held` are down, then everything released.
    void Press(TestApp& app, std::initializer_list<int> held, int key)
    {
        // The modifiers go down first, so that they count as held when `key` arrives. Only they
        // get a WM_KEYUP afterwards; `key` itself gets none.
        for (int modifier : held)
            Send(app, WM_KEYDOWN, modifier);
        Send(app, WM_KEYDOWN, key);
        for (int modifier : held)
            Send(app, WM_KEYUP, modifier);
        app.ProcessQueuedMessages(false);
    }
    static void Send(TestApp& app, uint32_t message, int key)
    {
        // The last argument is the lParam of the message; in a Win32 key message the value 1
        // stands for a repeat count of one.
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

// The handler stores the path as it receives it and the tests compare it literally, so the
// backslash has to stay.
const char kSound[] = "sounds\\menucommand.wav";

TEST_F(DebugKeysTest, CtrlAltDTogglesTheSwitchWithASoundEachTime)
{
    auto app = MakeApp();
    // Press releases Ctrl and Alt again, so the second press starts with no key held over from the
    // first and toggles the switch back.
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
        // True if the key must not reach the widgets. Being handled is not the same as being
        // consumed: F3 changes the overlays and is still passed on.
        bool consumed;
        // State before, and the check after.
        std::function<void(TestApp&)> before;
        std::function<void(TestApp&)> check;
    };
    const Case cases[] = {
        {"F3 turns the overlays on", {}, VK_F3, false, [](TestApp&) {},
         [](TestApp& a) {
             // Plain F3 flips the overlays and leaves the mode alone, while the Shift+F3 cases end
             // with the overlays on and the mode changed between 0 and 1, whether they were on
             // before or not.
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
             // Starts from a paused state with time saved up, so that the zeros checked below can
             // only come from the key press.
             a.mStepMode = 2;
             a.mTimeAccumulator = 150;
         },
         [](TestApp& a) {
             EXPECT_EQ(a.mStepMode, 0);
             EXPECT_EQ(a.mTimeAccumulator, 0);
             // The accumulator's time stamp has to be the present moment as well. With an old
             // stamp the time spent paused would be counted as elapsed once the application runs
             // again.
             EXPECT_EQ(a.mAccumulatorTime, a.mClock.TickMs());
         }},
        {"R without Alt is a plain key", {}, 'R', false, [](TestApp&) {}, [](TestApp&) {}},
        {"F5 is no debug key", {}, VK_F1 + 4, false, [](TestApp&) {}, [](TestApp&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new application, because speed, step mode and overlay state would
        // otherwise carry over from the case before.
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
    // Five seconds have passed before the overlay is turned on, and the first text drawn must
    // still give a rate of 0.
    app->mClock.Advance(5000);
    // Cleared right before the key press, so that finding it set afterwards is the work of F3.
    app->mWidgetManager->mDirty = false;
    Press(*app, {}, VK_F3);
    EXPECT_TRUE(app->mWidgetManager->mDirty);
    app->Draw();
    EXPECT_EQ(app->mDebugOverlays.GetOverlayText(), "FPS: 0");

    // Moves from mode 0 to mode 1, whose text is the widget manager's last mouse position as
    // "x,y".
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

    // Any value but 0 would do: the check after the second press shows that stopping the profiler
    // and showing the report leaves no time owed.
    app->mTimeAccumulator = 120;
    Press(*app, {}, VK_F2);
    EXPECT_FALSE(IsProfilerRunning());
    ASSERT_EQ(mWindows.mBoxes.size(), 1u);
    EXPECT_EQ(mWindows.mBoxes[0].caption, "Perf Results");
    // rfind with position 0 tries a match only at the start of the text, so this tests a prefix.
    // The rest of the report holds measured values and is not compared.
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
    // The prefix stops before the number of images, which depends on what else is alive in the
    // process.
    EXPECT_EQ(stats.rfind("3D-Mode is Off (3D is Unsupported on this system)\r\n\r\nNum Images: ", 0), 0u) << stats;
    EXPECT_NE(stats.find("\r\nNum Sounds: 0\r\nVideo Memory: 0/0 KB\r\n"), std::string::npos) << stats;

    Press(*app, {VK_SHIFT}, VK_F8);
    ASSERT_EQ(mWindows.mBoxes.size(), 2u);
    EXPECT_EQ(mWindows.mBoxes[1].caption, "Mode Switch");
    EXPECT_EQ(mWindows.mBoxes[1].text, "3D-Mode: ON");
    // The mode is switched on the display too, not just announced in the box, although the
    // statistics above called 3D unsupported.
    EXPECT_TRUE(app->mDDInterface->mIs3D);
    EXPECT_FALSE(WidgetsSaw(*app, VK_F8));
}

TEST_F(DebugKeysTest, TextureBytesAreCountedPerFormatInTheStatisticsAndTheDump)
{
    auto app = MakeDebugApp();
    std::vector<uint32_t> pixels(8 * 8, 0xFF102030);
    // Neither picture is handed to the application: the statistics and the dump find them merely
    // because they exist.
    MemoryImage small;
    MemoryImage large;
    small.SetPixels(pixels.data(), 8, 8, true);
    large.SetPixels(pixels.data(), 8, 8, true);
    ImageTextureSet smallTextures;
    smallTextures.mTextureBytes = 2048;
    smallTextures.mFormat = kTexA4R4G4B4;
    ImageTextureSet largeTextures;
    largeTextures.mTextureBytes = 3 * 1024 * 1024;
    largeTextures.mFormat = kTexPal8;
    // The texture sets are locals that the images only point to. They are declared after the
    // images and so destroyed first, which is why the pointers are reset below before the scope
    // ends.
    small.mTextureSet = &smallTextures;
    large.mTextureSet = &largeTextures;

    Press(*app, {}, VK_F8);
    Press(*app, {VK_SHIFT}, VK_F11);
    small.mTextureSet = nullptr;
    large.mTextureSet = nullptr;

    ASSERT_EQ(mWindows.mBoxes.size(), 1u);
    const std::string& stats = mWindows.mBoxes[0].text;
    // 2,048 bytes are 2 KB and 3 * 1024 * 1024 bytes are 3,072 KB, together 3,074 KB. Formats
    // without a texture are still listed, with zeros. The dump below gives the same sizes in
    // bytes.
    EXPECT_NE(stats.find("Texture Memory: 3,074 KB\r\n"
                         "A8R8G8B8: 0 - 0 KB\r\nA4R4G4B4: 1 - 2 KB\r\nR5G6B5: 0 - 0 KB\r\nPalette8: 1 - 3,072 KB\r\n"),
              std::string::npos)
        << stats;
    std::ifstream in(mDataDir / "_dump" / "imagelist.html");
    std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(page.find("<TD>Texture<BR>Palette8<BR>3,145,728</TD>"), std::string::npos);
    EXPECT_NE(page.find("<TD>Texture<BR>A4R4G4B4<BR>2,048</TD>"), std::string::npos);
}

TEST_F(DebugKeysTest, AltRWithoutChangedSourcesWarnsAndClearsTheKeyStates)
{
    auto app = MakeDebugApp();
    // Sent one by one instead of through Press, which would release the modifiers. Without any
    // WM_KEYUP, the zeros found in the key table below show that the command itself cleared it. R
    // comes as WM_SYSKEYDOWN, the message Windows uses for a key pressed while Alt is down.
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
    // No queued messages are processed before the check, so the step mode has to change within
    // WindowProc itself.
    Send(*app, WM_KEYDOWN, VK_F10);
    EXPECT_EQ(app->mStepMode, 1);
}

TEST_F(DebugKeysTest, DebugTextNamesTheProductTheRunAndThePrimaryThread)
{
    auto app = MakeApp();
    app->mProductName = "Bistro";
    app->mProductVersion = "1.0.3";
    // 3,662 seconds are 1 hour, 1 minute and 2 seconds. The extra 999 ms must be cut off, not
    // rounded up, to give 01:01:02.
    app->mClock.Advance((3600 + 62) * 1000 + 999);
    std::string expected = "Product: Bistro\r\nVersion: 1.0.3\r\nTime Loaded: 01:01:02\r\nFullscreen: No\r\n" +
                           FormatString("Primary ThreadId: %X\r\n", unsigned(CurrentThreadId()));
    // The whole text is compared, so a line added to the debug text or a change in their order has
    // to be made here too.
    EXPECT_EQ(app->AppendDebugInfo(), expected);
    app->mIsWindowed = false;
    EXPECT_NE(app->AppendDebugInfo().find("\r\nFullscreen: Yes\r\n"), std::string::npos);
}

// The application on a real display over the in-memory test screen, whose rows are padded
// so that reading them as packed would show.
class DebugScreenTest : public DebugKeysTest {
protected:
    DebugScreenTest()
    {
        mScreen.mPitchPadding = 24;
        // Room for the test window wherever the window system placed it.
        mScreen.mDesktopWidth = 4096;
        mScreen.mDesktopHeight = 4096;
        // Has to be in place before MakeScreenApp creates its DDInterface. The backend is a member
        // of this fixture, so the destructor unregisters it while it still exists.
        SetActiveDisplayBackend(&mScreen);
    }
    ~DebugScreenTest() override { SetActiveDisplayBackend(nullptr); }

    std::unique_ptr<TestApp> MakeScreenApp()
    {
        auto app = MakeApp([](TestApp& a) {
            // The interface that is already there is deleted first, since overwriting the pointer
            // would leak it.
            delete a.mDDInterface;
            a.mDDInterface = new DDInterface(&a);
            a.mDisplay = nullptr;
        });
        SetUserDataFolder(mDataDir.string() + "/");
        app->mDebugKeysEnabled = true;
        mWindows.ShowWindow(app->mMainWindow, SW_SHOW);
        return app;
    }

    // Calls `visit(x, y, pixel)` for every pixel of the draw buffer, which may change it.
    template <typename Visit>
    static void ForEachDrawPixel(TestApp& app, Visit visit)
    {
        DisplaySurface* surface = app.mDDInterface->mDrawSurface;
        SurfaceDesc desc;
        // A failed ASSERT returns from this helper only: `visit` is then not called and the
        // calling test goes on. While `visit` runs, the surface is locked.
        ASSERT_FALSE(Failed(surface->Lock(desc, DDLOCK_WAIT)));
        ASSERT_EQ(desc.format.bitsPerPixel, 32);
        for (int y = 0; y < desc.height; ++y) {
            // The pitch counts bytes and includes the padding, so it is added to a byte pointer
            // before the cast. Stepping a uint32_t pointer by it would go four times too far.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(desc.bits) + y * desc.pitch);
            for (int x = 0; x < desc.width; ++x)
                visit(x, y, row[x]);
        }
        surface->Unlock();
    }
    static uint32_t DrawPixel(TestApp& app, int px, int py)
    {
        // Also the result for a point outside the buffer, where it looks just like black. The scan
        // covers the whole buffer for one pixel, and the top byte is dropped, so results compare
        // directly with Pattern.
        uint32_t found = 0;
        ForEachDrawPixel(app, [&](int x, int y, uint32_t& pixel) {
            if (x == px && y == py)
                found = pixel & 0xFFFFFF;
        });
        return found;
    }
    // Callers keep x below 50 and y below 80, so each part fits its byte: at most 49 * 5 + 3 = 248
    // and 79 * 3 + 1 = 238. The low byte 0x40 means that no pattern pixel is black, and that none
    // passes for bright overlay text, which needs more than 0x80.
    static uint32_t Pattern(int x, int y) { return uint32_t(x * 5 + 3) << 16 | uint32_t(y * 3 + 1) << 8 | 0x40; }

    TestDisplay mScreen;
};

TEST_F(DebugScreenTest, F11WritesTheDrawBufferOpaqueAsTheNextNumberedPicture)
{
    auto app = MakeScreenApp();
    // The pattern leaves the top byte 0, so the opaque pixels expected in the file cannot simply
    // be copied from the buffer.
    ForEachDrawPixel(*app, [](int x, int y, uint32_t& pixel) { pixel = Pattern(x % 50, y % 80); });
    fs::path shots = mDataDir / "_screenshots";
    fs::create_directories(shots);
    // The files hold no real pictures, as only their names matter. The next number follows the
    // highest one, 12, and not the count of files, the first gap or the alphabetical order, in
    // which image3 would come last.
    for (const char* name : {"image3.png", "image12.png"})
        std::ofstream(shots / name) << "x";

    app->mTimeAccumulator = 90;
    Press(*app, {}, VK_F11);
    EXPECT_FALSE(WidgetsSaw(*app, VK_F11));
    EXPECT_EQ(app->mTimeAccumulator, 0);
    auto written = ImageLib::ReadPngImage((shots / "image13.png").string());
    ASSERT_TRUE(written);
    // The size has to match before the pixels are compared, because the loop below indexes mBits
    // with the application's width.
    ASSERT_EQ(written->mWidth, app->mWidth);
    ASSERT_EQ(written->mHeight, app->mHeight);
    int mismatches = 0;
    ForEachDrawPixel(*app, [&](int x, int y, uint32_t& pixel) {
        // Differences are counted and checked once, so a wrong picture gives one failure and not
        // one for each pixel.
        mismatches += written->mBits[y * app->mWidth + x] != (pixel | 0xFF000000u);
    });
    EXPECT_EQ(mismatches, 0);
    // The display has its draw buffer back.
    EXPECT_NE(app->mDDInterface->mDrawSurface, nullptr);
}

TEST_F(DebugScreenTest, ShiftF11ListsEveryImageOfTheSetWithItsSurfaceBytes)
{
    auto app = MakeScreenApp();
    std::vector<uint32_t> pixels(24 * 20, 0xFF336699);
    DDImage onSurface(app->mDDInterface);
    onSurface.SetPixels(pixels.data(), 24, 20, true);
    // Gives this image a display surface besides its pixels, while the second one below stays in
    // memory only. The dump has to tell the two apart.
    ASSERT_TRUE(onSurface.CreateSurfaceFromPixels());
    MemoryImage inMemory;
    inMemory.SetPixels(pixels.data(), 12, 10, true);

    Press(*app, {VK_SHIFT}, VK_F11);
    EXPECT_FALSE(WidgetsSaw(*app, VK_F11));
    std::ifstream in(mDataDir / "_dump" / "imagelist.html");
    std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t rows = 0;
    for (size_t at = page.find("<TR>\n"); at != std::string::npos; at = page.find("<TR>\n", at + 1))
        ++rows;
    // Equality holds only if the page has one table row for each registered image and no further
    // row, such as a heading, that begins the same way.
    EXPECT_EQ(rows, ImageRegistry::GetGlobal()->GetMemoryImageCount());
    size_t row = page.find("<TD ALIGN=RIGHT>24 x 20<BR>");
    ASSERT_NE(row, std::string::npos) << page;
    // Compares positions: the cell with 1,920 bytes, which is 24 * 20 pixels of 4 bytes, is to be
    // the first surface cell after this image's size. The in-memory image takes 12 * 10 * 4 = 480
    // bytes.
    EXPECT_EQ(page.find("<TD>DDSurface<BR>1,920</TD>"), page.find("<TD>DDSurface<BR>", row));
    EXPECT_NE(page.find("<TD ALIGN=RIGHT>12 x 10<BR>480 bytes</TD>"), std::string::npos);
}

TEST_F(DebugScreenTest, OverlaysSitInTheBottomRightCornerAfterTheWidgets)
{
    auto app = MakeScreenApp();
    app->mWidgets->mAlwaysDirty = true;
    // Painted before the overlay is drawn, so that every pixel outside it has a known value to be
    // compared with afterwards.
    ForEachDrawPixel(*app, [](int x, int y, uint32_t& pixel) { pixel = Pattern(x % 50, y % 80); });
    Press(*app, {}, VK_F3);
    app->mClock.Advance(2000);
    ASSERT_TRUE(app->Draw());

    MemoryImage* overlay = app->mDebugOverlays.GetOverlayImage();
    ASSERT_NE(overlay, nullptr);
    // The overlay keeps 10 pixels from both edges. Here left and top are its first column and row,
    // while right and bottom lie just past its last ones.
    int left = app->mWidth - overlay->GetWidth() - 10;
    int top = app->mHeight - overlay->GetHeight() - 10;
    int right = app->mWidth - 10;
    int bottom = app->mHeight - 10;
    int bright = 0; // pixels of the text
    int outsideChanged = 0;
    ForEachDrawPixel(*app, [&](int x, int y, uint32_t& pixel) {
        bool inside = x >= left && x < right && y >= top && y < bottom;
        if (inside)
            bright += (pixel & 0xFF) > 0x80;
        else
            outsideChanged += (pixel & 0xFFFFFF) != Pattern(x % 50, y % 80);
    });
    // Black in two opposite corners shows that the overlay covers its whole rectangle, since the
    // pattern is not black anywhere.
    EXPECT_EQ(DrawPixel(*app, left, top), 0u);
    EXPECT_EQ(DrawPixel(*app, right - 1, bottom - 1), 0u);
    EXPECT_GT(bright, 10) << "the text \"FPS: 0\"";
    EXPECT_EQ(outsideChanged, 0);

    // While a demo plays, its time left sits 5 pixels above, right-aligned with it.
    app->mPlaying = true;
    // Set along with mPlaying so that there is a time left to show. The positions below still use
    // `top` and `right` from the first overlay, so the second Draw must keep that overlay's
    // height.
    app->mDemoLength = 100000;
    app->mClock.Advance(2000);
    ASSERT_TRUE(app->Draw());
    MemoryImage* demoTime = app->mDebugOverlays.GetDemoTimeImage();
    ASSERT_NE(demoTime, nullptr);
    // The rows top - 5 to top - 1 form the gap, so the demo picture ends with row top - 6. The
    // checks below take a black pixel in that row and pattern pixels in row top - 5 and just above
    // the picture.
    int demoTop = top - 5 - demoTime->GetHeight();
    EXPECT_EQ(DrawPixel(*app, right - demoTime->GetWidth(), demoTop), 0u);
    EXPECT_EQ(DrawPixel(*app, right - 1, top - 6), 0u);
    EXPECT_EQ(DrawPixel(*app, right - 1, top - 5), Pattern((right - 1) % 50, (top - 5) % 80));
    EXPECT_EQ(DrawPixel(*app, right - 1, demoTop - 1), Pattern((right - 1) % 50, (demoTop - 1) % 80));
}

} // namespace
} // namespace Mivo::test
