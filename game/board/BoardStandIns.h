#pragma once
// Stand-ins for the named effects the board starts that the effects library does not offer
// yet: the zoom-fading banners ("GO", no more moves, time is over, level complete) and the
// chips' scale-in. Each keeps the arguments and the done report of the real one, because the
// board's flow waits on them, and shows something plausible; when the real class arrives the
// board makes that one instead and the stand-in goes.
//
// The board owns them through its effect lists; pictures, field and listener are borrowed.
// Main thread only.

#include "game/effects/Effect.h"
#include "game/effects/Sprite.h"

namespace Mivo {

class ChipField;
class EffectListener;
class Image;

// `picture` centred on (x, y): it grows from half size to full over `growTicks`, then fades
// out over `fadeTicks`; done (the listener told) after both.
class StandInBanner : public Effect {
public:
    StandInBanner(Image* picture, int x, int y, int growTicks, int fadeTicks, EffectListener* listener);
    bool Update() override;
    void Draw(Graphics& g) override;

    Image* mPicture;
    int mX, mY;
    int mGrowTicks, mFadeTicks;
    int mTicks = 0;
    EffectListener* mListener;
};

// The field's chips grow from nothing to full size around their centres over `kTicks`
// updates; then done, the listener told.
class StandInScaleIn : public Effect {
public:
    static constexpr int kTicks = 50;

    StandInScaleIn(const ChipField* field, EffectListener* listener);
    bool Update() override;
    void Draw(Graphics& g) override;

    const ChipField* mField;
    EffectListener* mListener;
    int mTicks = 0;
};

} // namespace Mivo
