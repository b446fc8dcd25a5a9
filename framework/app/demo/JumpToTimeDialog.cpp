/*
 * Builds a modal dialog around one edit widget that it creates and deletes itself. The text given
 * at construction goes into the widget, focus moves there on attachment, and submitting the line
 * sets the same result as the yes button.
 */
#include "framework/app/demo/JumpToTimeDialog.h"

#include "framework/common/Strings.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"

namespace Mivo {

namespace {
constexpr size_t kMaxText = 500;
constexpr int kEditHeight = 24;
}

JumpToTimeDialog::JumpToTimeDialog(const std::string& text)
    : Dialog(nullptr, nullptr, kDialogId, true, L"Jump To Time", L"", L"", 2),
      mEdit(new EditWidget(kEditId, this))
{
    mEdit->SetText(StringToWString(text));
    AddWidget(mEdit);
}

JumpToTimeDialog::~JumpToTimeDialog()
{
    // Taken out of the dialog before deletion, so the dialog does not keep a dead pointer.
    RemoveWidget(mEdit);
    delete mEdit;
}

std::string JumpToTimeDialog::GetText() const
{
    return WStringToString(mEdit->mString.substr(0, kMaxText));
}

void JumpToTimeDialog::OnAttached(WidgetManager* manager)
{
    Dialog::OnAttached(manager);
    // The whole text is selected, so typing replaces it.
    mEdit->mHilitePos = 0;
    mEdit->mCursorPos = int(mEdit->mString.size());
    manager->SetFocus(mEdit);
}

void JumpToTimeDialog::Resize(int x, int y, int width, int height)
{
    Dialog::Resize(x, y, width, height);
    // Positions are relative to the dialog; at height 200 the line covers y 76 to 100.
    mEdit->Resize(mBackgroundInsets.mLeft, height / 2 - kEditHeight, width - 2 * mBackgroundInsets.mLeft,
                 kEditHeight);
}

void JumpToTimeDialog::OnEditSubmitted(int, const std::wstring&)
{
    mResult = kYesButtonId;
}

} // namespace Mivo
