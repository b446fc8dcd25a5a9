#pragma once
// A dish flying between two menu cells when the player swaps them, and the callback through
// which it tells the room that it has arrived.
//
// The room starts two flights per swap (one each way), names each after the dish it carries
// and owns them in its effect list; the menu grid draws a flying dish where its flight is.
// `DishFlightStandIn` is the plain flight the room uses until the game's effects offer their
// own arc flight with sparks; both report through `DishFlightListener`. Main thread only.

#include "game/effects/Effect.h"
#include "game/effects/Vec2f.h"

#include <string>

namespace Mivo {

class DishFlight;

class DishFlightListener {
public:
    virtual ~DishFlightListener() = default;
    // Once, in the first tick in which the flight is at its end. The result is not used.
    virtual bool OnDishFlightDone(DishFlight* flight) = 0;
};

class DishFlight : public Effect {
public:
    // Where the carried dish is now.
    virtual Vec2f GetPosition() const = 0;
    // Starts the flight again from its beginning.
    virtual void Restart() = 0;

    // The dish carried; set by the room.
    std::string mName;
};

// An arc from start to end, bulging by a third of the chord to the left of the way, flown
// in a number of ticks that grows with the distance. Done, after telling the listener, in
// the tick it arrives; at once when start and end are the same point.
class DishFlightStandIn : public DishFlight {
public:
    // `phase` (0..199) shifts the bulge's side: even values bend one way, odd the other, so
    // that the two dishes of a swap pass each other. The listener is not owned (may be null).
    DishFlightStandIn(float fromX, float fromY, float toX, float toY, int phase, DishFlightListener* listener);

    bool Update() override;
    Vec2f GetPosition() const override;
    void Restart() override;

    int Ticks() const { return mTicks; }

private:
    Vec2f mFrom;
    Vec2f mTo;
    Vec2f mBulge;
    int mTicks;
    int mTick = 0;
    DishFlightListener* mListener;
};

} // namespace Mivo
