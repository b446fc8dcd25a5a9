#pragma once
// A new rank star on the map: the restaurant's rank picture shows big at the screen centre,
// zooms to the size of the star's place and holds there 101 ticks, then flies along the
// named path "Rank_<restaurant + 1>_<path number>" to its place, leaving a trail of sparks in
// the restaurant's colour, with a sparkle scene behind it.
//
// The listener (may be null) hears `OnEffectEvent` with the star's position in every flight
// tick and `OnEffectDone` once, in the tick the star arrives; without the named path the
// flight ends in its first tick. Ownership: the sprite, sparks and scene are owned; the
// pictures belong to the resource manager. Threads: main thread only.

#include "game/effects/EffectScene_t.h"
#include "game/effects/PathAnimSprite.h"
#include "game/effects/RectParticle.h"

#include <memory>
#include <vector>

namespace Mivo {

class EffectRankStarAppear : public Effect {
public:
    // `rank` is the restaurant (0..2); `pathNumber` the star's rank (0..4); `target` the
    // star's rectangle in the map's rank-star picture, which the zoom ends at.
    EffectRankStarAppear(int rank, int pathNumber, EffectListener* listener, const Rect& target);
    void Draw(Graphics& g) override;
    bool Update() override;
    void UpdateSmooth(float frameTime) override;

    // 0 zoom and hold, 1 flight.
    int mState = 0;
    int mCounter = 0;
    int mHoldTicks = 100;
    float mCentreX;
    float mCentreY;
    int mRank;
    Image* mRankPicture;
    Rect mRankCell;
    float mScale = 1;
    float mTargetScale = 1;
    float mScaleStep = 0;
    float mAlpha = 100;
    float mAlphaStep = 1.55f;
    std::unique_ptr<PathAnimSprite> mSprite;
    EffectListener* mListener;
    std::unique_ptr<EffectScene_t> mScene;
    std::vector<std::unique_ptr<RectParticle>> mSparks;

private:
    void FireSpark();
};

} // namespace Mivo
