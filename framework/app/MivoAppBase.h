#pragma once
// The application object: one per process, created by the entry function as the game's
// derived class, then `Init`, then `Start`, then deleted.
//
// It owns the main window and an invisible second window, the display, the widget manager,
// the resource manager, the sound manager and the music back end, the dialogs and the
// settings. It runs the fixed-step main loop: the window procedure copies input into a
// queue, each loop step pumps the window messages and hands on one queued message, and the
// timing step runs logic updates every 10 ms of game time (scaled by the speed) and draws
// when something changed. Every outside input passes through this object so that a demo
// can record and replay it.
//
// Sections of the implementation:
//   MivoAppBase.cpp         construction, Init, Start, Shutdown, destruction, small services
//   MivoAppBaseLoop.cpp     main loop, timing step, update, draw, presentation
//   MivoAppBaseWindows.cpp  windows, display (re)initialisation, mode switches
//   MivoAppBaseInput.cpp    window procedure, input queue, activation, single instance
//   MivoAppBaseSettings.cpp registry settings, files, clipboard
//   MivoAppBaseCommandLine.cpp the command line
//   MivoAppBaseDialogs.cpp  dialogs, message boxes, fatal errors, string table
//   MivoAppBaseImages.cpp   image set, shared images, picture loading and copies, colours
//   MivoAppBaseCursor.cpp   cursor choice and the cursor thread
//   MivoAppBaseThreads.cpp  loading thread, deferred deletes, volumes and sounds
//   MivoAppBaseDebug.cpp    debug keys, corner overlays, screenshots, image dump, debug text
//
// Threads: everything runs on the main thread, except `Shutdown`, which any thread may call
// (another thread's call is carried out by the main loop's next timing step),
// `RunLoadingTasks`, which runs on the loading thread, the image set and shared images, which
// the loading thread uses too (under the display's lock), and the cursor thread, which reads
// only atomic fields and moves the software cursor through the display. The destructor
// waits for the loading thread before it deletes anything; a derived application whose
// loading tasks use its own members calls `JoinLoadingThread` first in its own destructor.

#include "framework/app/debug/DebugOverlays.h"
#include "framework/app/demo/DemoBookmark.h"
#include "framework/common/AspectRatio.h"
#include "framework/graphics/Rect.h"
#include "framework/images/ImageRegistry.h"
#include "framework/images/SharedImageTable.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/DialogListener.h"
#include "platform/WindowSystem.h"

#include <atomic>
#include <cstdint>
#include <array>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {
class SingleInstance;
}

namespace Mivo {

struct CursorMasks;
struct DemoInputEvent;
class Buffer;
class DDInterface;
class DemoStream;
class Dialog;
class MivoAppCrashSource;
class MivoAppDemoLink;
class MivoAppResourceHost;
class DSoundManager;
class Image;
class MusicInterface;
class ResourceManager;
class Widget;
class WidgetManager;

using platform::WindowHandle;

// Message box flags and results; the low four bits of the flags choose the buttons.
constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_YESNO = 0x4;
constexpr uint32_t MB_RETRYCANCEL = 0x5;
constexpr uint32_t MB_ICONERROR = 0x10;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDRETRY = 4;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The mouse cursors the program shows. Any other value shows the arrow.
enum CursorKind {
    CURSOR_POINTER = 0,   // the system arrow
    CURSOR_HAND = 1,      // the application's hand
    CURSOR_DRAGGING = 2,  // the application's closed hand
    CURSOR_TEXT = 3,      // the system cursors from here to CURSOR_WAIT
    CURSOR_NO = 4,
    CURSOR_SIZE_ALL = 5,
    CURSOR_SIZE_NESW = 6,
    CURSOR_SIZE_NS = 7,
    CURSOR_SIZE_NWSE = 8,
    CURSOR_SIZE_WE = 9,
    CURSOR_WAIT = 10,
    CURSOR_NONE = 11,     // no cursor at all
    CURSOR_CUSTOM = 12,   // only a cursor picture, never a system cursor
    NUM_CURSORS = 13,
};

// One window message waiting for the main loop.
struct QueuedWindowMessage {
    WindowHandle mWindow = 0;
    uint32_t mMessage = 0;
    uint64_t mWParam = 0;
    int64_t mLParam = 0;
};

class MivoAppBase : public ButtonListener, public DialogListener, public ImageRegistry {
public:
    MivoAppBase();
    ~MivoAppBase() override;
    MivoAppBase(const MivoAppBase&) = delete;
    MivoAppBase& operator=(const MivoAppBase&) = delete;

