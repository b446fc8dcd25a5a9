// The SDL display's present path on SDL's dummy video driver: a frame that fills the window
// one to one goes into the window surface (converted where its format differs), later
// frames bring it up to date where they changed, a frame that must be scaled goes through a
// renderer, as does every frame of a window a 3D device draws in, and the renderer goes again
// once no scaling is needed and no 3D device is left; only frames asked to come at the
// vertical blank have the renderer wait for it. A full-screen window shows only once the
// display has set it up.
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlWindowSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace platform {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

class SdlDisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

    SdlDisplayTest()
    {
        WindowDesc desc;
        desc.width = kWidth;
        desc.height = kHeight;
        mWindow = ActiveWindowSystem().CreateWindow(desc);
    }
    ~SdlDisplayTest() override { ActiveWindowSystem().DestroyWindow(mWindow); }

    SDL_Window* Native() const { return SdlWindowOf(mWindow); }

    // Presents the frame, told that `changed` (all of it by default) may differ from the last.
    template <typename Pixel>
    void Present(const std::vector<Pixel>& frame, const PixelFormat& format, int width = kWidth, int height = kHeight,
                 const SurfaceRect* changed = nullptr)
    {
        PresentedFrame presented;
        presented.pixels = frame.data();
        presented.pitch = int32_t(width * sizeof(Pixel));
        presented.format = format;
        presented.picture = presented.area = {0, 0, width, height};
        presented.changed = changed ? *changed : presented.area;
        SdlDisplayInstance().Present(mWindow, presented);
    }

    // The window surface's pixel as 0xRRGGBB.
    uint32_t Shown(int x, int y) const
    {
        SDL_Surface* surface = SDL_GetWindowSurface(Native());
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + ptrdiff_t(y) * surface->pitch;
        uint8_t r = 0;
        uint8_t g = 0;
        uint8_t b = 0;
        SDL_GetRGB(reinterpret_cast<const uint32_t*>(row)[x], surface->format, &r, &g, &b);
        return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    }

    // Each channel within `tolerance` of the frame's (SDL widens 5- and 6-bit channels by
    // its own rounding).
    void ExpectShown(const std::vector<uint32_t>& frame, int tolerance = 0) const
    {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t shown = Shown(x, y);
                const uint32_t wanted = frame[size_t(y * kWidth + x)];
                for (int shift = 0; shift < 24; shift += 8)
                    ASSERT_LE(std::abs(int(shown >> shift & 0xFF) - int(wanted >> shift & 0xFF)), tolerance)
                        << std::hex << shown << " for " << wanted << " at " << std::dec << x << "," << y;
            }
        }
    }

    // Draw surfaces of the display in software and with 3D on, a render target of the
    // device's 3D renderer.
    static constexpr uint32_t kSoftware = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    static constexpr uint32_t k3D = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;

    // One frame as the display presents it on the window with a device of its own, which then
    // goes: a primary clipped to the window, a draw surface of `drawCaps` filled row by row
    // with `rowColor(y)`, copied onto the primary. True when the frame went through the
    // window's renderer.
    bool PresentThroughNewDevice(uint32_t drawCaps, const std::function<uint32_t(int)>& rowColor)
    {
        const ScreenRect client = ActiveWindowSystem().GetClientRect(mWindow);
        const SurfaceRect dest{client.left, client.top, client.right, client.bottom};
        DisplayDevice* device = nullptr;
        EXPECT_EQ(SdlDisplayInstance().CreateDevice(&device, mWindow), DD_OK);
        if (!device)
            return false;
        EXPECT_EQ(device->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);
        SurfaceDesc desc;
        desc.caps = DDSCAPS_PRIMARYSURFACE;
        DisplaySurface* primary = nullptr;
        EXPECT_EQ(device->CreateSurface(desc, &primary), DD_OK);
        DisplayClipper* clipper = nullptr;
        EXPECT_EQ(device->CreateClipper(&clipper), DD_OK);
        clipper->SetWindow(mWindow);
        primary->SetClipper(clipper);
        clipper->Release();
        desc.caps = drawCaps;
        desc.width = kWidth;
        desc.height = kHeight;
        DisplaySurface* draw = nullptr;
        EXPECT_EQ(device->CreateSurface(desc, &draw), DD_OK);
        EXPECT_EQ(draw->Lock(desc, DDLOCK_WAIT | DDLOCK_WRITEONLY), DD_OK);
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(desc.bits) + y * desc.pitch);
            std::fill(row, row + kWidth, rowColor(y));
        }
        EXPECT_EQ(draw->Unlock(), DD_OK);
        EXPECT_EQ(primary->Blt(&dest, draw, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        const bool viaRenderer = SDL_GetRenderer(Native()) != nullptr;
        draw->Release();
        primary->Release();
        device->Release();
        return viaRenderer;
    }

    WindowHandle mWindow = 0;
};

