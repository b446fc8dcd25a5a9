/*
 * Brings up the display device and its surfaces for one window, presents finished pictures on the
 * screen and keeps a software cursor on top of them. `Init` creates the device, lets the 3D test
 * settle `mIs3D`, which then selects the surface capabilities, and goes through the windowed or
 * the full-screen set-up; `Cleanup` takes it all down again and also starts each `Init`. Drawing
 * collects in `mDrawSurface`, or in `mSecondarySurface` with video-memory drawing, and `Redraw`
 * copies or flips it to `mPrimarySurface`. The cursor code keeps the background below the cursor
 * in `mOldCursorArea`, so the cursor can move between presentations without a redraw. Locked
 * methods call each other, so `mCritSect` has to be re-entrant.
 */
#include "framework/graphics/DDInterface.h"

#include "framework/app/MivoAppBase.h"
#include "framework/common/DirectXErrors.h"
#include "framework/common/SystemInfo.h"
#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/D3DTestProbe.h"
#include "framework/graphics/D3DTester.h"
#include "framework/graphics/DisplayRGBOrder.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/DDImage.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstring>

namespace Mivo {

using namespace platform;

namespace {

// How long a split copy waits for the beam to come round.
constexpr uint32_t kSplitCopyWaitMs = 200;
// After this many split copies that could not be timed, presentations wait for the vertical
// blank instead.
constexpr int kMaxSplitCopyFailures = 3;

// Right and bottom become exclusive edges: a `Rect` at (10, 20) of size 30 x 40 gives {10, 20, 40,
// 60}.
SurfaceRect ToSurfaceRect(const Rect& rect)
{
    return {rect.mX, rect.mY, rect.mX + rect.mWidth, rect.mY + rect.mHeight};
}

unsigned long Unsigned(int value) { return static_cast<unsigned long>(value); }

} // namespace

// The 3D interface lives as long as this object, which is why `Cleanup` can call it unchecked even
// when no device was ever made.
DDInterface::DDInterface(MivoAppBase* app) : mApp(app), mD3DInterface(new D3DInterface) {}

// `Cleanup` still calls into `mD3DInterface`, so it has to run before the delete. The tester is
// deleted only here: it outlives every `Cleanup`, and that is how `Decide3D` knows that the test
// already ran.
DDInterface::~DDInterface()
{
    Cleanup();
    delete mD3DInterface;
    delete mD3DTester;
}

// Returns RESULT_OK or the code of the first step that failed, with the text in `mErrorString`
// where a checked call failed. After a failure `mInitialized` stays false, so `Redraw` and the
// pending cursor do nothing; whatever was already created is kept until the next `Cleanup`.
int DDInterface::Init(uintptr_t window, bool windowed)
{
    LockGuard lock(mCritSect);
    mInitialized = false;
    Cleanup();

    DisplayDevice* device = nullptr;
    if (CheckResult(ActiveDisplayBackend().CreateDevice(&device, window), "DirectDrawCreateEx"))
        return RESULT_DD_CREATE_FAIL;
    // One device object serves in both roles, each holding its own reference.
    mDD7 = device;
    // `Cleanup` releases `mDD` and `mDD7` separately, so the one object needs a second reference;
    // without it the second release would hit a freed device.
    mDD7->AddRef();
    mDD = device;

    // Has to come before any surface is made, because `mIs3D` decides their capabilities.
    // `Decide3D` is true only if the test ran in this very call, so a repeated `Init` gives false
    // here even though the old tester still calls its result fresh.
    mTested3DAfresh = Decide3D(window) && mD3DTester->IsFresh();

    mWindow = window;
    mWidth = mApp->mWidth;
    mHeight = mApp->mHeight;
    mAspect.Set(mWidth, mHeight);
    mDesktopWidth = ActiveDisplayBackend().GetScreenWidth();
    mDesktopHeight = ActiveDisplayBackend().GetScreenHeight();
    mDesktopAspect.Set(mDesktopWidth, mDesktopHeight);
    mAspectCorrected = false;
    // The display starts out the same size as the picture; the aspect correction in the two set-up
    // paths below may enlarge it and move the presentation rect.
    mDisplayWidth = mWidth;
    mDisplayHeight = mHeight;
    mDisplayAspect = mAspect;
    mPresentationRect = Rect(0, 0, mWidth, mHeight);
    mApp->mScreenBounds = mPresentationRect;
    mRequestedBitsPerPixel = mApp->mColorDepth;
    mIsWindowed = windowed;
    mCursorDrawn = false;
    OutputDebugW(L"Application requests %4lu x %4lu [%2d:%2d]\n", Unsigned(mWidth), Unsigned(mHeight),
                 mAspect.GetNumerator(), mAspect.GetDenominator());

    if (const int result = windowed ? InitWindowed() : InitFullScreen(); result != RESULT_OK)
        return result;
    OutputDebugW(L"Draw buffer is       %4lu x %4lu [%2d:%2d]\n", Unsigned(mWidth), Unsigned(mHeight),
                 mAspect.GetNumerator(), mAspect.GetDenominator());

    ReadRefreshRate();
    if (const int result = CreateCursorAreas(); result != RESULT_OK)
        return result;
    // A primary that is neither 16 nor 32 bits deep ends the set-up here, before the colour tables
    // are built.
    if (const int result = ReadPixelFormat(); result != RESULT_OK)
        return result;
    mRedAddTable = BuildSaturationTable(mRedBits);
    mGreenAddTable = BuildSaturationTable(mGreenBits);
    mBlueAddTable = BuildSaturationTable(mBlueBits);
    // Applies the present setting again, since `Cleanup` deleted the screen image. In windowed
    // mode this call also creates the secondary surface, which the windowed set-up leaves out.
    SetVideoMemoryDraw(mVideoMemoryDraw);

    // The 3D interface comes last, when the surfaces and the pixel format are in place.
    if (mIs3D && !mD3DInterface->Init(this)) {
        mErrorString = "3D init error: " + LastD3DErrorText();
        return RESULT_3D_FAIL;
    }
    mInitialized = true;
    return RESULT_OK;
}

// Makes the primary and the draw surface, then ties the primary to the window by a clipper. Aspect
// correction comes first because it may change `mWidth` and `mHeight`, the size of the draw
// surface.
int DDInterface::InitWindowed()
{
    const AspectRatio& wanted = mApp->mWantedAspect;
    OutputDebugW(L"Hack aspect is                   [%2d:%2d]\n", wanted.GetNumerator(), wanted.GetDenominator());
    if (mApp->mEnableAspectCorrection && mAspect < wanted)
        CorrectWindowAspect();
    OutputDebugW(L"Window is            %4lu x %4lu [%2d:%2d]\n", Unsigned(mDisplayWidth), Unsigned(mDisplayHeight),
                 mDisplayAspect.GetNumerator(), mDisplayAspect.GetDenominator());

    mDD->SetCooperativeLevel(mWindow, DDSCL_NORMAL);
    SurfaceDesc primary;
    primary.caps = DDSCAPS_PRIMARYSURFACE | (mIs3D ? DDSCAPS_3DDEVICE : 0);
    const HResult result = CreateSurface(primary, &mPrimarySurface);
    // `CreateSurface` gives this result for a desktop that is neither 16 nor 32 bits deep. It gets
    // a code of its own, so the caller can tell a wrong colour depth from a failed surface.
    if (result == DDERR_INVALIDPIXELFORMAT)
        return RESULT_INVALID_COLORDEPTH;
    if (CheckResult(result, "CreateSurface Windowed Primary"))
        return RESULT_SURFACE_FAIL;
    // With 3D the draw surface is the device's render target and lies in video memory; without 3D
    // it lies in system memory, where the processor draws into it.
    const uint32_t drawCaps = mIs3D ? DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY
                                    : DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    if (const int failed = CreateSurfaceChecked(drawCaps, mWidth, mHeight, &mDrawSurface,
                                                "CreateSurface Windowed DrawSurface"))
        return failed;
    return CreateClipper("CreateClipper Windowed");
}

// The picture is narrower than the wanted aspect: the window grows sideways around its old
// client area so that the picture shows with bars.
void DDInterface::CorrectWindowAspect()
{
    const AspectRatio& wanted = mApp->mWantedAspect;
    mAspectCorrected = true;
    // Multiplies before dividing, so that only the end result is cut to whole pixels: a picture of
    // 800 x 600 with a wanted aspect of 16:9 gives 16 * 600 / 9 = 1066.
    mDisplayWidth = wanted.GetNumerator() * mHeight / wanted.GetDenominator();
    mDisplayHeight = mHeight;
    mDisplayAspect = wanted;

    WindowSystem& windows = ActiveWindowSystem();
    const ScreenRect client = windows.GetClientRect(mWindow);
    // Half of the added width goes to the left: for 1066 instead of 800 the window moves by 133,
    // but never to a negative position. The height is unchanged here, so the vertical shift is 0.
    const int x = std::max(0, client.left - (mDisplayWidth - mWidth) / 2);
    const int y = std::max(0, client.top - (mDisplayHeight - mHeight) / 2);
    windows.SetClientArea(mWindow, x, y, mDisplayWidth, mDisplayHeight);

    // An adopted aspect enlarges the picture itself, so no bars remain. Otherwise the picture
    // keeps its size and is only centred: 800 in 1066 starts at x = 133.
    if (mApp->mAdoptAspect) {
        mWidth = mDisplayWidth;
        mHeight = mDisplayHeight;
        mAspect = mDisplayAspect;
        mPresentationRect = Rect(0, 0, mDisplayWidth, mDisplayHeight);
    } else {
        mPresentationRect = Rect((mDisplayWidth - mWidth) / 2, 0, mWidth, mHeight);
    }
}

// The order is fixed: the exclusive level is needed for changing the mode and for a flipping
// primary, and the mode has to be set before the surfaces are made for it.
int DDInterface::InitFullScreen()
{
    OutputDebugW(L"Desktop is           %4lu x %4lu [%2d:%2d]\n", Unsigned(mDesktopWidth), Unsigned(mDesktopHeight),
                 mDesktopAspect.GetNumerator(), mDesktopAspect.GetDenominator());
    // Without 3D the picture is not corrected; the mode is then set to the picture's own size, as
    // `mDisplayWidth` and `mDisplayHeight` still hold it.
    if (mIs3D && mAspect < mDesktopAspect)
        CorrectFullScreenAspect();
    OutputDebugW(L"Display is           %4lu x %4lu [%2d:%2d]\n", Unsigned(mDisplayWidth), Unsigned(mDisplayHeight),
                 mDisplayAspect.GetNumerator(), mDisplayAspect.GetDenominator());

    if (CheckResult(mDD->SetCooperativeLevel(mWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN),
                    "SetCooperativeLevel FullScreen"))
        return RESULT_EXCLUSIVE_FAIL;
    // With an adopted aspect the mode has the application's size. Otherwise it has the display
    // size, which is the desktop's after a correction.
    const int modeWidth = mApp->mAdoptAspect ? mApp->mWidth : mDisplayWidth;
    const int modeHeight = mApp->mAdoptAspect ? mApp->mHeight : mDisplayHeight;
    ActiveDisplayBackend().SetModeSwitch(mApp->mExclusiveFullScreen);
    if (CheckResult(mDD->SetDisplayMode(modeWidth, modeHeight, mRequestedBitsPerPixel), "SetDisplayMode FullScreen"))
        return RESULT_DISPCHANGE_FAIL;

    SurfaceDesc primary;
    primary.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | (mIs3D ? DDSCAPS_3DDEVICE : 0);
    primary.backBufferCount = 1;
    if (CheckResult(CreateSurface(primary, &mPrimarySurface), "CreateSurface FullScreen Primary"))
        return RESULT_SURFACE_FAIL;
    // The back buffer belongs to the flipping chain of the primary. The reference obtained here is
    // released by `Cleanup`, before the primary's own.
    if (CheckResult(mPrimarySurface->GetAttachedSurface(DDSCAPS_BACKBUFFER, &mSecondarySurface), "GetAttachedSurface"))
        return RESULT_SURFACE_FAIL;
    // Presentations write only the presentation rect, so the bars beside it keep whatever the
    // buffers held. Both buffers are cleared because flipping shows them in turn.
    if (mAspectCorrected) {
        ClearSurface(mPrimarySurface);
        ClearSurface(mSecondarySurface);
    }
    const uint32_t drawCaps = mIs3D ? DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY
                                    : DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    if (const int failed = CreateSurfaceChecked(drawCaps, mWidth, mHeight, &mDrawSurface,
                                                "CreateSurface FullScreen DrawSurface"))
        return failed;
    if (const int failed = CreateClipper("CreateClipper FullScreen"))
        return failed;
    // Without page flipping `PresentFullScreen` copies straight to the primary, so the surface
    // that GDI draws on has to be the one being shown.
    if (!mApp->mAllowPageFlipping)
        mDD->FlipToGDISurface();
    return RESULT_OK;
}

// With 3D on, a picture narrower than the desktop is shown at the desktop's size: scaled to
// the screen's height and centred between black bars.
void DDInterface::CorrectFullScreenAspect()
{
    mAspectCorrected = true;
    mDisplayWidth = mDesktopWidth;
    mDisplayHeight = mDesktopHeight;
    mDisplayAspect = mDesktopAspect;
    // Here the picture fills the whole mode, without bars, and only its aspect is taken from the
    // desktop. `InitFullScreen` sets the mode to the same application size under the same flag.
    if (mApp->mAdoptAspect) {
        mDisplayWidth = mApp->mWidth;
        mDisplayHeight = mApp->mHeight;
        mAspect = mDesktopAspect;
        mWidth = mApp->mWidth;
        mPresentationRect = Rect(0, 0, mDisplayWidth, mDisplayHeight);
        return;
    }
    // A picture of 800 x 600 on a 1920 x 1080 desktop becomes 800 * 1080 / 600 = 1440 wide and
    // starts at (1920 - 1440) / 2 = 240.
    const int presentationWidth = mWidth * mDesktopHeight / mHeight;
    mPresentationRect = Rect((mDesktopWidth - presentationWidth) / 2, 0, presentationWidth, mDesktopHeight);
}

// Keeps the rate within 60 to 100 Hz: a failed query or 50 Hz counts as 60, and 144 Hz counts as
// 100. Each such replacement also sets the application's `mRefreshRateModeOff`, which nothing here
// clears again.
void DDInterface::ReadRefreshRate()
{
    uint32_t hz = 0;
    const HResult result = mDD->GetMonitorFrequency(hz);
    if (Failed(result) || hz < 60 || hz > 100) {
        hz = Failed(result) || hz < 60 ? 60 : 100;
        mApp->mRefreshRateModeOff = true;
    }
    mRefreshRate = hz;
    // Cut to whole milliseconds: 60 Hz gives 16, 75 Hz gives 13. The lower limit above also rules
    // out a division by zero.
    mMillisecondsPerFrame = int(1000 / hz);
}

// Makes the two areas of cursor size: the old one holds the saved background, the new one is where
// background and picture are put together. Each gets an image, so that `Graphics` can draw into
// it.
int DDInterface::CreateCursorAreas()
{
    const uint32_t caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    if (const int failed = CreateSurfaceChecked(caps, mCursorWidth, mCursorHeight, &mOldCursorArea,
                                                "CreateSurface OldCursorArea"))
        return failed;
    if (const int failed = CreateSurfaceChecked(caps, mCursorWidth, mCursorHeight, &mNewCursorArea,
                                                "CreateSurface NewCursorArea"))
        return failed;
    mOldCursorAreaImage = MakeBorrowingImage(mOldCursorArea);
    mNewCursorAreaImage = MakeBorrowingImage(mNewCursorArea);
    return RESULT_OK;
}

int DDInterface::ReadPixelFormat()
{
    // No primary is not an error: the pixel format then simply stays as it was.
    if (!mPrimarySurface)
        return RESULT_OK;
    SurfaceDesc desc;
    mPrimarySurface->GetSurfaceDesc(desc);
    if (desc.format.bitsPerPixel != 16 && desc.format.bitsPerPixel != 32)
        return RESULT_INVALID_COLORDEPTH;
    SetPixelFormat(desc.format.bitsPerPixel, desc.format.redMask, desc.format.greenMask, desc.format.blueMask);
    return RESULT_OK;
}

// Callers test the returned code as a condition, which works because RESULT_OK is 0. The failure
// text in `mErrorString` begins with `step`.
int DDInterface::CreateSurfaceChecked(uint32_t caps, int width, int height, DisplaySurface** surface,
                                      const char* step)
{
    SurfaceDesc desc;
    desc.caps = caps;
    desc.width = width;
    desc.height = height;
    return CheckResult(CreateSurface(desc, surface), step) ? RESULT_SURFACE_FAIL : RESULT_OK;
}

// The clipper ties the primary to the window; the primary keeps the only reference.
int DDInterface::CreateClipper(const char* step)
{
    DisplayClipper* clipper = nullptr;
    if (CheckResult(mDD->CreateClipper(&clipper), step))
        return RESULT_FAIL;
    // If the window cannot be set, the primary goes without a clipper and the step still counts as
    // done; only a failed creation is reported.
    if (!Failed(clipper->SetWindow(mWindow)))
        mPrimarySurface->SetClipper(clipper);
    clipper->Release();
    return RESULT_OK;
}

// The caller owns the image but not the surface behind it, so it has to delete the image before it
// releases the surface, as `Cleanup` does.
DDImage* DDInterface::MakeBorrowingImage(DisplaySurface* surface)
{
    auto* image = new DDImage(this);
    image->SetSurface(surface);
    image->ForceAlphaFlags(false, false);
    return image;
}

// Takes the pointer by reference to null it, so that a second `Cleanup` finds nothing left to
// release.
void DDInterface::Release(DisplaySurface*& surface)
{
    if (surface)
        surface->Release();
    surface = nullptr;
}

// Takes things down against their dependencies: the 3D interface first, then images before the
// surfaces they borrow, the back buffer before the primary, and the device last. Each step copes
// with null, so this also works after an `Init` that stopped halfway and before the first one.
void DDInterface::Cleanup()
{
    LockGuard lock(mCritSect);
    mInitialized = false;
    mD3DInterface->Cleanup();
    delete mOldCursorAreaImage;
    delete mNewCursorAreaImage;
    mOldCursorAreaImage = mNewCursorAreaImage = nullptr;
    Release(mOldCursorArea);
    Release(mNewCursorArea);
    delete mScreenImage;
    mScreenImage = nullptr;
    Release(mDrawSurface);
    Release(mSecondarySurface);
    Release(mPrimarySurface);
    if (mDD) {
        // Gives up the exclusive level that full screen took, while the device still exists to do
        // it.
        mDD->SetCooperativeLevel(mWindow, DDSCL_NORMAL);
        mDD->Release();
        mDD = nullptr;
    }
    if (mDD7) {
        mDD7->Release();
        mDD7 = nullptr;
    }
}

// On failure `*surface` is null, so callers that pass a member are left without a stale pointer.
// Works only between the device's creation in `Init` and `Cleanup`; otherwise it gives
// DDERR_NOTINITIALIZED.
HResult DDInterface::CreateSurface(const SurfaceDesc& desc, DisplaySurface** surface)
{
    LockGuard lock(mCritSect);
    *surface = nullptr;
    if (!mDD7)
        return DDERR_NOTINITIALIZED;
    if (const HResult result = mDD7->CreateSurface(desc, surface); Failed(result))
        return result;
    // The format is read from the primary once there is one, so a later off-screen surface is
    // judged by the screen's depth and not by its own.
    PixelFormat format;
    (mPrimarySurface ? mPrimarySurface : *surface)->GetPixelFormat(format);
    // True when blue lies in the lowest bits and red in the highest, as with the masks 0xFF0000,
    // 0x00FF00 and 0x0000FF.
    DisplayRGBOrder = format.blueMask < format.greenMask && format.greenMask < format.redMask;
    if (format.bitsPerPixel != 16 && format.bitsPerPixel != 32) {
        (*surface)->Release();
        *surface = nullptr;
        return DDERR_INVALIDPIXELFORMAT;
    }
    return DD_OK;
}

// Null counts as done. Rows are cleared one at a time because the pitch may be larger than the
// visible bytes of a row.
HResult DDInterface::ClearSurface(DisplaySurface* surface)
{
    if (!surface)
        return DD_OK;
    SurfaceDesc desc;
    if (const HResult result = surface->Lock(desc, DDLOCK_WAIT | DDLOCK_WRITEONLY); Failed(result))
        return result;
    auto* row = static_cast<uint8_t*>(desc.bits);
    for (int y = 0; y < desc.height; ++y, row += desc.pitch)
        std::memset(row, 0, size_t(desc.width) * size_t(desc.format.BytesPerPixel()));
    return surface->Unlock();
}

// Chooses the surface that `mScreenImage` draws on. The old image is deleted, so pointers to it
// must not be kept across this call.
void DDInterface::SetVideoMemoryDraw(bool on)
{
    LockGuard lock(mCritSect);
    mVideoMemoryDraw = on;
    // In full screen the secondary is already there as the back buffer. In a window it is made
    // once, even when `on` is false; if that fails, drawing stays on the draw surface.
    if (!mSecondarySurface) {
        SurfaceDesc desc;
        desc.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
        desc.width = mWidth;
        desc.height = mHeight;
        if (Failed(CreateSurface(desc, &mSecondarySurface)))
            mVideoMemoryDraw = false;
    }
    delete mScreenImage;
    mScreenImage = new DDImage(this);
    mScreenImage->SetSurface(mVideoMemoryDraw ? mSecondarySurface : mDrawSurface);
    mScreenImage->mVideoMemoryScreen = mVideoMemoryDraw;
    mScreenImage->mWantVideoMemory = mVideoMemoryDraw;
    mScreenImage->ForceAlphaFlags(false, false);
}

void DDInterface::AddImage(DDImage* image)
{
    LockGuard lock(mCritSect);
    mImages.insert(image);
}

void DDInterface::RemoveImage(DDImage* image)
{
    LockGuard lock(mCritSect);
    mImages.erase(image);
}

void DDInterface::RemoveImageTextures(MemoryImage* image)
{
    LockGuard lock(mCritSect);
    mD3DInterface->RemoveImageTextures(image);
}

// Runs the 3D test at most once in this object's life and returns true only for the call that ran
// it. Does nothing when the application asks neither for automatic 3D nor for the test.
bool DDInterface::Decide3D(uintptr_t window)
{
    if (mD3DTester || (!mApp->mAutoEnable3D && !mApp->mTest3D))
        return false;
    mD3DTester = new D3DTester(mApp);
    mD3DTester->mMinVidMemory = uint32_t(mApp->mMinVidMemory);
    mD3DTester->mRecVidMemory = uint32_t(mApp->mRecommendedVidMemory);
    if (ActiveDisplayBackend().Renderer3DLoadsDriver())
        mD3DTester->mProbeProgram = D3DTestProbe::ProgramPath();
    mD3DTester->Run(window, mDD7 ? mDD7->GetRenderer3D() : nullptr);
    const bool failed = !mD3DTester->GetFailureReason().empty();
    const bool warned = !mD3DTester->GetWarning().empty();
    // 3D goes on only by automatic choice and a result without failure or warning. A failure turns
    // it off, and so does a fresh warning. A warning from stored results leaves `mIs3D` as it was,
    // so a choice made since that test stands; a passed test without automatic 3D changes nothing
    // either.
    if (mApp->mAutoEnable3D && !failed && !warned)
        mIs3D = true;
    else if (failed || (mD3DTester->IsFresh() && warned))
        mIs3D = false;
    return true;
}

// True means failure, so callers can write `if (CheckResult(...)) return ...`. A success leaves an
// earlier error text in place.
bool DDInterface::CheckResult(HResult result, const char* step)
{
    if (!Failed(result))
        return false;
    mErrorString = std::string(step) + ": " + GetDirectXErrorString(uint32_t(result));
    return true;
}

// The names are indexed by the code, so the table has to keep the order of the constants. Codes
// outside it give RESULT_UNKNOWN.
std::string DDInterface::ResultToString(int result)
{
    static const char* const kNames[] = {"RESULT_OK",           "RESULT_FAIL",           "RESULT_DD_CREATE_FAIL",
                                         "RESULT_SURFACE_FAIL", "RESULT_EXCLUSIVE_FAIL", "RESULT_DISPCHANGE_FAIL",
                                         "RESULT_INVALID_COLORDEPTH"};
    return result >= 0 && result <= RESULT_INVALID_COLORDEPTH ? kNames[result] : "RESULT_UNKNOWN";
}

// -- Presentation --

bool DDInterface::Redraw(const Rect* rect)
{
    LockGuard lock(mCritSect);
    if (!mInitialized)
        return false;
    BltFx fx;
    mCursorPending = false; // the presentation draws the cursor at its newest position
    if (mIs3D) {
        // A recorded 3D error turns 3D off and presents nothing; the false result tells the caller
        // that this picture was not shown.
        if (!LastD3DErrorText().empty()) {
            mIs3D = false;
            return false;
        }
        // An open scene still draws into the draw surface, so it is ended before that surface is
        // copied.
        if (mD3DInterface->IsInScene())
            mD3DInterface->EndScene();
    }

    SurfaceRect src;
    Rect dest;
    // A partial rect works only where picture and screen match pixel for pixel. With a corrected
    // aspect the picture may be scaled or shifted, so the whole of it goes to the presentation
    // rect.
    if (rect && !mAspectCorrected) {
        src = ToSurfaceRect(*rect);
        dest = *rect;
    } else {
        src = {0, 0, mWidth, mHeight};
        dest = mPresentationRect;
        if (mAspectCorrected)
            fx.effects |= DDBLTFX_ARITHSTRETCHY;
    }
    const SurfaceRect screenDest = ToSurfaceRect(ClientToScreen(dest, true));

    // Locking waits until drawing queued on the draw surface is done.
    SurfaceDesc desc;
    if (!Failed(mDrawSurface->Lock(desc, DDLOCK_WAIT | DDLOCK_READONLY)))
        mDrawSurface->Unlock();

    return mIsWindowed ? PresentWindowed(screenDest, src, fx) : PresentFullScreen(screenDest, src, fx);
}

bool DDInterface::WantsVerticalSync() const { return mApp->mWaitForVSync && !mApp->mSleepPacedVSync; }

// The cursor is drawn into the source before the copy and taken out after it, so the screen gets
// picture and cursor in one step while the source keeps a picture without it.
bool DDInterface::PresentWindowed(const SurfaceRect& dest, const SurfaceRect& src, const BltFx& fx)
{
    // Vertical sync: the copy is shown at the blank by the screen itself where it can (a
    // renderer's vsync); elsewhere the beam is watched (split copy, blank wait).
    const bool presentAtBlank = WantsVerticalSync() && mDD->PresentWaitsForVSync();
    const bool watchBeam = WantsVerticalSync() && !presentAtBlank;
    const uint32_t flags = DDBLT_WAIT | (fx.effects ? DDBLT_DDFX : 0) | (presentAtBlank ? DDBLT_ATVBLANK : 0);
    DisplaySurface* source = mVideoMemoryDraw ? mSecondarySurface : mDrawSurface;
    // This path copies in one piece, so it waits for the blank before the cursor and the copy; the
    // other path tries a split copy first.
    if (mVideoMemoryDraw && watchBeam)
        mDD->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN);
    mCursorDrawnX = mCursorX.load();
    mCursorDrawnY = mCursorY.load();
    const bool drewCursor = DrawCursor(source, false);

