#pragma once
// The Shuffle bonus (kind 1, "Shuffle", settings key "Shuffle"): instant; the board pairs up
// the free chips and hides them, the bonus flies each chip of a pair along an arc to the
// other cell of its pair with sparks trailing some of them, and once every chip has landed
// and every spark has died it reports `OnBonusApplied` (the board swaps the pairs and shows
// the chips). When charged a blender plays in place of the icon. Its uses are not counted.
//
// Ownership: the flying chips with their paths and the sparks are owned; the field is the
// board's. Threads: main thread only.

#include "framework/graphics/Point.h"
#include "game/board/Bonus.h"

#include <memory>
#include <vector>

namespace Mivo {

class AnimSprite;
class PathAnimSprite;
class RectParticle;
struct TrajectoryPath;

class BonusShuffle : public Bonus {
public:
    // Every n-th flying chip trails sparks, five every m-th frame.
    static constexpr int kSparkChipStep = 5;
    static constexpr int kSparkFrameStep = 20;

    BonusShuffle();
    ~BonusShuffle() override;

    // The blender while it plays, else the base; the flying chips; the sparks (only every
    // third in software drawing).
    void Draw(Graphics& g) override;
    // While running: the chips fly, sparks are thrown and die; when all are done the use
    // ends (charging again, `OnBonusApplied`) and the chips go.
    void UpdateSmooth(float frameTime) override;
    void Update() override;
    // Running, empty, `OnBonusUsed` (the board fills the field's shuffle pairs and hides the
    // chips), then one flying chip per moving chip of every pair.
    void Use(int x, int y) override;
    void OnCharged() override;

    struct FlyingChip {
        std::unique_ptr<TrajectoryPath> path;
        std::unique_ptr<PathAnimSprite> sprite;
    };

    std::vector<FlyingChip> mFlyingChips;
    std::vector<std::unique_ptr<RectParticle>> mSparks;
    std::unique_ptr<AnimSprite> mBlender;
    int32_t mFrameCounter = 0;

private:
    // A chip of `itemId` flying from `from` to `to` along an arc bent by `bend`.
    void Launch(int itemId, Point from, Point to, float bend);
    // Five sparks round (x, y), one per ring cel.
    void ThrowSparks(float x, float y);
};

} // namespace Mivo
