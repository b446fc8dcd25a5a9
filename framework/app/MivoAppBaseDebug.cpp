// The developer tools of the application object: the debug keys, the corner overlays, the
// screenshot, the image dump, the video statistics and the debug text of the crash report.
//
// Debug keys reach `DebugKeyDown` only while the Ctrl+Alt+D switch is on, or during demo
// playback, where every key-down goes there directly (MivoAppBaseInput.cpp).
#include "framework/app/MivoAppBase.h"

#include "framework/app/debug/ImageDump.h"
#include "framework/app/debug/ModVal.h"
#include "framework/app/debug/Profiler.h"
#include "framework/app/debug/Screenshots.h"
#include "framework/app/debug/VideoStats.h"
#include "framework/common/Strings.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/TextureData.h"
#include "framework/images/DDImage.h"
#include "framework/images/ImageRegistry.h"
#include "framework/images/MemoryImage.h"
#include "framework/sound/DSoundManager.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/Renderer3D.h"
#include "platform/SystemSound.h"

#include <mutex>

namespace Mivo {

using namespace platform;

namespace {

// The confirmation sound of the debug switch and of a successful re-parse, in the program's
// folder.
constexpr const char* kDebugSound = "sounds\\menucommand.wav";
// Gap between the overlay pictures and the screen's right and bottom edges.
constexpr int kOverlayMargin = 10;
// Gap between the demo-time picture and the overlay picture below it.
constexpr int kOverlayGap = 5;

std::string ClockText(uint32_t ms)
{
    return FormatString("%02d:%02d:%02d", int(ms / 3600000), int(ms / 60000 % 60), int(ms / 1000 % 60));
}

// The bytes of an image that only the display knows: its surface and its 3D textures.
void AddDisplayBytes(const MemoryImage& image, ImageDumpRow& row)
{
    auto* surfaceImage = dynamic_cast<const DDImage*>(&image);
    if (surfaceImage && surfaceImage->HasSurface())
        row.surface = int64_t(image.GetWidth()) * image.GetHeight() * 4;
    if (image.mTextureSet) {
        row.texture = image.mTextureSet->mTextureBytes;
        row.textureFormat = image.mTextureSet->mFormat;
    }
}

// The line of the video statistics that a texture format code counts in; -1 for none.
int TextureFormatLine(int format)
{
    switch (format) {
    case platform::kTexA8R8G8B8: return 0;
    case platform::kTexA4R4G4B4: return 1;
    case platform::kTexR5G6B5: return 2;
    case platform::kTexPal8: return 3;
    default: return -1;
    }
}

// The image count and texture figures of the video statistics.
void CountImages(VideoStats& stats)
{
    ImageRegistry* registry = ImageRegistry::GetGlobal();
    std::lock_guard lock(registry->GetImageLock());
    std::vector<MemoryImage*> images = registry->GetMemoryImages();
    stats.images = int(images.size());
    for (MemoryImage* image : images) {
        ImageDumpRow row;
        AddDisplayBytes(*image, row);
        stats.textureBytes += row.texture;
        int line = TextureFormatLine(row.textureFormat);
        if (line >= 0) {
            ++stats.formatImages[line];
            stats.formatBytes[line] += row.texture;
        }
    }
}

} // namespace

void MivoAppBase::ToggleDebugKeys()
{
    PlaySystemSound(kDebugSound);
    mDebugKeysEnabled = !mDebugKeysEnabled;
}

bool MivoAppBase::DebugKeyDown(int key)
{
    const auto& keys = mWidgetManager->mKeyDown;
    bool shift = keys[VK_SHIFT] != 0;
    bool ctrl = keys[VK_CONTROL] != 0;
    bool alt = keys[VK_MENU] != 0;
    switch (key) {
    case VK_F2:
        ToggleProfiler();
        return false;
    case VK_F3:
        ToggleOverlays(shift);
        return false;
    case VK_F8:
        if (shift)
            Toggle3D();
        else
            ShowVideoStats();
        return true;
    case VK_F10:
        if (ctrl)
            mSpeed = mSpeed == 0.25 ? 1.0 : 0.25;
        else if (shift)
            ResumeNormalTiming();
        else
            mStepMode = 1;
        return true;
    case VK_F11:
        if (shift)
            DumpImages();
        else
            TakeScreenshot();
        return true;
    case 'R':
        if (alt)
            ReparseTunables();
        return false;
    default:
        return false;
    }
}

void MivoAppBase::ToggleProfiler()
{
    if (IsProfilerRunning()) {
        StopProfiler();
        MessageBoxPopup(GetProfileReport(), std::string("Perf Results"), MB_OK);
    } else {
        StartProfiler();
    }
    ResetTimeAccumulator();
}

void MivoAppBase::ToggleOverlays(bool nextMode)
{
    if (nextMode) {
        mOverlayMode = (mOverlayMode + 1) % 2;
        mOverlaysOn = true;
    } else {
        mOverlaysOn = !mOverlaysOn;
    }
    mWidgetManager->InvalidateAll();
    if (mOverlaysOn)
        mDebugOverlays.ResetFrameRate();
}

void MivoAppBase::Toggle3D()
{
    if (!mDDInterface)
        return;
    SwitchDisplay(!mDDInterface->mIs3D, true);
    MessageBoxPopup(FormatString("3D-Mode: %s", mDDInterface->mIs3D ? "ON" : "OFF"), std::string("Mode Switch"),
                    MB_OK);
}

void MivoAppBase::ResumeNormalTiming()
{
    mStepMode = 0;
    ResetTimeAccumulator();
}

void MivoAppBase::ReparseTunables()
{
    if (ReparseModValues())
        PlaySystemSound(kDebugSound);
    else
        mWidgetManager->mKeyDown.fill(0);
}

void MivoAppBase::TakeScreenshot()
{
    if (!mDDInterface || !mDDInterface->mDrawSurface)
        return;
    // The surface is lent to an image of its own; while it is, the display does not count
    // it as its draw surface, so that the image reads it as a plain surface even in 3D.
    platform::DisplaySurface* surface = mDDInterface->mDrawSurface;
    mDDInterface->mDrawSurface = nullptr;
    std::string written;
    {
        DDImage lent(mDDInterface);
        lent.SetSurface(surface);
        written = Mivo::TakeScreenshot(&lent);
        lent.ReleaseSurface();
    }
    mDDInterface->mDrawSurface = surface;
    if (!written.empty())
        ResetTimeAccumulator();
}

void MivoAppBase::DumpImages()
{
    ImageRegistry* registry = ImageRegistry::GetGlobal();
    std::lock_guard lock(registry->GetImageLock());
    Mivo::DumpImages(registry->GetMemoryImages(), AddDisplayBytes);
}

void MivoAppBase::ShowVideoStats()
{
    VideoStats stats;
    stats.is3D = mDDInterface && mDDInterface->mIs3D;
    if (IsHardwareRenderingRecommended())
        stats.support = ThreeDSupport::Recommended;
    else if (IsHardwareRenderingSupported())
        stats.support = ThreeDSupport::Supported;
    CountImages(stats);
    stats.sounds = mSoundManager ? mSoundManager->CountSounds() : 0;
    MessageBoxPopup(FormatVideoStats(stats), std::string("Video Stats"), MB_OK);
}

void MivoAppBase::DrawFpsOverlay() { mDebugOverlays.DrawFpsOverlay(); }

void MivoAppBase::DrawMouseOverlay(int x, int y) { mDebugOverlays.DrawMouseOverlay(x, y); }

void MivoAppBase::DrawDemoTimeOverlay()
{
    mDebugOverlays.DrawDemoTimeOverlay(mDemoLength, mUpdateCount, mUpdatePeriod, mSpeed, GetTickCount());
}

void MivoAppBase::PrepareDebugOverlays()
{
    if (!mOverlaysOn)
        return;
    if (mOverlayMode == 0)
        DrawFpsOverlay();
    else if (mOverlayMode == 1)
        DrawMouseOverlay(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
    if (mPlaying)
        DrawDemoTimeOverlay();
}

OverlayImageMaker MivoAppBase::OverlayImageMakerOf(MivoAppBase* app)
{
    return [app](int width, int height) { return app->MakeOverlayImage(width, height); };
}

std::unique_ptr<MemoryImage> MivoAppBase::MakeOverlayImage(int width, int height)
{
    if (!mDDInterface) {
        auto image = std::make_unique<MemoryImage>();
        DebugOverlays::SetUpImage(*image, width, height);
        return image;
    }
    // The surface becomes the picture's only copy.
    auto image = std::make_unique<DDImage>(mDDInterface);
    DebugOverlays::SetUpImage(*image, width, height);
    image->mWantSurface = true;
    image->ReleasePixels();
    return image;
}

void MivoAppBase::DrawDebugOverlays()
{
    MemoryImage* overlay = mDebugOverlays.GetOverlayImage();
    if (!mOverlaysOn || !overlay || !mDDInterface || !mDDInterface->GetScreenImage())
        return;
    Graphics g(mDDInterface->GetScreenImage());
    int x = mWidth - overlay->GetWidth() - kOverlayMargin;
    int y = mHeight - overlay->GetHeight() - kOverlayMargin;
    g.DrawImage(overlay, x, y);
    MemoryImage* demoTime = mDebugOverlays.GetDemoTimeImage();
    if (mPlaying && demoTime)
        g.DrawImage(demoTime, mWidth - demoTime->GetWidth() - kOverlayMargin, y - demoTime->GetHeight() - kOverlayGap);
}

std::string MivoAppBase::AppendDebugInfo()
{
    std::string text;
    text += "Product: " + mProductName + "\r\n";
    text += "Version: " + mProductVersion + "\r\n";
    text += "Time Loaded: " + ClockText(GetTickCount() - mLoadTick) + "\r\n";
    text += std::string("Fullscreen: ") + (mIsWindowed ? "No" : "Yes") + "\r\n";
    text += FormatString("Primary ThreadId: %X\r\n", unsigned(mPrimaryThreadNumber));
    return text;
}

} // namespace Mivo
