// The crash reporter's course through the processes: installing the catcher, collecting
// the report in a copy of the crashed process, and the reporter process with its windows
// and upload.

#include "framework/app/crash/CrashReporter.h"

#include "framework/app/crash/HTTPTransfer.h"
#include "platform/WindowSystem.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

namespace Mivo {

namespace {

constexpr size_t kMaxUserText = 8192;
constexpr auto kPollPeriod = std::chrono::milliseconds(20);
constexpr int kPollsPerSecond = 50;

struct ReporterState {
    std::string recordPath; // of this process's crash catcher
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

std::string RecordPathFor(int processId)
{
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        folder = "/tmp";
    return (folder / ("mivo-crash-" + std::to_string(processId) + ".rec")).string();
}

std::string ReportPathFor(const std::string& recordPath)
{
    return recordPath + ".report";
}

// -- The report handed from the collecting copy to the reporter process --

void WriteText(std::ofstream& out, const std::string& text)
{
    uint64_t length = text.size();
    out.write(reinterpret_cast<const char*>(&length), sizeof length);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool ReadText(std::ifstream& in, std::string& text)
{
    uint64_t length = 0;
    if (!in.read(reinterpret_cast<char*>(&length), sizeof length) || length > (uint64_t(1) << 31))
        return false;
    text.resize(length);
    return static_cast<bool>(in.read(text.data(), static_cast<std::streamsize>(length)));
}

struct CollectedReport {
    CrashUpload upload;
    std::string attachmentPath;
    bool hasApplication = false;
};

void SaveCollected(const CollectedReport& report, const std::string& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const CrashUpload& u = report.upload;
    for (const std::string* text : {&u.server, &u.product, &u.version, &u.errorTitle, &u.errorText,
                                    &report.attachmentPath})
        WriteText(out, *text);
    WriteText(out, report.hasApplication ? "1" : "0");
    WriteText(out, std::to_string(u.fields.size()));
    for (const auto& [name, value] : u.fields) {
        WriteText(out, name);
        WriteText(out, value);
    }
}

bool LoadCollected(const std::string& path, CollectedReport& report)
{
    std::ifstream in(path, std::ios::binary);
    CrashUpload& u = report.upload;
    std::string flag, count;
    for (std::string* text : {&u.server, &u.product, &u.version, &u.errorTitle, &u.errorText, &report.attachmentPath,
                              &flag, &count})
        if (!ReadText(in, *text))
            return false;
    report.hasApplication = flag == "1";
    for (long n = std::atol(count.c_str()); n > 0; --n) {
        std::string name, value;
        if (!ReadText(in, name) || !ReadText(in, value))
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
    SaveCollected(report, ReportPathFor(State().recordPath));
    if (source != nullptr) {
        source->CopyToClipboard(upload.errorText);
        source->HideApp();
    }
}

// -- In the reporter process --

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RunReporterProcess(const std::string& recordPath)
{
    platform::CrashRecord record;
    if (!platform::ReadCrashRecord(recordPath, record))
        return;
    CollectedReport report;
    if (!LoadCollected(ReportPathFor(recordPath), report)) {
        // The copy of the crashed process did not finish: report what the record holds.
        report = CollectedReport();
        report.upload.errorText = BuildCrashReportText(record, false, "");
        report.upload.errorTitle = BuildErrorTitle(record);
        WriteCrashFile(report.upload.errorText);
    }
    report.upload.attach = !report.attachmentPath.empty();
    if (report.upload.attach)
        report.upload.attachment = ReadWholeFile(report.attachmentPath);
    std::remove(ReportPathFor(recordPath).c_str());
    std::remove(recordPath.c_str());
    RunCrashReportWindows(report.upload, report.hasApplication);
}

// Runs the upload until it is done, aborted or given up; true when the player asked to
// retry after a failure.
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
        if (result == HTTPTransfer::kIdle || result == HTTPTransfer::kInProgress)
            continue;
        if (result == HTTPTransfer::kFinished || result == HTTPTransfer::kAborted)
            return false;
        transfer.Reset();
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
                                                         platform::WindowSystem::BoxButtons::YesNo, true) ==
           platform::WindowSystem::BoxResult::Yes;
}

// -- Set-up --

void InstallCrashFilter()
{
    if (const char* recordPath = std::getenv(platform::kReporterVariable)) {
        RunReporterProcess(recordPath);
        std::_Exit(0);
    }
    platform::CrashCatcherConfig config;
    config.recordPath = RecordPathFor(static_cast<int>(getpid()));
    State().recordPath = config.recordPath;
    config.collect = CollectReport;
    platform::InstallCrashCatcher(config);
}

void RestoreCrashFilter()
{
    platform::RemoveCrashCatcher();
}

void SetCrashReportSource(CrashReportSource* source)
{
    State().source = source;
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
