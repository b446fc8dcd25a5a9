#pragma once
// The real game, played to the scenes whose frames the frame benchmark times: `GameApp` on
// the build's packed content (the program's own folder, as the program has it), on the
// software display (3D stays off) and SDL's audio device (SDL's dummy drivers unless the environment names
// others), its players, settings and lock in a temporary folder. The driver steps the
// game's updates itself, one after the other without the main loop's pacing, so that the
// way to a scene takes no waiting; the game's clock stays the real one.
//
// The scenes, each entered from the main menu with the screen switch and left back to it:
//   board  a new player's first board in play, every bonus offered and one point short of
//          charged, the HUD and the timer running; `KeepBoardBusy` makes a move from the
//          field's own hint whenever the last cascade has settled
//   room   the player's restaurant
//   map    the map between the stages
//
// One per process (the application is a singleton); main thread only.

#include "bench/game/shell/UserFolders.h"
#include "platform/test/VirtualClock.h"
#include "tests/support/TestGameApp.h"

#include <memory>
#include <string>

namespace Mivo {
class BoardScreen;
}

namespace Mivo::bench {

class SceneDriver {
public:
    enum class Scene { kBoard, kRoom, kMap };

    // Starts the game and runs it through its logos (skipped by a press) until loading has
    // ended; `Failure` says so when it did not end within a minute.
    SceneDriver();
    ~SceneDriver();
    SceneDriver(const SceneDriver&) = delete;
    SceneDriver& operator=(const SceneDriver&) = delete;

    // Brings the game to `scene` and lets it settle; false, with `Failure` set, when the
    // scene did not come.
    bool Enter(Scene scene);
    // Before a timed board frame: leaves a cascade running, playing the next hint and
    // waiting for its runs when the last one has settled. False, with `Failure` set, when
    // the board left play or no cascade came.
    bool KeepBoardBusy();
    // One frame as the main loop makes it: one logic update and its smooth step, then the
    // widgets drawn and the frame presented. Whether it presented.
    bool Frame();

    const std::string& Failure() const { return mFailure; }

private:
    // One update, drawn and presented as in `Frame`; the way to a scene is made of these.
    void Step();
    // Steps until `done` holds, at most `limit` updates; whether it holds.
    template <typename Done>
    bool StepUntil(Done done, int limit);
    bool Fail(const std::string& what);

    // The main menu, from any scene, with a player whose new game has begun.
    bool ToMainMenu();
    bool EnterBoard();
    void Key(int virtualKey);
    void Click(int x, int y);
    bool Cascading(const BoardScreen& board) const;
    bool AwaitsMove(const BoardScreen& board) const;

    UserFolders mFolders;
    // The harness's loop hook advances this clock, which is never installed: the driver does
    // not run the main loop, and the game keeps the real clock.
    platform::VirtualClock mUnusedClock;
    std::unique_ptr<test::TestGameApp> mGame;
    bool mPlayerMade = false;
    std::string mFailure;
};

} // namespace Mivo::bench
