/*
 * Chooses a particle scene by chip colour, places it once, and passes drawing, ticks and smooth
 * steps on to it. The effect has no timing of its own: it ends when the scene reports done after a
 * tick.
 */
#include "game/effects/EffectFlash.h"

namespace Mivo {

namespace {

const char* FlashScene(int chipColor)
{
    switch (chipColor) {
    case 2:
        return "particles/flashfxblue.ini";
    case 3:
        return "particles/flashfxred.ini";
    case 4:
        return "particles/flashfxgreen.ini";
    default:
        return "particles/flashfxyellow.ini";
    }
}

} // namespace

EffectFlash::EffectFlash(int chipColor, int x, int y)
{
    mScene.Load(FlashScene(chipColor));
    mScene.SetPosition(float(x), float(y));
}

void EffectFlash::Draw(Graphics& g)
{
    mScene.Draw(g);
}

bool EffectFlash::Update()
{
    mScene.Update();
    mDone = mScene.IsDone();
    return mDone;
}

void EffectFlash::UpdateSmooth(float frameTime)
{
    mScene.UpdateSmooth(frameTime);
}

} // namespace Mivo
