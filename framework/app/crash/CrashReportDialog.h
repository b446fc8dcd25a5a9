#pragma once
// The window of the crash reporter process: one dialog that fills the reporter's window
// with the report, a field for the player's description and the choice to send or close;
// while the report is sent it shows a progress bar with "Abort", and after a failed send
// "Retry" and "Cancel".
//
//   stage      shows                                   buttons
//   choosing   report text, description field          "Send Report" (only with an
//                                                       address and an application), "Close Now"
//   sending    "Please Wait" with a growing row of dots, "Abort"
//              and a progress bar that runs round
//   failed     "Failed to connect to server."          "Retry", "Cancel"
//
// Built from the framework's own dialog, list, scroll bar, edit and button widgets. The
// buttons' clicks become a `Choice` that the reporter takes with `TakeChoice`.
//
// Ownership: the dialog owns its child widgets. Threads: main thread only.

#include "framework/widgets/Dialog.h"
#include "framework/widgets/EditListener.h"
#include "framework/widgets/ListListener.h"

#include <string>

namespace Mivo {

class ButtonWidget;
class EditWidget;
class ListWidget;
class ScrollbarWidget;

class CrashReportDialog : public Dialog, public EditListener, public ListListener {
public:
    static constexpr int kDialogId = 0x4352; // "CR"
    enum WidgetId { kReportId = 100, kScrollbarId, kDescriptionId, kSendId, kCloseId, kAbortId };
    enum class Choice { None, Send, Close, Abort };
    enum class Stage { Choosing, Sending, Failed };
    // A description longer than this is cut.
    static constexpr size_t kMaxDescription = 8192;

    // `canSend`: an address is configured and the application took part in the report.
    CrashReportDialog(const std::string& reportText, bool canSend);
    ~CrashReportDialog() override;

    void ShowStage(Stage stage);
    Stage GetStage() const { return mStage; }
    // While sending: the seconds since the send began.
    void ShowProgress(int seconds);
    // The last button clicked, once; None when none was.
    Choice TakeChoice();
    // The player's description as UTF-8, at most `kMaxDescription` characters.
    std::string GetDescription() const;

    void OnAttached(WidgetManager* manager) override;
    void Resize(int x, int y, int width, int height) override;
    using Dialog::Resize;
    void Draw(Graphics* g) override;
    void OnButtonClicked(int id) override;
    using Dialog::OnButtonPressed;

    ListWidget* mReport;
    ScrollbarWidget* mScrollbar;
    EditWidget* mDescription;
    ButtonWidget* mSend;
    ButtonWidget* mClose;
    ButtonWidget* mAbort;

private:
    ButtonWidget* MakeButton(int id, const wchar_t* label);
    void PlaceWidgets();
    Rect ProgressRect() const;

    Stage mStage = Stage::Choosing;
    Choice mChoice = Choice::None;
    bool mCanSend;
    int mSeconds = 0;
};

} // namespace Mivo
