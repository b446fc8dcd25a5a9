#pragma once
// Stand-ins for the named effects, particle systems and effect scenes that the meta screens
// start but that are not built yet. Each keeps the constructor arguments and the few calls
// the screens make of the real one, and shows something plausible: a picture that flies, a
// glow that pulses, sparks that burst. When the real class arrives, the screen includes it
// instead and the stand-in goes.
//
//   StandInRewardFlight   a reward picture flying to its icon (tells its listener on arrival)
//   StandInRankStar       a map star falling into its place (tells its listener on arrival)
//   StandInScene          an effect scene: a tinted glow at a point for a while, or for ever
//   StandInParticles      a particle system: one burst of sparks over an area
//   StandInBlinkImage     a picture fading in and out a number of times
//   StandInRestaurantView the restaurant view over the map: the restaurant's name on a dimmed
//                         screen; a click anywhere reports (its id, 1)
//
// The file names the real classes read ("particles/...ini") are kept and checked by the
// content checker; the stand-ins themselves read nothing. Ownership: each stand-in borrows
// its pictures and listener. Main thread only.

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "game/effects/Effect.h"
#include "game/effects/ImageParticle.h"
#include "game/effects/Sprite.h"
#include "game/shell/GameDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class EffectListener;
class Graphics;
class Image;

// `picture` flies from the screen's centre, growing from half size, to (x, y) (its centre)
// in `kFlightUpdates`; then `OnEffectEvent(x, y)` and, `kHoldUpdates` later, done.
class StandInRewardFlight : public Effect {
public:
    static constexpr int kFlightUpdates = 60;
    static constexpr int kHoldUpdates = 20;

    StandInRewardFlight(int index, Image* picture, int x, int y, EffectListener* listener);
    bool Update() override;
    void UpdateSmooth(float frameTime) override;
    void Draw(Graphics& g) override;

    int mIndex;
    Image* mPicture;
    float mFromX, mFromY, mToX, mToY;
    float mProgress = 0; // 0..1 of the flight
    int mHeld = 0;
    bool mArrived = false;
    EffectListener* mListener;
};

// The star's source part of `stars` falls from above the screen onto (x, y), the corner
// of its place; arrival (`OnEffectEvent`) after `kFlightUpdates`, done `kHoldUpdates` later.
class StandInRankStar : public Effect {
public:
    static constexpr int kFlightUpdates = 60;
    static constexpr int kHoldUpdates = 30;

    StandInRankStar(int restaurant, int rank, EffectListener* listener, float x, float y, const Rect& source,
                    Image* stars);
    bool Update() override;
    void Draw(Graphics& g) override;

    int mRestaurant;
    int mRank;
    EffectListener* mListener;
    float mX, mY;
    Rect mSource;
    Image* mStars;
    int mUpdates = 0;
};

// A glow picture tinted `mColor`, centred on the position, pulsing; done after `lifetime`
// updates (never with a lifetime of 0).
class StandInScene : public Effect {
public:
    StandInScene(const std::string& file, int lifetime);
    void SetPosition(float x, float y);
    bool Update() override;
    void Draw(Graphics& g) override;

    std::string mFile;
    Color mColor{255, 240, 160, 255};
    float mX = 0, mY = 0;
    int mLifetime;
    int mUpdates = 0;
};

// One burst of `rate` sparks spread over an area; idle when the last spark has faded.
class StandInParticles {
public:
    StandInParticles(const std::string& file, int rate);
    ~StandInParticles();
    void SetArea(int width, int height);
    void FireAt(float x, float y);
    void UpdateSmooth(float frameTime);
    void Draw(Graphics& g);
    bool IsIdle() const { return mFired && mSparks.empty(); }

    std::string mFile;
    int mRate;
    int mWidth = 0, mHeight = 0;
    bool mFired = false;
    std::vector<std::unique_ptr<ImageParticle>> mSparks;
};

// `image` centred (or cornered) on (x, y), fading in and out over `ticksPerFade` each way,
// `repeatLimit` times; done afterwards.
class StandInBlinkImage : public Effect {
public:
    StandInBlinkImage(int x, int y, Image* image, int ticksPerFade, bool centred, int repeatLimit);
    bool Update() override;
    void Draw(Graphics& g) override;

    int mX, mY;
    Image* mImage;
    int mTicksPerFade;
    bool mCentred;
    int mRepeatLimit;
    int mUpdates = 0;
};

class StandInRestaurantView : public GameDialog {
public:
    static constexpr int kDialogId = 20;

    explicit StandInRestaurantView(int restaurant);
    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int clickCount) override;
    using GameDialog::MouseDown;

    int mRestaurant;
};

} // namespace Mivo
