#pragma once
// The help window ("UI/help.txt"), opened from the main menu and the in-game menu: the
// pages of "data/help.txt" (HelpPageSet.h) one at a time. "Next" (1), Escape or a click on
// the window turn the page; "Next" reads "HelpNext" and, on the last page, "HelpDone".
// Past the last page the window reports (its id, 1) to its listener at once, with the
// result 1000, and the listener closes it. Pages turn silently on background clicks; the
// button and the closing click sound "MouseDown".
//
// Owned by the application's dialogs. Main thread only.

#include "game/shell/FlyWindow.h"
#include "game/shell/HelpPageSet.h"

#include <string>

namespace Mivo {

class HelpDialog : public FlyWindow {
public:
    static constexpr int kNextButton = 1;
    static constexpr int kClosedResult = 1000;

    explicit HelpDialog(const std::string& layoutPath);

    // The window, then the current page.
    void Draw(Graphics* g) override;
    using FlyWindow::MouseDown;
    // A press outside the widgets turns the page.
    void MouseDown(int x, int y, int clickCount) override;
    // Escape: Next.
    void KeyUp(int keyCode) override;
    void OnButtonClicked(int id) override;
    void OnButtonHover(int id) override;

    HelpPageSet mPages;
    Widget* mNext = nullptr;

private:
    void UpdateNextCaption();
};

} // namespace Mivo
