// The SDL display's present path on SDL's dummy video driver: a frame that fills the window
// one to one goes into the window surface (converted where its format differs), later
// frames bring it up to date where they changed, and a frame that must be scaled goes
// through a renderer, which goes again once no scaling is needed.
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlWindowSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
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
        const SurfaceRect area{0, 0, width, height};
        SdlDisplayInstance().Present(mWindow, frame.data(), int32_t(width * sizeof(Pixel)), format, area,
                                     changed ? *changed : area);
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
    SdlDisplayInstance().Present(mWindow, wider.data(), int32_t((kWidth + 1) * sizeof(uint32_t)),
                                 PixelFormat::Rgb888(), SurfaceRect{1, 0, kWidth + 1, kHeight}, nothing);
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

} // namespace
} // namespace platform
