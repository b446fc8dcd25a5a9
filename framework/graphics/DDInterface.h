#pragma once
// The program's one display: initialised for the main window on every change of screen
// mode and asked to present each finished frame.
//
// This holds what the application object relies on: the result codes of `Init`, the
// drawing and presentation geometry, the refresh rate, the 3D flag and the display lock.
// Surfaces, the software cursor and the 3D renderer belong to the display proper. `Init`
// and `Redraw` are virtual so that a test can stand in a display that fails.
//
// Ownership: created and deleted by the application; owns its screen image.
// Threads: main thread, except what the display lock guards.

#include "framework/app/CritSect.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/Rect.h"

#include <cstdint>
#include <string>

namespace Mivo {

class Image;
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
    DDInterface(MivoAppBase* app, int width, int height) : mApp(app), mWidth(width), mHeight(height) {}

    // Prepares the display for `window` (a framed window when `windowed`). The drawing area
    // is the application's size, shown 1:1 at the client origin.
    virtual int Init(uintptr_t window, bool windowed)
    {
        mWindow = window;
        mIsWindowed = windowed;
        mDisplayWidth = mWidth;
        mDisplayHeight = mHeight;
        mPresentationRect = Rect(0, 0, mWidth, mHeight);
        mMillisecondsPerFrame = 1000 / int(mRefreshRate);
        mInitialized = true;
        return RESULT_OK;
    }
    // Shows the finished frame; false when the display is lost. `flags` is 0 from every caller.
    virtual bool Redraw(int flags)
    {
        (void)flags;
        return mInitialized;
    }
    // The image everything draws on; null until the display has surfaces.
    Image* GetScreenImage() { return mScreenImage; }

    // "RESULT_OK" .. "RESULT_INVALID_COLORDEPTH"; "RESULT_UNKNOWN" for any other value.
    static std::string ResultToString(int result)
    {
        static const char* const kNames[] = {"RESULT_OK", "RESULT_FAIL", "RESULT_DD_CREATE_FAIL",
                                             "RESULT_SURFACE_FAIL", "RESULT_EXCLUSIVE_FAIL",
                                             "RESULT_DISPCHANGE_FAIL", "RESULT_INVALID_COLORDEPTH"};
        return result >= 0 && result <= RESULT_INVALID_COLORDEPTH ? kNames[result] : "RESULT_UNKNOWN";
    }

    MivoAppBase* mApp;
    bool mIs3D = false;
    CritSect mCritSect; // the display lock
    int mWidth;         // drawing size
    int mHeight;
    int mDisplayWidth = 0; // size of the area the picture is shown in
    int mDisplayHeight = 0;
    Rect mPresentationRect; // where the drawing is shown, client coordinates
    unsigned mRefreshRate = 60;
    int mMillisecondsPerFrame = 16;
    bool mInitialized = false;
    uintptr_t mWindow = 0;
    bool mIsWindowed = true;
    // The start-up 3D test ran afresh during the last `Init` rather than from cached results.
    bool mTested3DAfresh = false;
    std::string mErrorString; // the last failed step: "step: error name"
    Image* mScreenImage = nullptr;
};

} // namespace Mivo
