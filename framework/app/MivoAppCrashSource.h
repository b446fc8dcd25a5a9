#pragma once
// What the crash reporter takes from the application object: product, version, the debug
// text and the derived application's additions to the report. One per application object,
// registered with the crash reporter for the object's lifetime.
//
// Threads: read by the crash reporter in the crashed process only.

#include "framework/app/crash/CrashReporter.h"

namespace Mivo {

class MivoAppBase;

class MivoAppCrashSource : public CrashReportSource {
public:
    explicit MivoAppCrashSource(MivoAppBase& app);
    ~MivoAppCrashSource() override;
    MivoAppCrashSource(const MivoAppCrashSource&) = delete;
    MivoAppCrashSource& operator=(const MivoAppCrashSource&) = delete;

    std::string GetProductName() override;
    std::string GetProductVersion() override;
    std::string GetDebugInfo() override;
    void CopyToClipboard(const std::string& text) override;
    std::string SaveDemoForCrash() override;
    std::string GetCrashReportText() override;
    void AddCrashReportFields(std::map<std::string, std::string>& fields) override;
    void HideApp() override;

private:
    MivoAppBase& mApp;
};

} // namespace Mivo