    HResult result = DD_OK;
    bool split = false;
    if (!mVideoMemoryDraw && watchBeam) {
        // A successful split copy sets the count back to 0, so only failures in a row add up to
        // the limit.
        if (mSplitCopyFailures < kMaxSplitCopyFailures) {
            split = TrySplitCopy(dest, src, fx);
            if (!split)
                ++mSplitCopyFailures;
        }
        if (!split)
            mDD->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN);
    }
    if (!split)
        result = mPrimarySurface->Blt(&dest, source, &src, flags, &fx);
    if (drewCursor) {
        RestoreCursorArea(source, false);
        // `RestoreCursorArea` cleared the flag for the source, but the screen now shows the cursor
        // and `mOldCursorArea` still holds its background. Without setting it again, the next move
        // would leave this cursor standing on the screen.
        mCursorDrawn = true;
    }
    return !CheckResult(split ? mLastSplitResult : result, "Redraw Windowed");
}

// Copies the upper half while the beam draws the lower one and the lower half once the beam
// has passed it, so that no frame shows two halves of different pictures. False when the
// beam could not be timed.
bool DDInterface::TrySplitCopy(const SurfaceRect& dest, const SurfaceRect& src, const BltFx& fx)
{
    // With the client area at row 100 and both heights 600, the split is at row 400 and the bottom
    // at 700.
    const int splitRow = dest.top + mApp->mHeight / 2;
    const int bottomRow = dest.top + mHeight;
    const int screenHeight = ActiveDisplayBackend().GetScreenHeight();
    const uint32_t flags = DDBLT_WAIT | (fx.effects ? DDBLT_DDFX : 0);

    const uint32_t start = GetTickCount();
    bool seen = false;
    uint32_t startLine = 0;
    // Waits for the beam to cross the split row, not merely to be below it: `seen` needs a line
    // above the split first, so the copy of the upper half starts right after the crossing with
    // the most time left. The unsigned difference stays correct when the tick count wraps.
    for (;;) {
        if (GetTickCount() - start > kSplitCopyWaitMs)
            return false;
        uint32_t line = 0;
        const HResult result = mDD->GetScanLine(line);
        if (result == DDERR_VERTICALBLANKINPROGRESS) {
            // The beam was above the split and is now in the blank, so the crossing went
            // unnoticed. The screen height as start line makes any visible line end the second
            // wait at once.
            if (seen) {
                startLine = uint32_t(screenHeight);
                break;
            }
            continue;
        }
        if (Failed(result))
            return false;
        if (int(line) < splitRow && int(line) < screenHeight)
            seen = true;
        else if (seen) {
            startLine = line;
            break;
        }
    }

    mSplitCopyFailures = 0;
    const int srcSplit = src.top + mApp->mHeight / 2;
    const SurfaceRect upperDest{dest.left, dest.top, dest.right, splitRow};
    const SurfaceRect upperSrc{src.left, src.top, src.right, srcSplit};
    // From here on the method returns true even if a copy fails: true only says that the beam was
    // timed. `PresentWindowed` reads the outcome of the copies from `mLastSplitResult`.
    mLastSplitResult = mPrimarySurface->Blt(&upperDest, mDrawSurface, &upperSrc, flags, &fx);
    // The beam must leave the lower half (or a new frame begin) before it is replaced. Failed
    // reads are repeated, within the same time limit as the first wait.
    const uint32_t waitStart = GetTickCount();
    while (GetTickCount() - waitStart <= kSplitCopyWaitMs) {
        uint32_t line = 0;
        if (Failed(mDD->GetScanLine(line)))
            continue;
        if (line < startLine || int(line) >= bottomRow)
            break;
    }
    const SurfaceRect lowerDest{dest.left, splitRow, dest.right, dest.bottom};
    const SurfaceRect lowerSrc{src.left, srcSplit, src.right, src.bottom};
    const HResult lower = mPrimarySurface->Blt(&lowerDest, mDrawSurface, &lowerSrc, flags, &fx);
    // The first error is kept: the result of the lower half counts only if the upper half went
    // well.
    if (!Failed(mLastSplitResult))
        mLastSplitResult = lower;
    return true;
}

