/*
 * Plays a dust animation at a point, in a random size, while its tint fades. Update sets the new
 * alpha before the sprite's tick, and the sprite alone decides when the effect ends.
 */
#include "game/effects/EffectChainDust.h"

#include "game/effects/EffectMath.h"
#include "game/effects/ImageSheet.h"
#include "game/effects/NamedPicture.h"

#include <algorithm>

namespace Mivo {

EffectChainDust::EffectChainDust(int x, int y)
{
    mLayer = 1;
    mSprite.LoadFromFile("data/chaindust.anim");
    mSprite.SetPos(x, y);
    if (!mSprite.mScales.empty())
        mSprite.mScales[0] = RandomFloat(1.1f, 1.3f);
    mSprite.Restart();
    if (ImageSheet* sheet = mSprite.GetSheet())
        sheet->mImage = FindResourcePicture("IMAGE_PARTICLES");
}

void EffectChainDust::DrawOver(Graphics& g)
{
    if (!mDone && mSprite.GetSheet() && mSprite.GetSheet()->mImage)
        mSprite.DrawOver(g);
}

bool EffectChainDust::Update()
{
    // From 200 the alpha reaches 0 after 40 ticks and is held there; a longer animation runs on
    // unseen until the sprite is done.
    mAlpha = std::max(mAlpha - 5, 0.0f);
    mSprite.SetColor(Color(255, 255, 255, int(mAlpha)));
    mSprite.Update();
    mDone = mSprite.IsDone();
    return mDone;
}

} // namespace Mivo
