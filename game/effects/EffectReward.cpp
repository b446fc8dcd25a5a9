/*
 * Zooms a reward picture at the screen centre, then flies it along a named path on a sprite.
 * Update runs the zoom, the hold and the arrival test; UpdateSmooth moves the sprite only in state
 * 1. The scene runs in both states.
 */
#include "game/effects/EffectReward.h"

#include "framework/common/PlaneTransform.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "game/effects/EffectFlight.h"
#include "game/effects/ImageDrawing.h"
#include "game/effects/ImageSheet.h"

#include <algorithm>
#include <string>

namespace Mivo {

EffectReward::EffectReward(int rewardIndex, Image* image, int x, int y, EffectListener* listener)
    : mImage(image), mListener(listener)
{
    (void)x;
    (void)y;
    mSprite = MakeNamedPathSprite("Reward" + std::to_string(rewardIndex), "data/reward.anim");
    if (ImageSheet* sheet = mSprite->GetSheet()) {
        sheet->mImage = image;
        sheet->mActiveCell = image ? Rect(0, 0, image->GetWidth(), image->GetHeight()) : Rect();
    }
    mScene = MakeCentredScene("particles/rewardappear.ini");
}

bool EffectReward::Update()
{
    bool result = mDone;
    if (mState == 0) {
        // Scale 2 to 1 and alpha 100 to 255 both take about 100 ticks. The max pins the scale to
        // exactly 1, which the equality test below relies on.
        mScale = std::max(mScale - 0.01f, 1.0f);
        mAlpha = std::min(mAlpha + 1.55f, 255.0f);
        // The counter rises only once the scale is 1, and passes 100 on the 101st such tick.
        if (mScale == 1 && ++mCounter > 100) {
            mCounter = 0;
            mState = 1;
        }
        // Keeps the sprite at its start until the flight begins.
        mSprite->Restart();
    } else if (!mDone && mSprite->IsAtEnd()) {
        result = ReportDone(true, mListener);
    }
    TickScene(mScene);
    return result;
}

void EffectReward::UpdateSmooth(float frameTime)
{
    if (mState == 1)
        mSprite->UpdateSmooth(frameTime);
    if (mScene)
        mScene->UpdateSmooth(frameTime);
}

void EffectReward::Draw(Graphics& g)
{
    g.PushState();
    if (mState == 0)
        DrawZoomedPicture(g, mImage, Rect(), mScale, mAlpha, ScreenCentreX(), ScreenCentreY());
    else
        DrawFlyingSprite(g, *mSprite);
    if (mScene)
        mScene->Draw(g);
    g.PopState();
}

} // namespace Mivo