bool DDInterface::PresentFullScreen(const SurfaceRect& dest, const SurfaceRect& src, const BltFx& fx)
{
    const uint32_t flags = DDBLT_WAIT | (fx.effects ? DDBLT_DDFX : 0);
    // Without flipping the picture goes straight to the primary, and this path draws no cursor.
    if (mApp->mInputSuspended || !mApp->mAllowPageFlipping) {
        const HResult result = mPrimarySurface->Blt(&dest, mDrawSurface, &src, flags, &fx);
        return !CheckResult(result, "Redraw FullScreen Blt");
    }
    // With video-memory drawing the picture is already in the back buffer, so it needs no copy.
    if (!mVideoMemoryDraw)
        mSecondarySurface->Blt(&dest, mDrawSurface, &src, flags, &fx);
    mCursorDrawnX = mCursorX.load();
    mCursorDrawnY = mCursorY.load();
    // The cursor goes into the back buffer at screen coordinates, and the flip brings both to the
    // screen together. `mCursorDrawn` then describes the new primary, so `ShowCursorOnScreen` can
    // move the cursor from there.
    DrawCursor(mSecondarySurface, true);
    const HResult result = mPrimarySurface->Flip(nullptr, DDFLIP_WAIT);
    return !CheckResult(result, "Redraw FullScreen Flip");
}

