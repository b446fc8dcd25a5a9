/*
 * Answers the crash reporter's blocking questions by stepping the application's own loop until the
 * dialog holds a choice. `ShowCrashWindow` has to come first, as the other calls use the dialog it
 * makes. That dialog stays up through sending, failure and retry, and only its stage changes.
 */
#include "framework/app/MivoAppCrashWindows.h"

#include "framework/app/MivoAppBase.h"

namespace Mivo {

namespace {
// Loop steps per poll of a running upload: enough for a draw and the input waiting.
constexpr int kStepsPerPoll = 4;
}

MivoAppCrashWindows::MivoAppCrashWindows(MivoAppBase& app) : mApp(app) {}

CrashReportWindows::Choice MivoAppCrashWindows::ShowCrashWindow(const std::string&, const std::string& text,
                                                                bool serverConfigured, bool canSend)
{
    mApp.OpenReporterWindow(kWidth, kHeight);
    mDialog = new CrashReportDialog(text, serverConfigured && canSend);
    mDialog->Resize(0, 0, kWidth, kHeight);
    mApp.AddDialog(mDialog);
    // Whatever is not Send counts as CloseNow, including a shutdown during the wait.
    return WaitForChoice() == CrashReportDialog::Choice::Send ? Choice::SendReport : Choice::CloseNow;
}

bool MivoAppCrashWindows::AskUserText(std::string& userText)
{
    // The description was typed in the first stage, so this needs no wait.
    userText = mDialog->GetDescription();
    mDialog->ShowStage(CrashReportDialog::Stage::Sending);
    return true;
}

bool MivoAppCrashWindows::AskRetry()
{
    mDialog->ShowStage(CrashReportDialog::Stage::Failed);
    if (WaitForChoice() != CrashReportDialog::Choice::Send)
        return false;
    mDialog->ShowStage(CrashReportDialog::Stage::Sending);
    return true;
}

void MivoAppCrashWindows::ShowProgress(int seconds)
{
    mDialog->ShowProgress(seconds);
}

bool MivoAppCrashWindows::AbortRequested()
{
    // Between polls this is what keeps the window drawn and the Abort button clickable; a shutdown
    // cuts the steps short and counts as an abort.
    for (int i = 0; i < kStepsPerPoll && !mApp.mShutdown; ++i)
        mApp.StepMainLoop();
    return mApp.mShutdown || mDialog->TakeChoice() == CrashReportDialog::Choice::Abort;
}

CrashReportDialog::Choice MivoAppCrashWindows::WaitForChoice()
{
    while (!mApp.mShutdown) {
        CrashReportDialog::Choice choice = mDialog->TakeChoice();
        if (choice != CrashReportDialog::Choice::None)
            return choice;
        mApp.StepMainLoop();
    }
    return CrashReportDialog::Choice::Close;
}

} // namespace Mivo
