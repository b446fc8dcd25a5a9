// Construction, Init, Start, Shutdown and destruction of the application object, and the
// small services of neighbouring parts in the form the main loop needs of them.
#include "framework/app/MivoAppBase.h"

#include "framework/app/CursorShapes.h"
#include "framework/app/MivoAppCrashSource.h"
#include "framework/app/MivoAppCrashWindows.h"
#include "framework/app/crash/CrashReporter.h"
#include "framework/app/MivoAppDemoLink.h"
#include "framework/app/MivoAppResourceHost.h"
#include "framework/app/demo/DemoStream.h"
#include "framework/common/MersenneTwister.h"
#include "framework/common/Paths.h"
#include "framework/common/Strings.h"
#include "framework/common/SystemInfo.h"
#include "framework/graphics/DDInterface.h"
#include "framework/resources/PakInterface.h"
#include "framework/resources/ResourceManager.h"
#include "framework/sound/DSoundManager.h"
#include "framework/sound/MusicInterface.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "library/Sound.h"
#include "library/Stg_t.h"
#include "platform/CRandom.h"
#include "platform/CommandLine.h"
#include "platform/Clock.h"
#include "platform/CrashCatcher.h"
#include "platform/Debug.h"
#include "platform/FileSystem.h"
#include "platform/SingleInstance.h"
#include "platform/SystemSound.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace Mivo {

MivoAppBase* gMivoAppBase = nullptr;

using namespace platform;

namespace {

// Debug logs of earlier runs kept beside this run's, for a player's report of a fault.
constexpr int kDebugLogsKept = 5;

} // namespace

MivoAppBase::MivoAppBase() : mWindows(ActiveWindowSystem())
{
    gMivoAppBase = this;
    // Every image made from now on registers here and locks the display's lock.
    ImageRegistry::SetGlobal(this);
    mProductVersion = GetProductVersion(ProgramPath());
    mStartFolder = ProgramFolder();
    mLoadTick = GetTickCount();
    mLastPresentTime = GetTickCount();
    mEarliestNextDraw = mLastPresentTime;
    mWidgetManager = new WidgetManager(this);
    mDemo = std::make_unique<DemoStream>();
    mResourceHost = std::make_unique<MivoAppResourceHost>(*this);
    mResourceManager = new ResourceManager(this, mResourceHost.get());
    mCrashSource = std::make_unique<MivoAppCrashSource>(*this);
    mStringTable = {
        {"DIALOG_BUTTON_OK", L"OK"},
        {"DIALOG_BUTTON_CANCEL", L"CANCEL"},
        {"UPDATE_CHECK_TITLE", L"Update Check"},
        {"UPDATE_CHECK_BODY", L"Checking if there are any updates available for this product ..."},
        {"UP_TO_DATE_TITLE", L"Up to Date"},
        {"UP_TO_DATE_BODY", L"There are no updates available for this product at this time."},
        {"NEW_VERSION_TITLE", L"New Version"},
        {"NEW_VERSION_BODY", L"There is an update available for this product.  Would you like to visit the web "
                             L"site to download it?"},
    };
    RunCrashReporterIfAsked();
}

void MivoAppBase::RunCrashReporterIfAsked()
{
    std::string folder = FindCrashReportFolder(ProcessArguments());
    if (folder.empty())
        return;
    mPrimaryThreadId = std::this_thread::get_id();
    MivoAppCrashWindows windows(*this);
    SetCrashReportWindows(&windows);
    RunCrashReporterProcess(folder);
    SetCrashReportWindows(nullptr);
    ExitProgram(0);
}

void MivoAppBase::OpenReporterWindow(int width, int height)
{
    if (mMainWindow)
        return;
    mWidth = width;
    mHeight = height;
    mColorDepth = 32;
    mIsWindowed = true;
    mTitle = L"Fatal Error!";
    mPreferredX = -1;
    m3DChoiceRead = true; // the reporter draws in 2D whatever the game chose
    mWidgetManager->Resize(Rect(0, 0, width, height), Rect(0, 0, width, height));
    CreateMainWindow();
    mWindows.ShowWindow(mMainWindow, SW_SHOWNORMAL);
    mWindows.SetForegroundWindow(mMainWindow);
    mInitialized = true;
    mMainLoopRunning = true;
    mLoadingCompletionHandled = true; // nothing loads: draws are not held back
}