// -- Software cursor --

bool DDInterface::SetCursorImage(MemoryImage* image)
{
    // Returns whether the picture changed; it draws nothing itself. The image is only borrowed, so
    // it has to outlive its use here, and null means no cursor.
    LockGuard lock(mCritSect);
    if (image == mCursorImage)
        return false;
    mCursorImage = image;
    return true;
}

void DDInterface::SetCursorPos(int x, int y)
{
    // Showing the screen belongs to the thread that made the display: the window's renderer
    // (SDL's, or the 3D device's with 3D on) may not be used from another thread. The move
    // waits for the main thread (`DrawPendingCursor`) or for its next presentation.
    mCursorX = x;
    mCursorY = y;
    // Set after the coordinates, so that a thread which sees the flag also finds the new position.
    mCursorPending = true;
}

void DDInterface::DrawPendingCursor()
{
    // A first look without the lock keeps calls cheap when nothing moved. The flag is tested again
    // under the lock because a presentation may have drawn the cursor in the meantime.
    if (!mCursorPending)
        return;
    LockGuard lock(mCritSect);
    // The flag is cleared before the position is read, so a move that arrives during the drawing
    // sets it again and is not lost.
    if (!mCursorPending.exchange(false) || !mInitialized)
        return;
    ShowCursorOnScreen();
}

