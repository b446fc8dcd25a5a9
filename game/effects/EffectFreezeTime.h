#pragma once
// The freeze-time bonus: sparks fly from the bonus to the level timer (one flier, then four
// more from its half-way point to the timer's corners), then a padlock shows on the timer for
// 500 ticks and fades out.
//
// The board keeps this effect in a member of its own and draws it through
// `EffectFreezeTime::Draw`; the `Effect` draw slots are empty. The listener (may be null)
// hears `OnEffectEvent` when the fliers have arrived and `OnEffectDone` when the lock is gone;
// an effect whose start and end points are equal is done at once and silent.
// Ownership: fliers, their paths, the sparks and the lock picture are owned.
// Threads: main thread only.

#include "game/effects/Effect.h"
#include "game/effects/FadingImage.h"
#include "game/effects/ImageParticle.h"
#include "game/effects/PathAnimSprite.h"
#include "game/effects/TrajectorySet.h"

#include <memory>
#include <vector>

namespace Mivo {

class EffectFreezeTime : public Effect {
public:
    // The lock goes to (lockX - 73, lockY - 56); the fliers go from (x0, y0) to (x1, y1).
    // `angle` is not used.
    EffectFreezeTime(int lockX, int lockY, int x0, int y0, int x1, int y1, EffectListener* listener, float angle);
    bool Update() override;
    void UpdateSmooth(float frameTime) override;
    // The lock (states 1 and 2) at `factor`, then the sparks: all in 3D mode, every second
    // one in software.
    void Draw(Graphics& g, float factor);
    using Effect::Draw; // the list's empty slot stays callable beside this one

    struct Flier {
        std::unique_ptr<TrajectoryPath> path;
        std::unique_ptr<PathAnimSprite> sprite;
    };

    EffectListener* mListener;
    // 0 fliers flying, 1 lock shown, 2 lock fading out.
    int mState = 0;
    std::vector<std::unique_ptr<ImageParticle>> mSparks;
    FadingImage mLock;
    int mTargetX;
    int mTargetY;
    std::vector<Flier> mFliers;
    int mTickCount = 0;

private:
    void AddFlier(int x0, int y0, int x1, int y1, float bendFactor);
    void StepFliers();
};

} // namespace Mivo
