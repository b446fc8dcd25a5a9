#pragma once
// Stand-ins for the screens that the shell makes, switches to and pokes before their own
// code exists (the comics). Each holds only what
// the shell itself touches and is replaced by the real one of game/board, game/meta or the
// shell (same name), which then takes this one's place here.
//
// Screens: main thread, except construction on the loading thread; created once and owned
// by the application like every screen. Loaders: the loading thread.

#include "game/shell/GameDialog.h"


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

} // namespace Mivo
