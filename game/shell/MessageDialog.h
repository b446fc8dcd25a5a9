#pragma once
// The game's message box: a flying window built from a message-box layout ("UI/
// messagebox.txt" and its kin) whose "Caption" widget shows the caption and whose hidden
// "Message" widget lends its rectangle, font and text colour to the message, drawn word-
// wrapped and centred. "Ok" and "Cancel" buttons, or Enter and Escape, fly it out with
// the result 1 or 2 (Escape only when the layout has "Cancel", Enter only with "Ok").
//
// Made for one message by `GameApp::ShowMessageBox`, which runs it modally and closes it.
// Main thread only.

#include "game/shell/FlyWindow.h"

#include <string>

namespace Mivo {

class MessageDialog : public FlyWindow {
public:
    static constexpr int kOkResult = 1;
    static constexpr int kCancelResult = 2;

    // Dialog id 0 and modal, unless the layout says otherwise.
    MessageDialog(const std::string& layoutPath, const std::wstring& caption, const std::wstring& message);

    // The dialog, then the message inside the "Message" rectangle, lines 20 pixels apart.
    void Draw(Graphics* g) override;
    // Enter and Escape; no sound, and no F6.
    void KeyUp(int keyCode) override;

    Widget* mMessage = nullptr;

private:
    void FlyOutWith(int result);
};

} // namespace Mivo
