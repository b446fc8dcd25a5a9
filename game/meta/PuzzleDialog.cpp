/*
 * Runs the picture puzzle window from the shuffled board to the finished postcard. Setup prepares
 * the recipe entry, the pictures and the board for one secret map, and OnShow resets the tips,
 * music and buttons. The board reports picks and swaps back to the dialog, which answers with
 * sounds and tips; a solved picture starts a particle effect. When Update finds that effect idle,
 * it builds the flipping card and moves mState to kPostcard, and from then on presses go to the
 * card instead of the board.
 */
#include "game/meta/PuzzleDialog.h"

#include "framework/app/MivoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "framework/widgets/WidgetFlags.h"
#include "framework/widgets/WidgetManager.h"
#include "game/effects/ImageFlipper.h"
#include "game/meta/MetaScreenSupport.h"
#include "game/meta/PuzzleSetList.h"
#include "game/meta/RewardDialog.h"
#include "game/meta/SecretMapCatalogue.h"
#include "game/meta/UserManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/ResourceId.h"
#include "game/shell/Termins.h"
#include "game/shell/TipWindow.h"
#include "game/shell/UILayout.h"

namespace Mivo {

namespace {

constexpr int kRewardIndex = 9; // the "puzzle" counter and reward level

// Tip `tipId` at the screen's centre, shown even when seen or with tips off.
void ForceTip(int tipId, DialogListener* listener)
{
    if (gGameApp == nullptr)
        return;
    // Closes a tip that is still open first, so repeated wrong picks do not pile up windows.
    gGameApp->CloseTipWindow(false);
    auto* tip = new TipWindow(Termins::Instance().Lookup(GetTipName(tipId)));
    tip->PlaceNear(ScreenWidth() / 2, ScreenHeight() / 2);
    tip->mDialogListener = listener;
    tip->mTipId = tipId;
    gGameApp->AddDialog(tip);
}

void CloseOpenTip()
{
    if (gGameApp != nullptr)
        gGameApp->CloseTipWindow(false);
}

} // namespace

PuzzleDialog::PuzzleDialog() : GameDialog(kDialogId, true)
{
    mLayout = std::make_unique<UILayout>("UI/puzzle.txt", this);
    mDoneButton = mLayout->GetWidget("Done");
    mSkipButton = mLayout->GetWidget("Skip");
    const Rect* place = mLayout->GetRect("Puzzle");
    // Has to be set before Setup, which copies the board's corner for the picture and shadow
    // sprites. A layout without the "Puzzle" rectangle falls back to (235, 105).
    mBoard.SetPosition(place != nullptr ? place->mX : 235, place != nullptr ? place->mY : 105);
    mBoard.mListener = this;
    mBackSprite.SetImagePtr(Res::IMAGE_PUZZLE_BACK);
}

PuzzleDialog::~PuzzleDialog() = default;

void PuzzleDialog::Setup(const SecretMapInfo* secretMap)
{
    mSecretMap = secretMap;
    if (secretMap == nullptr)
        return;
    // Enters the recipe in the player's list before the puzzle is solved; OnSolved looks up the
    // same entry and sets its placed to 1.
    UserManager::Instance().FindOrAddItem(secretMap->recipe, LIST_RECIPES);
    if (gMivoAppBase != nullptr)
        mPicture.reset(gMivoAppBase->GetImage(secretMap->postCard));
    mCardBack = MakeRecipePage(secretMap->recipe);
    mShadow = Res::IMAGE_POSTCARD_SHADOW;
    mBoard.mShadow = mShadow;
    const PuzzleSet& set = PuzzleSetList::Instance().Get(secretMap->puzzle);
    // Needs the picture loaded above. If there is none, the board gets no tiles and cannot be
    // solved by play.
    mBoard.Init(mPicture.get(), set.rows, set.cols, set.rotate, true);
    mPictureSprite.SetImagePtr(mPicture.get());
    mPictureSprite.mX = float(mBoard.mX);
    mPictureSprite.mY = float(mBoard.mY);
    mShadowSprite.SetImagePtr(mShadow);
    // The same 10-pixel offset as the board's own shadows, so nothing jumps when these sprites
    // take over from the tiles.
    mShadowSprite.mX = float(mBoard.mX + 10);
    mShadowSprite.mY = float(mBoard.mY + 10);
}

void PuzzleDialog::OnShow()
{
    mMovedOnce = false;
    if (const ProgressRecord* progress = UserManager::Instance().GetProgress())
        if (progress->tipsEnabled && !progress->tipShown[TIP_PUZZLE_RULES])
            ShowTip(TIP_PUZZLE_RULES, ScreenWidth() / 2, ScreenHeight() / 2, this);
    // Counts the updates since the window was shown; CheckReward uses it as the value to be
    // judged.
    mUpdates = 0;
    SetPointerImage(Res::IMAGE_CUSTOM_POINTER);
    RestartSong0("sounds/music/puzzle.ogg");
    if (mSkipButton != nullptr)
        mSkipButton->SetVisible(true);
    if (mDoneButton != nullptr)
        mDoneButton->SetVisible(false);
}

void PuzzleDialog::OnHide()
{
    CloseOpenTip();
    // The sprite and the card hold plain pointers to the pictures, so both let go before the
    // pictures are freed.
    mPictureSprite.SetImagePtr(nullptr);
    mCard.reset();
    mPicture.reset();
    mCardBack.reset();
}

// -- The board's events --

void PuzzleDialog::OnPicked() { PlayBaseSound("puzzleselect"); }

void PuzzleDialog::OnSwapStarted()
{
    CloseOpenTip();
    // From here on a wrong pick goes through the ordinary ShowTip instead of the forced one.
    mMovedOnce = true;
    PlayBaseSound("puzzlemove");
}

void PuzzleDialog::OnWrongPick()
{
    CloseOpenTip();
    // Until the first swap the player evidently has not got the rule: explain every time.
    if (!mMovedOnce)
        ForceTip(TIP_PUZZLE_WRONG_SWAP, this);
    else
        ShowTip(TIP_PUZZLE_WRONG_SWAP, ScreenWidth() / 2, ScreenHeight() / 2, this);
    PlayBaseSound("puzzlewrong");
}

// Reached from the board and also from button 3, so it must not rely on the tiles being in order.
void PuzzleDialog::OnSolved()
{
    if (mSecretMap != nullptr)
        if (ProfileItem* entry = UserManager::Instance().FindItem(mSecretMap->recipe, LIST_RECIPES))
            entry->placed = 1;
    if (mSkipButton != nullptr)
        mSkipButton->SetVisible(false);
    if (mDoneButton != nullptr)
        mDoneButton->SetVisible(true);
    const int width = mPicture != nullptr ? mPicture->GetWidth() : 0;
    const int height = mPicture != nullptr ? mPicture->GetHeight() : 0;
    // While this effect exists, Draw shows the whole picture instead of the tiles.
    mSolveEffect = std::make_unique<ParticleSystem_t>("particles/puzzle.ini", 50);
    mSolveEffect->mInfo.appearWidth = float(width);
    mSolveEffect->mInfo.appearHeight = float(height);
    // The effect is centred on the picture: with the corner at 235 and a width of 400 it fires at
    // x 435. Without a picture it fires at the board's corner.
    mSolveEffect->FireAt(float(mBoard.mX + width / 2), float(mBoard.mY + height / 2));
    PlayBaseSound("puzzlecomplete");
}

bool PuzzleDialog::OnEffectEvent(float x, float y)
{
    (void)x;
    (void)y;
    PlayBaseSound("turnrecipe");
    return false;
}

// -- Updates --

void PuzzleDialog::MakeCard()
{
    // Without a picture no card is made. Update still goes on to kPostcard, and Draw then shows
    // the background alone.
    if (mPicture == nullptr)
        return;
    const float cx = float(mBoard.mX + mPicture->GetWidth() / 2);
    const float cy = float(mBoard.mY + mPicture->GetHeight() / 2);
    mCard = std::make_unique<ImageFlipper>(mPicture.get(), mCardBack.get(), mShadow, cx, cy, this);
}

void PuzzleDialog::Update()
{
    GameDialog::Update();
    ++mUpdates;
    mBoard.Update();
    // The effect is dropped on the same update that makes the card, so this branch is not entered
    // again for it.
    if (mSolveEffect != nullptr && mSolveEffect->IsIdle()) {
        mSolveEffect.reset();
        MakeCard();
        mState = kPostcard;
    }
    if (mCard != nullptr)
        mCard->Update();
    const ProgressRecord* progress = UserManager::Instance().GetProgress();
    // Once the stored level is 2 there is nothing left to check.
    if (progress != nullptr && progress->rewardLevels[kRewardIndex] != 2)
        CheckReward();
    // Where the application runs smooth updates itself, calling it here too would move a swap
    // twice per update.
    if (!RunsSmoothUpdates())
        UpdateSmooth(1.0f);
    Invalidate();
}

void PuzzleDialog::CheckReward()
{
    RewardCounter* counter = gGameApp != nullptr ? gGameApp->GetRewardCounter(kRewardIndex) : nullptr;
    if (counter == nullptr)
        return;
    // The counter follows the time while the puzzle is being played, but its level is judged only
    // once the postcard is up.
    counter->SetValue(mUpdates);
    // Not checked for null here: Update calls this method only when there is a progress.
    ProgressRecord* progress = UserManager::Instance().GetProgress();
    if (mState != kPostcard)
        return;
    const int level = counter->LevelOf();
    // The level must beat the stored one: with -1 stored, level 0 opens the dialog; with 1 stored,
    // level 1 does not.
    if (level < 0 || level <= progress->rewardLevels[kRewardIndex])
        return;
    counter->Reset();
    auto* rewards = new RewardDialog();
    rewards->SetRewards({{kRewardIndex, level}});
    // Its button report arrives in OnDialogButtonClicked, which closes it and gives the focus back
    // to the puzzle.
    rewards->mDialogListener = this;
    rewards->Resize(0, 0, ScreenWidth(), ScreenHeight());
    gGameApp->AddDialog(rewards);
    rewards->OnShow();
    // Under the reward dialog the puzzle still updates and is drawn, redrawn on every update.
    mWidgetFlagsMod.mAddFlags |= WIDGETFLAGS_UPDATE | WIDGETFLAGS_MARK_DIRTY | WIDGETFLAGS_DRAW;
    // Its Escape closes it, as over the board.
    gGameApp->mWidgetManager->SetFocus(rewards);
}

void PuzzleDialog::UpdateSmooth(float elapsed)
{
    if (mState != kPuzzle)
        return;
    mBoard.MoveStep(elapsed);
    if (mSolveEffect != nullptr)
        mSolveEffect->UpdateSmooth(elapsed);
}

void PuzzleDialog::Draw(Graphics* g)
{
    mBackSprite.Draw(*g, 255);
    if (mState == kPostcard) {
        if (mCard != nullptr)
            mCard->Draw(*g);
        return;
    }
    // Before the effect starts the tiles are drawn. After that the whole picture stands in their
    // place, without the black tile outlines.
    if (mSolveEffect == nullptr) {
        mBoard.Draw(*g);
        return;
    }
    mShadowSprite.Draw(*g, 255);
    mPictureSprite.Draw(*g, 255);
    mSolveEffect->Draw(*g);
}

// -- Input --

void PuzzleDialog::MouseMove(int x, int y)
{
    GameDialog::MouseMove(x, y);
    if (mState == kPuzzle)
        mBoard.Hover(x, y);
}

void PuzzleDialog::MouseDown(int x, int y, int clickCount)
{
    GameDialog::MouseDown(x, y, clickCount);
    // Past the puzzle, a press turns the card only while it is Still, so a flip under way is not
    // started over.
    if (mState == kPuzzle)
        mBoard.Click(x, y, clickCount);
    else if (mCard != nullptr && mCard->mState == ImageFlipper::Still)
        mCard->FlipBack();
}

void PuzzleDialog::MouseUp(int x, int y, int clickCount)
{
    // The board's release first: a button's click can close the window, and a tip the
    // release opened after that would stay behind it.
    if (mState == kPuzzle)
        mBoard.Release(clickCount);
    GameDialog::MouseUp(x, y, clickCount);
}

void PuzzleDialog::MouseDrag(int x, int y)
{
    GameDialog::MouseDrag(x, y);
    if (mState == kPuzzle)
        mBoard.Drag(x, y);
}

void PuzzleDialog::OnButtonClicked(int id)
{
    PlayBaseSound("MouseDown");
    // Button 3 on an unfinished puzzle takes the same path as a completed picture, recipe entry
    // included. The mSolveEffect check keeps a second click from restarting the effect.
    if (id == 3 && mSolveEffect == nullptr && mState == kPuzzle)
        OnSolved();
    mResult = id;
    // The owner closes the window on this report; its tips, which report back to it, go first.
    CloseOpenTip();
    // Kept as the last step, because the window may be closed during this call and its members
    // should not be used afterwards.
    if (mDialogListener != nullptr)
        mDialogListener->OnDialogButtonClicked(kDialogId, id);
}

void PuzzleDialog::OnDialogButtonClicked(int dialogId, int buttonId)
{
    (void)buttonId;
    if (gGameApp == nullptr)
        return;
    if (dialogId == RewardDialog::kDialogId) {
        gGameApp->CloseDialog(dialogId);
        // Raises the puzzle and takes the focus back, so keys reach it again once the reward
        // dialog is gone.
        if (mParent != nullptr)
            mParent->BringToFront(this);
        gGameApp->mWidgetManager->SetFocus(this);
    } else if (dialogId == TipWindow::kDialogId) {
        gGameApp->CloseTipWindow(false);
    }
}

} // namespace Mivo
