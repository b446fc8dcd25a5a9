// The game's message boxes and the tip window's closing.
#include "game/shell/GameApp.h"

#include "framework/widgets/WidgetManager.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/Termins.h"
#include "game/shell/TipWindow.h"

namespace Mivo {

namespace {

struct MessageBoxKind {
    int mType;
    const char* mLayout;
    const char* mCaptionKey; // "" for no caption
    const char* mMessageKey;
};

const MessageBoxKind kMessageBoxes[] = {
    {1, "UI/messageboxOKC.txt", "QuitGame", "SureExit"},
    {2, "UI/messagebox.txt", "Warning", "EnterCorrectName"},
    {3, "UI/messageboxDeleteUser.txt", "", "DeleteWarning"},
    {5, "UI/messagebox.txt", "NotSupported", "Error1"},
    {6, "UI/messagebox.txt", "NotSupported", "Error2"},
    {7, "UI/messagebox.txt", "NoWindowedMode", "Error3"},
};

} // namespace

bool GameApp::ShowMessageBox(int type)
{
    for (const MessageBoxKind& kind : kMessageBoxes) {
        if (kind.mType != type)
            continue;
        const Termins& texts = Termins::Instance();
        auto* box = new MessageDialog(kind.mLayout, texts.Lookup(kind.mCaptionKey), texts.Lookup(kind.mMessageKey));
        box->mDialogListener = nullptr;
        AddDialog(box);
        mWidgetManager->SetFocus(box);
        return box->RunModal(true) == MessageDialog::kOkResult;
    }
    return false;
}

} // namespace Mivo
