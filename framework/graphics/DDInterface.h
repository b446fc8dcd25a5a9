#pragma once
// The program's one display: the display device, the visible (primary) surface, the draw
// surface every frame is composed on, the software mouse cursor drawn over the picture, and
// the set of every DDImage living on the display.
//
// The application creates it with the main window, initialises it again on every change of
// screen mode (`Init`) and presents each finished frame with `Redraw`. In a window the draw
// surface is copied into the window's client area; in full screen it is copied into the back
// buffer and flipped, or copied straight into the primary. A picture narrower than the area it
// is shown in can be shown centred with black bars (aspect correction). With 3D on the draw
// surface is a render target of the 3D renderer (`D3DInterface`), which the start-up test
// (`D3DTester`) may switch on or off.
//
// The software cursor lives in two 64 x 64 save areas and moves on the screen between frames
// with a few small copies that never touch the draw surface. Showing the screen goes through
// the window's renderer (the 3D device with 3D on), which belongs to the thread that made the
// window: the cursor thread only records the move (`SetCursorPos`), and the main thread makes
// it between frames (`DrawPendingCursor`) unless its next presentation does.
//
// Ownership: created and deleted by the application; owns the device objects, the renderer,
// the tester, the screen image and the cursor-area images; knows but does not own the other
// images. Threads: the main thread calls everything except `SetCursorPos`, which the cursor
// thread calls and which reaches no surface; the display lock serialises every surface,
// image-set and cursor operation.