    // -- Life cycle --
    // Prepares everything up to the shown-ready state; does nothing once shut down.
    virtual void Init();
    // Runs the main loop until shut-down, then writes the settings.
    virtual void Start();
    // Ends the run; idempotent. From another thread it only asks the main loop to do it.
    virtual void Shutdown();
    // Ends the process with `code`. The program's own threads are stopped and joined first,
    // so that nothing they use goes away under them while the process ends. Called on
    // another thread than the main one, it hands the exit to the main loop and never
    // returns either.
    virtual void ExitProgram(int code);
    // What the entry function returns once `Start` has returned: 1 after a fatal error was
    // reported (a run that ended through a shut-down after it failed all the same), else 0.
    int GetExitCode() const { return mFatalErrorReported ? 1 : 0; }

    // -- Hooks for the derived application; the base does nothing --
    virtual void OnBeforeInit() {}
    virtual void OnBeforeMainWindow() {}
    virtual void OnInitDone() {}
    // On the main thread, once, when the end of the loading thread is handled.
    virtual void OnLoadingDone() {}
    // The body of the loading thread.
    virtual void RunLoadingTasks() {}
    virtual void OnShutdown() {}
    // In `Start` after the main loop, before the settings are written.
    virtual void BeforeExit() {}
    virtual void BeforeDisplayInit() {}
    virtual void AfterDisplayInit() {}
    // True when the override changed the current folder itself.
    virtual bool OnChangeDirectory(const std::string& folder)
    {
        (void)folder;
        return false;
    }
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    // The main window received a close request (the close is carried out by the queue).
    virtual void OnCloseRequest() {}
    // The crash report's extra upload fields.
    virtual void AddCrashReportFields(std::map<std::string, std::string>& fields) { (void)fields; }
    // A file to attach to the crash report instead of the demo; empty for none.
    virtual std::string GetCrashReportText() { return {}; }
    // The reporter process: the program started with the crash reporter's private switch
    // shows the report in a window of its own and ends, all from the constructor of this
    // base part, so that no hook of the derived application takes part. Nothing happens
    // without the switch.
    void RunCrashReporterIfAsked();
    // Makes and shows the reporter's framed window of `width` x `height` with its display
    // and readies the main loop for it.
    void OpenReporterWindow(int width, int height);
    // The debug text block of the crash report: product, version, time since loading,
    // screen mode and primary thread, each line ending in "\r\n". Derived applications
    // append their own lines.
    virtual std::string AppendDebugInfo();
    // A key down before anything else sees it; true swallows it.
    virtual bool OnRawKeyDown(int key, bool ctrlDown, bool altDown)
    {
        (void)key;
        (void)ctrlDown;
        (void)altDown;
        return false;
    }

    // -- Dialog listener: filled by the dialog services --
    void OnDialogButtonPressed(int dialogId, int buttonId) override;
    void OnDialogButtonClicked(int dialogId, int buttonId) override;

    // -- Main loop and timing (MivoAppBaseLoop.cpp) --
    virtual void MainLoop();
    // Steps until one step ran an update (true) or a step reports it did nothing (false).
    virtual bool RunUntilUpdate();
    // One loop step; false only while the leave-update-wait flag is set.
    virtual bool StepMainLoop(bool* updated = nullptr);
    // The timing work of one step; false when it would have slept but may not.
    virtual bool TimingStep(bool maySleep);
    // One logic update, or false when none may run now (idle-paused, shut down, or in
    // playback an event or the loading end still due).
    virtual bool Update();
    // The work of one logic update.
    virtual void RunUpdates();
    // Fractional widget update in refresh-rate mode.
    virtual void UpdateFraction(float fraction);
    // Draws and presents when needed; true when it presented.
    virtual bool Draw();
    // Presents the display's buffer; a failure starts the display re-creation.
    virtual void Present(int flags);
    // Adds the real time since the last call to the accumulator, at most 200 ms.
    void UpdateTimeAccumulator();
    // Drops the accumulated time: 0 ms, measured from now.
    void ResetTimeAccumulator();

    // -- Windows and display (MivoAppBaseWindows.cpp) --
    // (Re)creates the main window for the current mode, with the display on first use.
    virtual void CreateMainWindow();
    // (Re)initialises the display for the main window; the display's result code.
    int InitDisplay();
    void RecordDisplayMode();
    void SwitchDisplay(bool is3D, bool reinitialize);
    virtual void ChangeDisplayMode(bool windowed, bool is3D, bool force);
    virtual void ChangeDisplayMode(bool windowed);
    virtual void ChangeDisplayMode();
    virtual void HideApp();
    virtual bool IsEnabled();

