#pragma once
// The callback through which screens, the board and the bonuses hear from the effects they
// start: that an effect has finished, or that it reached the intermediate point its class
// defines (pieces arriving, a card starting to turn).
//
// Ownership: an effect holds a listener by a plain pointer (null for none) and never deletes
// it; the listener must outlive the effects that point to it. Threads: main thread only.

namespace Mivo {

class EffectListener {
public:
    virtual ~EffectListener() = default;

    // Called once, in the tick in which the effect becomes finished. The effect's `Update`
    // returns the result in that tick.
    virtual bool OnEffectDone() { return false; }
    // Called at the class's intermediate point; at most once per effect unless the class
    // says otherwise. (x, y) is the point the class passes with it (a flying sprite's
    // position); classes without one pass (0, 0).
    virtual bool OnEffectEvent(float x, float y)
    {
        (void)x;
        (void)y;
        return false;
    }
};

// The finished notice of effects that may be finished from construction: the listener (may
// be null) hears `OnEffectDone` exactly once, in the first `Update` that sees the effect
// finished, so owners can act there.
struct DoneNotice {
    // True when told already; otherwise tells the listener and returns its result (true
    // without a listener).
    bool Tell(EffectListener* listener)
    {
        if (told)
            return true;
        told = true;
        return listener ? listener->OnEffectDone() : true;
    }

    bool told = false;
};

} // namespace Mivo
