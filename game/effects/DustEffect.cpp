/*
 * Pairs a sprite with a fading picture at the same point. Each tick lowers the dust's alpha before
 * advancing both, and the effect ends only when the fade and the sprite have both finished.
 */
#include "game/effects/DustEffect.h"

#include "game/effects/EffectMath.h"
#include "game/effects/ImageSheet.h"

#include <algorithm>

namespace Mivo {

DustEffect::DustEffect(const ScoreRecord& record)
{
    mLayer = 1;
    const ItemPictures pictures = FindItemPictures(record.value);
    mSprite.LoadFromFile("data/dust.anim");
    mSprite.SetPos(float(record.x), float(record.y));
    if (!mSprite.mScales.empty())
        mSprite.mScales[0] = RandomFloat(0.8f, 1.1f);
    mSprite.Restart();
    if (ImageSheet* shared = mSprite.GetSheet()) {
        // The copy comes first because the picture is written into the sheet; on the shared one it
        // would change other sprites' dust too.
        mSprite.CopySheet(*shared);
        mSprite.GetSheet()->mImage = pictures.dust;
    }
    mFader.SetImagePtr(pictures.picture);
    mFader.mCentred = true;
    mFader.mX = float(record.x);
    mFader.mY = float(record.y);
    mFader.mAlpha = 255;
    mFader.mTarget = 0;
    mFader.mStep = -8.5f;
}

void DustEffect::DrawOver(Graphics& g)
{
    if (mDone)
        return;
    if (mSprite.GetSheet() && mSprite.GetSheet()->mImage)
        mSprite.DrawOver(g);
    mFader.Draw(g, 255);
}

bool DustEffect::Update()
{
    if (mDone)
        return true;
    // From 200 at -5 a tick this reaches 0 on tick 40 and stays there, so the alpha never turns
    // negative.
    mAlpha = std::max(mAlpha + mAlphaStep, 0.0f);
    mSprite.SetColor(Color(255, 255, 255, int(mAlpha)));
    mSprite.Update();
    const bool faded = mFader.Step();
    mDone = faded && mSprite.IsDone();
    return mDone;
}

void DustEffect::UpdateSmooth(float frameTime)
{
    if (!mDone)
        mSprite.UpdateSmooth(frameTime);
}

} // namespace Mivo