    // -- Input (MivoAppBaseInput.cpp) --
    static int64_t WindowProc(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);
    // Handles queued messages (only the first when `onlyOne`); true while more wait.
    bool ProcessQueuedMessages(bool onlyOne);
    void UpdateActiveState();
    void ClearKeyStates();
    virtual void BringToFront(uint64_t wParam, int64_t lParam);
    virtual bool NotifyRunningInstance();
    virtual bool IsAltKeyReserved(uint64_t key);
    virtual bool DebugKeyDown(int key);
    // About once a second from `Draw` (and while paused): sets or lifts the idle pause.
    void CheckScreenSaverIdle(uint32_t now);
    void UpdateScreenSaverPermission();
    // Screensaver mode: sees every message first; true when it handled it with `result`.
    bool ScreenSaverMessageFilter(int64_t lParam, uint64_t wParam, WindowHandle window, uint32_t message,
                                  int64_t& result);
    virtual void LogScreenSaverError(const std::string& text);

    // -- Debug tools (MivoAppBaseDebug.cpp); main thread --
    // Writes the display's drawing buffer to the next "_screenshots/image<n>.png" of the
    // user data folder; nothing without a drawing surface.
    void TakeScreenshot();
    // Replaces "_dump" in the user data folder with a page listing every image of the set.
    void DumpImages();
    // The "Video Stats" message box.
    void ShowVideoStats();
    // Update the corner overlay pictures (the draw pass calls them while overlays are on).
    void DrawFpsOverlay();
    void DrawMouseOverlay(int x, int y);
    void DrawDemoTimeOverlay();

    // -- Services of neighbouring parts, in their simplest form here --
    // -- Settings, files and the command line (MivoAppBaseSettings.cpp, MivoAppBaseCommandLine.cpp) --
    // Registry-style settings live below "SOFTWARE\\" + `mRegKey`; a value name "Sub\\Name" is
    // the value "Name" of the subkey "Sub". With an empty `mRegKey` every operation fails
    // without touching the store. Main thread and loading thread.
    // Reads the settings table into the members and marks the run as in progress.
    virtual void LoadSettings();
    // Writes the settings table; "InProgress" goes back to 0.
    virtual void SaveSettings();
    // Hands the stored crash report address (value "CrashReportServer") to the reporter.
    void LoadCrashReportServer();
    // True when the store accepted the value.
    bool WriteRegistryValue(const std::string& name, uint32_t type, const uint8_t* data, uint32_t length);
    // The text's bytes as a string value, without a terminating NUL.
    bool WriteRegistryText(const std::string& name, const std::string& text);
    // Copies at most `*length` bytes into `data`; `*type` and `*length` become the value's
    // own type and length. False when the key or the value is missing.
    bool ReadRegistryValue(const std::string& name, uint32_t* type, uint8_t* data, uint32_t* length);
    // True, with `*value` = (value not 0), only when the value is found as a DWORD.
    bool ReadRegistryBool(const std::string& name, bool* value);
    // A 4-byte DWORD value; false when missing or stored with another type or length.
    bool ReadRegistryDword(const std::string& name, uint32_t* value);
    bool WriteRegistryDword(const std::string& name, uint32_t value);
    // Deletes the subkey `name` and everything below it; a name that is empty or holds a
    // separator is refused.
    bool DeleteRegistryKey(const std::wstring& name);
    bool DeleteRegistryValue(const std::wstring& name);
    // The whole file, from the pack before the disk; false when it cannot be opened or read
    // whole.
    bool ReadBufferFromFile(const std::string& fileName, Buffer* buffer, bool notRecorded = false);
    bool FileExists(const std::string& fileName);
    // True only when nothing of that name is in the pack or on the disk. A file that is there
    // but cannot be opened or read (no rights, a folder in its place, an I/O error) is not
    // missing: callers that would make a new file in place of a missing one must not write
    // over it. Recorded in a demo as a file test.
    bool IsFileMissing(const std::string& fileName);
    // Creates the file's folders, then replaces the file only once all bytes are written;
    // false on any failure, which leaves an old file as it was.
    bool WriteBytesToFile(const std::string& fileName, const void* data, size_t length);
    bool WriteBufferToFile(const std::string& fileName, const Buffer& buffer);
    // Gives the file `from` the name `to`, which nothing may have yet: false, with nothing
    // moved, when something has it or the move fails. Recorded in a demo as a file write.
    bool RenameToNewName(const std::string& from, const std::string& to);
    // Reads the process's own arguments (once), each argument one option whatever quotes or
    // blanks it holds; an unknown option ends the program.
    virtual void ParseCommandLine();
    // Splits the argument text into name=value options (see the grammar in the source).
    virtual void SplitCommandLine(const std::string& text);
    virtual void ApplyCommandLineOption(const std::string& name, const std::string& value);
    // "Invalid command line parameter: " + name, then the program ends with exit code 1.
    void RefuseCommandLineOption(const std::string& name);
    // 8-bit text to and from the system clipboard; nothing is copied while a demo plays.
    virtual void CopyToClipboard(const std::string& text);
    virtual std::string ReadClipboardText();
    // Starts the browser for an http or https link; true when it was started. A second call
    // for the link still pending opens nothing and returns true. With `shutdownAfter` the
    // program shuts down once the browser came up.
    virtual bool OpenURL(const std::string& url, bool shutdownAfter = false);
    virtual void OnUrlOpenError(const std::string& url);
    virtual void OnUrlOpened(const std::string& url);
    // The product version stamped into the program file `path` by the build; "" when the
    // file has none. The constructor takes the program's own.
    virtual std::string GetProductVersion(const std::string& path);

