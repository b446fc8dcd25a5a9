#pragma once
// The title screen, shown while the loading thread works: the title layout ("UI/Title.txt")
// and a progress bar, the left part of `IMAGE_TITLE_PROGRESS` as wide as the loading
// progress, drawn at the layout's point "Slider". Once loading has ended the application
// calls `EnableContinue`; from then on a click on "Continue" or any press on the screen
// frees the title's resources and switches to the main menu (transition 13).
//
// The screen reads the loading progress itself on every update (it is redrawn each one),
// so the loading thread never touches it. Made once by the application before the loading
// thread starts, owned by it. Main thread only.

#include "game/shell/GameDialog.h"

#include "framework/graphics/Point.h"

#include <memory>

namespace Mivo {

class GameApp;
class UILayout;

class TitleScreen : public GameDialog {
public:
    explicit TitleScreen(GameApp* app);
    ~TitleScreen() override;

    // Loading is over: "Continue" shows and presses go on to the main menu.
    void EnableContinue();
    bool IsReady() const { return mReady; }

    // Black, the layout's pictures, the bar.
    void Draw(Graphics* g) override;
    using GameDialog::MouseDown;
    // Once ready, any press acts as a click on "Continue"; before, nothing.
    void MouseDown(int x, int y, int clickCount) override;
    // "MouseDown", the title's resources freed, the main menu.
    void OnButtonClicked(int id) override;
    // "MouseEnter" on entering a button.
    void OnButtonHover(int id) override;

    // The bar's width for a loading progress (0 to 1) and a picture width.
    static int BarWidth(double progress, int pictureWidth);

private:
    GameApp* mApp;
    std::unique_ptr<UILayout> mLayout;
    Widget* mContinue = nullptr;
    Point mBarPosition;
    bool mReady = false;
};

} // namespace Mivo
