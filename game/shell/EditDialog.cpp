#include "game/shell/EditDialog.h"

#include "framework/common/Strings.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/meta/UserManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/UILayout.h"

#include <algorithm>

namespace Mivo {

EditDialog::EditDialog(const std::string& layoutPath) : FlyWindow(layoutPath, 0, true)
{
    mEdit = mLayout->RequireWidget<EditWidget>("Edit");
    if (mEdit != nullptr)
        mEdit->mMaxChars = kMaxNameLength;
}

bool EditDialog::IsNameChar(wchar_t character)
{
    const bool latin1 = (character >= 0x20 && character < 0x7F) || (character >= 0xA0 && character <= 0xFF);
    return latin1 && character != L'/' && character != L'\\';
}

bool EditDialog::IsFreeName(const std::wstring& name)
{
    const UserManager& users = UserManager::Instance();
    return !users.HasUser(name) && !users.PlayerFilePath(name).empty();
}

std::wstring EditDialog::AddUser(const std::wstring& name)
{
    auto user = std::make_unique<UserRecord>();
    user->name = name;
    user->sfxVolume = float(gGameApp->GetSfxVolume());
    user->musicVolume = float(gGameApp->GetMusicVolume());
    UserRecord* added = user.get();
    UserManager& users = UserManager::Instance();
    users.AddUser(std::move(user));
    // A file of that name is a player the list had lost (a damaged or emptied list): the
    // player comes back with it instead of a new profile being saved over it.
    users.LoadCurrentUser();
    // On disk at once: a player who names a profile and quits before playing keeps it.
    users.Save();
    return added->name;
}

std::wstring EditDialog::GetName() const { return mEdit != nullptr ? mEdit->mString : std::wstring(); }

void EditDialog::Update()
{
    if (mFocusPending && mWidgetManager != nullptr) {
        if (mEdit != nullptr)
            mWidgetManager->SetFocus(mEdit);
        mFocusPending = false;
    }
    FlyWindow::Update();
}

void EditDialog::Draw(Graphics* g)
{
    FlyWindow::Draw(g);
    mLayout->DrawImages(g, 0);
}

void EditDialog::OnButtonClicked(int id)
{
    if (mEdit != nullptr)
        mEdit->SetText(Trim(mEdit->mString));
    if (id == kOkButton && GetName().empty())
        return;
    FlyWindow::OnButtonClicked(id);
}

void EditDialog::OnEditSubmitted(int editId, const std::wstring& text)
{
    (void)editId, (void)text;
    OnButtonClicked(kOkButton);
}

bool EditDialog::FilterChar(int editId, wchar_t character)
{
    (void)editId;
    return IsNameChar(character);
}

bool EditDialog::AcceptEditedText(int editId, const std::wstring& text)
{
    (void)editId;
    return std::all_of(text.begin(), text.end(), IsNameChar);
}

} // namespace Mivo