    // -- Dialogs, message boxes, fatal errors, strings (MivoAppBaseDialogs.cpp); main thread --
    // A new dialog of the framework's own look; games override it for their own dialogs.
    virtual Dialog* MakeDialog(int dialogId, bool isModal, const std::wstring& header, const std::wstring& lines,
                               const std::wstring& footer, int buttonMode);
    // Closes a dialog of that id, then makes and adds a new one.
    virtual Dialog* OpenDialog(int dialogId, bool isModal, const std::wstring& header, const std::wstring& lines,
                               const std::wstring& footer, int buttonMode);
    virtual Dialog* FindDialog(int dialogId);
    virtual void AddDialog(Dialog* dialog);
    // Registers `dialog` under `dialogId` after closing any other of that id; a dialog
    // without a width gets half the application's width, centred, its top at a fifth of the
    // height. A modal one gets a modal layer of its own.
    virtual void AddDialog(int dialogId, Dialog* dialog);
    virtual bool CloseDialog(Dialog* dialog);
    virtual bool CloseDialog(int dialogId);
    // False when no dialog has the id. A result still unset becomes 0; the dialog leaves the
    // widget manager when `removeWidget` or `deleteLater` is set and is deleted after the
    // current update when `deleteLater` is set.
    virtual bool CloseDialog(int dialogId, bool removeWidget, bool deleteLater);
    virtual int CountDialogs();
    virtual void OnModalOpened() {}
    virtual void OnModalClosed() {}
    // Bracket every system message box: input is held back in full screen while it is up,
    // and afterwards the time spent in it is dropped and no key or button counts as held.
    virtual void EnterModalPopup();
    virtual void LeaveModalPopup();
    // Shows a system message box (`MB_*` flags) and returns IDOK, IDYES, IDNO, IDRETRY or
    // IDCANCEL; in screensaver mode the text is only logged and the result is IDOK.
    virtual int MessageBoxPopup(const std::wstring& text, const std::wstring& caption, uint32_t flags);
    virtual int MessageBoxPopup(const std::string& text, const std::string& caption, uint32_t flags);
    // Shows `text` in a box captioned by the string "FATAL_ERROR" unless shut down; the wide
    // form only logs it in screensaver mode. Neither ends the program: callers do, and the
    // run's exit code tells of the failure (`GetExitCode`).
    virtual void FatalErrorPopup(const std::wstring& text);
    virtual void FatalErrorPopup(const std::string& text);
    // The string table entry `id`, or `fallback` when there is none.
    std::wstring GetString(const std::string& id, const std::wstring& fallback) const;
    // Enters or replaces the string table entry `id`.
    void SetString(const std::string& id, const std::wstring& text);
    // The resource manager's error in a fatal-error box; with `endProgram`, exit code 1.
    void ReportResourceError(bool endProgram);
    // Reads "properties\\resources.xml"; a failure is reported and ends the program.
    void LoadResourceManifest();

    // -- Images (MivoAppBaseImages.cpp); main thread and loading thread --
    // The image set and its sweeps come from `ImageRegistry`; the set's lock is the display's.
    CritSect& GetImageLock() override;
    bool IsHardwareRendering() const override;
    const NativeDisplay& GetNativeDisplay() const override;
    void DropTextureData(MemoryImage* image) override;
    bool ReadBackTextures(MemoryImage* image, uint32_t* pixels) override;
    // The 3D test ran and found no reason against 3D; with no warning either.
    bool IsHardwareRenderingSupported() const;
    bool IsHardwareRenderingRecommended() const;
    // Frees the shared pictures no handle holds any more, once one lost its last handle.
    void ReleaseUnusedSharedImages();
    // A new picture of the file on the display, owned by the caller; null when unreadable.
    virtual Image* GetImage(const std::string& fileName, bool updateAlphaFlags = true);
    // The shared picture of (file name, variant), letter case not counting; made on first
    // use: a name starting with '!' gets an empty picture for the caller to fill, any other
    // is read with `GetImage`. `created` (may be null) tells whether this call made it.
    virtual SharedImageHandle AcquireSharedImage(const std::string& fileName, const std::string& variant,
                                                 bool* created = nullptr);
    // A new picture holding `rect` of `image` (all of it) with its cel layout; the caller owns it.
    Image* CopyImage(Image* image, const Rect& rect);
    Image* CopyImage(Image* image);
    virtual void SetVideoMemoryDraw(bool on);
    // Opaque 0xFFRRGGBB of hue, saturation and luminance 0..255.
    static uint32_t HSLToRGB(int hue, int saturation, int luminance);
    // 0xFF000000 | luminance << 16 | saturation << 8 | hue, each 0..255.
    static uint32_t RGBToHSL(int red, int green, int blue);

