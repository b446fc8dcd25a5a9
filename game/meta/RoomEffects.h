#pragma once
// The effects the room screen starts: rating stars flying to a rating bar, particle scenes
// over placed furniture and complete menu rows, and the flights of swapped dishes.
//
// The room asks a `RoomEffects` for each and owns what it gets. This class makes plain
// stand-ins that keep the room's timing (a star reports its arrival, a flight its end) until
// the game's named effects and particle scenes take over: a star picture on a straight
// line, a fading glow over the scene's area and `DishFlightStandIn`. Main thread only.

#include "framework/graphics/Point.h"
#include "game/effects/Effect.h"

#include <memory>
#include <string>

namespace Mivo {

class DishFlight;
class DishFlightListener;
class EffectListener;

class RoomEffects {
public:
    virtual ~RoomEffects() = default;

    // The effects the room uses unless given others.
    static RoomEffects& Default();

    // A star flying from `from` to `to`; `OnEffectDone` of the listener (may be null) when it
    // arrives, and then it is done.
    virtual std::unique_ptr<Effect> MakeRatingStar(Point from, Point to, EffectListener* listener);
    // The particle scene of `file` with its first item `width` x `height`, centred on (x, y).
    virtual std::unique_ptr<Effect> MakeScene(const std::string& file, float width, float height, float x, float y);
    // A dish flying from one cell corner to another; `phase` is 0..199.
    virtual std::unique_ptr<DishFlight> MakeDishFlight(float fromX, float fromY, float toX, float toY, int phase,
                                                       DishFlightListener* listener);
};

} // namespace Mivo
