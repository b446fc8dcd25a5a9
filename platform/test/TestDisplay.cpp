/*
 * Answers display calls from fields that the test fills in and records what it is told, leaving
 * the picture itself to MemoryDisplayBackend.
 */
#include "platform/test/TestDisplay.h"

namespace platform {

HResult TestDisplay::Fails(DisplayStep step)
{
    const auto found = mFailures.find(step);
    return found == mFailures.end() ? DD_OK : found->second;
}

HResult TestDisplay::GetScanLine(uint32_t& line)
{
    if (mScanLines.empty())
        return DDERR_GENERIC;
    // Each answer serves one call. With none left, the call fails and `line` stays untouched.
    const ScanAnswer answer = mScanLines.front();
    mScanLines.pop_front();
    line = answer.line;
    return answer.result;
}

void TestDisplay::Present(WindowHandle window, const PresentedFrame& frame)
{
    MemoryDisplayBackend::Present(window, frame);
    mLastChanged = frame.changed;
    mPresentsAtBlank += frame.atBlank;
    // Comes last, so that the callback already sees this presentation's records.
    if (mOnPresent)
        mOnPresent();
}

HResult TestDisplay::WaitForVerticalBlank()
{
    ++mVerticalBlankWaits;
    return DD_OK;
}

bool TestDisplay::PresentWaitsForBlank(WindowHandle) { return mHasPresentVSync; }

} // namespace platform