    // -- Cursors (MivoAppBaseCursor.cpp); main thread --
    // Virtual so that the widget manager's call needs no link to the application's code.
    virtual void SetCursor(int kind);
    void UseCustomCursors(bool on);
    // The picture shown for `kind` (0..12, others ignored) as the display's software cursor
    // when custom cursors are on, a demo plays or the kind is CURSOR_CUSTOM; null for none.
    void SetCursorImage(int kind, Image* image);
    // Shows the cursor the current state asks for.
    virtual void UpdateCursor();

    // -- Threads, deferred deletes and sounds (MivoAppBaseThreads.cpp, MivoAppBaseCursor.cpp) --
    // Starts `RunLoadingTasks` on the loading thread (once); the main thread yields to it.
    void LaunchLoadingThread();
    // Waits until the loading thread has finished.
    void JoinLoadingThread();
    // 0 before loading starts, the game's done / total while it runs (0 while the total is
    // 0), 1 once the main thread handled the end of loading.
    virtual double GetLoadingProgress();
    // Deletes the queued widgets whose deletion can no longer hurt a running step.
    void ProcessDeferredDeletes();
    virtual void QueueDeferredDelete(Widget* widget);
    virtual MusicInterface* CreateMusicBackend(WindowHandle invisibleWindow);
    virtual void PlaySoundId(int id, int pan);
    virtual void PlaySoundId(int id);
    // The system mixer's wave-out volume, 0..1; not stored here.
    virtual double GetMasterVolume();
    virtual void SetMasterVolume(double volume);
    virtual double GetMusicVolume();
    virtual double GetSfxVolume();
    virtual bool IsMuted();
    // Volumes reach their back end as 0 while any mute is in force.
    virtual void SetMusicVolume(double volume);
    virtual void SetSfxVolume(double volume);
    // Mutes are counted; automatic ones (deactivation, minimizing, demo jumps) also apart.
    virtual void Mute(bool automatic);
    virtual void Unmute(bool automatic);

    // -- Demo recording and playback (MivoAppBaseDemo.cpp) --
    // The delta field of a new event at the current update, with fillers for long gaps.
    void WriteDemoTimeStamp();
    // Reads the next event header when one is needed; true when that event is due now.
    bool ReadDemoEventHeader();
    // Executes every input event due at the current update (playback).
    void ReplayDemoEvents();
    // Make an outside value repeatable: written to the demo while recording, replaced by
    // the recorded value while playing (left alone once playback is closing).
    void DemoPassBuffer(Buffer& buffer);
    void DemoPassBool(bool& value);
    void DemoPassString(std::string& text);
    // Writes the demo file (recording only); it is replaced whole or not at all.
    void SaveDemo();
    // Reads the demo file named by `mDemoFileName`; false with the user's message.
    bool LoadDemo(std::string& error);
    // A character typed during playback: speed, pause, sound, jumps and the dialogs.
    void DemoPlaybackKey(int key);
    // The playback dialogs; modal, answered with the main window's live input.
    virtual void ShowJumpToTimeDialog();
    virtual void ShowMarkerListDialog();
    // Jump target for a "h:m:s" text counted back from the end of the demo.
    void JumpToDemoTime(const std::string& text);
    // The marker list's lines: the bookmarks still ahead, with the time from each to the end.
    std::vector<std::pair<std::string, int>> DemoMarkerLines() const;
    DemoStream& GetDemoStream() { return *mDemo; }

