#pragma once
// Stand-ins for the screens that the shell makes, switches to and pokes before their own
// code exists (the board, the rooms, the map, the rewards and the comics), and for the
// loaders of their data that the loading thread calls in its order. Each holds only what
// the shell itself touches and is replaced by the real one of game/board, game/meta or the
// shell (same name), which then takes this one's place here.
//
// Screens: main thread, except construction on the loading thread; created once and owned
// by the application like every screen. Loaders: the loading thread.

#include "game/effects/Effect.h"
#include "game/shell/GameDialog.h"

#include <string>

namespace Mivo {

// The comic cut-scenes: before the first stage, after the fifth and after the tenth.
class ComixScreen : public GameDialog {
public:
    ComixScreen() : GameDialog(1, false) {}
};

class Comix2Screen : public GameDialog {
public:
    Comix2Screen() : GameDialog(1, false) {}
};

class Comix3Screen : public GameDialog {
public:
    Comix3Screen() : GameDialog(1, false) {}
};

// The restaurant's rooms.
class RoomDialog : public GameDialog {
public:
    RoomDialog() : GameDialog(1, false) {}
};

// Stands in for the particle scene that makes the main menu's shine over "Play", until the
// scenes of game/effects exist: it reads nothing, draws nothing, and ends after 100 updates.
class MenuShineStandIn : public Effect {
public:
    void Load(const std::string& path) { mPath = path; }
    void SetPosition(float x, float y)
    {
        mX = x;
        mY = y;
    }
    bool Update() override
    {
        mDone = ++mAge >= 100;
        return mDone;
    }

    std::string mPath;
    float mX = 0;
    float mY = 0;
    int mAge = 0;
};

// The board's bevel sets ("data/bevels.txt"); false: nothing is read yet.
inline bool LoadBevelSets(const std::string& path)
{
    (void)path;
    return false;
}

// The shop's furniture ("data/shop.1" to "data/shop.3", one catalogue).
class ShopCatalogue {
public:
    static ShopCatalogue& Instance()
    {
        static ShopCatalogue catalogue;
        return catalogue;
    }
    // False: nothing is read yet.
    bool Load(const std::string& path)
    {
        (void)path;
        return false;
    }
    void ResolveImageIds() {}
};

// The restaurant menu's dishes and drinks ("data/menu.1" to "data/menu.3", one catalogue).
class MenuCatalog {
public:
    static MenuCatalog& Instance()
    {
        static MenuCatalog catalogue;
        return catalogue;
    }
    // False: nothing is read yet.
    bool Load(const std::string& path)
    {
        (void)path;
        return false;
    }
    void SetCellImages() {}
};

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
