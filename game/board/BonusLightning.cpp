/*
 * Runs a use as a chain of box flights and, apart from that, the effect shown when the bonus is
 * charged. Use starts the first flight; when Update finds the box at the end of its path,
 * NextFlight picks the next one or ends the use. Sparks move in UpdateSmooth, while the glow
 * counts ticks in Update. The sprite and the sparks are given raw pointers to the path and picture
 * owned here, so the order of replacing and freeing matters.
 */
#include "game/board/BonusLightning.h"

#include "framework/app/MivoAppBase.h"
#include "framework/common/MersenneTwister.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "game/effects/EffectScene_t.h"
#include "game/effects/ImageParticle.h"
#include "game/effects/ImageSheet.h"
#include "game/effects/PathAnimSprite.h"
#include "game/effects/TrajectorySet.h"
#include "game/shell/ResourceId.h"
#include "platform/CRandom.h"

#include <algorithm>
#include <cmath>

#include "framework/app/debug/ModVal.h"

namespace Mivo {
namespace {

// Where sparks leave the box, relative to its picture's centre line.
constexpr Point kHoles[] = {{14, 36}, {25, 38}, {34, 45}, {13, 44}, {24, 44}, {22, 48}, {32, 49}};

bool Is3D() { return gMivoAppBase != nullptr && gMivoAppBase->IsHardwareRendering(); }

} // namespace

BonusLightning::BonusLightning()
{
    Describe(BONUS_LIGHTNING, true, "Lightning", "Pepper", Res::IMAGE_BONUS_PEPPER, Res::IMAGE_CUSTOM_POINTER, "");
}

BonusLightning::~BonusLightning() = default;

void BonusLightning::OnCharged()
{
    mGlowing = true;
    mChargedScene = std::make_unique<EffectScene_t>();
    mChargedScene->Load("particles/pepper.ini");
    mChargedScene->SetPosition(mX + mWidth * 0.5f, mY - 80);
    mGlowCounter = 0;
    // The scene's time is multiplied by 100 to give a count of updates, so a time of 2 gives 200
    // updates of glow.
    mGlowDuration = int(mChargedScene->mTime * 100);
}

void BonusLightning::Draw(Graphics& g)
{
    Bonus::Draw(g);
    if (mGlowing)
        DrawGlow(g);
    if (mBox)
        mBox->Draw(g);
    for (auto& spark : mSparks)
        spark->Draw(g);
    if (mChargedScene)
        mChargedScene->Draw(g);
}

void BonusLightning::DrawGlow(Graphics& g)
{
    if (Res::IMAGE_BONUS_PEPPER_GOLD == nullptr || mGlowDuration <= 0)
        return;
    // 12.566371 is 4 pi and the absolute sine peaks once per pi, so the glow pulses four times.
    // With a duration of 200, count 25 gives a phase of pi / 2 and full alpha, and count 50 gives
    // alpha near 0.
    const double phase = double(mGlowCounter) / mGlowDuration * 12.566371;
    g.PushState();
    g.SetTintImages(true);
    g.SetColor(Color(255, 255, 255, int(std::fabs(std::sin(phase)) * 255)));
    g.SetDrawMode(1);
    if (Is3D())
        g.DrawImageSubpixel(Res::IMAGE_BONUS_PEPPER_GOLD, mX, mY);
    else
        g.DrawImage(Res::IMAGE_BONUS_PEPPER_GOLD, int(mX), int(mY));
    g.PopState();
}

void BonusLightning::Use(int x, int y)
{
    // Comes first because the owner sets mFieldRect during this call, and the segments below are
    // computed from it.
    BeginRunning(x, y);
    mSparkImage.reset(gMivoAppBase != nullptr ? gMivoAppBase->GetImage("images/bonuses/pepper") : nullptr);
    if (mSparkImage) {
        mSparkImage->mRows = 1;
        mSparkImage->mColumns = 1;
    }
    mReturning = false;
    mSegmentCounter = 0;
    const float fx = float(mFieldRect.mX), fy = float(mFieldRect.mY);
    const float fw = float(mFieldRect.mWidth), fh = float(mFieldRect.mHeight);
    const float startX[] = {fx + fw * 0.3f, fx + fw * 0.8f, fx + fw * 0.6f};
    const float startY[] = {100, 100, fy + fh * 0.2f};
    // Each segment goes 50 left and 200 down: with a field at x 100 and 500 wide, segment 0 runs
    // from (250, 100) to (200, 300).
    for (size_t k = 0; k < mSegments.size(); ++k)
        mSegments[k] = {startX[k], startY[k], startX[k] - 50, startY[k] + 200};
    mCurrent = mSegments[0];
    Fly(mCurrent.startX, mCurrent.startY, mCurrent.endX, mCurrent.endY, 1);
}

void BonusLightning::Fly(float fromX, float fromY, float toX, float toY, float factor)
{
    std::unique_ptr<TrajectoryPath> path = TrajectorySet::MakeLinePath(int(fromX), int(fromY), int(toX), int(toY));
    const float speed = factor * 2 * path->mTotalLength;
    if (!mBox) {
        mBox = std::make_unique<PathAnimSprite>(speed, path.get(), false);
        mBox->LoadFromFile("data/pepperbox.anim");
    } else {
        // The sprite must take the new path before the move below frees the old one it was given.
        mBox->SetPath(path.get());
    }
    mBoxPath = std::move(path);
    mBox->mSpeed = speed;
    mBox->Restart();
}

void BonusLightning::Update()
{
    if (mState == BONUS_RUNNING && mBox) {
        mBox->Update();
        if (mBox->IsAtEnd())
            NextFlight();
    } else if (mState != BONUS_RUNNING) {
        Bonus::Update();
    }
    if (mChargedScene) {
        mChargedScene->Update();
        if (mChargedScene->IsDone())
            mChargedScene.reset();
    }
    if (mGlowing) {
        ++mGlowCounter;
        mGlowing = mGlowDuration >= mGlowCounter;
    }
}

void BonusLightning::NextFlight()
{
    const int flight = mSegmentCounter++;
    // The value of flight counts from 0 and is the one just ended. After 0, 2 and 4 the box turns
    // back; after 1 and 3 it starts segment (1 + 1) / 2 = 1 and (3 + 1) / 2 = 2; after 5 the use
    // is over.
    if (flight == kFlights - 1) {
        // Sparks go before the picture they point to, and the box before its path.
        mSparks.clear();
        mBox.reset();
        mBoxPath.reset();
        mSparkImage.reset();
        // Charging starts before the owner is told, so the owner meets a bonus whose run has
        // already ended.
        StartCharging();
        if (mListener != nullptr)
            mListener->OnBonusApplied(mKind);
    } else if (mReturning) {
        mReturning = false;
        mCurrent = mSegments[size_t(flight + 1) / 2];
        Fly(mCurrent.startX, mCurrent.startY, mCurrent.endX, mCurrent.endY, 1);
    } else {
        Fly(mCurrent.endX, mCurrent.endY, mCurrent.startX, mCurrent.startY, 2);
        const int sparks = Is3D() ? 30 : 15;
        for (int i = 0; i < sparks; ++i)
            ThrowSpark(mCurrent.endX, mCurrent.endY);
        mReturning = true;
    }
}

void BonusLightning::ThrowSpark(float x, float y)
{
    if (!mSparkImage)
        return;
    const double angle = double(NextRandom() % 360) * 3.14159265358979 / 180;
    const float vx = float(std::cos(angle) * ModValDouble(M(0.25f)));
    const float vy = float(-std::sin(angle) * ModValDouble(M(0.25f)));
    const float gravity = float(double(NextRandom() % 100) / ModValDouble(M(3000.0f)));
    auto spark = std::make_unique<ImageParticle>(vx, vy, gravity, mSparkImage.get());
    spark->mColor = Color::White;
    spark->mAlpha = 255;
    spark->mAdditive = false;
    const int pick = platform::CRand() * 7 / 32767;
    // A draw of 32767 gives 7, one past the last hole, and is turned into hole 0.
    const Point hole = kHoles[pick == 7 ? 0 : pick];
    const Image* box = mBox && mBox->GetSheet() ? mBox->GetSheet()->mImage : nullptr;
    const float boxWidth = box ? float(box->GetWidth()) : 0;
    const float boxHeight = box ? float(box->GetHeight()) : 0;
    spark->mX = x + float(hole.mX) - boxWidth * 0.5f;
    spark->mY = y + float(hole.mY) - boxHeight * 0.25f;
    mSparks.push_back(std::move(spark));
}

void BonusLightning::UpdateSmooth(float frameTime)
{
    if (mBox)
        mBox->UpdateSmooth(frameTime);
    for (auto& spark : mSparks)
        spark->UpdateSmooth(frameTime);
    std::erase_if(mSparks, [](const std::unique_ptr<ImageParticle>& spark) { return spark->IsDone(); });
    if (mChargedScene)
        mChargedScene->UpdateSmooth(frameTime);
}

void BonusLightning::StartCharging()
{
    Bonus::StartCharging();
    mChargedScene.reset();
    mGlowing = false;
}

} // namespace Mivo
