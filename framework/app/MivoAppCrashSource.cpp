#include "framework/app/MivoAppCrashSource.h"

#include "framework/app/MivoAppBase.h"

namespace Mivo {

MivoAppCrashSource::MivoAppCrashSource(MivoAppBase& app) : mApp(app)
{
    SetCrashReportSource(this);
}

MivoAppCrashSource::~MivoAppCrashSource()
{
    SetCrashReportSource(nullptr);
}

std::string MivoAppCrashSource::GetProductName() { return mApp.mProductName; }

std::string MivoAppCrashSource::GetProductVersion() { return mApp.mProductVersion; }

std::string MivoAppCrashSource::GetDebugInfo() { return mApp.AppendDebugInfo(); }

void MivoAppCrashSource::CopyToClipboard(const std::string& text) { mApp.CopyToClipboard(text); }

// No demo is recorded yet, so there is none to attach.
std::string MivoAppCrashSource::SaveDemoForCrash() { return {}; }

std::string MivoAppCrashSource::GetCrashReportText() { return mApp.GetCrashReportText(); }

void MivoAppCrashSource::AddCrashReportFields(std::map<std::string, std::string>& fields)
{
    mApp.AddCrashReportFields(fields);
}

void MivoAppCrashSource::HideApp() { mApp.HideApp(); }

} // namespace Mivo
