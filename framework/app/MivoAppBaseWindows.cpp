// The main window and the display: creation and re-creation for windowed and full-screen
// modes, display (re)initialisation, the fall-backs when a mode fails, and mode switches.
//
// Fall-backs of a display initialisation:
//   windowed, invalid colour depth     full screen (fatal, exit code 1, when full screen
//                                      already failed)
//   full screen refused or mode change refused   windowed, even where the window's size
//                                      forced full screen
//   3D set-up failed, or any failure with 3D on  the same mode without 3D
//   any other failure without 3D       fatal "Failed to initialize DirectDraw: ", exit code 1
#include "framework/app/MivoAppBase.h"

#include "framework/app/AppIcon.h"
#include "framework/app/demo/DemoStream.h"
#include "framework/common/Strings.h"
#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/D3DTester.h"
#include "framework/graphics/DDInterface.h"
#include "framework/sound/DSoundManager.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Mivo {

using namespace platform;

namespace {
// Id of the main window's timer, which drives the timer message of the input queue.
constexpr uint32_t kMainTimerId = 100;
// A window never comes closer than this to the work area's edges.
constexpr int kWorkAreaMargin = 4;
// A new window without a stored position opens at this point, then is moved to the centre.
constexpr int kFirstWindowPos = 64;
}

void MivoAppBase::CreateMainWindow()
{
    if (mMainWindow) {
        // The display's surfaces and renderer belong to the old window: they go first.
        if (mDDInterface)
            mDDInterface->Cleanup();
        mWindows.SetUserData(mMainWindow, nullptr);
        mWindows.DestroyWindow(mMainWindow);
        mMainWindow = 0;
        mWidgetManager->mScreenImage = nullptr;
    }
    if (mPlaying || mIsWindowed)
        CreateFramedWindow();
    else
        CreateFullScreenWindow();
    mWindows.SetUserData(mMainWindow, this);

    if (!mDDInterface)
        mDDInterface = new DDInterface(this);
    if (!m3DChoiceRead) {
        // The first display of the run takes the stored 3D choice.
        m3DChoiceRead = true;
        bool is3D = false;
        if (ReadRegistryBool("Is3D", &is3D)) {
            if (mAutoEnable3D) {
                mAutoEnable3D = false;
                mTest3D = true;
            }
            if (is3D)
                mTest3D = true;
            mDDInterface->mIs3D = is3D;
        }
    }

    int result = InitDisplay();
    if (mDDInterface->mTested3DAfresh)
        DeleteRegistryValue(L"Is3D");
    if (mIsWindowed && result == RESULT_INVALID_COLORDEPTH) {
        if (mWindowedForced) {
            FatalErrorPopup(WStringToString(
                GetString("PLEASE_SET_COLOR_DEPTH", L"Please set your desktop color depth to 16 bit.")));
            ExitProgram(1);
            return;
        }
        mFullScreenForced = true;
        ChangeDisplayMode(false);
        return;
    }
    if (mIsWindowed || (result != RESULT_EXCLUSIVE_FAIL && result != RESULT_DISPCHANGE_FAIL)) {
        if (result != RESULT_OK) {
            if (result == RESULT_3D_FAIL || mDDInterface->mIs3D) {
                SwitchDisplay(false, true);
                return;
            }
            ReportDisplayFailure(result);
            return;
        }
    } else {
        // A desktop that gives no full screen leaves the window as the only mode, also where
        // a window as large as the desktop forced full screen: both forced flags at once
        // would send the mode change back to the refused full screen, and every later draw
        // would try it again, for ever, on a black screen.
        mWindowedForced = true;
        mFullScreenForced = false;
        ChangeDisplayMode(true);
    }
    FinishMainWindow();
}