    // -- State (Part names; see the design's member table) --
    uint32_t mRandSeed = 0;
    std::string mCaptionPrefix;
    std::string mCompanyName;
    std::string mProductName = "Product";
    std::wstring mTitle = L"MivoApp";
    std::string mRegKey;
    std::string mStartFolder;
    int mPreferredX = -1;
    int mPreferredY = -1;
    int mWidth = 640;
    int mHeight = 480;
    int mColorDepth = 16;
    double mMusicVolume = 0.85;
    double mSfxVolume = 0.85;
    double mDemoMusicVolume = 0;
    double mDemoSfxVolume = 0;
    bool mNoSoundNeeded = false;
    bool mWantFMod = false;
    bool mCommandLineParsed = false;
    bool mOnlyAllowOneCopyToRun = true;
    // `Init` sends the debugger output to a log of this run in the user-data folder (off the
    // player's terminal); a program that reads its own output, as a test does, turns it off.
    bool mDebugLogToFile = true;
    uint32_t mNotifyGameMessage = 0;
    WidgetManager* mWidgetManager = nullptr;
    std::map<int, Dialog*> mDialogMap;
    std::list<Dialog*> mDialogList;
    std::thread::id mPrimaryThreadId;
    uint64_t mPrimaryThreadNumber = 0; // the system's number of that thread, for the debug text
    bool mHidden = false;
    std::atomic<bool> mShutdown{false};
    bool mExitToTop = false; // leave update wait
    bool mIsWindowed = true;
    bool mIsPhysWindowed = true; // the main window is a framed window
    bool mFullScreenForced = false;
    bool mWindowedForced = false;
    bool mInitialized = false;
    uint32_t mLoadTick = 0;
    WindowHandle mMainWindow = 0;
    WindowHandle mInvisWindow = 0;
    bool mIsScreenSaver = false;
    bool mAllowMonitorPowersave = true;
    std::list<QueuedWindowMessage> mQueuedMessages;
    bool mInputSuspended = false;
    bool mAllowPageFlipping = true;
    bool mTabletPC = false;
    bool mAllowExtendedChars = true; // typed characters above 127 are accepted
    DDInterface* mDDInterface = nullptr;
    bool mVideoMemoryDraw = false;
    MusicInterface* mMusicInterface = nullptr;
    bool mSettingsLoaded = false;
    bool mCustomCursorsEnabled = false;
    std::string mDemoFileName = "mivoapp.dmo";
    std::string mDemoPrefix = "mivoapp"; // numbered demo files are this + number + ".dmo"
    std::string mProductVersion;
    bool mOpeningURL = false; // a URL opening is pending
    bool mShutdownAfterURL = false;
    std::string mPendingURL;
    uint32_t mURLOpenTick = 0;
    uint32_t mLastTimerTick = 0;
    uint32_t mSteadyTicksStart = 0;
    int mMuteCount = 0;
    int mAutoMuteCount = 0;
    bool mMuteOnLostFocus = true;
    int mUpdatesSinceDraw = 0;
    int mUpdatePeriod = 10;
    bool mDrawingWidgets = false;
    bool mNothingDrawn = false;
    bool mUpdatedSinceDraw = true;
    double mUpdateFraction = 0;
    double mTimeAccumulator = 0;
    uint32_t mAccumulatorTime = 0;
    uint32_t mLastInputTick = 0;
    int mSleepCount = 0;
    std::atomic<int> mDrawCount{0}; // read by the cursor thread
    int mUpdateCount = 0;
    int mUpdateState = 0;
    int mStepNesting = 0;
    double mSpeed = 1.0;
    bool mTimingPaused = false;
    int mJumpTarget = 0;
    bool mFastForward = false;
    bool mSingleStep = false;
    std::atomic<uint32_t> mLastPresentTime{0}; // read by the cursor thread
    uint32_t mEarliestNextDraw = 0;
    int mStepMode = 0; // 0 normal, 1 single step, 2 paused
    DSoundManager* mSoundManager = nullptr;
    platform::CursorHandle mHandCursor = 0;
    platform::CursorHandle mDraggingCursor = 0;
    bool mMouseInWindow = false;
    bool mMainLoopRunning = false;
    bool mActive = true;
    bool mMinimized = false;
    bool mSizeMinimized = false;
    bool mWindowDisabled = false;
    bool mFocusState = true;
    int mDrawTime = 0;
    bool mOverlaysOn = false;
    int mOverlayMode = 0; // 0 frames per second, 1 mouse position
    DebugOverlays mDebugOverlays{OverlayImageMakerOf(this)};
    int mLastPresentDuration = 0;
    bool mAutoStartLoadingThread = true;
    bool mLoadingThreadStarted = false;
    std::atomic<bool> mLoadingThreadCompleted{false};
    bool mLoadingCompletionHandled = false;
    bool mYieldToLoading = false;
    std::atomic<bool> mShutdownRequested{false};
    std::atomic<bool> mCursorThreadRunning{false};
    bool mForceDraw = false;
    bool mLastRunClean = true;
    int mLoadingTotal = 0;
    std::atomic<int> mLoadingDone{0}; // counted by the loading thread, read by the main thread
    bool mRecording = false;
    std::atomic<bool> mPlaying{false}; // read by the cursor thread
    bool mClosing = false;
    bool mDemoLoadingDone = false;
    std::unique_ptr<DemoStream> mDemo;
    int mDemoLength = 0;
    std::vector<DemoBookmark> mDemoBookmarks;
    bool mMutedForJump = false;
    bool mDemoDialogOpen = false; // a playback dialog takes the live input
    uint32_t mLastJumpDrawTick = 0;
    bool mDebugKeysEnabled = false;
    bool mMaximizeBox = false;
    bool mCtrlDown = false;
    bool mAltDown = false;
    int mRefreshRate = 100;
    bool mRefreshRateMode = false;
    bool mRefreshRateModeOff = false;
    int mFastCheckCount = 0;
    uint32_t mFastCheckTime = 0;
    int mFastCheckUpdates = 0;
    bool mWaitForVSync = false;
    bool mSleepPacedVSync = true;
    // Full screen switches the screen's mode instead of scaling the picture to the desktop;
    // read from the setting "ExclusiveFullScreen" (not written back).
    bool mExclusiveFullScreen = false;
    bool mSwitched3DThisRun = false;
    bool mAutoEnable3D = false;
    bool mTest3D = false;
    bool m3DChoiceRead = false; // "Is3D" was read for the run's first display
    int mMinVidMemory = 6;
    int mRecommendedVidMemory = 14;
    bool mAdoptAspect = false;
    Rect mScreenBounds; // the draw area
    bool mEnableAspectCorrection = false;
    AspectRatio mWantedAspect{4, 3};
    std::map<std::string, std::wstring> mStringTable;
    ResourceManager* mResourceManager = nullptr;