void DDInterface::ShowCursorOnScreen()
{
    const int x = mCursorX;
    const int y = mCursorY;
    // A cursor already on the screen has to be moved, since its saved background is needed to
    // clean up the old place; otherwise there is nothing to restore and it is simply drawn.
    if (mCursorDrawn) {
        MoveCursor(mPrimarySurface, true, x, y);
        return;
    }
    mCursorDrawnX = x;
    mCursorDrawnY = y;
    DrawCursor(mPrimarySurface, true);
}

// Off-screen surfaces start at the picture's own origin and need no shift; only screen surfaces
// are offset by the window's client area.
Rect DDInterface::ClientToScreen(const Rect& rect, bool onScreen) const
{
    if (!onScreen)
        return rect;
    const ScreenRect client = ActiveWindowSystem().GetClientRect(mWindow);
    return Rect(rect.mX + client.left, rect.mY + client.top, rect.mWidth, rect.mHeight);
}

// The area is centred on (x, y) and clipped to the presentation rect and to the surface
// the cursor goes on, so that no copy reaches outside either.
bool DDInterface::CursorArea(DisplaySurface* surface, bool onScreen, int x, int y, Rect& onSurface,
                             Rect& inArea) const
{
    // With an area of 32 x 32 and the cursor at (10, 100), the area is (-6, 84, 32, 32). Clipped
    // at the left edge, `onSurface` becomes (0, 84, 26, 32) and `inArea` (6, 0, 26, 32): the first
    // six columns are skipped in both.
    const Rect area(x - mCursorWidth / 2, y - mCursorHeight / 2, mCursorWidth, mCursorHeight);
    Rect clipped = ClientToScreen(area.Intersection(mPresentationRect), onScreen);
    SurfaceDesc desc;
    surface->GetSurfaceDesc(desc);
    clipped = clipped.Intersection(Rect(0, 0, desc.width, desc.height));
    // Nothing visible remains; the output rects are left untouched and must not be used.
    if (clipped.mWidth <= 0 || clipped.mHeight <= 0)
        return false;
    const Rect screenArea = ClientToScreen(area, onScreen);
    onSurface = clipped;
    inArea = Rect(clipped.mX - screenArea.mX, clipped.mY - screenArea.mY, clipped.mWidth, clipped.mHeight);
    return true;
}

