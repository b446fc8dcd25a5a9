#pragma once
// The pause menu over the board ("UI/GameMenu.txt", dialog id 55 by its layout; always
// modal): Options (1), Help (2), Quit (3) and Resume (4); Escape is Resume. The window each
// of the first three opens takes the keyboard focus. Quit opens the quit window
// ("UI/QuitGame.txt", id 301), whose first button ends the program and whose second flies
// the menu out with `mBackToMenu` set; the board reads it when the menu reports, and goes
// back to the main menu.
//
// Made by the board, which is its listener; owned by the application's dialogs. Main
// thread only.

#include "game/shell/FlyWindow.h"

#include <string>

namespace Mivo {

class GameMenuDialog : public FlyWindow {
public:
    enum ButtonId { kOptions = 1, kHelp = 2, kQuit = 3, kResume = 4 };
    static constexpr int kQuitDialogId = 301;

    explicit GameMenuDialog(const std::string& layoutPath);

    // Escape: Resume. No F6.
    void KeyUp(int keyCode) override;
    // "MouseDown", then the button's window or the fly-out.
    void OnButtonClicked(int id) override;
    // The quit window's report.
    void OnDialogButtonClicked(int dialogId, int buttonId) override;

    // The player chose to leave the level for the main menu.
    bool mBackToMenu = false;
};

} // namespace Mivo
