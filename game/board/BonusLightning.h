#pragma once
// The Lightning bonus (kind 5, named "Pepper" in stage data and texts, settings key
// "Lightning"): instant; a pepper box flies down over the field and back up three times,
// shaking sparks out at the bottom of each flight, and after the sixth flight the bonus
// reports `OnBonusApplied`: the board burns the target cells it picked on `OnBonusUsed`.
// When charged a particle scene plays above the icon while a golden glow pulses over it.
// Its uses are not counted.
//
//   flight   from -> to                    then
//   1        segment 0 start -> end        15 sparks (30 in 3D) at its end
//   2        segment 0 end -> start        (twice as fast)
//   3, 4     segment 1 the same
//   5, 6     segment 2 the same            charging again, `OnBonusApplied`
//
// Ownership: the box with its path, the sparks, their picture (read at each use) and the
// charged scene are owned. Threads: main thread only.

#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"
#include "game/board/Bonus.h"

#include <array>
#include <memory>
#include <vector>

namespace Mivo {

class EffectScene_t;
class ImageParticle;
class PathAnimSprite;
struct TrajectoryPath;

class BonusLightning : public Bonus {
public:
    // Flights of one use: down and up over each of the three segments.
    static constexpr int kFlights = 6;

    struct Segment {
        float startX = 0, startY = 0, endX = 0, endY = 0;
    };

    BonusLightning();
    ~BonusLightning() override;

    // The base, the glow while glowing, the box, the sparks and the charged scene.
    void Draw(Graphics& g) override;
    void UpdateSmooth(float frameTime) override;
    // While running: the box's flights (the base update otherwise); in every state the
    // charged scene and the glow's count.
    void Update() override;
    void StartCharging() override;
    // Running, empty, `OnBonusUsed` (the board fills `mTargetCells` and `mFieldRect`), then
    // the first flight over the field.
    void Use(int x, int y) override;
    // "particles/pepper.ini" 80 pixels above the icon's centre, and the glow for as long as
    // the scene's cycle.
    void OnCharged() override;

    std::vector<Point> mTargetCells; // (column, row), picked by the board
    std::unique_ptr<Image> mSparkImage;
    std::vector<std::unique_ptr<ImageParticle>> mSparks;
    Segment mCurrent;
    int32_t mSegmentCounter = 0;
    bool mReturning = false;
    std::unique_ptr<PathAnimSprite> mBox;
    std::unique_ptr<TrajectoryPath> mBoxPath;
    Rect mFieldRect; // the active area in pixels, set by the board
    std::array<Segment, 3> mSegments{};
    std::unique_ptr<EffectScene_t> mChargedScene;
    bool mGlowing = false;
    int32_t mGlowCounter = 0;
    int32_t mGlowDuration = 0;

private:
    void Fly(float fromX, float fromY, float toX, float toY, float factor);
    // One flight has ended.
    void NextFlight();
    void ThrowSpark(float x, float y);
    void DrawGlow(Graphics& g);
};

} // namespace Mivo
