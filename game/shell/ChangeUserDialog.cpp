#include "game/shell/ChangeUserDialog.h"

#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "game/meta/UserManager.h"
#include "game/shell/EditDialog.h"
#include "game/shell/GameApp.h"
#include "game/shell/ResourceId.h"
#include "game/shell/Termins.h"
#include "game/shell/UILayout.h"

namespace Mivo {

namespace {

constexpr int kNewUserDialogId = 101;
constexpr int kWrongNameBox = 2;
constexpr int kDeleteBox = 3;
constexpr int kDoubleClick = 2;

// Background, outline, text, hovered line, selected line, selected text.
constexpr int kListColors[6][4] = {
    {255, 255, 255, 0}, {255, 255, 255, 0}, {0, 0, 0, 255}, {239, 139, 161, 255}, {238, 84, 118, 255}, {255, 255, 255, 255},
};

} // namespace

ChangeUserDialog::ChangeUserDialog(const std::string& layoutPath, GameApp* app)
    : FlyWindow(layoutPath, 0, true), mApp(app)
{
    mDeleteButton = mLayout->RequireWidget<Widget>("Delete");
    mSelectButton = mLayout->RequireWidget<Widget>("Select");
    mLayout->RequireWidget<Widget>("Cancel");
    EnableButtons();

    const Point corner = mLayout->RequirePoint("LBPos");
    const Point size = mLayout->RequirePoint("LBSize");
    mList = std::make_unique<ListWidget>(kListId, Res::FONT_DEFAULT, this);
    mScrollbar = std::make_unique<ScrollbarWidget>(1, mList.get());
    // The bar starts at the list's right edge: a list at x 100 with width 300 puts it at 400 to
    // 425.
    mScrollbar->LayoutScrollbar(corner.mX + size.mX, corner.mY, kScrollbarWidth, size.mY);
    mScrollbar->SetHideWhenNoScroll(true);
    // The bar is linked before the list is sized: sizing is what gives the bar its page, and
    // a bar without one would show a thumb for the shortest list.
    mList->mScrollbar = mScrollbar.get();
    mList->Resize(corner.mX, corner.mY, size.mX, size.mY);
    mList->SetColors(kListColors, 6);
    mList->mDrawOutline = false;
    AddWidget(mList.get());
    AddWidget(mScrollbar.get());
    // Filling comes last because it needs the finished list.
    FillList();
}

ChangeUserDialog::~ChangeUserDialog()
{
    // The window holds plain pointers to both widgets, so they are taken out before the smart
    // pointers destroy them after this body.
    RemoveWidget(mScrollbar.get());
    RemoveWidget(mList.get());
}

void ChangeUserDialog::EnableButtons()
{
    // Depends on the number of players, not on the selection, so it has to run again after each
    // addition or deletion.
    const bool none = UserManager::Instance().GetUserCount() == 0;
    for (Widget* button : {mSelectButton, mDeleteButton})
        if (button != nullptr)
            button->SetDisabled(none);
}

void ChangeUserDialog::FillList()
{
    UserManager& users = UserManager::Instance();
    mList->RemoveAll();
    mList->AddLine(Termins::Instance().Lookup("CreateNewUser"), false);
    for (int i = 0; i < users.GetUserCount(); ++i)
        mList->AddLine(users.GetUser(i)->name, false);
    mList->SelectLine(users.GetCurrentIndex() >= 0 ? users.GetCurrentIndex() + 1 : -1);
}

void ChangeUserDialog::OnButtonClicked(int id)
{
    switch (id) {
    case kDelete:
        DeleteSelected();
        break;
    case kSelect:
        SelectSelected();
        break;
    case kCancel:
        // Cancel only sends the window away; deletions made before it are already saved.
        mState = kFlyingOut;
        break;
    default:
        break;
    }
}

void ChangeUserDialog::DeleteSelected()
{
    const int line = mList->mSelectIdx;
    // The question stands last in the condition, so it is asked only when a player line is
    // selected.
    if (mList->GetLineCount() <= 1 || line < 1 || !mApp->ShowMessageBox(kDeleteBox))
        return;
    UserManager& users = UserManager::Instance();
    users.DeleteUser(line - 1);
    users.Save();
    mList->RemoveLine(line);
    mList->SelectLine(mList->GetLineCount() > 1 ? 1 : -1);
    EnableButtons();
}

// Only a player line: the first line is no player, and without a selection there would be
// no current player afterwards.
void ChangeUserDialog::SelectSelected()
{
    const int line = mList->mSelectIdx;
    if (line < 1)
        return;
    UserManager& users = UserManager::Instance();
    // Loading works on the current user, so the switch comes first.
    users.SetCurrentUser(line - 1);
    users.LoadCurrentUser();
    users.Save();
    mState = kFlyingOut;
}

void ChangeUserDialog::OnListLineClicked(int listId, int lineIndex, int clickCount)
{
    if (listId != kListId)
        return;
    if (clickCount == kDoubleClick) {
        // The select button's code reads the list's selection, so the line must be selected before
        // that code runs.
        mList->SelectLine(lineIndex);
        if (lineIndex != 0)
            OnButtonClicked(kSelect);
    } else if (lineIndex == 0) {
        mApp->ShowNewUserDialog(this, 0);
    } else {
        mList->SelectLine(lineIndex);
    }
}

void ChangeUserDialog::OnDialogButtonClicked(int dialogId, int buttonId)
{
    // The cast gives null when the dialog is absent or of another type. Then, as with an empty
    // name or another button, nothing is added and the dialog is closed.
    auto* window = dynamic_cast<EditDialog*>(mApp->FindDialog(kNewUserDialogId));
    if (dialogId == kNewUserDialogId && buttonId == EditDialog::kOkButton && window != nullptr &&
        !window->GetName().empty()) {
        const std::wstring name = window->GetName();
        if (!EditDialog::IsFreeName(name)) {
            mApp->ShowMessageBox(kWrongNameBox);
            // The name window is asked for again under the same id, so the return must skip the
            // CloseDialog below, which would close it.
            mApp->ShowNewUserDialog(this, 0);
            return;
        }
        AddNamedUser(name);
    }
    mApp->CloseDialog(dialogId);
}

void ChangeUserDialog::AddNamedUser(const std::wstring& name)
{
    // The line is appended, which fits the line numbering only as long as new users are appended
    // too.
    mList->AddLine(EditDialog::AddUser(name), false);
    mList->SelectLine(mList->GetLineCount() - 1);
    EnableButtons();
}

} // namespace Mivo
