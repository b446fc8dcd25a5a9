// The crash reporter's course through the processes: installing the catcher, collecting
// the report in a copy of the crashed process, and the reporter process with its windows
// and upload.

#include "framework/app/crash/CrashReporter.h"

#include "framework/app/crash/HTTPTransfer.h"
#include "platform/CommandLine.h"
#include "platform/FileSystem.h"
#include "platform/WindowSystem.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <thread>

namespace Mivo {

namespace {

constexpr size_t kMaxUserText = 8192;
constexpr auto kPollPeriod = std::chrono::milliseconds(20);
constexpr int kPollsPerSecond = 50;
// An upload that has not finished after this long counts as failed.
constexpr int kUploadTimeoutPolls = 90 * kPollsPerSecond;
// Limits of what the reporter reads from the hand-over folder.
constexpr uint64_t kMaxHandOverText = 4u << 20;
constexpr long kMaxHandOverFields = 256;
constexpr uint64_t kMaxAttachment = 64u << 20;
constexpr const char* kRecordName = "/record";
constexpr const char* kReportName = "/report";

struct ReporterState {
    std::string folder; // the private hand-over folder of this process's crash catcher
    CrashReportSource* source = nullptr;
    std::string server;
    CrashReportWindows* windows = nullptr;
};

ReporterState& State()
{
    static ReporterState state;
    return state;
}

// The upload carried by the process-wide transfer.
HTTPTransfer& ReportTransfer()
{
    static HTTPTransfer transfer;
    return transfer;
}

// -- The report handed from the collecting copy to the reporter process --

void PutText(std::string& out, const std::string& text)
{
    uint64_t length = text.size();
    out.append(reinterpret_cast<const char*>(&length), sizeof length);
    out += text;
}

bool TakeText(std::string_view& in, std::string& text)
{
    uint64_t length = 0;
    if (in.size() < sizeof length)
        return false;
    std::memcpy(&length, in.data(), sizeof length);
    in.remove_prefix(sizeof length);
    if (length > kMaxHandOverText || length > in.size())
        return false;
    text.assign(in.substr(0, length));
    in.remove_prefix(length);
    return true;
}

struct CollectedReport {
    CrashUpload upload;
    std::string attachmentPath;
    bool hasApplication = false;
};

bool SaveCollected(const CollectedReport& report, const std::string& path)
{
    std::string out;
    const CrashUpload& u = report.upload;
    for (const std::string* text : {&u.server, &u.product, &u.version, &u.errorTitle, &u.errorText,
                                    &report.attachmentPath})
        PutText(out, *text);
    PutText(out, report.hasApplication ? "1" : "0");
    PutText(out, std::to_string(u.fields.size()));
    for (const auto& [name, value] : u.fields) {
        PutText(out, name);
        PutText(out, value);
    }
    return platform::WriteNewPrivateFile(path, out);
}

std::string ReadWholeFile(const std::string& path, uint64_t limit)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, size_t(in.gcount()));
        if (bytes.size() > limit)
            return {};
    }
    return bytes;
}

bool LoadCollected(const std::string& path, CollectedReport& report)
{
    std::string bytes = ReadWholeFile(path, kMaxHandOverText * 8);
    std::string_view in(bytes);
    CrashUpload& u = report.upload;
    std::string flag, count;
    for (std::string* text : {&u.server, &u.product, &u.version, &u.errorTitle, &u.errorText, &report.attachmentPath,
                              &flag, &count})
        if (!TakeText(in, *text))
            return false;
    report.hasApplication = flag == "1";
    long fields = std::atol(count.c_str());
    if (fields < 0 || fields > kMaxHandOverFields)
        return false;
    for (long n = 0; n < fields; ++n) {
        std::string name, value;
        if (!TakeText(in, name) || !TakeText(in, value))
            return false;
        u.fields[name] = value;
    }
    return true;
}

// -- In the forked copy of the crashed process --

// What may block on a lock or a display connection that the crashed process left behind
// (the clipboard, hiding the window) comes last, after everything else is on disk: should
// it hang, the time limit ends this copy and nothing of the report is lost.
void CollectReport(const platform::CrashRecord& record)
{
    CrashReportSource* source = State().source;
    CollectedReport report;
    CrashUpload& upload = report.upload;
    upload.errorText = BuildCrashReportText(record, true, source != nullptr ? source->GetDebugInfo() : "");
    WriteCrashFile(upload.errorText);
    upload.errorTitle = BuildErrorTitle(record);
    upload.server = State().server;
    if (source != nullptr) {
        report.hasApplication = true;
        report.attachmentPath = source->SaveDemoForCrash();
        std::string other = source->GetCrashReportText();
        if (!other.empty())
            report.attachmentPath = other;
        upload.product = source->GetProductName();
        upload.version = source->GetProductVersion();
        source->AddCrashReportFields(upload.fields);
    }
    // Only a reporter reads the collected report; without one the record is removed too.
    if (platform::IsCrashReporterProcessEnabled())
        SaveCollected(report, State().folder + kReportName);
    if (source != nullptr) {
        source->CopyToClipboard(upload.errorText);
        source->HideApp();
    }
}