    // Process-wide timing values, kept here so that the idle check and the presentation
    // see the same ones.
    bool mIdlePaused = false;
    // The desktop's screen saver as last read (every 10 s): its idle limit in ms and whether
    // one is set to start; before the first reading 60 s and set.
    static constexpr uint32_t kSaverReadingPeriodMs = 10000;
    uint32_t mLastSaverReading = 0;
    uint32_t mIdleLimitMs = 60000;
    bool mSaverActive = true;
    bool mDisplayLost = false;
    uint32_t mLastRecreateTick = 0;
    uint32_t mLastIdleCheck = 0;

protected:
    // "SOFTWARE\\" + the registry key, without a trailing separator.
    std::string RegistryKeyPath() const;
    // The system boxes of the dialog services, with UTF-8 texts, owned by the main window.
    int ShowSystemBox(const std::string& text, const std::string& caption, uint32_t flags);
    void ShowFatalErrorBox(const std::string& text);
    // Creates the two windows' shared pieces on first use: the invisible window.
    void CreateInvisibleWindow();
    platform::CursorHandle MakeCursor(const CursorMasks& masks);
    // The fatal "Failed to initialize DirectDraw" box, then exit code 1.
    void ReportDisplayFailure(int result);
    // At destruction: stores a 3D switch of this run as "Is3D", asking the player first
    // when the start-up test had doubts, and offers to turn 3D off after a run in which a
    // render target was lost.
    void ConfirmHardwareAcceleration();
    // A yes/no question box without owner (the main window is gone or hidden by then).
    bool AskHardwareAcceleration(const std::string& id, const std::wstring& fallback);
    void CreateFramedWindow();
    void CreateFullScreenWindow();
    platform::WindowDesc MainWindowDesc(platform::WindowKind kind) const;
    void FinishMainWindow();
    void HandleLoadingDone(bool writeEvent);
    // Demo helpers (MivoAppBaseDemo.cpp).
    void RecordDemoMessage(const QueuedWindowMessage& msg);
    void RecordDemoCommand(int command);
    void RecordDemoResult(int command, bool result);
    // Playback answer of a value operation with a 1-bit result.
    bool ReplayDemoResult();
    // Registry reads and file reads: record or replay a found flag and bytes.
    void RecordDemoRegistryRead(bool found, uint32_t type, const uint8_t* data, uint32_t length);
    bool ReplayDemoRegistryRead(uint32_t* type, uint8_t* data, uint32_t* length);
    void RecordDemoFileRead(bool found, const Buffer& buffer);
    bool ReplayDemoFileRead(Buffer* buffer);
    // Reads the header of the value event a value operation asks for and marks it consumed;
    // the payload is read under the returned lock. On the loading thread it first waits
    // until a value event is due.
    std::unique_lock<std::recursive_mutex> TakeDemoValueEvent();
    int DemoUpdateCount();
    void ExecuteDemoEvent(const DemoInputEvent& event);
    void ReplayMinimize(bool minimized);
    void ToggleDemoSound();
    // Starts the demo at `Init`: loads the file when playing, links transfers.
    void StartDemo();
    // After the main window: the display-mode event of a playback.
    void ReadDemoDisplayMode();
    bool IsDemoJumping() const;
    // The playback branch of the timing step; false when it ended the step.
    bool RunDemoJump(double updatesPerFrame);
    void RunJumpCatchUp(double updatesPerFrame);
    void EndDemoJumpMute();
    // A relative file name placed below the user data folder.
    static std::string WithUserDataFolder(const std::string& name);
    // Runs a playback dialog at `rect` with the playback standing still; its result.
    int RunDemoDialog(Dialog* dialog, const Rect& rect);
    // The whole file, from the pack before the disk, with no demo involved.
    bool ReadWholeFile(const std::string& fileName, Buffer* buffer);
    // The queued-message handlers of `ProcessQueuedMessages`.
    void HandleSize(const QueuedWindowMessage& msg);
    void HandleActivateApp(const QueuedWindowMessage& msg);
    void HandleKeyDown(const QueuedWindowMessage& msg);
    void HandleTimer(const QueuedWindowMessage& msg);
    void HandleMouse(const QueuedWindowMessage& msg);
    int64_t HandleWindowMessage(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);
    int64_t HandleSysCommand(WindowHandle window, uint64_t wParam, int64_t lParam);
    // Appends to the queue unless the queue filter refuses it; false when refused.
    bool QueueMessage(const QueuedWindowMessage& msg);
    void HandleQueuedMessage(const QueuedWindowMessage& msg);
    int64_t HandleQueuedWindowMessage(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);
    int64_t DefaultProc(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);
    void StartSingleInstanceGuard();
    void PrintExitStatistics(uint32_t startTime);
    void CheckTooFast(uint32_t now);
    void RunFrameCatchUp(double updatesPerFrame, double frameTime, bool locked);
    bool DrawWidgets(uint32_t now);
    void PresentFrame(uint32_t now);
    void RecreateDisplay(uint32_t tick);
    // The overlay pictures: updated before the widgets draw, put on the screen after.
    void PrepareDebugOverlays();
    void DrawDebugOverlays();
    // Overlay pictures on the application's display, kept on a surface.
    static OverlayImageMaker OverlayImageMakerOf(MivoAppBase* app);
    std::unique_ptr<MemoryImage> MakeOverlayImage(int width, int height);
    // Ctrl+Alt+D: the debug keys on or off, with the confirmation sound.
    void ToggleDebugKeys();
    // Actions of the debug keys.
    void ToggleProfiler();
    void ToggleOverlays(bool nextMode);
    void Toggle3D();
    void ResumeNormalTiming();
    void ReparseTunables();

