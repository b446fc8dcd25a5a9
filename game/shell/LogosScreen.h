#pragma once
// The first screen of every start: the pictures listed in "logos/logos.txt", one after the
// other on black, each fading in, holding for its own time and fading out, with 50 updates
// of black between two. A mouse press fades the current picture out quickly and skips the
// rest. When the list is done the screen calls `GameApp::InitAfterLogos`, which takes it
// out of the widget manager.
//
// "logos/logos.txt" holds one section per picture, shown in section-name order (ignoring
// case): "Image" the picture (image getter path), "Delay" the hold time in seconds
// (1.0). Widgets of "UI/logos.txt" become children; a button with ID 777 opens the
// sponsor link.
//
// Made by the application at the end of `Init`, sized to the window and added by it, never
// shown through the screen switch; owned by the application. Main thread only.

#include "game/effects/FadingImage.h"
#include "game/shell/GameDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class UILayout;

class LogosScreen : public GameDialog {
public:
    enum State { kFadingIn = 0, kHolding = 1, kFadingOut = 2, kPausing = 3, kNotStarted = 4 };

    struct LogoEntry {
        std::string mPath;
        int mHoldTime; // updates
    };

    // Black between two pictures, in updates.
    static constexpr int kPauseUpdates = 50;

    // Reads the list and the layout; updated and redrawn on every update.
    LogosScreen();
    ~LogosScreen() override;

    // Starts the next picture, or ends the screen when the list is done.
    void Next();

    void Update() override;
    // Black, then the picture at its alpha.
    void Draw(Graphics* g) override;
    using GameDialog::MouseDown;
    // Any press outside the children fades out and ends (ignored while fading out).
    void MouseDown(int x, int y, int clickCount) override;
    // 777: the sponsor link.
    void OnButtonClicked(int id) override;

    std::vector<LogoEntry> mLogos;
    FadingImage mPicture;
    int mState = kNotStarted;
    int mCounter = 0;
    int mIndex = -1;

private:
    void ReadLogoList(const std::string& path);
    void FadeOut(float step);

    std::unique_ptr<UILayout> mLayout;
};

} // namespace Mivo