// Runs the upload until it is done, aborted, timed out or given up; true when the player
// asked to retry after a failure.
bool RunUpload(CrashReportWindows& windows, const CrashUpload& upload)
{
    HTTPTransfer& transfer = ReportTransfer();
    transfer.SendRequest(upload.server, BuildCrashReportRequest(upload));
    for (int polls = 1;; ++polls) {
        std::this_thread::sleep_for(kPollPeriod);
        if (windows.AbortRequested())
            transfer.Abort();
        if (polls % kPollsPerSecond == 0)
            windows.ShowProgress(polls / kPollsPerSecond);
        transfer.UpdateStatus();
        int result = transfer.GetResult();
        bool timedOut = polls >= kUploadTimeoutPolls;
        if ((result == HTTPTransfer::kIdle || result == HTTPTransfer::kInProgress) && !timedOut)
            continue;
        if (result == HTTPTransfer::kFinished || result == HTTPTransfer::kAborted)
            return false;
        transfer.Reset(); // stops a worker that is still waiting
        return windows.AskRetry();
    }
}

struct CrashFilterInstaller {
    CrashFilterInstaller() { InstallCrashFilter(); }
    ~CrashFilterInstaller() { RestoreCrashFilter(); }
};
CrashFilterInstaller gCrashFilterInstaller;

} // namespace

// -- Default windows: the window system's message boxes --

CrashReportWindows::Choice CrashReportWindows::ShowCrashWindow(const std::string& title, const std::string& text,
                                                               bool serverConfigured, bool canSend)
{
    (void)title;
    auto& system = platform::ActiveWindowSystem();
    std::string message = "An unexpected error has occured!\n\n" + text;
    if (!serverConfigured || !canSend) {
        system.ShowMessageBox(0, "Fatal Error!", message, platform::WindowSystem::BoxButtons::Ok, true);
        return Choice::CloseNow;
    }
    message += "\n\nSend Report (Yes) or Close Now (No)?";
    return system.ShowMessageBox(0, "Fatal Error!", message, platform::WindowSystem::BoxButtons::YesNo, true) ==
                   platform::WindowSystem::BoxResult::Yes
               ? Choice::SendReport
               : Choice::CloseNow;
}

bool CrashReportWindows::AskUserText(std::string& userText)
{
    // Message boxes take no typed text: the report goes without a description.
    userText.clear();
    return true;
}

bool CrashReportWindows::AskRetry()
{
    return platform::ActiveWindowSystem().ShowMessageBox(0, "Connection Failed", "Failed to connect to server.",
                                                         platform::WindowSystem::BoxButtons::RetryCancel, true) ==
           platform::WindowSystem::BoxResult::Retry;
}

// -- Set-up --

std::string FindCrashReportFolder(const std::vector<std::string>& arguments)
{
    std::string prefix = std::string(kCrashReportSwitch) + "=";
    for (size_t i = 1; i < arguments.size(); ++i)
        if (arguments[i].compare(0, prefix.size(), prefix) == 0 && arguments[i].size() > prefix.size())
            return arguments[i].substr(prefix.size());
    return {};
}

void InstallCrashFilter()
{
    // The reporter itself catches nothing: a fault in it must not start another one.
    if (!FindCrashReportFolder(platform::ProcessArguments()).empty())
        return;
    std::string folder = platform::MakePrivateFolder("mivo-crash-");
    if (folder.empty())
        return;
    State().folder = folder;
    platform::CrashCatcherConfig config;
    config.recordPath = folder + kRecordName;
    config.collect = CollectReport;
    config.reporterArgument = std::string(kCrashReportSwitch) + "=" + folder;
    platform::InstallCrashCatcher(config);
}

void RestoreCrashFilter()
{
    platform::RemoveCrashCatcher();
    // Empty unless a crash handed a report over, which the reporter then removes.
    if (!State().folder.empty())
        platform::RemoveDirectory(State().folder);
}

bool RunCrashReporterProcess(const std::string& folder)
{
    platform::CrashRecord record;
    if (!platform::ReadCrashRecord(folder + kRecordName, record))
        return false;
    CollectedReport report;
    if (!LoadCollected(folder + kReportName, report)) {
        // The copy of the crashed process did not finish: report what the record holds.
        report = CollectedReport();
        report.upload.errorText = BuildCrashReportText(record, false, "");
        report.upload.errorTitle = BuildErrorTitle(record);
        WriteCrashFile(report.upload.errorText);
    }
    report.upload.attach = !report.attachmentPath.empty();
    if (report.upload.attach)
        report.upload.attachment = ReadWholeFile(report.attachmentPath, kMaxAttachment);
    platform::RemoveFile(folder + kReportName);
    platform::RemoveFile(folder + kRecordName);
    platform::RemoveDirectory(folder);
    RunCrashReportWindows(report.upload, report.hasApplication);
    return true;
}

void SetCrashReportSource(CrashReportSource* source)
{
    State().source = source;
}

void EnableCrashReporterProcess(bool enabled)
{
    platform::EnableCrashReporterProcess(enabled);
}

void SetCrashReportServer(const std::string& server)
{
    State().server = server;
}

void SetCrashReportWindows(CrashReportWindows* windows)
{
    State().windows = windows;
}

void CrashOnPurpose()
{
    // An address no program maps, so the store faults as a stray pointer would.
    volatile uintptr_t nowhere = 16;
    *reinterpret_cast<volatile int*>(nowhere) = 0;
    std::abort();
}

void RunCrashReportWindows(const CrashUpload& report, bool canSend)
{
    CrashReportWindows fallback;
    CrashReportWindows& windows = State().windows != nullptr ? *State().windows : fallback;
    if (windows.ShowCrashWindow(report.errorTitle, report.errorText, !report.server.empty(), canSend) ==
        CrashReportWindows::Choice::CloseNow)
        return;
    CrashUpload upload = report;
    if (!windows.AskUserText(upload.userText))
        return;
    if (upload.userText.size() > kMaxUserText)
        upload.userText.resize(kMaxUserText);
    while (RunUpload(windows, upload)) {
    }
}

} // namespace Mivo