    platform::WindowSystem& mWindows;
    std::unique_ptr<platform::SingleInstance> mInstanceGuard;
    std::unique_ptr<MivoAppCrashSource> mCrashSource;
    std::unique_ptr<MivoAppDemoLink> mDemoLink;
    std::unique_ptr<MivoAppResourceHost> mResourceHost; // outlives the resource manager
    std::thread mLoadingThread;
    std::list<std::pair<int, Widget*>> mDeferredDeletes; // (step nesting when queued, widget)
    SharedImageTable mSharedImages{*this};
    int mCursorKind = CURSOR_POINTER;
    std::array<Image*, NUM_CURSORS> mCursorImages{};
    bool mSystemCursorShown = true;
    std::thread mCursorThread;

    // Starts the cursor thread (from `Start`) and waits for its end (from `Shutdown`).
    void StartCursorThread();
    void StopCursorThread();
    // True on the thread that ran `Init` (and before `Init`).
    bool OnMainThread() const;
    // Ends and joins the cursor thread, the loading thread, the instance listener, the sound
    // library's mixer, the music's refill thread and the sound devices' threads; the thread
    // that calls it and a thread waiting in `ExitProgram` are left alone.
    void StopProgramThreads();
    // Carries out an `ExitProgram` that another thread asked for; main thread only.
    void CheckExitRequest();
    std::atomic<bool> mExitRequested{false};
    std::atomic<int> mExitCode{0};
    bool mFatalErrorReported = false; // main thread
    std::atomic<std::thread::id> mExitingThread{};
    static void CursorThreadEntry(MivoAppBase* app);
    void CursorThreadProc();
    // Main thread: keeps the real mouse position (client coordinates) where the cursor
    // thread reads it; the window system's calls are this thread's only.
    void NoteMousePosition();
    std::atomic<int> mNotedMouseX{0};
    std::atomic<int> mNotedMouseY{0};
    // The real mouse is over the draw area of the main window.
    bool RealMouseInDrawArea();
    // The cursor's place in the drawing: the demo's mouse while playing, else the real one.
    void GetCursorThreadPosition(int& x, int& y);
    // One wake of the cursor thread; `last` is the thread's own last position.
    void MoveSoftwareCursor(int x, int y, int& lastX, int& lastY);
    static void LoadingThreadMain(MivoAppBase* app);
    platform::CursorHandle SystemCursorFor(int kind);
    bool ScreenSaverEndCheck(WindowHandle window, uint32_t message);
    bool mScreenSaverStarted = false;
    bool mScreenSaverBusy = false;
    int mScreenSaverCursorX = 0;
    int mScreenSaverCursorY = 0;
    int mScreenSaverMoves = 0;
};

// The one application object; null before construction and after destruction.
extern MivoAppBase* gMivoAppBase;

} // namespace Mivo
