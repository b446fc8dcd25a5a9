#pragma once
// The LineBreak bonus (kind 2, "LineBreak", settings key "LineBreak"): targeted; the board
// removes the line of chips through the pressed cell, a column or a row. While armed over a
// chip the direction changes every 100 updates, starting with the column, and the cursor and
// the highlighted line follow it. When charged a toast jumps out of the icon, after which a
// shine fades over it. Its uses are not counted, so its cursor hint shows on every arming.
//
//   updates armed   over a chip                           off the chips
//   0               pointer (the arming cursor)           pointer
//   100, 300, ...   column: vertical cursor, column lit   pointer, nothing lit
//   200, 400, ...   row: horizontal cursor, row lit       pointer, nothing lit
//
// Threads: main thread only.

#include "game/board/Bonus.h"
#include "game/effects/FadingImage.h"

#include <array>
#include <memory>

namespace Mivo {

class Effect;

class BonusLineBreak : public TargetedBonus {
public:
    static constexpr int kTurnUpdates = 100;

    BonusLineBreak();
    ~BonusLineBreak() override;

    // The toast behind the icon, the base, then the shine.
    void Draw(Graphics& g) override;
    // The toast moves; when it is down the shine appears and waits 100 updates.
    void UpdateSmooth(float frameTime) override;
    // The base; while armed the direction turn every 100 updates; the toast's tick and the
    // shine's fade.
    void Update() override;
    // Off the chips while armed: the pointer, nothing lit.
    bool MouseMove(int x, int y) override;
    void StartCharging() override;
    // The base; the row direction, so the first turn gives the column.
    void OnArm(int x, int y) override;
    void Use(int x, int y) override;
    void OnCharged() override;

    int32_t mArmedCounter = 0;
    std::array<Image*, 2> mCursors{}; // 0 vertical, 1 horizontal
    int32_t mOrientation = 1;         // 1 a row, 0 a column
    std::unique_ptr<Effect> mBounce;
    FadingImage mShine;
    int32_t mShineCountdown = 0;

private:
    void Turn();
};

} // namespace Mivo
