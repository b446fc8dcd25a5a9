// In-game dialogs by id, the system's message boxes, fatal errors, resource errors and the
// string table.
#include "framework/app/MivoAppBase.h"

#include "framework/common/Strings.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"

namespace Mivo {

using platform::WindowSystem;

// The caller owns the new dialog until AddDialog files it; OpenDialog does both steps.
Dialog* MivoAppBase::MakeDialog(int dialogId, bool isModal, const std::wstring& header, const std::wstring& lines,
                                const std::wstring& footer, int buttonMode)
{
    return new Dialog(nullptr, nullptr, dialogId, isModal, header, lines, footer, buttonMode);
}

// An id names one open dialog at a time, so an older one under the same id is closed before its
// successor is built. The returned pointer is valid only until that id is closed, which queues the
// dialog for deletion.
Dialog* MivoAppBase::OpenDialog(int dialogId, bool isModal, const std::wstring& header, const std::wstring& lines,
                                const std::wstring& footer, int buttonMode)
{
    CloseDialog(dialogId);
    Dialog* dialog = MakeDialog(dialogId, isModal, header, lines, footer, buttonMode);
    AddDialog(dialogId, dialog);
    return dialog;
}

// Returns null for an id that is not open. After a modal run, comparing the result with the
// caller's own pointer shows whether the dialog was closed meanwhile.
Dialog* MivoAppBase::FindDialog(int dialogId)
{
    auto found = mDialogMap.find(dialogId);
    return found == mDialogMap.end() ? nullptr : found->second;
}

void MivoAppBase::AddDialog(Dialog* dialog)
{
    AddDialog(dialog->mId, dialog);
}

// Enters the dialog in the map, the list and the widget manager; CloseDialog takes it out again.
// The dialog must not be open under this id already, or the first step would queue it for
// deletion. The id should equal mId, because closing by pointer looks there.
void MivoAppBase::AddDialog(int dialogId, Dialog* dialog)
{
    CloseDialog(dialogId);
    // Width 0 marks a dialog that nobody has sized yet. In an 800 by 600 game it becomes 400 wide
    // at x 200, y 120, and its height is measured for that width; a size set beforehand is kept.
    if (dialog->mWidth == 0) {
        int width = mWidth / 2;
        dialog->Resize((mWidth - width) / 2, mHeight / 5, width, dialog->MeasureHeight(width));
    }
    mDialogMap[dialogId] = dialog;
    mDialogList.push_back(dialog);
    mWidgetManager->AddWidget(dialog);
    if (dialog->IsModal()) {
        mWidgetManager->PushModalLayer(dialog);
        OnModalOpened();
    }
}

bool MivoAppBase::CloseDialog(Dialog* dialog)
{
    return CloseDialog(dialog->mId);
}

bool MivoAppBase::CloseDialog(int dialogId)
{
    return CloseDialog(dialogId, true, true);
}

// Returns false when the id is not open, so a second close does nothing. The map and list entries
// go first, so the hooks called below no longer find the dialog. Asking for deletion also removes
// the widget, whatever removeWidget says; with both flags false the caller must deal with the
// object.
bool MivoAppBase::CloseDialog(int dialogId, bool removeWidget, bool deleteLater)
{
    auto found = mDialogMap.find(dialogId);
    if (found == mDialogMap.end())
        return false;
    // A dialog closed without a click keeps kNoResult, which RunModal reports to its caller.
    Dialog* dialog = found->second;
    mDialogList.remove(dialog);
    mDialogMap.erase(found);
    if (removeWidget || deleteLater)
        mWidgetManager->RemoveWidget(dialog);
    if (dialog->IsModal()) {
        OnModalClosed();
        mWidgetManager->PopModalLayer(dialog);
    }
    // A dialog can be closed while its own RunModal is still on the stack, so the object has to
    // outlive this call.
    if (deleteLater)
        QueueDeferredDelete(dialog);
    return true;
}

int MivoAppBase::CountDialogs()
{
    return int(mDialogList.size());
}

// The game sees a dialog's standard buttons as buttons of their own: dialog id + 2000 for
// yes or OK, dialog id + 3000 for no or cancel.
void MivoAppBase::OnDialogButtonPressed(int dialogId, int buttonId)
{
    // Dialog 7 reports yes as button 2007 and no as 3007; other button ids raise nothing here.
    if (buttonId == Dialog::kYesButtonId)
        OnButtonPressed(dialogId + 2000);
    else if (buttonId == Dialog::kNoButtonId)
        OnButtonPressed(dialogId + 3000);
}

void MivoAppBase::OnDialogButtonClicked(int dialogId, int buttonId)
{
    if (buttonId == Dialog::kYesButtonId)
        OnButtonClicked(dialogId + 2000);
    else if (buttonId == Dialog::kNoButtonId)
        OnButtonClicked(dialogId + 3000);
}

void MivoAppBase::EnterModalPopup()
{
    // In full screen the box sits above the game's window; input meant for it must not
    // reach the game.
    if (!mIsPhysWindowed && mDDInterface)
        mInputSuspended = true;
}

void MivoAppBase::LeaveModalPopup()
{
    if (!mIsPhysWindowed)
        mInputSuspended = false;
    // The time spent in the box is not caught up, and keys released meanwhile are not held.
    mTimeAccumulator = 0;
    mAccumulatorTime = platform::GetTickCount();
    ClearKeyStates();
    // The release of a mouse button held when the box opened may have gone to the box, so both
    // captures are dropped.
    if (mWidgetManager->mDownButtons) {
        mWidgetManager->ReleaseMouseCapture();
        mWindows.ReleaseCapture();
    }
}

// In screen saver mode no box is shown: the text is logged and the answer is IDOK, even if the
// flags asked for yes and no.
int MivoAppBase::MessageBoxPopup(const std::wstring& text, const std::wstring& caption, uint32_t flags)
{
    if (mIsScreenSaver) {
        LogScreenSaverError(WStringToUtf8(text));
        return IDOK;
    }
    return ShowSystemBox(WStringToUtf8(text), WStringToUtf8(caption), flags);
}

int MivoAppBase::MessageBoxPopup(const std::string& text, const std::string& caption, uint32_t flags)
{
    if (mIsScreenSaver) {
        LogScreenSaverError(text);
        return IDOK;
    }
    return ShowSystemBox(TextToUtf8(text), TextToUtf8(caption), flags);
}

int MivoAppBase::ShowSystemBox(const std::string& text, const std::string& caption, uint32_t flags)
{
    EnterModalPopup();
    // The low four bits choose the buttons: MB_YESNO with MB_ICONERROR is 0x14, which leaves 4,
    // the yes/no set. Kinds not listed here get a single OK button.
    uint32_t kind = flags & 0xF;
    auto buttons = kind == MB_YESNO         ? WindowSystem::BoxButtons::YesNo
                   : kind == MB_RETRYCANCEL ? WindowSystem::BoxButtons::RetryCancel
                                            : WindowSystem::BoxButtons::Ok;
    auto result = mWindows.ShowMessageBox(mMainWindow, caption, text, buttons, (flags & MB_ICONERROR) != 0);
    LeaveModalPopup();
    switch (result) {
    case WindowSystem::BoxResult::Yes:
        return IDYES;
    case WindowSystem::BoxResult::No:
        return IDNO;
    case WindowSystem::BoxResult::Retry:
        return IDRETRY;
    case WindowSystem::BoxResult::Cancel:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

void MivoAppBase::FatalErrorPopup(const std::wstring& text)
{
    mFatalErrorReported = true;
    if (mIsScreenSaver) {
        LogScreenSaverError(WStringToUtf8(text));
        return;
    }
    ShowFatalErrorBox(WStringToUtf8(text));
}

void MivoAppBase::FatalErrorPopup(const std::string& text)
{
    mFatalErrorReported = true;
    ShowFatalErrorBox(TextToUtf8(text));
}

// During shutdown no box appears, but the enter and leave steps still run, so the clock and key
// states are reset either way.
void MivoAppBase::ShowFatalErrorBox(const std::string& text)
{
    EnterModalPopup();
    if (!mShutdown) {
        std::string caption = WStringToUtf8(GetString("FATAL_ERROR", L"FATAL ERROR"));
        mWindows.ShowMessageBox(mMainWindow, caption, text, WindowSystem::BoxButtons::Ok, true);
    }
    LeaveModalPopup();
}

// Only a missing id gives the fallback; an id stored with an empty text returns that empty text.
std::wstring MivoAppBase::GetString(const std::string& id, const std::wstring& fallback) const
{
    auto it = mStringTable.find(id);
    return it == mStringTable.end() ? fallback : it->second;
}

void MivoAppBase::SetString(const std::string& id, const std::wstring& text)
{
    mStringTable[id] = text;
}

// A program that cannot load its resources has failed: the exit code tells whatever started
// it, as the box tells the user.
void MivoAppBase::ReportResourceError(bool endProgram)
{
    // The message comes before the exit, so the user can read the reason while the program still
    // runs.
    FatalErrorPopup(mResourceManager->GetFailureText());
    if (endProgram)
        ExitProgram(1);
}

void MivoAppBase::LoadResourceManifest()
{
    if (!mResourceManager->LoadManifest("properties\\resources.xml"))
        ReportResourceError(true);
}

} // namespace Mivo
