/*
 * Shows the newest found part of a secret map flying to its place in the frame. The constructor
 * builds the sprites and the target, and Resize derives the flight from them. UpdateSmooth moves
 * the flyer, while Update changes the scales and runs the delay and the barking. `mPhase` ties
 * these together: flying out, flying in, then placed, or completing and complete once the last
 * part is found. Drawing reads the phase to choose between the parts and the whole map.
 */
#include "game/meta/SecretDialog.h"

#include "framework/app/MivoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "game/effects/ImageSheet.h"
#include "game/meta/MetaScreenSupport.h"
#include "game/meta/SecretMapCatalogue.h"
#include "game/shell/ResourceId.h"
#include "game/shell/UILayout.h"
#include "platform/CRandom.h"

#include <algorithm>

namespace Mivo {

namespace {

float Distance(const Vec2f& a, const Vec2f& b) { return Vec2f{a.x - b.x, a.y - b.y}.Length(); }

// A source rectangle of zero width means the whole picture; with no picture either, the result is
// 0.
int WidthOf(const Sprite& sprite)
{
    if (sprite.mSourceRect.mWidth != 0)
        return sprite.mSourceRect.mWidth;
    return sprite.mImage != nullptr ? sprite.mImage->GetWidth() : 0;
}

int HeightOf(const Sprite& sprite)
{
    // Tests the width too, so that width and height come from the same source.
    if (sprite.mSourceRect.mWidth != 0)
        return sprite.mSourceRect.mHeight;
    return sprite.mImage != nullptr ? sprite.mImage->GetHeight() : 0;
}

// Loads an animation whose private sheet draws `picture`'s top-left (width, height) as its
// single cell.
void LoadSingleCell(AnimSprite& sprite, const char* file, Image* picture, int width, int height)
{
    sprite.LoadFromFile(file);
    // The sprite gets its own copy before the sheet is changed, so the change stays out of the
    // shared one.
    if (ImageSheet* shared = sprite.GetSheet())
        sprite.CopySheet(*shared);
    else
        sprite.CopySheet(ImageSheet());
    ImageSheet& sheet = *sprite.GetSheet();
    sheet.mImage = picture;
    sheet.mCells = {Rect(0, 0, width, height)};
    sheet.SetActiveCell(0);
}

} // namespace

SecretDialog::SecretDialog(int foundCount, const SecretMapInfo& map, int x, int y)
    : FlyWindow("UI/Secret.txt", 0, true)
{
    // The catalogue's entry is preferred. If the name is not found, the pointer refers to the
    // caller's `map`, which must then outlive this dialog.
    mMap = SecretMapCatalogue::Instance().FindByName(map.name);
    if (mMap == nullptr)
        mMap = &map;
    const int partCount = int(mMap->parts.size());
    // Limits the count to the parts that exist, which keeps the later part indexes in range: 7
    // found of 5 counts as 5.
    mFoundCount = std::clamp(foundCount, 0, partCount);
    mStart = {float(x), float(y)};

    if (const Point* text = mLayout->GetPoint("Text")) {
        mText.mX = float(text->mX);
        mText.mY = float(text->mY);
    }
    mText.SetImagePtr(Res::IMAGE_SECRETPART_TEXT);

    mFrameSprite.SetImage(mMap->frame);
    mFrameSprite.mCentred = true;
    mFrameSprite.mX = mMap->x;
    mFrameSprite.mY = mMap->y;
    // Sprites are added in part order, so the newest part is at the back.
    for (int i = 0; i < mFoundCount; ++i) {
        auto sprite = std::make_unique<Sprite>();
        PlacePart(*sprite, i);
        mPartSprites.push_back(std::move(sprite));
    }

    // A map without parts would match at 0 of 0, so it is ruled out here.
    mComplete = partCount > 0 && mFoundCount == partCount;
    if (mComplete) {
        mMapSprite = std::make_unique<Sprite>();
        mMapSprite->SetImage(mMap->map);
        mMapSprite->mCentred = true;
        mMapSprite->mX = mMap->x;
        mMapSprite->mY = mMap->y;
    }

    if (mFoundCount > 0) {
        const SecretPart& part = mMap->parts[size_t(mFoundCount - 1)];
        // The dialog owns this picture, because the blink effect on arrival works from a plain
        // pointer to it.
        if (gMivoAppBase != nullptr)
            mPartGlowImage.reset(gMivoAppBase->GetImage(part.glowImage));
        mPartGlowOffset = {part.glowX, part.glowY};
        const Sprite& newPart = *mPartSprites.back();
        // The part's sprite is positioned by its top-left corner, so half its size is added to aim
        // at its centre.
        mTarget = {newPart.mX + float(WidthOf(newPart) / 2), newPart.mY + float(HeightOf(newPart) / 2)};
        LoadSingleCell(mFlyer, "data/empty.anim", newPart.mImage, WidthOf(newPart), HeightOf(newPart));
    } else {
        mPhase = kPlaced; // nothing to fly: the frame (and the parts found) only
        LoadSingleCell(mFlyer, "data/empty.anim", nullptr, 0, 0);
    }
    Image* glow = Res::IMAGE_GLOW;
    const int glowW = glow != nullptr ? glow->GetWidth() : 0, glowH = glow != nullptr ? glow->GetHeight() : 0;
    for (AnimSprite* sprite : {&mGlowA, &mGlowB})
        LoadSingleCell(*sprite, "data/empty1.anim", glow, glowW, glowH);
    mFlyer.mScale = 0.2f;
    mGlowA.mScale = 0.7f;
    mGlowB.mScale = 0.5f;
    mGlowB.mAngle = -0.5f;
    for (AnimSprite* sprite : {&mFlyer, &mGlowA, &mGlowB})
        sprite->Restart();

    mDog.SetImage("images/dog");
    const int dogW = WidthOf(mDog), dogH = HeightOf(mDog);
    mDog.mX = float(ScreenWidth() - dogW);
    mDog.mY = float(ScreenHeight() - dogH);
    mDogEye.SetImage("images/dogeye");
    const Point* eye = mLayout->GetPoint("DogEye");
    // The eye's layout point is an offset from the dog's corner; without one the eye sits on that
    // corner.
    mDogEye.mX = mDog.mX + float(eye != nullptr ? eye->mX : 0);
    mDogEye.mY = mDog.mY + float(eye != nullptr ? eye->mY : 0);
    mDogEye.SetIntervals({500, 400, 300, 500});
    mDogEye.mShowLength = 70;

    // Must come after the start, the target and the flyer are set, since the flight's length and
    // step are computed from them.
    Resize(mX, mY, mWidth, mHeight);
    PlayBaseSound("postcardpartfound");
}

SecretDialog::~SecretDialog() = default;

// Part positions are offsets from the map's centre to the part's centre. With the map at 400, an
// offset of -30 and a width of 51, the left edge is 400 - 30 - 25 = 345. The image must be set
// first, as the size is read from it.
void SecretDialog::PlacePart(Sprite& sprite, int part) const
{
    const SecretPart& info = mMap->parts[size_t(part)];
    sprite.SetImage(info.image);
    sprite.mX = mMap->x + info.x - float(WidthOf(sprite) / 2);
    sprite.mY = mMap->y + info.y - float(HeightOf(sprite) / 2);
}

void SecretDialog::Resize(int x, int y, int width, int height)
{
    FlyWindow::Resize(x, y, width, height);
    if (mMap == nullptr)
        return; // the base's construction: nothing of the flight exists yet
    // The shift is taken from the board point, once: repeated moves of the window must not
    // walk the start away.
    Vec2f start = mStart;
    // A start too near the target is shifted to give the flight some length. If both points are
    // equal, the distance becomes about 35.4.
    if (Distance(mTarget, start) <= 50)
        start = {start.x + 25, start.y + 25};
    mDistance = Distance(mTarget, start);
    mFlyStart = start;
    mFlyer.SetPos(start.x, start.y);
    mSpin = -0.1256637f;
    // A hundredth of the way per step, so near and far flights take about the same number of
    // steps.
    mStep = mDistance * 0.01f;
}

void SecretDialog::UpdateSmooth(float elapsed)
{
    FlyWindow::UpdateSmooth(elapsed);
    if (mPhase == kFlyingOut || mPhase == kFlyingIn) {
        StepFlight();
        for (AnimSprite* sprite : {&mFlyer, &mGlowA, &mGlowB})
            sprite->UpdateSmooth(elapsed);
    }
    if (mMapBurst != nullptr) {
        mMapBurst->UpdateSmooth(elapsed);
        if (mMapBurst->IsIdle())
            mMapBurst.reset();
    }
}

// Moves a fixed step on each call, whatever time has passed. For a distance of 300 the step is 3:
// the phase turns to flying in at 150 travelled and the flight ends at 300.
void SecretDialog::StepFlight()
{
    const Vec2f toTarget = Vec2f{mTarget.x - mFlyer.mX, mTarget.y - mFlyer.mY}.Normalized();
    const Vec2f p{mFlyer.mX + toTarget.x * mStep, mFlyer.mY + toTarget.y * mStep};
    mFlyer.mAngle += mSpin;
    mGlowA.mAngle = mFlyer.mAngle + mSpin * 0.5f;
    // Subtracting the spin turns this glow against the flyer and the other glow.
    mGlowB.mAngle -= mSpin * (mPhase == kFlyingOut ? 0.25f : 0.2f);
    PlaceFlight(p);
    const float travelled = Distance(p, mFlyStart);
    if (mPhase == kFlyingOut && travelled >= mDistance * 0.5f)
        mPhase = kFlyingIn;
    else if (mPhase == kFlyingIn && travelled >= mDistance)
        ArriveAtTarget();
}

// The three sprites at `p`, their transforms following their scales and angles.
void SecretDialog::PlaceFlight(const Vec2f& p)
{
    for (AnimSprite* sprite : {&mFlyer, &mGlowA, &mGlowB})
        sprite->SetPos(p.x, p.y);
}

// The part's glow blinks in place. An incomplete map ends here, while a complete one first waits
// out the delay counted in Update.
void SecretDialog::ArriveAtTarget()
{
    mGlowBlink = std::make_unique<EffectBlinkImage>(int(mTarget.x + mPartGlowOffset.x),
                                                    int(mTarget.y + mPartGlowOffset.y), mPartGlowImage.get(), 0, 50,
                                                    true, 1);
    if (mComplete) {
        mPhase = kCompleting;
        mCompleteCounter = 0;
    } else {
        mPhase = kPlaced;
    }
}

void SecretDialog::Update()
{
    FlyWindow::Update();
    if (++mIdleCounter % kBarkInterval == 0)
        PlayBaseSound(platform::CRand() % 2 == 1 ? "puppy2" : "puppy");
    if (mPhase == kFlyingOut) {
        mFlyer.mScale += 0.009f;
        mGlowA.mScale += mPulse;
        // Reverses the pulse at either limit, so the scale swings between about 0.7 and 0.9 while
        // flying out.
        if (mGlowA.mScale > 0.9f || mGlowA.mScale < 0.7f)
            mPulse = -mPulse;
        mGlowB.mScale += 0.01f;
    } else if (mPhase == kFlyingIn) {
        // The flyer may have grown past full size by now: from 0.2, a hundred updates at 0.009
        // reach 1.1. It shrinks back to about 1 and stops there.
        if (mFlyer.mScale > 1.0f)
            mFlyer.mScale -= 0.002f;
        mGlowA.mScale -= 0.008f;
        // The counter advances only in the completing phase, because the left side of the
        // condition is tested first. The map is revealed on update number kCompleteDelay.
        mGlowB.mScale -= 0.008f;
    } else if (mPhase == kCompleting && ++mCompleteCounter > kCompleteDelay - 1) {
        PlayBaseSound("postcartcomplete");
        mMapBurst = std::make_unique<ParticleSystem_t>("particles/mapready.ini", 50);
        // A complete map has at least one part, so there is a last sprite to read.
        const Sprite& last = *mPartSprites.back();
        mMapBurst->FireAt(last.mX, last.mY);
        mPhase = kComplete;
    }
    if (mPhase == kFlyingOut || mPhase == kFlyingIn) {
        for (AnimSprite* sprite : {&mFlyer, &mGlowA, &mGlowB}) {
            sprite->Update();
            sprite->UpdateTransform(); // the scale changed above
        }
    }
    mDogEye.Update();
    // A finished blink is dropped, and a null pointer then means there is nothing to draw.
    if (mGlowBlink != nullptr) {
        mGlowBlink->Update();
        if (mGlowBlink->IsDone())
            mGlowBlink.reset();
    }
    Invalidate();
}

// While the newest part is in flight the flyer stands in for it, so it is left out: with 5 found,
// 4 are drawn until it lands. A complete map draws no parts, since the whole picture replaces
// them.
int SecretDialog::VisibleParts() const
{
    switch (mPhase) {
    case kFlyingOut:
    case kFlyingIn: return std::max(0, mFoundCount - 1);
    case kComplete: return 0;
    default: return mFoundCount;
    }
}

void SecretDialog::DrawPicture(Graphics& g)
{
    g.SetTintImages(false);
    if (mPhase == kComplete) {
        if (mMapSprite != nullptr)
            mMapSprite->Draw(g, 255);
        return;
    }
    for (int i = 0; i < VisibleParts(); ++i)
        mPartSprites[size_t(i)]->Draw(g, 255);
    // Drawn between the parts and the frame, so the frame covers the glow's edges.
    if (mGlowBlink != nullptr)
        mGlowBlink->Draw(g);
    mFrameSprite.Draw(g, 255);
    if (mPhase == kFlyingOut || mPhase == kFlyingIn) {
        // The flyer comes last so that it lies over both glows.
        for (AnimSprite* sprite : {&mGlowA, &mGlowB, &mFlyer})
            sprite->DrawOver(g);
    }
}

void SecretDialog::Draw(Graphics* g)
{
    g->PushState();
    // The dog stands in the corner of the screen, which can lie outside the window's clip area.
    g->ClearClipRect();
    FlyWindow::Draw(g);
    mText.Draw(*g, 255);
    // Undoes the window's offset, because the dog, the map and the flight use screen coordinates.
    // The text above is drawn relative to the window.
    g->Translate(-mX, -mY);
    mDog.Draw(*g, 255);
    DrawPicture(*g);
    if (mMapBurst != nullptr)
        mMapBurst->Draw(*g);
    mDogEye.Draw(*g);
    g->PopState();
}

void SecretDialog::OnButtonClicked(int id)
{
    PlayBaseSound("MouseDown");
    // Other buttons make the click sound but do not end the dialog.
    if (id != 1)
        return;
    // Set before the listener is told, so the result is in place if the listener reads it.
    mResult = 1000;
    if (mDialogListener != nullptr)
        mDialogListener->OnDialogButtonClicked(mId, 1);
}

} // namespace Mivo