TEST_F(SdlDisplayTest, FramesAtTheWindowsSizeGoIntoItsSurfaceAndLaterOnesWhereTheyChanged)
{
    ASSERT_NE(Native(), nullptr);
    std::vector<uint32_t> frame(size_t(kWidth) * kHeight);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = uint32_t(i * 0x010203u) & 0xFFFFFF;
    Present(frame, PixelFormat::Rgb888());
    EXPECT_EQ(SDL_GetRenderer(Native()), nullptr);
    ExpectShown(frame);

    // A change in the middle of one row, one at a row's ends, and rows apart.
    for (const int at : {5 * kWidth + 30, 6 * kWidth, 7 * kWidth - 1, 40 * kWidth + 2}) {
        frame[size_t(at)] ^= 0xFFFFFF;
        Present(frame, PixelFormat::Rgb888());
        ExpectShown(frame);
    }
}

// Only the rows the primary names as changed are compared; a frame that shows another part
// of the primary is sent whole.
TEST_F(SdlDisplayTest, OnlyTheChangedRowsAreLookedAt)
{
    ASSERT_NE(Native(), nullptr);
    std::vector<uint32_t> frame(size_t(kWidth) * kHeight, 0x102030);
    Present(frame, PixelFormat::Rgb888());
    frame[size_t(3 * kWidth + 4)] = 0xFFFFFF;
    frame[size_t(30 * kWidth + 4)] = 0xFFFFFF;
    const SurfaceRect rowsAbove{0, 0, kWidth, 10};
    Present(frame, PixelFormat::Rgb888(), kWidth, kHeight, &rowsAbove);
    EXPECT_EQ(Shown(4, 3), 0xFFFFFFu);
    EXPECT_EQ(Shown(4, 30), 0x102030u);

    const SurfaceRect nothing;
    Present(frame, PixelFormat::Rgb888(), kWidth, kHeight, &nothing);
    EXPECT_EQ(Shown(4, 30), 0x102030u);
    std::vector<uint32_t> wider(size_t(kWidth + 1) * kHeight, 0x102030);
    wider[size_t(30 * (kWidth + 1) + 4)] = 0xFFFFFF;
    PresentedFrame shifted;
    shifted.pixels = wider.data();
    shifted.pitch = int32_t((kWidth + 1) * sizeof(uint32_t));
    shifted.format = PixelFormat::Rgb888();
    shifted.picture = shifted.area = {1, 0, kWidth + 1, kHeight};
    SdlDisplayInstance().Present(mWindow, shifted);
    EXPECT_EQ(Shown(3, 30), 0xFFFFFFu);
}

TEST_F(SdlDisplayTest, A16BitFrameIsConvertedIntoTheSurface)
{
    ASSERT_NE(Native(), nullptr);
    std::vector<uint16_t> frame(size_t(kWidth) * kHeight, 0xF800);
    std::vector<uint32_t> expected(frame.size(), 0xFF0000);
    frame[100] = 0x07E0;
    expected[100] = 0x00FF00;
    Present(frame, PixelFormat::Rgb565());
    ExpectShown(expected, 3);
    frame[100] = 0x001F;
    expected[100] = 0x0000FF;
    Present(frame, PixelFormat::Rgb565());
    ExpectShown(expected, 3);
}

TEST_F(SdlDisplayTest, AFrameToScaleGoesThroughARendererThatGoesOnceTheSizesMatchAgain)
{
    ASSERT_NE(Native(), nullptr);
    std::vector<uint32_t> small(size_t(kWidth / 2) * (kHeight / 2), 0x00FF00);
    Present(small, PixelFormat::Rgb888(), kWidth / 2, kHeight / 2);
    EXPECT_NE(SDL_GetRenderer(Native()), nullptr);

    std::vector<uint32_t> frame(size_t(kWidth) * kHeight, 0x123456);
    Present(frame, PixelFormat::Rgb888());
    EXPECT_EQ(SDL_GetRenderer(Native()), nullptr);
    ExpectShown(frame);
}

