#pragma once
// The first comic cut-scene, before the first board of a new game (transition 38 from the
// main menu; it ends with 37 to the board). On top of the common comic (ComicCutScene.h) it
// blinks both characters' eyes and plays three animations:
//
//   girl's blink     waits 500, 400, 300, 500, shows 20     from the girl's arrival
//   aunt's blink     waits 800, 700, shows 100              from the aunt's arrival
//   cat eye, ring    "data/cateye.anim", "data/ringshine.anim"   from the aunt's arrival
//   month            "data/month.anim"                      once text 15 of a page is done
//
// The blinks sit by their centres on the layout points "AuntEye" and "GirlEye" of
// "UI/comix.txt", which is built once. Ownership and threads as the common comic.

#include "game/effects/AnimSprite.h"
#include "game/shell/BlinkSprite.h"
#include "game/shell/ComicCutScene.h"

namespace Mivo {

class ComixScreen : public ComicCutScene {
public:
    static constexpr int kMonthText = 15;
    static constexpr int kAuntBlinkLength = 100;

    ComixScreen();
    ~ComixScreen() override;

    BlinkSprite mAuntEye;
    BlinkSprite mGirlEye;
    AnimSprite mCatEye;
    AnimSprite mRingShine;
    AnimSprite mMonth;
    bool mGirlEyeRuns = false;
    bool mAuntExtrasRun = false;
    bool mMonthRuns = false;

protected:
    void LoadExtras() override;
    void ReleaseExtras() override;
    void OnGirlArrived() override { mGirlEyeRuns = true; }
    void OnAuntArrived() override { mAuntExtrasRun = true; }
    void OnExtraTextDone(int index) override;
    void UpdateExtras() override;
    void DrawOverGirl(Graphics& g) override;
    void DrawOverAunt(Graphics& g) override;
    void DrawAuntExtras(Graphics& g) override;
};

// Loads an animation file for a comic and restarts it; a file that cannot be read is noted
// as missing and leaves the sprite stopped (it then draws nothing).
void LoadComicAnimation(AnimSprite& sprite, const char* path);

} // namespace Mivo