MivoAppBase::~MivoAppBase()
{
    SetStgDeletePrompt(nullptr);
    MivoAppBase::Shutdown();
    ConfirmHardwareAcceleration();
    SaveDemo();
    // The loading thread may still use the widgets, resources and display; it has to end
    // before any of them goes.
    JoinLoadingThread();
    for (Dialog* dialog : mDialogList) {
        mWidgetManager->RemoveWidget(dialog);
        delete dialog;
    }
    mDialogList.clear();
    mDialogMap.clear();
    // Nothing runs any more that could still use a widget waiting for its deletion.
    for (const auto& [nesting, widget] : mDeferredDeletes)
        delete widget;
    mDeferredDeletes.clear();
    if (mInvisWindow) {
        mWindows.SetUserData(mInvisWindow, nullptr);
        mWindows.DestroyWindow(mInvisWindow);
        mInvisWindow = 0;
    }
    delete mWidgetManager;
    mWidgetManager = nullptr;
    delete mResourceManager;
    mResourceManager = nullptr;
    mDebugOverlays.FreeImages();
    // Shared pictures live on the display, so they go first.
    mSharedImages.Clear();
    delete mDDInterface;
    mDDInterface = nullptr;
    delete mMusicInterface;
    mMusicInterface = nullptr;
    delete mSoundManager;
    mSoundManager = nullptr;
    StopSystemSound();
    if (mMainWindow) {
        mWindows.SetUserData(mMainWindow, nullptr);
        mWindows.DestroyWindow(mMainWindow);
        mMainWindow = 0;
    }
    mWindows.DestroyCursor(mHandCursor);
    mWindows.DestroyCursor(mDraggingCursor);
    mHandCursor = mDraggingCursor = 0;
    gMivoAppBase = nullptr;
    ImageRegistry::SetGlobal(nullptr);
    mCrashSource.reset();
    mDemoLink.reset();
    mInstanceGuard.reset();
}

void MivoAppBase::Init()
{
    mPrimaryThreadId = std::this_thread::get_id();
    mPrimaryThreadNumber = platform::CurrentThreadId();
    if (mShutdown)
        return;
    OnBeforeInit();
    LoadSettings();
    if (IsVistaOrLater()) {
        // Without a company name the product's folder sits right below the data folder.
        std::string company = mCompanyName.empty() ? std::string() : mCompanyName + "/";
        SetUserDataFolder(DataHome() + company + mProductName + "/");
        if (mDebugLogToFile)
            OpenDebugLog(GetUserDataFolder() + "logs/", kDebugLogsKept);
    }
    mDemoFileName = WithUserDataFolder(mDemoFileName);
    if (!mCommandLineParsed)
        ParseCommandLine();
    if (mIsScreenSaver)
        mOnlyAllowOneCopyToRun = false;
    if (!OnChangeDirectory(mStartFolder))
        SetWorkingFolder(mStartFolder);
    if (gPakInterface)
        gPakInterface->MountPackFile("main.pak"); // a missing pack is no error
    mNotifyGameMessage = mWindows.RegisterWindowMessage("Notify" + mProductName);
    StartSingleInstanceGuard();

    mRandSeed = GetTickCount();
    SeedRandom(mRandSeed);
    StartDemo();
    // The board deals from the C generator: seeded like the program-wide one, a replay, which
    // took the seed from its demo file, deals what the recorded run dealt.
    CSrand(mRandSeed);

    CreateInvisibleWindow();
    mHandCursor = MakeCursor(HandCursorMasks());
    mDraggingCursor = MakeCursor(DragCursorMasks());
    OnBeforeMainWindow();
    mWidgetManager->Resize(Rect(0, 0, mWidth, mHeight), Rect(0, 0, mWidth, mHeight));
    if (mIsWindowed &&
        (mWidth >= mWindows.GetFullScreenWidth() || mHeight >= mWindows.GetFullScreenHeight())) {
        mIsWindowed = false;
        mFullScreenForced = true;
    }
    CreateMainWindow();
    ReadDemoDisplayMode();

    // The storage library asks through the application's message box when a file or
    // folder it deletes cannot be removed.
    SetStgDeletePrompt([this](const std::string& text, const std::string& caption) {
        return MessageBoxPopup(text, caption, MB_RETRYCANCEL) == IDRETRY;
    });
    if (!mSoundManager)
        mSoundManager = new DSoundManager(mNoSoundNeeded ? 0 : mMainWindow, mWantFMod);
    SetSfxVolume(mSfxVolume);
    mMusicInterface = CreateMusicBackend(mInvisWindow);
    SetMusicVolume(mMusicVolume);
    if (mIsScreenSaver) {
        mCursorKind = CURSOR_NONE;
        UpdateCursor();
    }
    OnInitDone();
    mInitialized = true;
}

void MivoAppBase::StartSingleInstanceGuard()
{
    // Copies of the program meet in the data folder they would both write: two sessions of
    // one user may have runtime folders of their own, but never two data folders.
    mInstanceGuard = std::make_unique<SingleInstance>(mProductName + "Mutex", GetUserDataFolder());
    if (mInstanceGuard->AlreadyRunning()) {
        NotifyRunningInstance();
        return;
    }
    // The listener runs on its own thread; posting is the one thread-safe window operation.
    WindowSystem* windows = &mWindows;
    uint32_t message = mNotifyGameMessage;
    mInstanceGuard->Listen([windows, message] { windows->PostMessage({HWND_BROADCAST, message, 0, 0}); });
}

