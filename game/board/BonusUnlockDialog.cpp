/*
 * Shows a bonus in a window and replays its charged show. `SetBonus` takes the bonus and primes
 * it, `Update` counts the wait and then steps it, priming it again each period, and `Draw` paints
 * window, text and bonus in that order. One counter serves both the wait and the period. Closing
 * only changes the window's state; the show keeps running during the flight.
 */
#include "game/board/BonusUnlockDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/board/Bonus.h"
#include "game/shell/GameApp.h"
#include "game/shell/Termins.h"
#include "game/shell/UILayout.h"
#include "platform/WindowMessages.h"

namespace Mivo {

namespace {

constexpr int kMessageLineSpacing = 20;

} // namespace

BonusUnlockDialog::BonusUnlockDialog() : FlyWindow("UI/BonusUnlock.txt", 0, true)
{
    mIsModal = true;
    // The widget stays in use although hidden: `Draw` takes the font, colour, rectangle and text
    // from it.
    mMessage = mLayout->GetWidget("Message");
    // The text wraps over several lines, which a label cannot: the window draws it.
    if (mMessage != nullptr)
        mMessage->SetVisible(false);
}

BonusUnlockDialog::~BonusUnlockDialog() = default;

void BonusUnlockDialog::SetBonus(std::unique_ptr<Bonus> bonus)
{
    mBonus = std::move(bonus);
    if (!mBonus)
        return;
    if (const Rect* place = mLayout->GetRect("BonusXY")) {
        mBonus->mX = float(place->mX);
        mBonus->mY = float(place->mY);
    }
    mBonus->FitCelsToIcon();
    mBonus->mListener = nullptr;
    mBonus->mBlinkEnabled = false;
    Prime();
    if (auto* label = dynamic_cast<ButtonWidget*>(mMessage))
        label->mLabel = Termins::Instance().Lookup(mBonus->mName + "Hint");
}

// Needs a bonus; both callers test for null first.
void BonusUnlockDialog::Prime()
{
    mBonus->mPercent = 99;
    mBonus->mCharge = mBonus->mRequiredCharge;
    mBonus->mAvailable = true;
    mBonus->mState = BONUS_CHARGING;
}

void BonusUnlockDialog::Update()
{
    FlyWindow::Update();
    // The 50th resting update starts the show and then counts once more below, leaving the counter
    // at 51. The first repeat therefore comes 449 updates later, and the following ones 500 apart.
    if (mState == kResting && mDemoStarted == 0 && ++mDemoCounter >= kDemoDelay)
        mDemoStarted = 1;
    if (mDemoStarted <= 0 || !mBonus)
        return;
    if (++mDemoCounter >= kDemoPeriod) {
        mDemoCounter = 0;
        Prime();
    }
    mBonus->Update();
}

void BonusUnlockDialog::UpdateSmooth(float elapsed)
{
    FlyWindow::UpdateSmooth(elapsed);
    if (mDemoStarted > 0 && mBonus)
        mBonus->UpdateSmooth(elapsed);
}

void BonusUnlockDialog::Draw(Graphics* g)
{
    g->PushState();
    FlyWindow::Draw(g);
    if (auto* label = dynamic_cast<ButtonWidget*>(mMessage)) {
        g->SetFont(label->mFont);
        g->SetColor(label->GetColor(0));
        DrawWrappedText(g, label->GetRect(), label->mLabel, kMessageLineSpacing, 0);
    }
    // A clip left by the window's drawing would cut off whatever part of the show reaches outside
    // it.
    g->ClearClipRect();
    if (mBonus)
        mBonus->Draw(*g);
    g->PopState();
}

void BonusUnlockDialog::KeyUp(int keyCode)
{
    if (keyCode == platform::VK_ESCAPE || keyCode == platform::VK_RETURN)
        OnButtonClicked(kCloseButton);
}

void BonusUnlockDialog::OnButtonClicked(int id)
{
    if (gGameApp != nullptr)
        gGameApp->PlaySoundByName("MouseDown", true);
    if (id != kCloseButton)
        return;
    // `Update` only asks whether `mDemoStarted` is above 0, so closing during the initial wait
    // starts the show at once.
    mState = kFlyingOut;
    mPendingResult = kCloseButton;
    // The show goes on while the window flies out.
    mDemoStarted = 5;
}

} // namespace Mivo
