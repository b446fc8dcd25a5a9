#include "framework/app/MivoAppCrashSource.h"

#include "framework/app/MivoAppBase.h"
#include "framework/app/demo/DemoStream.h"
#include "platform/WindowSystem.h"

namespace Mivo {

MivoAppCrashSource::MivoAppCrashSource(MivoAppBase& app) : mApp(app)
{
    SetCrashReportSource(this);
    // The reporter's windows would show nowhere, and nobody could close them: without a
    // desktop the crashed program reports on its error output and ends at once.
    EnableCrashReporterProcess(platform::ActiveWindowSystem().HasDesktop());
}

MivoAppCrashSource::~MivoAppCrashSource()
{
    EnableCrashReporterProcess(false);
    SetCrashReportSource(nullptr);
}

std::string MivoAppCrashSource::GetProductName() { return mApp.mProductName; }

std::string MivoAppCrashSource::GetProductVersion() { return mApp.mProductVersion; }

std::string MivoAppCrashSource::GetDebugInfo() { return mApp.AppendDebugInfo(); }

void MivoAppCrashSource::CopyToClipboard(const std::string& text) { mApp.CopyToClipboard(text); }

// The demo so far, closed with a filler event at the crash's update; none unless recording.
std::string MivoAppCrashSource::SaveDemoForCrash()
{
    if (!mApp.mRecording)
        return {};
    {
        std::lock_guard lock(mApp.GetDemoStream().GetLock());
        mApp.WriteDemoTimeStamp();
        mApp.GetDemoStream().GetBuffer().WriteBits(0, 1);
        mApp.GetDemoStream().GetBuffer().WriteBits(DEMO_FILLER, 5);
    }
    mApp.SaveDemo();
    return mApp.mDemoFileName;
}

std::string MivoAppCrashSource::GetCrashReportText() { return mApp.GetCrashReportText(); }

void MivoAppCrashSource::AddCrashReportFields(std::map<std::string, std::string>& fields)
{
    mApp.AddCrashReportFields(fields);
}

void MivoAppCrashSource::HideApp() { mApp.HideApp(); }

} // namespace Mivo
