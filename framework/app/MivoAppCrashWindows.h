#pragma once
// The crash reporter's windows as the reporter process shows them: one real window of the
// application's own, holding a `CrashReportDialog`, driven through the crash reporter's
// window interface. The application object makes one when the program was started with the
// reporter's private switch.
//
// Threads: main thread only.

#include "framework/app/crash/CrashReporter.h"
#include "framework/app/crash/CrashReportDialog.h"

namespace Mivo {

class MivoAppBase;

class MivoAppCrashWindows : public CrashReportWindows {
public:
    // The reporter's window is this wide and high.
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 420;

    explicit MivoAppCrashWindows(MivoAppBase& app);

    Choice ShowCrashWindow(const std::string& title, const std::string& text, bool serverConfigured,
                           bool canSend) override;
    bool AskUserText(std::string& userText) override;
    bool AskRetry() override;
    void ShowProgress(int seconds) override;
    bool AbortRequested() override;

    // The dialog once the window shows; null before.
    CrashReportDialog* GetDialog() { return mDialog; }

private:
    // Runs the application's loop until a button is clicked or the window closes (Close).
    CrashReportDialog::Choice WaitForChoice();

    MivoAppBase& mApp;
    CrashReportDialog* mDialog = nullptr;
};

} // namespace Mivo
