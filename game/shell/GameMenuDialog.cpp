/*
 * Turns the pause menu's clicks into child windows or a fly-out. A click sounds first, then either
 * opens a window through the application and hands it the focus, or starts the fly-out. The quit
 * window answers through the listener call, which shuts the program down or marks the way back to
 * the main menu.
 */
#include "game/shell/GameMenuDialog.h"

#include "framework/widgets/WidgetManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/HelpDialog.h"
#include "game/shell/OptionsDialog.h"
#include "platform/WindowMessages.h"

namespace Mivo {

namespace {

constexpr int kQuitProgram = 1;
constexpr int kQuitToMenu = 2;

} // namespace

GameMenuDialog::GameMenuDialog(const std::string& layoutPath) : FlyWindow(layoutPath, 0, true) { mIsModal = true; }

void GameMenuDialog::KeyUp(int keyCode)
{
    if (keyCode == platform::VK_ESCAPE)
        OnButtonClicked(kResume);
}

void GameMenuDialog::OnButtonClicked(int id)
{
    gGameApp->PlaySoundByName("MouseDown", true);
    // The window opened over the menu takes the keyboard, or Escape would reach nothing.
    Dialog* window = nullptr;
    switch (id) {
    case kOptions:
        window = new OptionsDialog("UI/options.txt", gGameApp);
        break;
    case kHelp:
        window = new HelpDialog("UI/help.txt");
        break;
    case kQuit:
        window = new FlyWindow("UI/QuitGame.txt", 0, true);
        // Needed for the answer: it reaches OnDialogButtonClicked, which tells the window by its
        // id.
        window->mDialogListener = this;
        break;
    case kResume:
        mState = kFlyingOut;
        break;
    default:
        break;
    }
    if (window != nullptr) {
        gGameApp->AddDialog(window);
        mWidgetManager->SetFocus(window);
    }
}

void GameMenuDialog::OnDialogButtonClicked(int dialogId, int buttonId)
{
    if (dialogId == kQuitDialogId && buttonId == kQuitProgram) {
        gGameApp->Shutdown();
    } else if (dialogId == kQuitDialogId && buttonId == kQuitToMenu) {
        // Set before the fly-out starts, so the flag is already there when the menu reports.
        mBackToMenu = true;
        mState = kFlyingOut;
    }
    // A shut-down has taken the menu out of the widget tree already.
    if (mWidgetManager != nullptr)
        mWidgetManager->SetFocus(this);
    // Reached for every answer; a button other than 1 or 2 just closes the window and leaves the
    // menu open.
    gGameApp->CloseDialog(dialogId);
}

} // namespace Mivo
