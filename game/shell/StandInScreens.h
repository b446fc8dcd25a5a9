#pragma once
// Stand-ins for the screen that the shell makes, switches to and pokes before its own
// code exists (the board), and for the loaders of their data that the
// loading thread calls in its order. Each holds only what
// the shell itself touches and is replaced by the real one of game/board, game/meta or the
// shell (same name), which then takes this one's place here.
//
// Screens: main thread, except construction on the loading thread; created once and owned
// by the application like every screen. Loaders: the loading thread.

#include "game/shell/GameDialog.h"

#include <string>

namespace Mivo {

// The board's bevel sets ("data/bevels.txt"); false: nothing is read yet.
inline bool LoadBevelSets(const std::string& path)
{
    (void)path;
    return false;
}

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