void MivoAppBase::CreateInvisibleWindow()
{
    WindowDesc desc;
    desc.className = "InvisWindow";
    desc.title = mTitle;
    desc.kind = WindowKind::Invisible;
    desc.procedure = &MivoAppBase::WindowProc;
    mInvisWindow = mWindows.CreateWindow(desc);
    mWindows.SetUserData(mInvisWindow, this);
}

CursorHandle MivoAppBase::MakeCursor(const CursorMasks& masks)
{
    return mWindows.CreateCursor(masks.andMask.data(), masks.xorMask.data(), CursorMasks::kSize, CursorMasks::kSize,
                                 masks.hotX, masks.hotY);
}

void MivoAppBase::Start()
{
    if (mShutdown)
        return;
    if (!mCursorThreadRunning)
        StartCursorThread();
    if (mAutoStartLoadingThread)
        LaunchLoadingThread();
    mWindows.ShowWindow(mMainWindow, SW_SHOW);
    mWindows.SetForegroundWindow(mMainWindow);

    uint32_t startTime = GetTickCount();
    mMainLoopRunning = true;
    mLastInputTick = startTime;
    mLastTimerTick = startTime;
    MainLoop();

    mStepNesting = 0; // everything still queued goes
    ProcessDeferredDeletes();
    mMainLoopRunning = false;
    JoinLoadingThread();
    PrintExitStatistics(startTime);
    BeforeExit();
    SaveSettings();
}

void MivoAppBase::PrintExitStatistics(uint32_t startTime)
{
    char line[96];
    auto emit = [&](const char* format, auto value) {
        std::snprintf(line, sizeof(line), format, value);
        DebugOutput(line);
    };
    emit("Seconds       = %g\r\n", (GetTickCount() - startTime) * 0.001);
    emit("Sleep Count   = %d\r\n", mSleepCount);
    emit("Update Count  = %d\r\n", mUpdateCount);
    emit("Draw Count    = %d\r\n", mDrawCount.load());
    emit("Draw Time     = %d\r\n", mDrawTime);
    emit("Screen Blt    = %d\r\n", mLastPresentDuration);
    if (mDrawTime + mLastPresentDuration > 0)
        emit("Avg FPS       = %d\r\n", mDrawCount * 1000 / (mDrawTime + mLastPresentDuration));
}

void MivoAppBase::Shutdown()
{
    if (mPrimaryThreadId != std::thread::id() && std::this_thread::get_id() != mPrimaryThreadId) {
        mShutdownRequested = true;
        return;
    }
    if (mShutdown)
        return;
    mExitToTop = true;
    mShutdown = true;
    OnShutdown();
    if (mPlaying) {
        SetMusicVolume(mDemoMusicVolume);
        SetSfxVolume(mDemoSfxVolume);
    }
    StopCursorThread(); // it ends by itself once shut down is set
    if (mMusicInterface)
        mMusicInterface->StopAllSongs();
    // Hiding the full-screen window also gives the desktop its own mode back.
    if (mMainWindow)
        mWindows.ShowWindow(mMainWindow, SW_HIDE);
    if (mSettingsLoaded)
        SaveSettings();
}

void MivoAppBase::ExitProgram(int code)
{
    if (!OnMainThread()) {
        // The main thread still draws through the window system and the display, which
        // the process's exit destroys: it carries the exit out, and this thread waits for
        // the end without touching anything.
        mExitingThread = std::this_thread::get_id();
        mExitCode = code;
        mExitRequested = true;
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    StopProgramThreads();
    std::exit(code);
}

bool MivoAppBase::OnMainThread() const
{
    return mPrimaryThreadId == std::thread::id() || std::this_thread::get_id() == mPrimaryThreadId;
}

void MivoAppBase::StopProgramThreads()
{
    mShutdown = true; // the cursor thread and the demo's waits end on it
    if (std::this_thread::get_id() != mCursorThread.get_id())
        StopCursorThread();
    std::thread::id self = std::this_thread::get_id();
    if (mLoadingThread.joinable() && mLoadingThread.get_id() != self && mLoadingThread.get_id() != mExitingThread)
        mLoadingThread.join();
    mInstanceGuard.reset(); // joins its listener
    // The sound library's mixer, the music's refill thread and the audio device's threads
    // of both back ends run on their own; the exit destroys the statics they read, so they
    // end here too. The device closes with the last of its users, the desktop's sound (a
    // debug key's beep) among them.
    Sound::Shutdown();
    delete mMusicInterface;
    mMusicInterface = nullptr;
    delete mSoundManager;
    mSoundManager = nullptr;
    StopSystemSound();
}

void MivoAppBase::CheckExitRequest()
{
    if (mExitRequested && OnMainThread())
        ExitProgram(mExitCode);
}

} // namespace Mivo
