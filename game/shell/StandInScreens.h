#pragma once
// Stand-ins for the screens of the board and the meta game that the shell switches to and
// pokes, holding only what the shell itself touches. Each is replaced by the real screen of
// game/board or game/meta (same class name), which then takes this one's place here.
//
// Main thread only; created once and owned by the application like every screen.

#include "game/shell/GameDialog.h"

namespace Mivo {

// The map of the restaurants.
class MapScreen : public GameDialog {
public:
    MapScreen() : GameDialog(1, false) {}

    // How the screen is entered: 1 after a finished stage (set by the screen switch).
    int mMode = 0;
};

// The rewards, shown as a screen from the main menu or as a dialog over the board.
class RewardDialog : public GameDialog {
public:
    RewardDialog() : GameDialog(1, false) {}

    // 1 while it is shown as a screen (set by the screen switch).
    int mScreenMode = 0;
};

// The match-3 board.
class BoardScreen : public GameDialog {
public:
    BoardScreen() : GameDialog(1, false) {}

    // Counted dimming: true asks for it when the board is not dimmed yet, false releases
    // one request. Returns the number of requests in force.
    int SetShaded(bool on)
    {
        if (on && mShadeCount == 0)
            mShadeCount = 1;
        else if (!on && mShadeCount > 0)
            --mShadeCount;
        return mShadeCount;
    }

    int mShadeCount = 0;
};

} // namespace Mivo