bool DDInterface::CopyRect(DisplaySurface* to, const Rect& toRect, DisplaySurface* from, const Rect& fromRect)
{
    const SurfaceRect dest = ToSurfaceRect(toRect);
    const SurfaceRect src = ToSurfaceRect(fromRect);
    return !Failed(to->Blt(&dest, from, &src, DDBLT_WAIT, nullptr));
}

// Draws the cursor picture into a cursor-area image, centred in the area moved by
// (offsetX, offsetY). A picture larger than the area is cut to the moved area, so that no
// part of it lands where no background was saved.
void DDInterface::DrawCursorPicture(DDImage* areaImage, int offsetX, int offsetY)
{
    // `mCursorImage` must not be null; the callers check it.
    Graphics g(areaImage);
    g.ClipRect(offsetX, offsetY, mCursorWidth, mCursorHeight);
    // A picture 20 wide in an area 32 wide starts 6 pixels in. One 40 wide starts at -4, and the
    // clip rect cuts it on both sides.
    g.DrawImage(mCursorImage, offsetX + (mCursorWidth - mCursorImage->GetWidth()) / 2,
                offsetY + (mCursorHeight - mCursorImage->GetHeight()) / 2);
}

// Saves the background and draws the cursor at (`mCursorDrawnX`, `mCursorDrawnY`), which callers
// set first. Returns whether a background was saved, that is, whether `RestoreCursorArea` has
// something to put back.
bool DDInterface::DrawCursor(DisplaySurface* surface, bool onScreen)
{
    if (!mCursorImage || !mPrimarySurface) {
        mCursorDrawn = false;
        return false;
    }
    Rect onSurface, inArea;
    if (!CursorArea(surface, onScreen, mCursorDrawnX, mCursorDrawnY, onSurface, inArea)) {
        mCursorDrawn = false;
        return false;
    }
    // Has to come before any drawing, or the cursor itself would be saved as background.
    mCursorDrawn = CopyRect(mOldCursorArea, inArea, surface, onSurface);
    // Here the picture is put on a copy of the background in memory and reaches the surface in a
    // single copy, so the screen shows no half-drawn cursor.
    if (surface != mDrawSurface || mIs3D) {
        CopyRect(mNewCursorArea, inArea, mOldCursorArea, inArea);
        DrawCursorPicture(mNewCursorAreaImage, 0, 0);
        CopyRect(surface, onSurface, mNewCursorArea, inArea);
        return mCursorDrawn;
    }
    // Straight into the draw buffer, cut to the saved area so that restoring it leaves no
    // part of a picture larger than the area behind.
    const int areaX = mCursorDrawnX - mCursorWidth / 2;
    const int areaY = mCursorDrawnY - mCursorHeight / 2;
    Graphics g(mScreenImage);
    g.ClipRect(onSurface);
    g.DrawImage(mCursorImage, areaX + (mCursorWidth - mCursorImage->GetWidth()) / 2,
                areaY + (mCursorHeight - mCursorImage->GetHeight()) / 2);
    return mCursorDrawn;
}