void MivoAppBase::CreateFramedWindow()
{
    WindowDesc desc = MainWindowDesc(WindowKind::Framed);
    desc.maximizeBox = mMaximizeBox;
    // The desktop's window frame lies outside the client area, so the outer size is the
    // client size here.
    ScreenRect work = mWindows.GetWorkArea();
    if (mPreferredX == -1) {
        desc.x = kFirstWindowPos;
        desc.y = kFirstWindowPos;
    } else {
        desc.x = std::max(mPreferredX, work.left + kWorkAreaMargin);
        desc.y = std::max(mPreferredY, work.top + kWorkAreaMargin);
        if (desc.x + desc.width >= work.right - kWorkAreaMargin)
            desc.x = work.right - kWorkAreaMargin - desc.width;
        if (desc.y + desc.height >= work.bottom - kWorkAreaMargin)
            desc.y = work.bottom - kWorkAreaMargin - desc.height;
    }
    mMainWindow = mWindows.CreateWindow(desc);
    if (mPreferredX == -1) {
        // Centred across, and a little above the middle (the golden section) down.
        mWindows.MoveWindow(mMainWindow, work.left + (work.Width() - desc.width) / 2,
                            work.top + int((work.Height() - desc.height) * 0.382));
    }
    mIsPhysWindowed = true;
}

void MivoAppBase::CreateFullScreenWindow()
{
    mMainWindow = mWindows.CreateWindow(MainWindowDesc(WindowKind::FullScreen));
    mIsPhysWindowed = false;
}

WindowDesc MivoAppBase::MainWindowDesc(WindowKind kind) const
{
    WindowDesc desc;
    desc.className = "MainWindow";
    desc.title = mTitle;
    desc.kind = kind;
    desc.width = mWidth;
    desc.height = mHeight;
    desc.procedure = &MivoAppBase::WindowProc;
    desc.icon = MakeAppIcon();
    desc.iconSize = kAppIconSize;
    return desc;
}

// The end of every main-window creation: activation, the widget tree on the new screen
// and the window timer.
void MivoAppBase::FinishMainWindow()
{
    bool wasActive = mActive;
    // A window made anew for a change of mode is active only once the desktop says so (an
    // X server hands it the focus some time after it is shown). Until then the program has
    // lost the focus with all that comes of it: held keys and buttons let go,
    // `OnDeactivated`, the automatic mute. The focus message gives it back.
    mActive = mWindows.GetActiveWindow() == mMainWindow;
    // No window message tells of this change, so a demo records it as one: its replay makes
    // no new window, yet must lose and regain the focus at the same updates.
    if (mRecording && !mShutdown && mActive != wasActive)
        RecordDemoMessage({mMainWindow, WM_ACTIVATEAPP, mActive ? 1u : 0u, 0});
    mSizeMinimized = false;
    if (mMinimized) {
        if (mMuteOnLostFocus)
            Unmute(true);
        mMinimized = false;
        UpdateActiveState();
    } else if (mActive != wasActive) {
        UpdateActiveState();
    }
    ReapplyImageStorage();
    mWidgetManager->mScreenImage = mDDInterface->GetScreenImage();
    mWidgetManager->InvalidateAll();
    mWindows.SetTimer(mMainWindow, kMainTimerId, uint32_t(mUpdatePeriod));
    UpdateScreenSaverPermission();
}

int MivoAppBase::InitDisplay()
{
    BeforeDisplayInit();
    FreeNativeImageData();
    int result = mDDInterface->Init(mMainWindow, mIsPhysWindowed);
    RecordDisplayMode();
    if (result != RESULT_OK)
        return result;
    // A drawing area smaller than the application's size is centred in it.
    const DDInterface& display = *mDDInterface;
    mScreenBounds = Rect((mWidth - display.mWidth) / 2, (mHeight - display.mHeight) / 2, display.mWidth,
                         display.mHeight);
    mWidgetManager->Resize(mScreenBounds, display.mPresentationRect);
    AfterDisplayInit();
    return RESULT_OK;
}

void MivoAppBase::RecordDisplayMode()
{
    mRefreshRate = int(mDDInterface->mRefreshRate);
    if (!mRecording)
        return;
    std::lock_guard lock(mDemo->GetLock());
    RecordDemoCommand(DEMO_DISPLAY_MODE);
    mDemo->GetBuffer().WriteBool(mIsWindowed);
    mDemo->GetBuffer().WriteByte(uint8_t(mRefreshRate));
}

