#pragma once
// The Replace bonus (kind 6, "Replace", settings key "Replace"): targeted; every chip of the
// pressed chip's item becomes another item of the board. While armed over a chip, every chip
// of its item blinks white and the cursor shows, in turn every 70 updates, the item those
// chips would become; the candidates are the board's items in a random order, copied by the
// board when the bonus is armed. When charged the arrows over the icon turn once (75
// updates) while two item pictures circle it.
// Threads: main thread only.

#include "game/board/Bonus.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Mivo {

class Effect;

class BonusReplace : public TargetedBonus {
public:
    static constexpr int kCursorUpdates = 70;
    // The items whose pictures circle the charged icon.
    static constexpr int kSwapItemA = 12;
    static constexpr int kSwapItemB = 2;
    // The two pictures circle this far from the icon's centre.
    static constexpr int kSwapRadius = 25;

    BonusReplace();
    ~BonusReplace() override;

    // The base, then the circling pictures.
    void Draw(Graphics& g) override;
    // While spinning the arrows picture turned by the angle; otherwise cel 0.
    void DrawNormal(Graphics& g) override;
    // The base; while armed the cursor's next candidate every 70 updates; the spin; the
    // circling pictures, which go when done.
    void Update() override;
    // While armed: off the chips the pointer and nothing lit; onto a chip of another item,
    // every chip of that item lit.
    bool MouseMove(int x, int y) override;
    void StartCharging() override;
    // The base (the board fills `mCandidates` meanwhile), then the candidates shuffled and
    // their pictures looked up.
    void OnArm(int x, int y) override;
    // The spin forward and, when the catalogue has both items, their circling pictures.
    void OnCharged() override;

    // The item the chips under the cursor would become; -1 without candidates.
    int32_t ChosenItem() const;

    std::vector<int32_t> mCandidates;
    std::vector<Image*> mCandidateImages; // parallel to `mCandidates`; null for no picture
    int32_t mArmedCounter = 0;
    int32_t mCandidateIndex = 0;
    bool mSpinning = false;
    float mSpinStep = 0;
    float mSpinAngle = 0; // radians
    ChipCell* mHovered = nullptr;
    std::unique_ptr<Effect> mSwap;

private:
    void ShowNextCandidate();
};

} // namespace Mivo