// Works out the same rects as `DrawCursor` from the drawn position, so it has to run before that
// position changes, and on the surface the cursor was drawn on.
void DDInterface::RestoreCursorArea(DisplaySurface* surface, bool onScreen)
{
    if (!mCursorDrawn || !mPrimarySurface)
        return;
    Rect onSurface, inArea;
    if (CursorArea(surface, onScreen, mCursorDrawnX, mCursorDrawnY, onSurface, inArea))
        CopyRect(surface, onSurface, mOldCursorArea, inArea);
    mCursorDrawn = false;
}

// Moves a visible cursor without first wiping it, which would flicker when the old and new places
// overlap. On return `mOldCursorArea` holds the background of the new place.
void DDInterface::MoveCursor(DisplaySurface* surface, bool onScreen, int newX, int newY)
{
    if (!mCursorImage || !mPrimarySurface) {
        mCursorDrawn = false;
        return;
    }
    Rect oldOn, oldIn, newOn, newIn;
    const bool oldVisible = CursorArea(surface, onScreen, mCursorDrawnX, mCursorDrawnY, oldOn, oldIn);
    // If either place is wholly out of view there can be no overlap, so plain restoring and
    // drawing is enough. The restore comes before the new position is stored, because it needs the
    // old one.
    if (!oldVisible || !CursorArea(surface, onScreen, newX, newY, newOn, newIn)) {
        RestoreCursorArea(surface, onScreen);
        mCursorDrawnX = newX;
        mCursorDrawnY = newY;
        DrawCursor(surface, onScreen);
        return;
    }
    const int dx = newX - mCursorDrawnX;
    const int dy = newY - mCursorDrawnY;
    // 1. What lies under the new area, possibly with part of the old picture in it.
    CopyRect(mNewCursorArea, newIn, surface, newOn);
    // 2. Where the areas overlap, the old area's saved background is the true one; the old
    //    area gets the picture at its new place so that step 3 never shows a frame without it.
    const Rect overlap = oldOn.Intersection(newOn);
    if (overlap.mWidth > 0 && overlap.mHeight > 0) {
        // For 32 x 32 areas moving from x = 100 to x = 110, the overlap is 22 wide: it starts at
        // column 10 of the old area and at column 0 of the new one.
        const Rect inOld(overlap.mX - oldOn.mX + oldIn.mX, overlap.mY - oldOn.mY + oldIn.mY, overlap.mWidth,
                         overlap.mHeight);
        const Rect inNew(overlap.mX - newOn.mX + newIn.mX, overlap.mY - newOn.mY + newIn.mY, overlap.mWidth,
                         overlap.mHeight);
        CopyRect(mNewCursorArea, inNew, mOldCursorArea, inOld);
        // Comes after the overlap's background was copied out, because it paints over the old
        // area. In the example the picture is shifted by `dx` = 10, exactly to its new place on
        // the screen.
        DrawCursorPicture(mOldCursorAreaImage, dx, dy);
    }
    // 3. The old place: background, plus the new picture where the areas overlap.
    CopyRect(surface, oldOn, mOldCursorArea, oldIn);
    // 4. The new area's background is saved; the picture goes on top of a copy of it.
    CopyRect(mOldCursorArea, Rect(0, 0, mCursorWidth, mCursorHeight), mNewCursorArea,
             Rect(0, 0, mCursorWidth, mCursorHeight));
    // The whole new area was saved just above while still free of the picture; drawn any earlier,
    // the cursor would become part of its own background and leave a trail.
    DrawCursorPicture(mNewCursorAreaImage, 0, 0);
    CopyRect(surface, newOn, mNewCursorArea, newIn);
    mCursorDrawnX = newX;
    mCursorDrawnY = newY;
    mCursorDrawn = true;
}

} // namespace Mivo