void MivoAppBase::SwitchDisplay(bool is3D, bool reinitialize)
{
    if (!mDDInterface || is3D == mDDInterface->mIs3D)
        return;
    mSwitched3DThisRun = true;
    mDDInterface->mIs3D = is3D;
    if (!reinitialize)
        return;
    int result = InitDisplay();
    if (result != RESULT_OK) {
        if (is3D) {
            SwitchDisplay(false, reinitialize);
            return;
        }
        ReportDisplayFailure(result);
        return;
    }
    ReapplyImageStorage();
    mWidgetManager->mScreenImage = mDDInterface->GetScreenImage();
    mWidgetManager->InvalidateAll();
}

void MivoAppBase::ReportDisplayFailure(int result)
{
    std::string text = WStringToString(GetString("FAILED_INIT_DIRECTDRAW", L"Failed to initialize DirectDraw: ")) +
                       DDInterface::ResultToString(result) + " " + mDDInterface->mErrorString;
    FatalErrorPopup(text);
    ExitProgram(1);
}

void MivoAppBase::ConfirmHardwareAcceleration()
{
    if (!mDDInterface)
        return;
    bool asked = false;
    if (mSwitched3DThisRun) {
        uint32_t stored = 0;
        const D3DTester* tester = mDDInterface->mD3DTester;
        bool testClean = !tester || (tester->GetFailureReason().empty() && tester->GetWarning().empty());
        if (ReadRegistryDword("Is3D", &stored) || testClean) {
            WriteRegistryDword("Is3D", mDDInterface->mIs3D ? 1 : 0);
        } else if (mDDInterface->mIs3D) {
            asked = true;
            bool keep = AskHardwareAcceleration(
                "HARDWARE_ACCEL_SWITCHED_ON",
                L"Hardware Acceleration was switched on during this session.\r\nIf this resulted in slower "
                L"performance, it should be switched off.\r\nWould you like to keep Hardware Acceleration switched "
                L"on?");
            mDDInterface->mIs3D = keep;
            if (keep)
                WriteRegistryDword("Is3D", 1);
        }
    }
    if (!asked && D3DInterface::sRenderTargetLost && !mIsScreenSaver) {
        bool keep = AskHardwareAcceleration(
            "HARDWARE_ACCEL_NOT_WORKING",
            L"Hardware Acceleration may not have been working correctly during this session.\r\nIf you noticed "
            L"graphics problems, you may want to turn off Hardware Acceleration.\r\nWould you like to keep "
            L"Hardware Acceleration switched on?");
        if (!keep)
            WriteRegistryDword("Is3D", 0);
    }
}

bool MivoAppBase::AskHardwareAcceleration(const std::string& id, const std::wstring& fallback)
{
    std::wstring caption =
        StringToWString(mCaptionPrefix) + L" " +
        GetString("HARDWARE_ACCEL_CONFIRMATION", L"Hardware Acceleration Confirmation");
    return mWindows.ShowMessageBox(0, WStringToUtf8(caption), WStringToUtf8(GetString(id, fallback)),
                                   WindowSystem::BoxButtons::YesNo, false) == WindowSystem::BoxResult::Yes;
}

void MivoAppBase::ChangeDisplayMode(bool windowed, bool is3D, bool force)
{
    if (mFullScreenForced)
        windowed = false;
    if (windowed == mIsWindowed && !force) {
        SwitchDisplay(is3D, true);
        return;
    }
    SwitchDisplay(is3D, false);
    mIsWindowed = windowed;
    CreateMainWindow();
    if (mOpeningURL) {
        mWindows.ShowWindow(mMainWindow, SW_SHOWNOACTIVATE);
    } else {
        mWindows.ShowWindow(mMainWindow, SW_SHOWNORMAL);
        mWindows.SetForegroundWindow(mMainWindow);
    }
    if (mSoundManager)
        mSoundManager->AttachWindow(mMainWindow, mIsWindowed);
}

void MivoAppBase::ChangeDisplayMode(bool windowed)
{
    ChangeDisplayMode(windowed, mDDInterface && mDDInterface->mIs3D, false);
}

void MivoAppBase::ChangeDisplayMode()
{
    ChangeDisplayMode(mIsWindowed, mDDInterface && mDDInterface->mIs3D, true);
}

void MivoAppBase::HideApp()
{
    SetMusicVolume(0);
    mWindows.ShowWindow(mMainWindow, SW_HIDE);
    mHidden = true;
    UpdateCursor();
}

bool MivoAppBase::IsEnabled()
{
    return !mWindowDisabled;
}

} // namespace Mivo