// A window partly off the desktop: the part of its picture on the primary lands one to one
// at its own place in the window surface, off the right and bottom edges as off the left
// and top ones, and later frames update it there.
TEST_F(SdlDisplayTest, APictureReachingPastThePrimaryShowsItsPartAtItsPlace)
{
    ASSERT_NE(Native(), nullptr);
    constexpr int kPrimaryWidth = 100;
    constexpr int kPrimaryHeight = 60;
    std::vector<uint32_t> primary(size_t(kPrimaryWidth) * kPrimaryHeight);
    for (int y = 0; y < kPrimaryHeight; ++y)
        for (int x = 0; x < kPrimaryWidth; ++x)
            primary[size_t(y * kPrimaryWidth + x)] = uint32_t(x << 16 | y << 8 | 0x80);
    struct Case {
        int left, top; // the window's client area on the primary
    };
    for (const Case& c : {Case{60, 20}, Case{-10, -5}}) {
        PresentedFrame frame;
        frame.pixels = primary.data();
        frame.pitch = kPrimaryWidth * 4;
        frame.format = PixelFormat::Rgb888();
        frame.picture = {c.left, c.top, c.left + kWidth, c.top + kHeight};
        frame.area = {std::max(c.left, 0), std::max(c.top, 0), std::min(c.left + kWidth, kPrimaryWidth),
                      std::min(c.top + kHeight, kPrimaryHeight)};
        frame.changed = {0, 0, kPrimaryWidth, kPrimaryHeight};
        const auto expectShown = [&] {
            for (int y = frame.area.top; y < frame.area.bottom; ++y)
                for (int x = frame.area.left; x < frame.area.right; ++x)
                    ASSERT_EQ(Shown(x - c.left, y - c.top), primary[size_t(y * kPrimaryWidth + x)])
                        << "primary " << x << "," << y << " in the window at " << c.left << "," << c.top;
        };
        SdlDisplayInstance().Present(mWindow, frame);
        EXPECT_EQ(SDL_GetRenderer(Native()), nullptr) << "one to one, not scaled";
        expectShown();

        const int x = frame.area.right - 1;
        const int y = frame.area.bottom - 1;
        primary[size_t(y * kPrimaryWidth + x)] ^= 0xFFFFFF;
        frame.changed = {x, y, x + 1, y + 1};
        SdlDisplayInstance().Present(mWindow, frame);
        expectShown();
    }
}

// The renderer is asked for vsync for a frame to come at the vertical blank and not for one
// to come at once; the display then answers that such frames wait for the blank. A frame in
// the window surface, which cannot wait, leaves them to the simulated beam.
TEST_F(SdlDisplayTest, OnlyFramesAskedToComeAtTheBlankHaveTheRendererWait)
{
    ASSERT_NE(Native(), nullptr);
    EXPECT_FALSE(SdlDisplayInstance().PresentWaitsForBlank(mWindow)) << "nothing presented yet";
    std::vector<uint32_t> small(size_t(kWidth / 2) * (kHeight / 2), 0x00FF00);
    const auto presentScaled = [&](bool atBlank) {
        PresentedFrame frame;
        frame.pixels = small.data();
        frame.pitch = int32_t(kWidth / 2 * sizeof(uint32_t));
        frame.format = PixelFormat::Rgb888();
        frame.picture = frame.area = frame.changed = {0, 0, kWidth / 2, kHeight / 2};
        frame.atBlank = atBlank;
        SdlDisplayInstance().Present(mWindow, frame);
        SDL_RendererInfo info{};
        EXPECT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(Native()), &info), 0);
        return (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    };
    for (const bool atBlank : {false, true, false}) {
        EXPECT_EQ(presentScaled(atBlank), atBlank);
        EXPECT_TRUE(SdlDisplayInstance().PresentWaitsForBlank(mWindow));
    }

    std::vector<uint32_t> frame(size_t(kWidth) * kHeight, 0x123456);
    Present(frame, PixelFormat::Rgb888());
    EXPECT_FALSE(SdlDisplayInstance().PresentWaitsForBlank(mWindow));
}

// The display made again on the same window, as a switch of 3D does: the new primary's first
// frame shows whole, its rows of zero included, whatever the old primary left in the window.
TEST_F(SdlDisplayTest, ANewPrimaryOnTheSameWindowShowsItsWholeFirstFrame)
{
    ASSERT_NE(Native(), nullptr);
    PresentThroughNewDevice(kSoftware, [](int) { return 0x204060u; });
    PresentThroughNewDevice(kSoftware, [](int y) { return y == 10 ? 0xFFFFFFu : 0u; });
    for (int y = 0; y < kHeight; ++y)
        ASSERT_EQ(Shown(7, y), y == 10 ? 0xFFFFFFu : 0u) << "row " << y;
}

