/*
 * Plays an animation sprite at a score's position; Update copies the sprite's finished state into
 * mDone, which stops drawing and smooth updates.
 */
#include "game/effects/ScoreAnimEffect.h"

namespace Mivo {

ScoreAnimEffect::ScoreAnimEffect(const ScoreRecord& record)
{
    mLayer = 1;
    mSprite.LoadFromFile("data/score6.anim");
    mSprite.SetPos(float(record.x), float(record.y));
    mSprite.Restart();
}

void ScoreAnimEffect::DrawOver(Graphics& g)
{
    if (!mDone)
        mSprite.DrawOver(g);
}

bool ScoreAnimEffect::Update()
{
    mSprite.Update();
    mDone = mSprite.IsDone();
    return mDone;
}

void ScoreAnimEffect::UpdateSmooth(float frameTime)
{
    if (!mDone)
        mSprite.UpdateSmooth(frameTime);
}

} // namespace Mivo
