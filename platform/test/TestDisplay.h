#pragma once
// In-process display for tests: a screen in memory whose size, format and refresh rate the
// test chooses, whose surfaces can have padded rows, and whose steps fail on request.
//
// [X] everything of the memory screen, the last presented frame included
// [X] failures of any step (device, cooperative level, display mode, surfaces, clipper,
//     lock, copy, flip, monitor frequency, scan line), until the test clears them
// [X] padded pitches, so that code stepping rows by the width shows
// [X] a scripted beam: scan-line answers taken front first
// [X] presentation that waits for the vertical blank itself, when the test says it can
// [X] the part of the primary each presentation is told has changed
// [ ] real timing: waiting for the vertical blank only counts the waits

#include "platform/DisplaySurface.h"

#include <deque>
#include <functional>
#include <map>

namespace platform {

class TestDisplay final : public MemoryDisplayBackend {
public:
    HResult Fails(DisplayStep step) override;
    int GetPitchPadding() override { return mPitchPadding; }
    // The next scripted answer; DDERR_GENERIC when the script is empty.
    HResult GetScanLine(uint32_t& line) override;
    HResult WaitForVerticalBlank() override;
    // `mHasPresentVSync`.
    bool PresentWaitsForBlank(WindowHandle window) override;
    // Keeps the frame like the memory screen, then calls `mOnPresent`.
    void Present(WindowHandle window, const PresentedFrame& frame) override;

    struct ScanAnswer {
        HResult result = DD_OK;
        uint32_t line = 0;
    };

    // Test controls.
    std::map<DisplayStep, HResult> mFailures; // a step listed here answers its result
    int mPitchPadding = 0;
    std::deque<ScanAnswer> mScanLines;
    int mVerticalBlankWaits = 0;
    bool mHasPresentVSync = false;    // presentation can wait for the blank itself
    int mPresentsAtBlank = 0;         // presentations asked to come at the blank
    std::function<void()> mOnPresent; // called after every presentation
    SurfaceRect mLastChanged;         // the changed part the last presentation was told of
};

} // namespace platform
