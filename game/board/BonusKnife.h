#pragma once
// The Knife bonus (kind 0, "Knife", settings key "KillOne"): targeted; it cuts the one chip
// the player presses (the board cuts it, or opens one lock step of a locked cell). When
// charged a glint runs along the blade; while armed the chip under the cursor blinks white.
// Threads: main thread only.

#include "game/board/Bonus.h"

#include <memory>

namespace Mivo {

class PathAnimSprite;
struct TrajectoryPath;

class BonusKnife : public TargetedBonus {
public:
    BonusKnife();
    ~BonusKnife() override;

    // Cel 0, then the glint over it.
    void DrawNormal(Graphics& g) override;
    // The glint moves until it reaches the end of its path; then it goes.
    void UpdateSmooth(float frameTime) override;
    void Update() override;
    // While armed: the chip under the cursor blinks white (one blink, re-made when the
    // cursor moves to another chip, cleared off the chips).
    bool MouseMove(int x, int y) override;
    void StartCharging() override;
    // The glint along the blade, from (x + 15, y + 86) to (x + 74, y + 43).
    void OnCharged() override;

    std::unique_ptr<PathAnimSprite> mGlint;
    std::unique_ptr<TrajectoryPath> mGlintPath;
    ChipCell* mHovered = nullptr; // the highlighted chip while armed

private:
    void DropGlint();
};

} // namespace Mivo
