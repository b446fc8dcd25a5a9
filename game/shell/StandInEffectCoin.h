#pragma once
// A stand-in for the effects' flying coins until they are part of the game: `coinCount` money
// icons leave (x0, y0) one after another, 8 updates apart, and each flies in a straight line
// to (x1, y1) in 40 updates. Done when the last one has arrived; the listener (may be null)
// hears `OnEffectDone` once, in that tick, also when no coin flies at all.
//
// Drawn with `IMAGE_ICON_MONEY`, centred; nothing without it. Ownership: the listener is
// borrowed. Threads: main thread only.

#include "game/effects/Effect.h"

namespace Mivo {

class StandInEffectCoin : public Effect {
public:
    static constexpr int kFlightUpdates = 40;
    static constexpr int kSpacing = 8;

    StandInEffectCoin(int x0, int y0, int x1, int y1, int coinCount, EffectListener* listener);
    void Draw(Graphics& g) override;
    bool Update() override;

    int mX0, mY0, mX1, mY1;
    int mCoinCount;
    int mAge = 0;
    EffectListener* mListener;
};

} // namespace Mivo
