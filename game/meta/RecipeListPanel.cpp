/*
 * Runs the row of postcards: it builds one item per recipe entry, routes clicks to them and shows
 * the opened card. A click on a collected card loads its picture and starts a flight; the flight's
 * end calls back into the panel, which lays a turning card view over the same picture. A click on
 * a locked card opens the puzzle instead, and the puzzle's answer comes back to update both
 * profile and item. Because the view borrows the item's pictures, it has to go before they are
 * released or reloaded.
 */
#include "game/meta/RecipeListPanel.h"

#include "framework/app/MivoAppBase.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "game/effects/ImageFlipper.h"
#include "game/meta/MetaScreenSupport.h"
#include "game/meta/PuzzleDialog.h"
#include "game/meta/SecretMapCatalogue.h"
#include "game/meta/UserManager.h"
#include "game/shell/IniFile.h"
#include "game/shell/ResourceId.h"
#include "game/shell/UILayout.h"

#include <algorithm>
#include <string>

namespace Mivo {

// -- PostcardItem --

PostcardItem::PostcardItem(const SecretMapInfo* secretMap, Image* pageBack, const Rect& rect)
    : mInert(secretMap == nullptr), mSecretMap(secretMap), mPageBack(pageBack), mRect(rect)
{
    mThumb.SetImagePtr(Res::IMAGE_POSTTUMB);
    mLockedThumb.SetImagePtr(Res::IMAGE_POSTTUMBDISABLED);
    for (Sprite* thumb : {&mThumb, &mLockedThumb}) {
        // Both strips are cut at the same rectangle, so a card keeps its place when it changes
        // between grey and coloured.
        thumb->mSourceRect = rect;
        thumb->mCentred = true;
    }
}

PostcardItem::~PostcardItem() = default;

void PostcardItem::SetHome(int x, int y)
{
    mHomeX = x;
    mHomeY = y;
    for (Sprite* thumb : {&mThumb, &mLockedThumb}) {
        thumb->mX = float(x);
        thumb->mY = float(y);
    }
    mHomePoint = mPosition = {float(x), float(y)};
}

void PostcardItem::SetTarget(int x, int y) { mTarget = {float(x), float(y)}; }

bool PostcardItem::HitTest(int x, int y) const
{
    // The right and bottom edges are outside: a home of 100 and a width of 41 give left = 100 - 20
    // = 80 and take x from 80 to 120.
    const int left = mHomeX - mRect.mWidth / 2, top = mHomeY - mRect.mHeight / 2;
    return x >= left && x < left + mRect.mWidth && y >= top && y < top + mRect.mHeight;
}

void PostcardItem::PreparePictures()
{
    // Going to rest first also ends a flight in progress, so a click on a card already in the air
    // starts it over with fresh pictures.
    mState = kAtRest;
    ReleasePictures();
    if (mSecretMap == nullptr)
        return;
    if (gMivoAppBase != nullptr)
        mPicture.reset(gMivoAppBase->GetImage(mSecretMap->postCard));
    mPage = MakeRecipePage(mSecretMap->recipe);
}

void PostcardItem::FlyOut()
{
    if (mPicture == nullptr)
        return;
    mState = kFlyingOut;
    mPosition = mHomePoint;
    // An 800 x 600 picture starts at 40 / 800 = 0.05 and grows by 0.95 * 0.02 = 0.019 per update,
    // so it is full size after 50. The speed is a fiftieth of the way, for example 10 pixels per
    // time unit over 500 pixels, so that growth and travel finish together.
    const int longer = std::max(mPicture->GetWidth(), mPicture->GetHeight());
    mStartScale = mScale = 40.0f / float(longer);
    mScaleStep = (1 - mStartScale) * 0.02f;
    mSpeed = Vec2f{mTarget.x - mHomePoint.x, mTarget.y - mHomePoint.y}.Length() * 0.02f;
}

void PostcardItem::FlyBack()
{
    // Cards at rest or already returning ignore the call, which lets the panel send it to each
    // card that a click missed.
    if (mState != kFlyingOut)
        return;
    mState = kFlyingBack;
    // The step is negative and measured from the present scale, so the return takes about 50
    // updates from wherever the flight was broken off. Turned at 0.525 with a start of 0.05, it
    // shrinks by 0.0095 per update.
    mScaleStep = (mScale - mStartScale) * -0.02f;
    mSpeed = Vec2f{mHomePoint.x - mPosition.x, mHomePoint.y - mPosition.y}.Length() * 0.02f;
}

void PostcardItem::Update()
{
    if (mState == kFlyingOut) {
        mScale += mScaleStep;
        if (mScale >= 1) {
            // The scale alone decides arrival. The position, moved separately by UpdateSmooth, is
            // set to the exact target here.
            mPosition = mTarget;
            mScale = 1;
            mState = kAtRest;
            if (mOwner != nullptr)
                mOwner->OnCardArrived(this);
        }
    } else if (mState == kFlyingBack) {
        mScale += mScaleStep;
        if (mScale <= mStartScale) {
            // The picture is not drawn again until FlyOut sets a new scale, so it can be released
            // before the owner hears of the return.
            mScale = 0;
            mState = kAtRest;
            ReleasePictures();
            if (mOwner != nullptr)
                mOwner->OnCardReturned(this);
        }
    }
}

void PostcardItem::UpdateSmooth(float t)
{
    if (mState == kAtRest)
        return;
    // The direction is worked out anew from the present position on each call, while the speed
    // stays as FlyOut or FlyBack set it.
    const Vec2f& goal = mState == kFlyingOut ? mTarget : mHomePoint;
    const Vec2f direction = Vec2f{goal.x - mPosition.x, goal.y - mPosition.y}.Normalized();
    mPosition = {mPosition.x + direction.x * t * mSpeed, mPosition.y + direction.y * t * mSpeed};
    mTransform.Reset();
    mTransform.Scale(mScale, mScale);
    mTransform.Translate(mPosition.x, mPosition.y);
}

void PostcardItem::DrawThumb(Graphics& g)
{
    Sprite& thumb = IsGreyed() ? mLockedThumb : mThumb;
    g.PushState();
    thumb.Draw(g, 255);
    // The hover glow is a second, additive pass in dark grey over the normal one. The sprite's own
    // colour is put back, or the next frame's normal pass would be drawn dark.
    if (mHovered) {
        g.SetDrawMode(DRAWMODE_ADDITIVE);
        Color keep = thumb.mColor;
        thumb.mColor = Color(64, 64, 64, 127);
        thumb.Draw(g, 255);
        thumb.mColor = keep;
    }
    g.PopState();
}

void PostcardItem::DrawPicture(Graphics& g)
{
    // After arrival the picture stays loaded but is no longer drawn here; the card view shows it
    // from then on.
    if (mState == kAtRest || mPicture == nullptr)
        return;
    g.DrawImageTransformedSubpixel(mPicture.get(), mTransform, 0, 0);
}

void PostcardItem::ReleasePictures()
{
    mPicture.reset();
    mPage.reset();
}

// -- RecipeListPanel --

RecipeListPanel::RecipeListPanel() = default;
RecipeListPanel::~RecipeListPanel() = default;

void RecipeListPanel::Fill(int x, int y)
{
    // The view goes before the cards, whose pictures it draws from.
    mCardView.reset();
    mCards.clear();
    mCloseCountdown = 0;
    UserManager& users = UserManager::Instance();
    const IniSection& rects = GetSettingsFile().GetSection("PostRects");
    const int count = users.GetItemCount(LIST_RECIPES);
    for (int d = 0; d < count; ++d) {
        const ProfileItem* entry = users.GetItem(d, LIST_RECIPES);
        const SecretMapInfo* secretMap = SecretMapCatalogue::Instance().FindByRecipe(entry->name);
        const Rect rect = ReadRect(rects, "Post" + std::to_string(d + 1));
        auto card = std::make_unique<PostcardItem>(secretMap, Res::IMAGE_POSTBACK, rect);
        // The home is the rectangle's centre on the screen: with origin 10, rectangle x 20 and
        // width 60 it is 10 + 20 + 30 = 60.
        card->SetHome(x + rect.mX + rect.mWidth / 2, y + rect.mY + rect.mHeight / 2);
        card->mLocked = entry->placed == 0;
        card->SetTarget(ScreenWidth() / 2, ScreenHeight() / 2);
        card->mOwner = this;
        mCards.push_back(std::move(card));
    }
}

void RecipeListPanel::Update()
{
    for (auto& card : mCards)
        card->Update();
    if (mCardView != nullptr) {
        mCardView->Update();
        int px = 0, py = 0;
        // Each update with the pointer on the view winds the count up again. The line below lowers
        // it to 29 in the same update, and the view closes when the count is found at 1. A count
        // at or below 0 closes nothing, so a new view can wait there until the pointer has visited
        // it.
        if (LastPointer(px, py) && mCardView->HitTest(px, py))
            mCloseCountdown = kCloseDelay;
    }
    if (mCloseCountdown-- == 1)
        mCardView.reset();
}

void RecipeListPanel::UpdateSmooth(float t)
{
    for (auto& card : mCards)
        card->UpdateSmooth(t);
}

void RecipeListPanel::Draw(Graphics& g)
{
    for (auto& card : mCards)
        card->DrawThumb(g);
    // A second pass keeps a flying picture above all thumbnails, whatever its card's place in the
    // row.
    for (auto& card : mCards)
        card->DrawPicture(g);
    if (mCardView != nullptr)
        mCardView->Draw(g);
}

bool RecipeListPanel::MouseMove(int x, int y)
{
    // The view covers the cards beneath it, so their hover marks and the pointer image stay as
    // they were.
    if (mCardView != nullptr && mCardView->HitTest(x, y))
        return true;
    bool any = false;
    for (auto& card : mCards) {
        card->mHovered = card->HitTest(x, y);
        any = any || card->mHovered;
    }
    SetPointerImage(any ? Res::IMAGE_CUSTOM_HAND : Res::IMAGE_CUSTOM_POINTER);
    return any;
}

bool RecipeListPanel::MouseDown(int x, int y, int clickCount)
{
    if (clickCount != 1)
        return false;
    if (mCardView != nullptr && mCardView->HitTest(x, y)) {
        mCardView->FlipBack();
        return true;
    }
    bool taken = false;
    for (auto& card : mCards) {
        if (!card->HitTest(x, y)) {
            // A click that misses a flying card sends it home, even when the click lands on
            // another card.
            card->FlyBack();
            continue;
        }
        taken = true;
        PlayBaseSound("MouseDown");
        // The view may be borrowing this card's pictures, which PreparePictures is about to
        // replace, so it has to close first.
        mCardView.reset();
        if (card->mInert)
            continue;
        // A card opens only with a picture to show: without one it greys and stays shut.
        card->PreparePictures();
        if (card->mPicture == nullptr) {
            card->mInert = true;
            continue;
        }
        if (card->mLocked) {
            // For a locked card the loading only proved that the picture can be read; the puzzle
            // loads its own.
            card->ReleasePictures();
            OpenPuzzle(*card);
        } else {
            card->FlyOut();
        }
    }
    return taken;
}

void RecipeListPanel::OpenPuzzle(PostcardItem& card)
{
    mSelected = &card;
    // The name is kept beside the pointer because a refill destroys the cards, while the profile
    // entry can still be found by name.
    mSelectedRecipe = card.mSecretMap->recipe;
    if (gMivoAppBase == nullptr)
        return;
    auto* puzzle = new PuzzleDialog();
    puzzle->Setup(card.mSecretMap);
    // The answer must reach OnDialogButtonClicked here, since the panel both records the result
    // and closes the dialog.
    puzzle->mDialogListener = this;
    puzzle->Resize(0, 0, ScreenWidth(), ScreenHeight());
    puzzle->OnShow();
    gMivoAppBase->AddDialog(puzzle);
    if (mOwner != nullptr)
        mOwner->OnPanelDialogOpened();
}

void RecipeListPanel::OnCardArrived(PostcardItem* card)
{
    SetPointerImage(Res::IMAGE_CUSTOM_POINTER);
    mCardView = std::make_unique<ImageFlipper>(card->mPicture.get(), card->mPage.get(), Res::IMAGE_POSTCARD_SHADOW,
                                               float(ScreenWidth()) * 0.5f, float(ScreenHeight()) * 0.5f, this);
}

bool RecipeListPanel::OnEffectEvent(float x, float y)
{
    (void)x;
    (void)y;
    PlayBaseSound("turnrecipe");
    return false;
}

void RecipeListPanel::OnDialogButtonClicked(int dialogId, int buttonId)
{
    if (dialogId == PuzzleDialog::kDialogId) {
        ProfileItem* entry = UserManager::Instance().FindItem(mSelectedRecipe, LIST_RECIPES);
        // A refill may have replaced the cards since the puzzle opened.
        const bool cardAlive = std::any_of(mCards.begin(), mCards.end(),
                                           [this](const auto& card) { return card.get() == mSelected; });
        // Button ids other than 1 and 2 leave the profile and the card alone, but the dialog is
        // still closed.
        if (buttonId == 1 || buttonId == 2) {
            const bool collected = buttonId == 1;
            if (entry != nullptr)
                entry->placed = collected ? 1 : 0;
            // The stored pointer is followed only after the search above has found it among the
            // present cards.
            if (cardAlive)
                mSelected->mLocked = !collected;
        }
        if (mOwner != nullptr)
            mOwner->OnPanelDialogClosed();
    }
    if (gMivoAppBase != nullptr)
        gMivoAppBase->CloseDialog(dialogId);
}

} // namespace Mivo
