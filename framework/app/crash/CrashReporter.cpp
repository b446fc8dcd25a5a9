// The crash reporter's course through the processes: installing the catcher, collecting
// the report in a copy of the crashed process, and the reporter process with its windows
// and upload.

#include "framework/app/crash/CrashReporter.h"

#include "framework/app/crash/HTTPTransfer.h"
#include "platform/CommandLine.h"
#include "platform/Debug.h"
#include "platform/FileSystem.h"
#include "platform/WindowSystem.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
constexpr uint64_t kMaxHandOverFile = 8 * kMaxHandOverText;
constexpr size_t kMaxFieldName = 255;
constexpr uint64_t kMaxAttachment = 64u << 20;
constexpr size_t kMaxServer = 255;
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

// A form field's name goes between double quotes in a header line of the upload.
bool IsPlainFieldName(const std::string& name)
{
    return !name.empty() && name.size() <= kMaxFieldName &&
           name.find_first_of(std::string("\"\r\n\0", 4)) == std::string::npos;
}

// The field count: decimal digits only, at most kMaxHandOverFields.
bool TakeCount(const std::string& text, long& count)
{
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    count = std::atol(text.c_str());
    return count <= kMaxHandOverFields;
}

// -- In the copy of the crashed process --

// The "Fatal Error!" window's title and report as lines of the error output and the log.
std::string ReportLines(const CrashUpload& upload)
{
    std::string lines = "Fatal Error!: " + upload.errorTitle + "\n" + upload.errorText;
    std::erase(lines, '\r');
    if (!lines.ends_with('\n'))
        lines += '\n';
    return lines;
}

// What may block on a lock or a display connection that the crashed process left behind
// (the clipboard, hiding the window) comes last, after everything else is on disk: should
// it hang, the time limit ends this copy and nothing of the report is lost.
void CollectReport(const platform::CrashRecord& record)
{
    CrashReportSource* source = State().source;
    CrashHandOver report;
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
        // The reporter takes only absolute demo paths.
        if (!report.attachmentPath.empty() && report.attachmentPath[0] != '/')
            report.attachmentPath = platform::WorkingFolder() + report.attachmentPath;
        upload.product = source->GetProductName();
        upload.version = source->GetProductVersion();
        source->AddCrashReportFields(upload.fields);
    }
    // Only a reporter reads the collected report; without one the record is removed too, and
    // the report goes where whoever started the program looks.
    if (platform::IsCrashReporterProcessEnabled())
        SaveCrashHandOver(report, State().folder + kReportName);
    else
        platform::ErrorOutput(ReportLines(upload));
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

// -- Hand-over --

bool IsValidReportServer(const std::string& server)
{
    return !server.empty() && server.size() <= kMaxServer &&
           std::all_of(server.begin(), server.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '/' ||
                      c == '[' || c == ']' || c == '_';
           });
}

bool IsDemoAttachmentPath(const std::string& path)
{
    constexpr std::string_view kDemo = ".dmo";
    return path.size() > kDemo.size() && path.size() <= 4096 && path[0] == '/' &&
           path.compare(path.size() - kDemo.size(), kDemo.size(), kDemo) == 0 && path.find('\0') == std::string::npos;
}

std::string EncodeCrashHandOver(const CrashHandOver& report)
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
    return out;
}

bool DecodeCrashHandOver(std::string_view in, CrashHandOver& report)
{
    report = CrashHandOver();
    CrashUpload& u = report.upload;
    std::string flag, count;
    for (std::string* text : {&u.server, &u.product, &u.version, &u.errorTitle, &u.errorText, &report.attachmentPath,
                              &flag, &count})
        if (!TakeText(in, *text))
            return false;
    long fields = 0;
    if ((!u.server.empty() && !IsValidReportServer(u.server)) ||
        (!report.attachmentPath.empty() && !IsDemoAttachmentPath(report.attachmentPath)) ||
        (flag != "0" && flag != "1") || !TakeCount(count, fields))
        return false;
    report.hasApplication = flag == "1";
    for (long n = 0; n < fields; ++n) {
        std::string name, value;
        if (!TakeText(in, name) || !TakeText(in, value) || !IsPlainFieldName(name))
            return false;
        u.fields[name] = value;
    }
    return in.empty();
}

bool SaveCrashHandOver(const CrashHandOver& report, const std::string& path)
{
    return platform::WriteNewPrivateFile(path, EncodeCrashHandOver(report));
}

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
    // Only the private folder the crashed copy made is trusted with a report.
    platform::CrashRecord record;
    if (!platform::IsPrivateFolder(folder) || !platform::ReadCrashRecord(folder + kRecordName, record))
        return false;
    CrashHandOver report;
    std::string bytes;
    if (!platform::ReadOwnFile(folder + kReportName, kMaxHandOverFile, bytes) || !DecodeCrashHandOver(bytes, report)) {
        // The copy of the crashed process did not finish: report what the record holds.
        report = CrashHandOver();
        report.upload.errorText = BuildCrashReportText(record, false, "");
        report.upload.errorTitle = BuildErrorTitle(record);
        WriteCrashFile(report.upload.errorText);
    }
    // The demo is read only once the player has chosen to send it.
    report.upload.attach = !report.attachmentPath.empty();
    report.upload.attachmentPath = report.attachmentPath;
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

bool SetCrashReportServer(const std::string& server)
{
    if (!server.empty() && !IsValidReportServer(server))
        return false;
    State().server = server;
    return true;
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
    // A demo that is gone, swapped for a link or grown past the limit is not sent.
    if (upload.attach && upload.attachment.empty() && !upload.attachmentPath.empty())
        upload.attach = IsDemoAttachmentPath(upload.attachmentPath) &&
                        platform::ReadOwnFile(upload.attachmentPath, kMaxAttachment, upload.attachment);
    while (RunUpload(windows, upload)) {
    }
}

} // namespace Mivo
