#pragma once
// The effects the room screen starts: rating-star trails flying to a rating bar, particle
// scenes over placed furniture and complete menu rows, and the arcs that carry swapped dishes
// between menu cells.
//
// The room asks a `RoomEffects` for each and owns what it gets; the default makes the game's
// named effects and scenes, and a test may pass one of its own to see what the room asked
// for. Main thread only.

#include "framework/graphics/Point.h"
#include "game/effects/Effect.h"
#include "game/effects/EffectSinus.h"

#include <memory>
#include <string>

namespace Mivo {

class EffectListener;
class SinusListener;

class RoomEffects {
public:
    virtual ~RoomEffects() = default;

    // The effects the room uses unless given others.
    static RoomEffects& Default();

    // An `EffectRatingStar` from `from` to `to`; `OnEffectDone` of the listener (may be null)
    // when it arrives.
    virtual std::unique_ptr<Effect> MakeRatingStar(Point from, Point to, EffectListener* listener);
    // The scene of `file` with its first item's emission box `width` x `height` (its WIDTH
    // and HEIGHT graphs become one key each at time 0), placed at (x, y).
    virtual std::unique_ptr<Effect> MakeScene(const std::string& file, float width, float height, float x, float y);
    // An `EffectSinus` carrying a dish from one cell corner to another (menu grid
    // coordinates); `phase` is 0..199. The room names it and restarts it.
    virtual std::unique_ptr<EffectSinus> MakeDishFlight(float fromX, float fromY, float toX, float toY, int phase,
                                                        SinusListener* listener);
};

} // namespace Mivo