#include "framework/common/AspectRatio.h"
#include "framework/common/CritSect.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/Rect.h"
#include "framework/images/DDImage.h"
#include "platform/DisplaySurface.h"

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Mivo {

class D3DInterface;
class D3DTester;
class MivoAppBase;

enum DisplayInitResult {
    RESULT_OK = 0,
    RESULT_FAIL = 1,
    RESULT_DD_CREATE_FAIL = 2,
    RESULT_SURFACE_FAIL = 3,
    RESULT_EXCLUSIVE_FAIL = 4,
    RESULT_DISPCHANGE_FAIL = 5,
    RESULT_INVALID_COLORDEPTH = 6,
    RESULT_3D_FAIL = 7,
};

class DDInterface : public NativeDisplay {
public:
    explicit DDInterface(MivoAppBase* app);
    DDInterface(const DDInterface&) = delete;
    DDInterface& operator=(const DDInterface&) = delete;
    ~DDInterface() override;

    // Prepares the display for `window`, framed when `windowed`; a `DisplayInitResult`.
    // Virtual so that a test can stand in a display that fails.
    virtual int Init(uintptr_t window, bool windowed);
    // Releases every device object; the image set is left alone.
    void Cleanup();

    // Creates a surface in the screen's format; DDERR_INVALIDPIXELFORMAT (and no surface)
    // when the screen is neither 16 nor 32 bits per pixel.
    platform::HResult CreateSurface(const platform::SurfaceDesc& desc, platform::DisplaySurface** surface);
    // Sets every pixel of `surface` to zero; DD_OK for null.
    platform::HResult ClearSurface(platform::DisplaySurface* surface);

    DDImage* GetScreenImage() { return mScreenImage; }

    // Shows the draw buffer (`rect` of it, or all of it for null); false when the copy or
    // flip failed or the display is not initialised.
    virtual bool Redraw(const Rect* rect);
    // Draws into a video-memory copy of the draw surface instead when possible.
    void SetVideoMemoryDraw(bool on);

    void AddImage(DDImage* image);
    void RemoveImage(DDImage* image);
    void RemoveImageTextures(MemoryImage* image);

    // The software cursor's picture (not owned); null switches it off. True when it changed.
    bool SetCursorImage(MemoryImage* image);
    // Cursor thread: the newest cursor position in client coordinates. Takes no lock and
    // shows nothing: the move is left pending for the main thread.
    void SetCursorPos(int x, int y);
    // Main thread: moves the cursor on the screen to the position `SetCursorPos` left
    // pending, if any.
    void DrawPendingCursor();

    // Runs the start-up 3D test when the application asks for it and none ran yet; true
    // when it ran.
    bool Decide3D(uintptr_t window);
    // False for success; otherwise records "step: error name" as the error text.
    bool CheckResult(platform::HResult result, const char* step);
    // "RESULT_OK" .. "RESULT_INVALID_COLORDEPTH"; "RESULT_UNKNOWN" for any other value.
    static std::string ResultToString(int result);

    MivoAppBase* mApp;
    D3DInterface* mD3DInterface;
    D3DTester* mD3DTester = nullptr;
    bool mIs3D = false;
    // The start-up 3D test ran afresh during the last `Init` rather than from cached results.
    bool mTested3DAfresh = false;
    CritSect mCritSect; // the display lock

    // The same device under its two roles; each holds a reference.
    platform::DisplayDevice* mDD = nullptr;
    platform::DisplayDevice* mDD7 = nullptr;
    platform::DisplaySurface* mPrimarySurface = nullptr;
    // Full screen: the back buffer; windowed: the video-memory copy of the draw surface.
    platform::DisplaySurface* mSecondarySurface = nullptr;
    platform::DisplaySurface* mDrawSurface = nullptr;

    int mWidth = 0; // draw buffer size
    int mHeight = 0;
    AspectRatio mAspect;
    int mDesktopWidth = 0;
    int mDesktopHeight = 0;
    AspectRatio mDesktopAspect;
    bool mAspectCorrected = false;
    int mDisplayWidth = 0; // the area the picture is shown in
    int mDisplayHeight = 0;
    AspectRatio mDisplayAspect;
    Rect mPresentationRect; // where the draw buffer is shown, client coordinates
    int mRequestedBitsPerPixel = 0;
    unsigned mRefreshRate = 60;
    std::atomic<int> mMillisecondsPerFrame{16}; // also read by the cursor thread
    int mSplitCopyFailures = 0;
    std::vector<int> mRedAddTable; // saturation tables, 2 x (2^bits - 1) + 1 entries
    std::vector<int> mGreenAddTable;
    std::vector<int> mBlueAddTable;
    bool mInitialized = false;
    uintptr_t mWindow = 0;
    bool mIsWindowed = true;
    DDImage* mScreenImage = nullptr;
    std::set<DDImage*> mImages;
    bool mVideoMemoryDraw = false;

    int mCursorWidth = 64; // the cursor area
    int mCursorHeight = 64;
    // Written by the cursor thread without the lock; read by the presentation.
    std::atomic<int> mCursorX{0};
    std::atomic<int> mCursorY{0};
    std::atomic<int> mCursorDrawnX{0};
    std::atomic<int> mCursorDrawnY{0};
    // A move the cursor thread left for the main thread; a presentation takes it.
    std::atomic<bool> mCursorPending{false};
    MemoryImage* mCursorImage = nullptr;
    bool mCursorDrawn = false; // drawn on the screen, its background saved
    platform::DisplaySurface* mOldCursorArea = nullptr;
    platform::DisplaySurface* mNewCursorArea = nullptr;
    DDImage* mOldCursorAreaImage = nullptr;
    DDImage* mNewCursorAreaImage = nullptr;

    std::string mErrorString; // the last failed step: "step: error name"

protected:
    // `surface` is the primary: rectangles are offset from client to screen coordinates.
    bool DrawCursor(platform::DisplaySurface* surface, bool onScreen);
    void MoveCursor(platform::DisplaySurface* surface, bool onScreen, int newX, int newY);
    void RestoreCursorArea(platform::DisplaySurface* surface, bool onScreen);
    // Under the display lock: the cursor to the newest position on the primary.
    void ShowCursorOnScreen();

private:
    int InitWindowed();
    int InitFullScreen();
    void CorrectWindowAspect();
    void CorrectFullScreenAspect();
    void ReadRefreshRate();
    int CreateCursorAreas();
    int ReadPixelFormat();
    int CreateSurfaceChecked(uint32_t caps, int width, int height, platform::DisplaySurface** surface,
                             const char* step);
    int CreateClipper(const char* step);
    DDImage* MakeBorrowingImage(platform::DisplaySurface* surface);
    void Release(platform::DisplaySurface*& surface);

    bool WantsVerticalSync() const;
    bool PresentWindowed(const platform::SurfaceRect& dest, const platform::SurfaceRect& src,
                         const platform::BltFx& fx);
    bool TrySplitCopy(const platform::SurfaceRect& dest, const platform::SurfaceRect& src, const platform::BltFx& fx);
    bool PresentFullScreen(const platform::SurfaceRect& dest, const platform::SurfaceRect& src,
                           const platform::BltFx& fx);

    // The cursor area at (x, y) on `surface`, clipped to the presentation rect and to the
    // surface, and the part of the 64 x 64 area it covers; false when nothing is left.
    bool CursorArea(platform::DisplaySurface* surface, bool onScreen, int x, int y, Rect& onSurface,
                    Rect& inArea) const;
    Rect ClientToScreen(const Rect& rect, bool onScreen) const;
    static bool CopyRect(platform::DisplaySurface* to, const Rect& toRect, platform::DisplaySurface* from,
                         const Rect& fromRect);
    void DrawCursorPicture(DDImage* areaImage, int offsetX, int offsetY);

    platform::HResult mLastSplitResult = platform::DD_OK;
};

} // namespace Mivo
