/*
 * Sets up two fading pictures and five strips cut from the text picture, all in the constructor;
 * after that the effect only advances and draws them. Update steps the two fades once per call,
 * while UpdateSmooth moves the strips by frame time. The fades have no say in when the effect
 * ends: that hangs on the strip list alone.
 */
#include "game/effects/EffectHintBonus.h"

#include "game/effects/NamedPicture.h"
#include "game/effects/SparkBurst.h"

// Included last: it defines the short macro `M`.
#include "framework/app/debug/ModVal.h"

namespace Mivo {

namespace {

// Offsets from y, one per strip. They step by 11 except for the 14 between the third and fourth,
// while the source rows below are evenly 11 apart.
constexpr int kStripOffsets[5] = {-25, -14, -3, 11, 22};

void SetFade(FadingImage& fader, Image* image, int x, int y, float step)
{
    fader.SetImagePtr(image);
    fader.mCentred = true;
    fader.mX = float(x);
    fader.mY = float(y);
    fader.mAlpha = 255;
    fader.mTarget = 0;
    fader.mStep = step;
}

} // namespace

EffectHintBonus::EffectHintBonus(int x, int y, int toX, int toY, const std::vector<EffectMove>& moves,
                                 EffectListener* listener)
    : mListener(listener)
{
    (void)toX;
    (void)toY;
    (void)moves;
    Image* text = FindResourcePicture("IMAGE_MENUTEXT");
    // 255 / 2.55 is 100 steps for the hint and 255 / 12.75 is 20 for the text, so the text fades
    // five times as fast.
    SetFade(mHint, FindResourcePicture("IMAGE_BONUS_HINT"), x, y, -2.55f);
    SetFade(mText, text, x, y, -12.75f);
    SparkBurst burst;
    burst.angleFactor = kSparkHalfTurn;
    burst.speedX = float(ModValDouble(M(0.25f)));
    burst.speedY = float(ModValDouble(M(0.25f)));
    burst.gravityDivisor = float(ModValDouble(M(50000.0f)));
    for (int i = 0; i < 5; ++i) {
        // Strip i takes the 56 x 8 piece at row 22 + 11 * i, so rows 22 to 66; x - 28 is half that
        // width.
        const SparkMotion motion = burst.NextMotion();
        auto strip = std::make_unique<RectParticle>(motion.vx, motion.vy, motion.gravity, text,
                                                    Rect(20, 22 + 11 * i, 56, 8));
        strip->mColor = Color::White;
        strip->mX = float(x - 28);
        strip->mY = float(y + kStripOffsets[i]);
        strip->mAlphaLoss = 1;
        strip->mAdditive = false;
        mStrips.push_back(std::move(strip));
    }
}

bool EffectHintBonus::Update()
{
    mHint.Step();
    mText.Step();
    return ReportDone(mStrips.empty(), mListener);
}

void EffectHintBonus::UpdateSmooth(float frameTime)
{
    MoveParticles(mStrips, frameTime);
}

void EffectHintBonus::Draw(Graphics& g)
{
    mHint.Draw(g, 255);
    mText.Draw(g, 255);
    for (auto& strip : mStrips)
        strip->Draw(g, 255);
}

} // namespace Mivo