// While a 3D device draws in the window its frames go through the window's renderer. Once
// the device is gone (3D switched off, the display made again in software), no renderer
// remains and the frames go to the window surface, as at a start in software.
TEST_F(SdlDisplayTest, OnceTheWindowsThreeDDeviceIsGoneFramesGoToItsSurface)
{
    ASSERT_NE(Native(), nullptr);
    EXPECT_TRUE(PresentThroughNewDevice(k3D, [](int) { return 0x204060u; }));
    EXPECT_FALSE(PresentThroughNewDevice(kSoftware, [](int y) { return y < 20 ? 0x123456u : 0x654321u; }));
    EXPECT_EQ(SDL_GetRenderer(Native()), nullptr);
    for (int y = 0; y < kHeight; ++y)
        ASSERT_EQ(Shown(7, y), y < 20 ? 0x123456u : 0x654321u) << "row " << y;
}

TEST_F(SdlDisplayTest, ThePointerMapsThroughTheScalingWhileTheRendererDrawsElsewhere)
{
    ASSERT_NE(Native(), nullptr);
    // 32 x 32 shown in 64 x 48: scaled by 1.5 into the columns 8 to 56, bars beside it.
    std::vector<uint32_t> small(size_t(32) * 32, 0x00FF00);
    Present(small, PixelFormat::Rgb888(), 32, 32);
    SDL_Renderer* renderer = SDL_GetRenderer(Native());
    ASSERT_NE(renderer, nullptr);
    // A 3D renderer keeps its texture as the target between frames, when the pointer is read.
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 16, 16);
    ASSERT_EQ(SDL_SetRenderTarget(renderer, target), 0);

    struct Case {
        int x, y, pictureX, pictureY;
    };
    for (const Case& c : {Case{8, 0, 0, 0}, Case{23, 30, 10, 20}, Case{55, 47, 31, 31}, Case{2, 5, -4, 3}}) {
        int x = c.x;
        int y = c.y;
        EXPECT_TRUE(SdlDisplayWindowToPicture(Native(), x, y));
        EXPECT_EQ(x, c.pictureX) << c.x;
        EXPECT_EQ(y, c.pictureY) << c.y;
    }

    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(target);
    // One to one again: the window's pixels are the picture's.
    std::vector<uint32_t> frame(size_t(kWidth) * kHeight, 0x123456);
    Present(frame, PixelFormat::Rgb888());
    int x = 23;
    int y = 30;
    EXPECT_FALSE(SdlDisplayWindowToPicture(Native(), x, y));
    EXPECT_EQ(x, 23);
}

// SDL makes a window a new native window when a renderer of another kind is made for it; a
// player would see that as a second window, so a full-screen window must not show before
// its renderer is there. It shows at its first show command, and entering full screen makes
// the renderer a picture to scale needs; a picture of the screen's size needs none.
TEST(SdlFullScreenWindowTest, ShowsAtItsShowCommandWithTheRendererItsScaledPictureNeeds)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    DisplayBackend& display = SdlDisplayInstance(); // starts SDL's video
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    for (const bool scaled : {true, false}) {
        WindowDesc desc;
        desc.kind = WindowKind::FullScreen;
        desc.width = scaled ? screen.w / 2 : screen.w;
        desc.height = scaled ? screen.h / 2 : screen.h;
        const WindowHandle window = ActiveWindowSystem().CreateWindow(desc);
        SDL_Window* native = SdlWindowOf(window);
        ASSERT_NE(native, nullptr);
        EXPECT_FALSE(SDL_GetWindowFlags(native) & SDL_WINDOW_SHOWN) << scaled;

        ASSERT_EQ(display.EnterFullScreen(window, desc.width, desc.height, 32), DD_OK);
        EXPECT_EQ(SDL_GetRenderer(native) != nullptr, scaled);
        EXPECT_FALSE(SDL_GetWindowFlags(native) & SDL_WINDOW_SHOWN) << scaled;

        ActiveWindowSystem().ShowWindow(window, SW_SHOW);
        EXPECT_TRUE(SDL_GetWindowFlags(native) & SDL_WINDOW_SHOWN) << scaled;
        display.LeaveFullScreen();
        ActiveWindowSystem().DestroyWindow(window);
    }
}

} // namespace
} // namespace platform
