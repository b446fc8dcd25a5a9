#pragma once
// The root of every animated object of the game: sprites, particles, particle systems,
// scenes and the named effects.
//
// Two clocks drive an effect. `Update` runs once per logic tick (10 ms of game time) and
// carries counters, fades and state machines; `UpdateSmooth` runs once per drawn frame with
// the frame time in ticks (1.0 is one tick) and carries motion. Effects draw in one of two
// passes chosen by their layer: 0 through `Draw`, 1 through `DrawOver`.
//
// Ownership: the owner (a screen, the board, a bonus or another effect) creates an effect on
// the heap and deletes it through the virtual destructor once `IsDone` is true, directly or
// through an owning `EffectList`. Threads: main thread only; no locking.

namespace Mivo {

class EffectListener;
class Graphics;

class Effect {
public:
    Effect() = default;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;
    virtual ~Effect() = default;

    // The first pass (layer 0); nothing here.
    virtual void Draw(Graphics& g) { (void)g; }
    // The second pass (layer 1); nothing here.
    virtual void DrawOver(Graphics& g) { (void)g; }
    // One logic tick. The named effects return true once finished, or their listener's
    // result in the tick they finish; for the base, sprites and particles the result carries
    // no meaning: callers that need the state use `IsDone`.
    virtual bool Update() { return false; }
    // One drawn frame of `frameTime` ticks; nothing here.
    virtual void UpdateSmooth(float frameTime) { (void)frameTime; }
    virtual bool IsDone() { return mDone; }

    // The finished rule of the named effects: stores `finished` in the done flag and, in the
    // call that turns it true, tells the listener (may be null) and returns its result;
    // otherwise returns the done flag.
    bool ReportDone(bool finished, EffectListener* listener);

    // Finished; false at construction.
    bool mDone = false;
    // Draw pass: 0 `Draw`, 1 `DrawOver`, anything else is never drawn by a list.
    int mLayer = 0;
};

} // namespace Mivo
