/*
 * Draws short debug texts into small memory pictures and counts the frames between frame-rate
 * updates. Each draw method checks whether its text is due, formats it, makes its font on first
 * use and passes both to Redraw, which makes the picture if needed and paints it afresh. The frame
 * rate and the mouse position share one picture and one text, so whichever was drawn last is what
 * shows.
 */
#include "framework/app/debug/DebugOverlays.h"

#include "framework/common/Strings.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"
#include "framework/images/MemoryImage.h"

namespace Mivo {

namespace {

constexpr int kOverlayWidth = 50;

std::unique_ptr<SysFont> MakeOverlayFont()
{
    return std::make_unique<SysFont>("Tahoma", 8);
}

} // namespace

DebugOverlays::DebugOverlays(OverlayImageMaker makeImage)
    : mMakeImage(std::move(makeImage))
{
}

DebugOverlays::~DebugOverlays() = default;

void DebugOverlays::SetUpImage(MemoryImage& image, int width, int height)
{
    image.CreateBlank(width, height);
    image.ForceAlphaFlags(false, false);
    image.SetVolatile(true);
}

void DebugOverlays::FreeImages()
{
    mOverlayImage.reset();
    mDemoTimeImage.reset();
}

void DebugOverlays::ResetFrameRate()
{
    mFrameTimer.Start();
    mFrames = 0;
    mFramesPerSecond = 0;
    mResetFrameRate = true;
}

void DebugOverlays::DrawFpsOverlay()
{
    ++mFrames;
    // A pending reset skips the wait, so the first frame after ResetFrameRate draws 0 at once.
    if (mFrameTimer.GetElapsed() < 1000.0 && !mResetFrameRate)
        return;
    mFrameTimer.Stop();
    if (mResetFrameRate) {
        mFramesPerSecond = 0;
        mResetFrameRate = false;
    } else {
        // 60 frames in 1010 ms give 59.4, and adding 0.5 before the cut to int rounds that to 59.
        mFramesPerSecond = int(mFrames * 1000 / mFrameTimer.GetElapsed() + 0.5);
    }
    mFrameTimer.Start();
    mFrames = 0;
    if (!mFpsFont)
        mFpsFont = MakeOverlayFont();
    mOverlayText = FormatString("FPS: %d", mFramesPerSecond);
    Redraw(mOverlayImage, mFpsFont, mOverlayText);
}

void DebugOverlays::DrawMouseOverlay(int x, int y)
{
    if (!mMouseFont)
        mMouseFont = MakeOverlayFont();
    mOverlayText = FormatString("%d,%d", x, y);
    Redraw(mOverlayImage, mMouseFont, mOverlayText);
}

void DebugOverlays::DrawDemoTimeOverlay(int demoLength, int updateCount, int updatePeriodMs, double speed,
                                        uint32_t tickNow)
{
    // Unsigned subtraction keeps the interval right when the tick counter wraps; at speed 2 the
    // wait is 500 ms. With no picture yet it draws at once.
    if (mDemoTimeImage && double(tickNow - mLastDemoTimeDraw) < 1000.0 / speed)
        return;
    mLastDemoTimeDraw = tickNow;
    int left = (demoLength - updateCount) * updatePeriodMs;
    // 6100 updates left at 10 ms each are 61000 ms, shown as 00:01:01.
    mDemoTimeText = FormatString("%02d:%02d:%02d", left / 3600000, left / 60000 % 60, left / 1000 % 60);
    if (!mDemoTimeFont)
        mDemoTimeFont = MakeOverlayFont();
    Redraw(mDemoTimeImage, mDemoTimeFont, mDemoTimeText);
}

void DebugOverlays::Redraw(std::unique_ptr<MemoryImage>& image, std::unique_ptr<SysFont>& font,
                           const std::string& text)
{
    if (!image) {
        int height = font->GetHeight() + 4;
        if (mMakeImage) {
            image = mMakeImage(kOverlayWidth, height);
        } else {
            image = std::make_unique<MemoryImage>();
            SetUpImage(*image, kOverlayWidth, height);
        }
    }
    Graphics g(image.get());
    g.SetFont(font.get());
    g.SetColor(Color(0, 0, 0));
    // Clears the whole picture, so nothing of a longer earlier text remains.
    g.FillRect(0, 0, image->GetWidth(), image->GetHeight());
    g.SetColor(Color(0xFFFFFF));
    g.DrawString(StringToWString(text), 2, font->GetAscent());
    ++image->mChangeCount;
}

} // namespace Mivo
