/*
 * Supplies the second and third comics as settings handed to the common cut-scene, plus a ring
 * shine for the second. One flag gates both the updating and the drawing of the shine: loading
 * clears it and the aunt's arrival sets it.
 */
#include "game/shell/Comix2Screen.h"

#include "game/shell/ComixScreen.h"
#include "game/shell/UILayout.h"

namespace Mivo {

namespace {

const ComicStyle kSecondComic = {
    "UI/comix2.txt", "data/comix2.txt", "images/comix2/girl", "images/comix2/aunt", "noise/girlnoise2",
    "noise/auntnoise2", 39, false, 158, true, 75, 75, true,
};

// The phone stops near 138 where its last step left it and fades out entirely.
const ComicStyle kThirdComic = {
    "UI/comix3.txt", "data/comix3.txt", "images/comix3/girl", "images/comix3/aunt", "noise/girlnoise3",
    "noise/auntnoise3", 40, false, 138, false, 50, 50, true,
};

} // namespace

Comix2Screen::Comix2Screen() : ComicCutScene(kSecondComic) {}

void Comix2Screen::LoadExtras()
{
    LoadComicAnimation(mRingShine, "data/ringshine.anim");
    const Point place = mLayout != nullptr ? mLayout->RequirePoint("GlassBlink") : Point();
    mRingShine.SetPos(float(place.mX), float(place.mY));
    // Loading has just restarted the animation, so the flag must drop too; left set from an
    // earlier showing, the shine would run before the aunt arrives.
    mRingShineRuns = false;
}

void Comix2Screen::UpdateExtras()
{
    if (mRingShineRuns)
        mRingShine.Update();
}

void Comix2Screen::DrawAuntExtras(Graphics& g)
{
    if (mRingShineRuns)
        mRingShine.DrawOver(g);
}

Comix3Screen::Comix3Screen() : ComicCutScene(kThirdComic) {}

} // namespace Mivo
