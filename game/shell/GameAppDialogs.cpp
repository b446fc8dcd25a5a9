// The game's message boxes (also those telling of the players' files), the new-player window, the
// sponsor link, the tip window's closing and the current restaurant.
#include "game/shell/GameApp.h"

#include "framework/common/Strings.h"
#include "framework/widgets/WidgetManager.h"
#include "game/meta/UserManager.h"
#include "game/shell/EditDialog.h"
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
    {8, "UI/messagebox.txt", "Warning", "NoNewGame"},
    {9, "UI/messagebox.txt", "Warning", "NoPlayer"},
    {GameApp::kProgressNotSavedBox, "UI/messagebox.txt", "Warning", "ProgressNotSaved"},
    {GameApp::kDamagedListBox, "UI/messagebox.txt", "Warning", "PlayerListDamaged"},
};

static_assert(TIP_FLAG_COUNT == kTipCount, "a profile keeps one seen flag per tip id");

} // namespace

// Saves are tried again at every save point whatever these boxes say; they only tell the
// player, once each time saves start to fail and once for a damaged list.
void GameApp::TellProfileTroubles()
{
    if (!mLoadingCompletionHandled || IsShuttingDown())
        return;
    UserManager& users = UserManager::Instance();
    if (users.TakeDamagedListNotice())
        ShowMessageBox(kDamagedListBox);
    if (users.TakeSaveWarning())
        ShowMessageBox(kProgressNotSavedBox);
}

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

EditDialog* GameApp::ShowNewUserDialog(DialogListener* listener, int tag)
{
    auto* window = new EditDialog("UI/NewUser.txt");
    window->mDialogListener = listener;
    window->mTag = tag;
    AddDialog(window);
    return window;
}

void GameApp::OpenSponsorLink()
{
    const std::wstring link = Termins::Instance().Lookup("SponsorLink");
    if (!link.empty())
        OpenURL(WStringToString(link), false);
}

TipWindow* GameApp::FindTipWindow() { return dynamic_cast<TipWindow*>(FindDialog(TipWindow::kDialogId)); }

bool GameApp::CloseTipWindow(bool onlyIfOld)
{
    TipWindow* tip = FindTipWindow();
    if (tip == nullptr || (onlyIfOld && tip->mOpenUpdates <= kTipMinimumUpdates))
        return false;
    // A window whose opener never set its tip has no flag to set.
    ProgressRecord* progress = UserManager::Instance().GetProgress();
    if (progress != nullptr && tip->mTipId >= 0 && tip->mTipId < kTipCount)
        progress->tipShown[size_t(tip->mTipId)] = true;
    return CloseDialog(TipWindow::kDialogId);
}

bool GameApp::IsTipWindowOpen() { return FindTipWindow() != nullptr; }

int GameApp::GetOpenTipId()
{
    TipWindow* tip = FindTipWindow();
    return tip != nullptr ? tip->mTipId : TIP_FLAG_COUNT;
}

int GameApp::GetCurrentRestaurant()
{
    ProgressRecord* progress = UserManager::Instance().GetProgress();
    return progress != nullptr ? StageToRestaurant(progress->stageIndex) : 0;
}

} // namespace Mivo
