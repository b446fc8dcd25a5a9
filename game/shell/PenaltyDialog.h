#pragma once
// The window the board shows when the player has to pay the stage's penalty. The amount
// appears as large red digits that shrink from beyond the screen's width onto the layout
// point "Dest", then a grey copy swells and fades out behind them with "PenaltyDone". Ok,
// Escape or Enter close it. The dialog only shows the amount; the board reads `mAmount`
// when it reports (dialog id 8 from "UI/penalty.txt") and does the accounting.
//
// Phases, one step per update:
//
//   0 waiting   counts updates at rest; in the 150th -> 1 (and its first step runs)
//   1 shrinking scale -= scale / 30 each update; at 1 or below: scale 1, "PenaltyDone", -> 2
//   2 echo      the grey copy from scale 0.9 by +0.021 while its alpha falls by 2.55;
//               below 0 -> 5
//   5 done      (also at once on Ok, Escape or Enter, which start the fly-out)
//
// The red digits are drawn from the first update of phase 1 on: before it their transform
// is not built, so closing early shows no digits at all.
//
// Ownership: the window owns both digit pictures and its layout. Main thread only.

#include "framework/common/PlaneTransform.h"
#include "game/shell/FlyWindow.h"

#include <memory>

namespace Mivo {

class MemoryImage;

// The penalty of the current player's stage: key "Stage<n>" of the settings' section
// "Penalty", n = the stage index + 1 (1 without a player); 500 without such a key.
int ReadPenaltyAmount();

class PenaltyDialog : public FlyWindow {
public:
    static constexpr int kDefaultAmount = 500;
    static constexpr int kRestUpdates = 149;
    static constexpr int kOkButton = 1;
    enum Phase { kWaiting = 0, kShrinking = 1, kEcho = 2, kDone = 5 };

    PenaltyDialog();
    ~PenaltyDialog() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void KeyUp(int keyCode) override;
    void OnButtonClicked(int id) override;

    int mAmount = kDefaultAmount;
    std::unique_ptr<MemoryImage> mRedDigits;
    std::unique_ptr<MemoryImage> mGreyDigits;
    float mDestX = 0;
    float mDestY = 0;
    int mPhase = kWaiting;
    int mCounter = 0;
    float mScale = 1;
    float mScaleStep = 0;
    float mEchoAlpha = 0;
    float mAlphaStep = 0;
    PlaneTransform mRedTransform;
    PlaneTransform mEchoTransform;
    bool mRedBuilt = false;

private:
    void Shrink();
    void FadeEcho();
};

} // namespace Mivo
