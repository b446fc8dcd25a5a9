#include "game/meta/MetaStandIns.h"

#include "framework/app/MivoAppBase.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "framework/widgets/DialogListener.h"
#include "game/effects/EffectListener.h"
#include "game/effects/ImageDrawing.h"
#include "game/effects/SparkBurst.h"
#include "game/shell/ResourceId.h"

#include <algorithm>
#include <cmath>

namespace Mivo {

namespace {

void DrawScaledCentred(Graphics& g, Image* image, const Rect& source, float cx, float cy, float scale, int alpha)
{
    if (image == nullptr)
        return;
    const Rect part = source.mWidth != 0 ? source : Rect(0, 0, image->GetWidth(), image->GetHeight());
    const int w = int(float(part.mWidth) * scale), h = int(float(part.mHeight) * scale);
    g.PushState();
    if (alpha < 255) {
        g.SetTintImages(true);
        g.SetColor(Color(255, 255, 255, std::clamp(alpha, 0, 255)));
    }
    g.DrawImage(image, Rect(int(cx) - w / 2, int(cy) - h / 2, w, h), part);
    g.PopState();
}

float ScreenCentreX() { return gMivoAppBase != nullptr ? float(gMivoAppBase->mWidth) / 2 : 512; }
float ScreenCentreY() { return gMivoAppBase != nullptr ? float(gMivoAppBase->mHeight) / 2 : 384; }

} // namespace

// -- StandInRewardFlight --

StandInRewardFlight::StandInRewardFlight(int index, Image* picture, int x, int y, EffectListener* listener)
    : mIndex(index), mPicture(picture), mFromX(ScreenCentreX()), mFromY(ScreenCentreY()), mToX(float(x)),
      mToY(float(y)), mListener(listener)
{
}

bool StandInRewardFlight::Update()
{
    if (mArrived && ++mHeld >= kHoldUpdates)
        mDone = true;
    return mDone;
}

void StandInRewardFlight::UpdateSmooth(float frameTime)
{
    if (mArrived)
        return;
    mProgress = std::min(1.0f, mProgress + frameTime / float(kFlightUpdates));
    if (mProgress >= 1.0f) {
        mArrived = true;
        if (mListener != nullptr)
            mListener->OnEffectEvent(mToX, mToY);
    }
}

void StandInRewardFlight::Draw(Graphics& g)
{
    if (mArrived)
        return;
    // Eased: fast away from the centre, slowing into the icon.
    const float t = 1.0f - (1.0f - mProgress) * (1.0f - mProgress);
    const float x = mFromX + (mToX - mFromX) * t, y = mFromY + (mToY - mFromY) * t;
    DrawScaledCentred(g, mPicture, Rect(), x, y, 2.0f - t, 255);
}

// -- StandInRankStar --

StandInRankStar::StandInRankStar(int restaurant, int rank, EffectListener* listener, float x, float y,
                                 const Rect& source, Image* stars)
    : mRestaurant(restaurant), mRank(rank), mListener(listener), mX(x), mY(y), mSource(source), mStars(stars)
{
}

bool StandInRankStar::Update()
{
    ++mUpdates;
    if (mUpdates == kFlightUpdates && mListener != nullptr)
        mListener->OnEffectEvent(mX, mY);
    if (mUpdates >= kFlightUpdates + kHoldUpdates)
        mDone = true;
    return mDone;
}

void StandInRankStar::Draw(Graphics& g)
{
    if (mUpdates >= kFlightUpdates)
        return;
    const float t = float(mUpdates) / float(kFlightUpdates);
    const float fromY = -float(mSource.mHeight);
    const float y = fromY + (mY - fromY) * t * t;
    DrawScaledCentred(g, mStars, mSource, mX, y, 3.0f - 2.0f * t, 255);
}

// -- StandInScene --

StandInScene::StandInScene(const std::string& file, int lifetime) : mFile(file), mLifetime(lifetime) {}

void StandInScene::SetPosition(float x, float y)
{
    mX = x;
    mY = y;
}

bool StandInScene::Update()
{
    ++mUpdates;
    if (mLifetime > 0 && mUpdates >= mLifetime)
        mDone = true;
    return mDone;
}

void StandInScene::Draw(Graphics& g)
{
    Image* glow = Res::IMAGE_GLOW;
    if (glow == nullptr)
        return;
    // Grows in over 25 updates, then breathes; a lifetime fades it out toward its end.
    const float grow = std::min(1.0f, float(mUpdates) / 25.0f);
    const float breath = 1.0f + 0.08f * std::sin(float(mUpdates) * 0.08f);
    float alpha = float(mColor.GetAlpha() == 0 ? 255 : mColor.GetAlpha()) * grow;
    if (mLifetime > 0)
        alpha *= 1.0f - float(mUpdates) / float(mLifetime);
    g.PushState();
    g.SetDrawMode(DRAWMODE_ADDITIVE);
    g.SetTintImages(true);
    g.SetColor(Color(mColor.GetRed(), mColor.GetGreen(), mColor.GetBlue(), int(alpha)));
    const float scale = 1.4f * grow * breath;
    const int w = int(float(glow->GetWidth()) * scale), h = int(float(glow->GetHeight()) * scale);
    g.DrawImage(glow, Rect(int(mX) - w / 2, int(mY) - h / 2, w, h), Rect(0, 0, glow->GetWidth(), glow->GetHeight()));
    g.PopState();
}

// -- StandInParticles --

StandInParticles::StandInParticles(const std::string& file, int rate) : mFile(file), mRate(rate) {}
StandInParticles::~StandInParticles() = default;

void StandInParticles::SetArea(int width, int height)
{
    mWidth = width;
    mHeight = height;
}

void StandInParticles::FireAt(float x, float y)
{
    SparkBurst burst;
    burst.image = Res::IMAGE_SPARKLE;
    burst.speedX = 4;
    burst.speedY = 4;
    burst.gravityDivisor = 800;
    burst.alphaLoss = 2;
    // Sparks from a grid of points over the area so a whole picture sparkles, not its centre.
    const int columns = mWidth > 0 ? 5 : 1, rows = mHeight > 0 ? 4 : 1;
    const int perPoint = std::max(1, mRate / (columns * rows) + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const float px = x + (float(c) + 0.5f) / float(columns) * float(mWidth) - float(mWidth) / 2;
            const float py = y + (float(r) + 0.5f) / float(rows) * float(mHeight) - float(mHeight) / 2;
            burst.Fire(mSparks, px, py, perPoint);
        }
    mFired = true;
}

void StandInParticles::UpdateSmooth(float frameTime) { MoveParticles(mSparks, frameTime); }

void StandInParticles::Draw(Graphics& g)
{
    for (auto& spark : mSparks)
        spark->Draw(g);
}

// -- StandInBlinkImage --

StandInBlinkImage::StandInBlinkImage(int x, int y, Image* image, int ticksPerFade, bool centred, int repeatLimit)
    : mX(x), mY(y), mImage(image), mTicksPerFade(std::max(1, ticksPerFade)), mCentred(centred),
      mRepeatLimit(std::max(1, repeatLimit))
{
}

bool StandInBlinkImage::Update()
{
    if (++mUpdates >= 2 * mTicksPerFade * mRepeatLimit)
        mDone = true;
    return mDone;
}

void StandInBlinkImage::Draw(Graphics& g)
{
    if (mImage == nullptr || mDone)
        return;
    const int phase = mUpdates % (2 * mTicksPerFade);
    const int alpha = 255 * (phase < mTicksPerFade ? phase : 2 * mTicksPerFade - phase) / mTicksPerFade;
    const float x = mCentred ? float(mX) : float(mX + mImage->GetWidth() / 2);
    const float y = mCentred ? float(mY) : float(mY + mImage->GetHeight() / 2);
    g.PushState();
    g.SetDrawMode(DRAWMODE_ADDITIVE);
    DrawScaledCentred(g, mImage, Rect(), x, y, 1.0f, alpha);
    g.PopState();
}

// -- StandInRestaurantView --

StandInRestaurantView::StandInRestaurantView(int restaurant) : GameDialog(kDialogId, true), mRestaurant(restaurant)
{
}

void StandInRestaurantView::Draw(Graphics* g)
{
    g->SetColor(Color(0, 0, 0, 200));
    g->FillRect(0, 0, mWidth, mHeight);
    if (Res::FONT_DEFAULT == nullptr)
        return;
    g->SetFont(Res::FONT_DEFAULT);
    g->SetColor(Color(255, 243, 220, 255));
    const std::wstring text = L"Restaurant " + std::to_wstring(mRestaurant + 1);
    g->DrawString(text, (mWidth - g->StringWidth(text)) / 2, mHeight / 2);
}

void StandInRestaurantView::MouseDown(int x, int y, int clickCount)
{
    GameDialog::MouseDown(x, y, clickCount);
    mResult = 1;
    if (mDialogListener != nullptr)
        mDialogListener->OnDialogButtonClicked(kDialogId, 1);
}

} // namespace Mivo
