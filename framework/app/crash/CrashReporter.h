#pragma once
// The crash reporter: when a fault ends the program, a plain-text report (exception,
// module and logical address, stack trace, registers, system information, the
// application's debug text) is written to "crash.txt", handed to the application for the
// clipboard, and shown in a "Fatal Error!" window from which the player may send it, with
// the demo being recorded, as a multipart form POST to the configured report server.
//
// How a crash is handled (see platform/CrashCatcher.h):
//   1. the signal handler records the fault (async-signal-safe work only);
//   2. a forked copy of the crashed process builds the report with symbol names, asks the
//      application for its part (debug text, clipboard, demo, form fields) through the
//      `CrashReportSource`, writes "crash.txt" and leaves everything for step 3;
//   3. the program is started again as the reporter process, with the private switch
//      `kCrashReportSwitch` naming the hand-over folder; its application object shows the
//      windows and runs the upload. Should step 2 not finish in time, the reporter builds
//      the report itself without the application's part. A program that starts no reporter
//      (one whose windows no desktop shows, where nobody could close them) instead gets the
//      report on its error output and in its log from step 2, and ends at once.
// The record and the collected report pass through a folder that only this user may enter,
// made when the catcher is installed and removed by the reporter, which bounds and checks
// every field it reads there and attaches only a demo file, read once the player sends. The crashed process ends
// once the reporter has, or after a bounded wait. Nothing is sent unless the player asks
// for it and a report server is configured.
//
// Threads: set-up calls come from the main thread before any other thread runs.

#include "platform/CrashCatcher.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Mivo {

// What the report takes from the application; the application object provides it.
class CrashReportSource {
public:
    virtual ~CrashReportSource() = default;
    virtual std::string GetProductName() = 0;
    virtual std::string GetProductVersion() = 0;
    // The debug text block appended to the report; may be empty.
    virtual std::string GetDebugInfo() = 0;
    virtual void CopyToClipboard(const std::string& text) = 0;
    // When a demo is being recorded: writes its final filler event, saves it and returns
    // its file name; otherwise an empty string. Recording and playback end here.
    virtual std::string SaveDemoForCrash() = 0;
    // A file to attach instead of the demo; empty for none.
    virtual std::string GetCrashReportText() = 0;
    // Extra form fields of the upload (name to value).
    virtual void AddCrashReportFields(std::map<std::string, std::string>& fields) = 0;
    virtual void HideApp() = 0;
};

// The reporter's windows. The default works through the window system's message boxes.
class CrashReportWindows {
public:
    enum class Choice { SendReport, CloseNow };
    virtual ~CrashReportWindows() = default;
    // "Fatal Error!": "Send Report" is offered only when `serverConfigured`, and enabled
    // only when `canSend`.
    virtual Choice ShowCrashWindow(const std::string& title, const std::string& text, bool serverConfigured,
                                   bool canSend);
    // "Error Details": true with the player's text to go on, false to abort.
    virtual bool AskUserText(std::string& userText);
    // "Connection Failed": true for Retry, false for Cancel.
    virtual bool AskRetry();
    // "Submitting Report": called every second with the count of seconds.
    virtual void ShowProgress(int seconds) { (void)seconds; }
    // Polled every 20 ms while the upload runs; true asks to abort it.
    virtual bool AbortRequested() { return false; }
};

// What one upload sends.
struct CrashUpload {
    std::string server;
    std::map<std::string, std::string> fields; // the application's extra fields
    std::string product;
    std::string version;
    std::string userText;
    std::string errorTitle;
    std::string errorText;
    bool attach = false;
    std::string attachment; // the attached file's bytes
    // When `attachment` is empty: the demo file read (with the checks of
    // `IsDemoAttachmentPath` and `platform::ReadOwnFile`) once the player chose to send.
    std::string attachmentPath;
};

// What the copy of the crashed process hands to the reporter process.
struct CrashHandOver {
    CrashUpload upload;         // all but the user text and the attachment
    std::string attachmentPath; // the demo to attach; "" for none
    bool hasApplication = false;
};
// The hand-over's bytes: each text as a 64-bit length and its bytes.
std::string EncodeCrashHandOver(const CrashHandOver& report);
// Reads hand-over bytes back. False, for the reporter to fall back on the bare record, when
// a text is over 4 MB or cut short, the server is not one plain address, the attachment is
// not a demo file's path, there are over 256 fields or a field name that could leave its
// quotes, or bytes follow the end.
bool DecodeCrashHandOver(std::string_view bytes, CrashHandOver& report);
// Writes the hand-over to a new file of this user only.
bool SaveCrashHandOver(const CrashHandOver& report, const std::string& path);
// A report server: host, optionally ":port" or a leading "//", at most 255 plain characters,
// so it can never add lines to the request.
bool IsValidReportServer(const std::string& server);
// The only files ever attached are the program's demos: an absolute path ending in ".dmo".
bool IsDemoAttachmentPath(const std::string& path);

// The private switch that starts the program as the reporter: "-crashreport=<folder>".
constexpr const char* kCrashReportSwitch = "-crashreport";
// The hand-over folder named by the switch among the program's arguments; "" without it.
std::string FindCrashReportFolder(const std::vector<std::string>& arguments);

// Installs the crash catcher (done by static initialisation), except in the reporter
// process; removes it and its empty hand-over folder again.
void InstallCrashFilter();
void RestoreCrashFilter();
// In the reporter process: reads the hand-over in `folder`, removes it and runs the
// windows and the upload; false when the folder is not a private folder of this user or
// holds no crash record.
bool RunCrashReporterProcess(const std::string& folder);
// The application whose part goes into the report; null for none.
void SetCrashReportSource(CrashReportSource* source);
// A program whose application object runs the reporter when started with the switch
// enables this where a desktop shows its windows; otherwise a crash writes "crash.txt",
// puts the report on the error output and in the log, and starts no reporter.
void EnableCrashReporterProcess(bool enabled);
// Host of the report endpoint, optionally with ":" and a port or a leading "//" part;
// empty (the default) offers no upload. False, changing nothing, for an address that is
// not `IsValidReportServer`.
bool SetCrashReportServer(const std::string& server);
// The windows the reporter uses; null restores the message-box ones.
void SetCrashReportWindows(CrashReportWindows* windows);
// Faults on purpose, to exercise the reporter.
[[noreturn]] void CrashOnPurpose();

// The name of an exception code in the report's table; null when it is not there.
const char* GetExceptionName(uint32_t code);
// The report text for a crash, lines ended by "\r\n". Symbol names are looked up only
// when `inCrashedProcess`, as only there do the addresses belong to this address space.
std::string BuildCrashReportText(const platform::CrashRecord& record, bool inCrashedProcess,
                                 const std::string& debugInfo);
// "Exception at %04X:%08X" for the module section and offset of the fault.
std::string BuildErrorTitle(const platform::CrashRecord& record);
// Writes `text` and a line end to "crash.txt" in `folder`, every line end as CR LF.
bool WriteCrashFile(const std::string& text, const std::string& folder = ".");
// The complete HTTP request of an upload.
std::string BuildCrashReportRequest(const CrashUpload& upload);
// The windows and the upload of the reporter process; returns when the windows close.
// `canSend` is false when no application took part in the report.
void RunCrashReportWindows(const CrashUpload& report, bool canSend);

} // namespace Mivo
