/*
 * Adds blinking eyes and three animations to the first comic. Pictures and animations are loaded
 * and their run flags cleared in one hook, arrivals and a finished text set the flags, and the
 * update and draw hooks skip whatever has not started. The eyes' timing and places are set once,
 * in the constructor.
 */
#include "game/shell/ComixScreen.h"

#include "game/shell/ContentMisses.h"
#include "game/shell/UILayout.h"

namespace Mivo {

namespace {

const ComicStyle kFirstComic = {
    "UI/comix.txt", "data/comix.txt", "images/comix/girl", "images/comix/aunt", "noise/girlnoise1",
    "noise/auntnoise1", 37, true, 600, false, 75, 75, false,
};

void PlaceEye(BlinkSprite& eye, const UILayout* layout, const char* point)
{
    const Point place = layout != nullptr ? layout->RequirePoint(point) : Point();
    eye.SetCenterPos(place.mX, place.mY);
}

} // namespace

void LoadComicAnimation(AnimSprite& sprite, const char* path)
{
    if (!sprite.LoadFromFile(path)) {
        NoteContentMiss("file", path);
        // Returning here skips the restart, so a sprite whose file failed is not set running.
        return;
    }
    sprite.Restart();
}

ComixScreen::ComixScreen() : ComicCutScene(kFirstComic)
{
    mAuntEye.SetIntervals({800, 700});
    mAuntEye.mShowLength = kAuntBlinkLength;
    mGirlEye.SetIntervals({500, 400, 300, 500});
    // This relies on the base constructor having built the layout already; without one the eye is
    // centred on a default point.
    PlaceEye(mAuntEye, mLayout.get(), "AuntEye");
    PlaceEye(mGirlEye, mLayout.get(), "GirlEye");
}

// Called here because a virtual call from the base destructor would no longer reach this class's
// override.
ComixScreen::~ComixScreen() { ReleaseExtras(); }

void ComixScreen::LoadExtras()
{
    mAuntEye.SetImage("images/comix/aunteye");
    mGirlEye.SetImage("images/comix/girleye");
    LoadComicAnimation(mCatEye, "data/cateye.anim");
    LoadComicAnimation(mRingShine, "data/ringshine.anim");
    LoadComicAnimation(mMonth, "data/month.anim");
    mGirlEyeRuns = mAuntExtrasRun = mMonthRuns = false;
}

void ComixScreen::ReleaseExtras()
{
    mAuntEye.ReleaseImage();
    mGirlEye.ReleaseImage();
}

void ComixScreen::OnExtraTextDone(int index)
{
    if (index == kMonthText)
        mMonthRuns = true;
}

void ComixScreen::UpdateExtras()
{
    if (mGirlEyeRuns)
        mGirlEye.Update();
    // One flag starts the aunt's eye, the cat's eye and the ring together, and DrawAuntExtras
    // tests the same one.
    if (mAuntExtrasRun) {
        mAuntEye.Update();
        mCatEye.Update();
        mRingShine.Update();
    }
    if (mMonthRuns)
        mMonth.Update();
}

void ComixScreen::DrawOverGirl(Graphics& g)
{
    if (mGirlEyeRuns)
        mGirlEye.Draw(g);
}

void ComixScreen::DrawOverAunt(Graphics& g)
{
    if (mMonthRuns)
        mMonth.Draw(g);
}

void ComixScreen::DrawAuntExtras(Graphics& g)
{
    if (!mAuntExtrasRun)
        return;
    mAuntEye.Draw(g);
    mCatEye.Draw(g);
    mRingShine.Draw(g);
}

} // namespace Mivo
