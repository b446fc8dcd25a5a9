#pragma once
// The corner overlays of the debug keys: the frame rate ("FPS: %d"), the mouse position
// ("%d,%d") and, while a demo plays, the demo time still to run ("%02d:%02d:%02d"). Each
// overlay is a small opaque picture 50 pixels wide and one line of the 8-point "Tahoma"
// face (+4 pixels) high, redrawn white on black when its text is due; the application
// draws the pictures in the bottom-right corner after the widgets.
//
// The frame-rate and mouse overlays share one picture; the demo time has its own. Pictures
// and fonts are made on first use and owned here. The application makes the pictures on the
// display, whose system font draws only there; without a maker they are memory images.
//
// Threads: main thread, inside the draw step.

#include "framework/common/HighResTimer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Mivo {

class MemoryImage;
class SysFont;

// Makes an overlay picture of `width` x `height`, set up as `SetUpImage` does.
using OverlayImageMaker = std::function<std::unique_ptr<MemoryImage>(int width, int height)>;

class DebugOverlays {
public:
    explicit DebugOverlays(OverlayImageMaker makeImage = nullptr);
    ~DebugOverlays();
    DebugOverlays(const DebugOverlays&) = delete;
    DebugOverlays& operator=(const DebugOverlays&) = delete;

    // The overlays were just switched on: the next frame-rate overlay shows 0 and a new
    // one-second window starts.
    void ResetFrameRate();

    // Counts a frame; at least once a second (or after a reset) redraws the frame rate of
    // the window that ended, rounded.
    void DrawFpsOverlay();
    // Redraws the mouse position on every call.
    void DrawMouseOverlay(int x, int y);
    // Redraws the time left, (demoLength - updateCount) updates of `updatePeriodMs`, when
    // at least 1000 / speed ms of `tickNow` have passed since its last redraw.
    void DrawDemoTimeOverlay(int demoLength, int updateCount, int updatePeriodMs, double speed, uint32_t tickNow);

    // Blank, opaque and redrawn often: what every overlay picture starts as.
    static void SetUpImage(MemoryImage& image, int width, int height);
    // Deletes both pictures (before the display they live on goes); they are made again
    // when next needed.
    void FreeImages();

    // The pictures, null until their overlay first ran.
    MemoryImage* GetOverlayImage() const { return mOverlayImage.get(); }
    MemoryImage* GetDemoTimeImage() const { return mDemoTimeImage.get(); }
    // The texts last drawn into them.
    const std::string& GetOverlayText() const { return mOverlayText; }
    const std::string& GetDemoTimeText() const { return mDemoTimeText; }

private:
    // Makes the picture on first use, then draws `text` white on black with `font`.
    void Redraw(std::unique_ptr<MemoryImage>& image, std::unique_ptr<SysFont>& font, const std::string& text);

    OverlayImageMaker mMakeImage;
    std::unique_ptr<MemoryImage> mOverlayImage;
    std::unique_ptr<MemoryImage> mDemoTimeImage;
    std::unique_ptr<SysFont> mFpsFont;
    std::unique_ptr<SysFont> mMouseFont;
    std::unique_ptr<SysFont> mDemoTimeFont;
    std::string mOverlayText;
    std::string mDemoTimeText;

    HighResTimer mFrameTimer;
    int mFrames = 0;
    int mFramesPerSecond = 0;
    bool mResetFrameRate = false;
    uint32_t mLastDemoTimeDraw = 0;
};

} // namespace Mivo
