/*
 * Plays an animation with the item's picture in it, then replaces it by eight flying pieces.
 * Update decides when the sprite gives way to the pieces and when the effect is over, while
 * UpdateSmooth moves whichever of them is present. Both calls are needed for the effect to end.
 */
#include "game/effects/EffectPepper.h"

#include "framework/common/MersenneTwister.h"
#include "framework/images/Image.h"
#include "game/effects/ImageSheet.h"
#include "game/effects/SparkBurst.h"

#include <cmath>

// Included last: it defines the short macro `M`.
#include "framework/app/debug/ModVal.h"

namespace Mivo {

EffectPepper::EffectPepper(const ScoreRecord& record)
    : mPictures(FindItemPictures(record.value)), mX(float(record.x)), mY(float(record.y))
{
    mLayer = 1;
    mSprite.LoadFromFile("data/pepper.anim");
    // The sheet is copied before its image is changed; otherwise the item's picture would be
    // written into the shared sheet.
    if (ImageSheet* shared = mSprite.GetSheet()) {
        mSprite.CopySheet(*shared);
        mSprite.GetSheet()->mImage = mPictures.picture;
    }
    mSprite.SetPos(mX, mY);
    mSprite.Restart();
}

void EffectPepper::Break()
{
    // Without a picture the source rectangles are empty, but eight pieces are still made and the
    // states run as usual.
    const int width = mPictures.picture ? mPictures.picture->GetWidth() : 0;
    const int height = mPictures.picture ? mPictures.picture->GetHeight() : 0;
    const float gravityDivisor = float(ModValDouble(M(1000.0f)));
    for (int k = 0; k < 8; ++k) {
        const float angle = float(NextRandom() % 360) * kSparkFullTurn;
        const float gravity = float(NextRandom() % 100) / gravityDivisor;
        // The dust picture is read as a row of eight frames, each as large as the item's picture:
        // at width 40, piece 3 starts at x = 120.
        auto piece = std::make_unique<RectParticle>(std::cos(angle), -std::sin(angle), gravity, mPictures.dust,
                                                    Rect(k * width, 0, width, height));
        piece->mColor = Color::White;
        piece->mX = mX;
        piece->mY = mY;
        piece->mAlphaLoss = 1.5f;
        piece->mScale = mSprite.mScale;
        piece->mAdditive = false;
        mPieces.push_back(std::move(piece));
    }
    mState = 1;
}

bool EffectPepper::Update()
{
    if (mState == 0) {
        mSprite.Update();
        if (mSprite.IsDone())
            Break();
    }
    // Break fills the list in the tick that sets state 1, so the effect cannot finish in that same
    // tick. Nothing in Update removes pieces; the list has to empty through MoveParticles in
    // UpdateSmooth.
    mDone = mState == 1 && mPieces.empty();
    return mDone;
}

void EffectPepper::UpdateSmooth(float frameTime)
{
    if (mState == 0)
        mSprite.UpdateSmooth(frameTime);
    MoveParticles(mPieces, frameTime);
}

void EffectPepper::DrawOver(Graphics& g)
{
    if (mState == 0)
        mSprite.DrawOver(g);
    for (auto& piece : mPieces)
        piece->Draw(g, 255);
}

} // namespace Mivo
