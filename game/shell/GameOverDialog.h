#pragma once
// The last screen of a game played to its end: the full-screen picture "images/gameover"
// and the widgets of "UI/gameover.txt". Any press, a click on the button with id 1 or
// Escape goes back to the main menu (transition 41). The picture is read each time the
// screen is shown and freed when it is hidden.
//
// Made once on the loading thread, shown by the screen switch, owned by the application.
// Main thread once shown.

#include "game/effects/Sprite.h"
#include "game/shell/GameDialog.h"

#include <memory>

namespace Mivo {

class UILayout;

class GameOverDialog : public GameDialog {
public:
    // Dialog id 7, modal; redrawn on every update.
    GameOverDialog();
    ~GameOverDialog() override;

    // Reads the picture.
    void OnShow() override;
    // Frees it.
    void OnHide() override;

    // The picture alone; the layout's widgets draw themselves.
    void Draw(Graphics* g) override;
    using GameDialog::MouseDown;
    // Every press, of any button, acts as a click on id 1.
    void MouseDown(int x, int y, int button, int clickCount) override;
    // Escape acts as a click on id 1.
    void KeyUp(int keyCode) override;
    // "MouseDown"; id 1 leads to the main menu.
    void OnButtonClicked(int id) override;
    void OnButtonHover(int id) override;

    // The picture while shown; null while hidden.
    std::unique_ptr<Sprite> mPicture;

private:
    std::unique_ptr<UILayout> mLayout;
};

} // namespace Mivo
