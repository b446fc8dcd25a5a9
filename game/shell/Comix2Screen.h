#pragma once
// The second and third comic cut-scenes, reached from the map (transitions 18 and 20 show
// the second, 19 the third; they end with 39 and 40 to the board). Both bring the phone and
// the girl in from the left and the aunt from the right, and build their layouts
// ("UI/comix2.txt", "UI/comix3.txt") at each showing. The second adds a ring shine
// ("data/ringshine.anim") at the layout point "GlassBlink", running and drawn transformed
// from the aunt's arrival. Ownership and threads as the common comic (ComicCutScene.h).

#include "game/effects/AnimSprite.h"
#include "game/shell/ComicCutScene.h"

namespace Mivo {

class Comix2Screen : public ComicCutScene {
public:
    Comix2Screen();

    AnimSprite mRingShine;
    bool mRingShineRuns = false;

protected:
    void LoadExtras() override;
    void OnAuntArrived() override { mRingShineRuns = true; }
    void UpdateExtras() override;
    void DrawAuntExtras(Graphics& g) override;
};

class Comix3Screen : public ComicCutScene {
public:
    Comix3Screen();
};

} // namespace Mivo
