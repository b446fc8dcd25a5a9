/*
 * Checks the text and pictures of the debug overlays and the text of the video statistics. The
 * frame rate tests install a virtual clock before creating the overlays, so the elapsed time is
 * exact, while the demo time overlay is handed its time as an argument. Draw calls build on
 * earlier ones, so their order matters within a test.
 */
#include "framework/app/debug/DebugOverlays.h"
#include "framework/app/debug/VideoStats.h"
#include "framework/graphics/SysFont.h"
#include "framework/images/MemoryImage.h"
#include "platform/test/VirtualClock.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

TEST(DebugOverlays, FrameRateShowsZeroAfterAResetThenTheRoundedRateOfEachSecond)
{
    platform::InstallVirtualClock install;
    DebugOverlays overlays;
    overlays.ResetFrameRate();
    overlays.DrawFpsOverlay();
    EXPECT_EQ(overlays.GetOverlayText(), "FPS: 0");

    // These 44 frames take 880 ms, less than the second needed for a new rate, so the text stays
    // at 0.
    for (int frame = 0; frame < 44; ++frame) {
        install->Advance(20);
        overlays.DrawFpsOverlay();
        EXPECT_EQ(overlays.GetOverlayText(), "FPS: 0") << "frame " << frame;
    }
    install->Advance(320); // 45 frames in 1200 ms: 37.5 per second
    overlays.DrawFpsOverlay();
    EXPECT_EQ(overlays.GetOverlayText(), "FPS: 38");

    // One frame in 1000 ms gives 1, which shows that the count started over after the last rate.
    install->Advance(1000);
    overlays.DrawFpsOverlay();
    EXPECT_EQ(overlays.GetOverlayText(), "FPS: 1");
}

TEST(DebugOverlays, MouseAndFrameRateShareOneBlackPictureOfOneLine)
{
    platform::InstallVirtualClock install;
    DebugOverlays overlays;
    overlays.DrawMouseOverlay(12, -3);
    EXPECT_EQ(overlays.GetOverlayText(), "12,-3");
    MemoryImage* picture = overlays.GetOverlayImage();
    ASSERT_NE(picture, nullptr);
    SysFont font("Tahoma", 8);
    EXPECT_EQ(picture->GetWidth(), 50);
    EXPECT_EQ(picture->GetHeight(), font.GetHeight() + 4);
    EXPECT_TRUE(picture->mVolatile);
    EXPECT_EQ(picture->GetPixels()[0], 0xFF000000u);

    overlays.ResetFrameRate();
    overlays.DrawFpsOverlay();
    // The same object is drawn on again, so the pointer taken earlier still refers to the current
    // overlay.
    EXPECT_EQ(overlays.GetOverlayImage(), picture);
    EXPECT_EQ(overlays.GetOverlayText(), "FPS: 0");
}

TEST(DebugOverlays, DemoTimeRedrawsAtMostOncePerSecondOfPlaybackSpeed)
{
    DebugOverlays overlays;
    // 400,000 updates of 10 ms, 100 played: 3,999,000 ms left.
    overlays.DrawDemoTimeOverlay(400000, 100, 10, 1.0, 5000);
    EXPECT_EQ(overlays.GetDemoTimeText(), "01:06:39");
    // The time left is now 01:06:38, but only 999 ms have passed at normal speed, so the old text
    // stays.
    overlays.DrawDemoTimeOverlay(400000, 200, 10, 1.0, 5999);
    EXPECT_EQ(overlays.GetDemoTimeText(), "01:06:39");
    // At speed 4, the 250 ms since the last redraw at 5000 count as a full second. The skipped
    // call at 5999 did not move that mark.
    overlays.DrawDemoTimeOverlay(400000, 200, 10, 4.0, 5250);
    EXPECT_EQ(overlays.GetDemoTimeText(), "01:06:38");
    EXPECT_NE(overlays.GetDemoTimeImage(), overlays.GetOverlayImage());
}

TEST(VideoStats, ListsModeCountsAndMemoryInKilobytes)
{
    VideoStats stats;
    stats.is3D = true;
    stats.support = ThreeDSupport::Supported;
    stats.images = 412;
    stats.sounds = 57;
    // Video memory is printed as used/total: 64 MB less 16 MB free is 49,152 KB. The odd 512 bytes
    // below are dropped when converting to kilobytes.
    stats.videoMemoryTotal = 64 * 1024 * 1024;
    stats.videoMemoryFree = 16 * 1024 * 1024;
    stats.textureBytes = 3 * 1024 * 1024 + 512;
    stats.formatImages[0] = 10;
    stats.formatBytes[0] = 2 * 1024 * 1024;
    stats.formatImages[3] = 2;
    stats.formatBytes[3] = 1024 * 1024 + 512;
    EXPECT_EQ(FormatVideoStats(stats), "3D-Mode is On (3D is Supported on this system)\r\n\r\n"
                                       "Num Images: 412\r\n"
                                       "Num Sounds: 57\r\n"
                                       "Video Memory: 49,152/65,536 KB\r\n"
                                       "Texture Memory: 3,072 KB\r\n"
                                       "A8R8G8B8: 10 - 2,048 KB\r\n"
                                       "A4R4G4B4: 0 - 0 KB\r\n"
                                       "R5G6B5: 0 - 0 KB\r\n"
                                       "Palette8: 2 - 1,024 KB\r\n");
    EXPECT_EQ(FormatVideoStats({}).substr(0, 48), "3D-Mode is Off (3D is Unsupported on this system");
}

} // namespace
} // namespace Mivo
