/*
 * Pays the player for a cleared board and then plays back the counting of that pay. The
 * constructor does everything that matters to the profile: it reads the totals, sets the widgets
 * to their values from before the board, and credits the money. From then on mPhase steers the
 * show. Update starts the goal counts once the window rests, and the callbacks OnNumberReached and
 * OnEffectDone move it on in turn, a finished count launching coins and a landed coin starting the
 * next count. Closing only starts the flight out, and works in any phase.
 */
#include "game/shell/StageCompleteDialog.h"

#include "framework/common/Strings.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/board/LevelTimer.h"
#include "game/board/RandomInRange.h"
#include "game/effects/EffectCoin.h"
#include "game/meta/MetaScreenSupport.h"
#include "game/meta/SecretMapCatalogue.h"
#include "game/meta/StageList.h"
#include "game/meta/UserManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/ResourceId.h"
#include "game/shell/Termins.h"
#include "game/shell/TipWindow.h"
#include "game/shell/UILayout.h"
#include "platform/WindowMessages.h"

#include <algorithm>
#include <cmath>

namespace Mivo {

namespace {

constexpr float kTimeBonusRate = 0.01f;
constexpr int kTipAbove = 20;
constexpr int kShopShift = 80;

// One goal category as the stage file and the layout name it.
struct CategoryInfo {
    int totalIndex; // UserManager's total index
    const char* label;
    const char* percentLabel;
    const char* barPoint;
    const char* placePoint;
    int placeCel; // column of `IMAGE_ICON_ITEMS`
    int32_t StageInfo::*goal;
    int32_t StageInfo::*price;
    // Address of the global pointer, not its value: this table is set up before the images are
    // extracted, so the picture is looked up only when BuildBars dereferences it.
    Image* const* barImage;
};

// Rows must stay in the order of Category, because every per-category array is indexed by the same
// number. The profile's total index and the icon column follow orders of their own: drink is row 1
// here, but total 0 and column 2.
const CategoryInfo kCategories[StageCompleteDialog::kCategoryCount] = {
    {2, "StuffLblValue", "PercentStuffLbl", "ProgressBarStuff", "PlaceStuff", 0, &StageInfo::stuffCount,
     &StageInfo::stuffPrice, &Res::IMAGE_PROGRESSBARSTUFF},
    {0, "DrinkLblValue", "PercentDrinkLbl", "ProgressBarDrink", "PlaceDrink", 2, &StageInfo::drinkCount,
     &StageInfo::drinkPrice, &Res::IMAGE_PROGRESSBARDRINK},
    {1, "FoodLblValue", "PercentFoodLbl", "ProgressBarFood", "PlaceFood", 1, &StageInfo::eatCount,
     &StageInfo::eatPrice, &Res::IMAGE_PROGRESSBARFOOD},
};

// The coins leave the places in this order.
constexpr StageCompleteDialog::Category kCoinOrder[] = {StageCompleteDialog::kStuff, StageCompleteDialog::kFood,
                                                       StageCompleteDialog::kDrink};

// `amount` / `price`, nothing for a price that cannot divide.
float Share(float amount, int price)
{
    return price > 0 ? amount / float(price) : 0.0f;
}

// trunc(value) for a value that may lie outside int's range, clamped into [low, high].
int TruncateWithin(float value, int low, int high)
{
    // Both limits are tested before the cast, since converting a float outside int's range is
    // undefined. The negated comparison also sends NaN to `low`.
    if (!(value > float(low)))
        return low;
    if (value >= float(high))
        return high;
    return int(value);
}

Point PointOf(const UILayout* layout, const char* name)
{
    return layout != nullptr ? layout->RequirePoint(name) : Point();
}

template <typename W>
W* WidgetOf(const UILayout* layout, const char* name)
{
    return layout != nullptr ? layout->RequireWidget<W>(name) : nullptr;
}

} // namespace

int ComputeRatingMoney(const std::array<float, StageCompleteDialog::kCategoryCount>& boardTotals,
                       const StageInfo& stage)
{
    // The shares are added before the fraction is cut. Three shares of 0.5 make 1.5 and pay 1,
    // where cutting each share first would pay nothing.
    const float money = Share(boardTotals[StageCompleteDialog::kDrink], stage.drinkPrice) +
                        Share(boardTotals[StageCompleteDialog::kFood], stage.eatPrice) +
                        Share(boardTotals[StageCompleteDialog::kStuff], stage.stuffPrice);
    return TruncateWithin(money, 0, 1 << 30);
}

std::array<float, StageCompleteDialog::kCategoryCount> CurrentBoardTotals()
{
    UserManager& users = UserManager::Instance();
    std::array<float, StageCompleteDialog::kCategoryCount> totals{};
    for (int i = 0; i < StageCompleteDialog::kCategoryCount; ++i)
        totals[size_t(i)] = users.GetBoardTotal(kCategories[i].totalIndex);
    return totals;
}

LevelEarnings ComputeLevelEarnings(const StageInfo* stage, const LevelTimer* timer)
{
    const StageInfo defaults;
    LevelEarnings earnings;
    earnings.ratingMoney = ComputeRatingMoney(CurrentBoardTotals(), stage != nullptr ? *stage : defaults);
    // With Total 9000 and Current 2950, 6050 is left, which gives 60.5 and pays 60. Less than 100
    // left pays nothing, and a clock past its total is held at 0.
    if (timer != nullptr)
        earnings.timeBonus = TruncateWithin((timer->Total - timer->Current) * kTimeBonusRate, 0, 1 << 30);
    return earnings;
}

void CreditLevelEarnings(const LevelEarnings& earnings)
{
    UserManager& users = UserManager::Instance();
    users.AddMoney(earnings.ratingMoney);
    if (earnings.timeBonus > 0)
        users.AddMoney(earnings.timeBonus);
}

int GoalPercent(float value, float goal)
{
    if (goal <= 0)
        return 100;
    // A value of 2 toward a goal of 3 shows 66, not 67, so 100 appears only when the goal is
    // really met.
    return TruncateWithin(value / goal * 100.0f, 0, 100);
}

StageCompleteDialog::StageCompleteDialog(const std::string& layoutPath, const StageCompleteRecord& record,
                                         const StageInfo* stage, const StageCompleteBoard& board)
    : FlyWindow(layoutPath, 0, true), mBoard(board)
{
    mOkButton = WidgetOf<Widget>(mLayout.get(), "Ok");
    mShopButton = WidgetOf<Widget>(mLayout.get(), "Shop");
    // Has to come before the labels and bars are built: their steps and the bars' starting values
    // are worked out from these totals.
    ReadTotals();
    BuildLabels(record);
    BuildBars(stage);
    BuildSprites();
    CreditMoney(stage);
    const ProgressRecord* progress = UserManager::Instance().GetProgress();
    if (progress != nullptr && !progress->IsShopIntroduced() && mShopButton != nullptr) {
        // The first completion can only be left through the shop.
        mShopButton->Move((mWidth - mShopButton->mWidth) / 2 - kShopShift, mShopButton->mY);
        if (mOkButton != nullptr)
            mOkButton->SetVisible(false);
    }
}

StageCompleteDialog::~StageCompleteDialog()
{
    // A tip still open would report to a window that is gone.
    if (gGameApp != nullptr) {
        Dialog* tip = gGameApp->FindDialog(TipWindow::kDialogId);
        // Another owner's tip can be open under the same dialog id, so only one that reports to
        // this window is closed.
        if (tip != nullptr && tip->mDialogListener == this)
            gGameApp->CloseTipWindow(false);
    }
    if (ProgressRecord* progress = UserManager::Instance().GetProgress()) {
        progress->SetShopIntroduced(true);
        progress->SetShopFollowUp(true);
    }
}

void StageCompleteDialog::ReadTotals()
{
    UserManager& users = UserManager::Instance();
    mBoardTotals = CurrentBoardTotals();
    for (int i = 0; i < kCategoryCount; ++i)
        mStageTotals[size_t(i)] = users.GetStageTotal(kCategories[i].totalIndex);
}

void StageCompleteDialog::BuildLabels(const StageCompleteRecord& record)
{
    mMoneyLabel = WidgetOf<NumberLabel>(mLayout.get(), "MoneyLblValue");
    if (mMoneyLabel != nullptr) {
        // Starts from the money before this board, as handed in by the caller. The profile's own
        // figure may already include the earnings, and the count would then begin too high.
        mMoneyLabel->SetValue(record.money, true);
        mMoneyLabel->mArrivalListener = this;
    }
    for (int i = 0; i < kCategoryCount; ++i) {
        NumberLabel* label = WidgetOf<NumberLabel>(mLayout.get(), kCategories[i].label);
        mGoalLabels[size_t(i)] = label;
        mPercentLabels[size_t(i)] = WidgetOf<ButtonWidget>(mLayout.get(), kCategories[i].percentLabel);
        if (label == nullptr)
            continue;
        // A board total of 300 gives a step of 2, so large and small totals finish together after
        // 150 updates.
        label->mStep = mBoardTotals[size_t(i)] / kCountUpdates;
        label->SetValue(0, true);
        label->mArrivalListener = this;
    }
    mPostcardLabel = WidgetOf<ButtonWidget>(mLayout.get(), "PostcardLbl");
    if (mPostcardLabel != nullptr) {
        const SecretMapCatalogue& maps = SecretMapCatalogue::Instance();
        // An empty catalogue is never asked for a map; the label then shows 0 pieces to collect.
        const int pieces = maps.Count() > 0 ? int(maps.Get(record.secretMapIndex).parts.size()) : 0;
        mPostcardLabel->mLabel = FormatWString(L"%d/%d", record.postcards, pieces);
    }
}

void StageCompleteDialog::BuildBars(const StageInfo* stage)
{
    const StageInfo defaults;
    const StageInfo& info = stage != nullptr ? *stage : defaults;
    for (int i = 0; i < kCategoryCount; ++i) {
        const CategoryInfo& category = kCategories[i];
        BarSegment& bar = mBars[size_t(i)];
        const float goal = float(info.*category.goal);
        bar.Vertical = false;
        bar.Maximum = goal;
        // The stage total already contains this board, so the bar starts where it stood before.
        // With a goal of 1000, a stage total of 1200 and 300 from this board, it starts at 1000 -
        // 300 = 700.
        bar.SetValue(std::min(goal, mStageTotals[size_t(i)]) - mBoardTotals[size_t(i)], true);
        bar.Step = mBoardTotals[size_t(i)] / kCountUpdates;
        bar.SetImage(*category.barImage, Rect());
        const Point at = PointOf(mLayout.get(), category.barPoint);
        bar.X = float(at.mX);
        bar.Y = float(at.mY);
        Sprite& back = mBarBacks[size_t(i)];
        back.SetImagePtr(Res::IMAGE_PROGRESSBARBACK);
        back.mX = bar.X;
        back.mY = bar.Y;
    }
}

void StageCompleteDialog::BuildSprites()
{
    auto place = [this](Sprite& sprite, Image* image, const char* point) {
        sprite.SetImagePtr(image);
        sprite.mCentred = true;
        const Point at = PointOf(mLayout.get(), point);
        sprite.mX = float(at.mX);
        sprite.mY = float(at.mY);
    };
    place(mMoneyIcon, Res::IMAGE_ICON_MONEY, "MoneyPrev");
    place(mPostcardIcon, Res::IMAGE_ICON_POSTCARD, "PoscardPrev");
    for (int i = 0; i < kCategoryCount; ++i) {
        Sprite& sprite = mPlaces[size_t(i)];
        place(sprite, Res::IMAGE_ICON_ITEMS, kCategories[i].placePoint);
        if (Res::IMAGE_ICON_ITEMS != nullptr)
            sprite.mSourceRect = Res::IMAGE_ICON_ITEMS->GetCellRect(kCategories[i].placeCel, 0);
    }
    // Copied from the money icon, which therefore has to be placed first.
    mCoinTarget = Point(int(mMoneyIcon.mX), int(mMoneyIcon.mY));
}

void StageCompleteDialog::CreditMoney(const StageInfo* stage)
{
    const LevelEarnings earnings = mBoard.credited ? *mBoard.credited : ComputeLevelEarnings(stage, mBoard.timer);
    // The amounts are kept even when the board has paid them, because the counting phases and the
    // time bonus test read them from here.
    mRatingMoney = earnings.ratingMoney;
    mTimeBonus = earnings.timeBonus;
    if (mBoard.credited)
        return;
    // Both amounts are in the profile before any counting starts, so closing the window early
    // costs the player nothing. It also means GetMoney gives the final sum when OnNumberReached
    // reads it at the end.
    CreditLevelEarnings(earnings);
    UserManager::Instance().Save();
}

void StageCompleteDialog::SetShopButton(bool shown)
{
    // Passing true changes nothing; it does not bring back a button hidden by an earlier call.
    if (shown || mShopButton == nullptr)
        return;
    mShopButton->SetVisible(false);
    if (mOkButton != nullptr) {
        // Without the shop, Ok is the way out, also on a first completion.
        mOkButton->SetVisible(true);
        mOkButton->Move((mWidth - mOkButton->mWidth) / 2 - kShopShift, mOkButton->mY);
    }
}

void StageCompleteDialog::Update()
{
    FlyWindow::Update();
    // Checked after the base class has moved the window, so counting starts in the very update in
    // which it arrives. The phase test keeps it from starting again while the window rests.
    if (mState == kResting && mPhase == kFlyingIn)
        StartCounting();
    // Bars keep moving in all later phases, since the coins may start before every bar has reached
    // its end.
    if (mPhase >= kGoalsCounting) {
        for (BarSegment& bar : mBars)
            bar.Update();
        UpdatePercents();
    }
    // The window drives the board's clock itself in this phase only, with the step set by
    // OnRatingMoneyCounted.
    if (mPhase == kTimeBonus && mBoard.timer != nullptr)
        mBoard.timer->Update();
    ++mCounter;
    mEffects.Update();
}

void StageCompleteDialog::StartCounting()
{
    mPhase = kGoalsCounting;
    for (int i = 0; i < kCategoryCount; ++i) {
        if (NumberLabel* label = mGoalLabels[size_t(i)])
            label->SetValue(TruncateWithin(mBoardTotals[size_t(i)], 0, 1 << 30), false);
        // The full stage total is the target here, even above the goal; GoalPercent holds the
        // shown figure at 100.
        mBars[size_t(i)].SetValue(mStageTotals[size_t(i)], false);
    }
}

void StageCompleteDialog::UpdatePercents()
{
    const std::wstring format = Termins::Instance().Lookup("StageComplete");
    for (int i = 0; i < kCategoryCount; ++i) {
        ButtonWidget* label = mPercentLabels[size_t(i)];
        if (label == nullptr)
            continue;
        const BarSegment& bar = mBars[size_t(i)];
        // Taken from the bar's moving value rather than the final total, so the figure climbs
        // along with the bar.
        label->mLabel = FillField(format, L'd', std::to_wstring(GoalPercent(bar.Value, bar.Maximum)));
        label->Invalidate();
    }
}

void StageCompleteDialog::UpdateSmooth(float elapsed)
{
    FlyWindow::UpdateSmooth(elapsed);
    mEffects.UpdateSmooth(elapsed);
}

void StageCompleteDialog::OnNumberReached(NumberLabel* label)
{
    // The first goal label to arrive moves the phase on, so the other two find it changed and do
    // not launch more coins. The money label arrives twice, for the rating money and for the
    // bonus, and the phase tells the two apart.
    if (mPhase == kGoalsCounting && label != mMoneyLabel)
        StartCoins();
    else if (mPhase == kRatingMoney && label == mMoneyLabel)
        OnRatingMoneyCounted();
    else if (mPhase == kTimeBonus && label == mMoneyLabel) {
        // The cast gives null both for a missing label and for another kind of widget; the
        // sequence still finishes.
        if (auto* money = dynamic_cast<ButtonWidget*>(mBoard.moneyLabel)) {
            money->mLabel = FormatWString(L"%d", UserManager::Instance().GetMoney());
            money->Invalidate();
        }
        mPhase = kDone;
    }
}

void StageCompleteDialog::StartCoins()
{
    PlayBaseSound("levelcompletestuffrating");
    mCounter = 0;
    for (Category category : kCoinOrder) {
        const Sprite& place = mPlaces[size_t(category)];
        const int coins = RandomInRange(1, 3);
        // Each of the three effects reports to this window when it ends, and OnEffectDone acts on
        // the first.
        mEffects.Add(new EffectCoin(int(place.mX), int(place.mY), mCoinTarget.mX, mCoinTarget.mY, coins, this));
    }
    mPhase = kCoinsFlying;
}

void StageCompleteDialog::OnRatingMoneyCounted()
{
    const Sprite& back = mBarBacks[kFood];
    // Uses the part of the picture that is drawn, or the whole picture when no part is set. Half
    // of this width puts the tip over the middle of the bar, whose mX is its left edge.
    const int backWidth = back.mSourceRect.mWidth != 0 ? back.mSourceRect.mWidth
                                                       : (back.mImage != nullptr ? back.mImage->GetWidth() : 0);
    ShowTip(TIP_LEVEL_COMPLETE1, int(back.mX) + backWidth / 2, int(back.mY) - kTipAbove);
    if (mTimeBonus <= 0) {
        mPhase = kDone;
        return;
    }
    mCounter = 0;
    mPhase = kTimeBonus;
    // The clock's position is in screen coordinates while effects are drawn in the window's, so
    // the window's corner is subtracted. A clock at x 900 and a window at x 200 start the coin at
    // 700.
    mEffects.Add(new EffectCoin(mBoard.clock.mX - mX, mBoard.clock.mY - mY, mCoinTarget.mX, mCoinTarget.mY, 1,
                                       this));
    // The bonus is a hundredth of the time left, so a step of that size uses the time up in about
    // 100 steps: 6050 left at 60 a step takes 101.
    if (mBoard.timer != nullptr)
        mBoard.timer->Step = float(mTimeBonus);
    PlayBaseSound("levelcompletetimebonus");
}

bool StageCompleteDialog::OnEffectDone()
{
    // The callback does not say which effect ended, so the phase decides what to count. Once the
    // first coin has set kRatingMoney, another one landing in that phase changes nothing.
    if (mPhase == kCoinsFlying) {
        mPhase = kRatingMoney;
        CountMoney(mRatingMoney);
    } else if (mPhase == kTimeBonus) {
        CountMoney(mTimeBonus);
    }
    return false;
}

void StageCompleteDialog::CountMoney(int amount)
{
    if (mMoneyLabel == nullptr)
        return;
    mMoneyLabel->mStep = float(amount) / kCountUpdates;
    // The label's current value is a float and may carry a fraction from its steps, so it is cut
    // to a whole number before adding. From 500, an amount of 60 gives a target of 560 at 0.4 an
    // update.
    mMoneyLabel->SetValue(int(std::trunc(mMoneyLabel->mCurrent)) + amount, false);
}

void StageCompleteDialog::ShowTip(int tipId, int x, int y)
{
    // The qualifier is needed because this member hides the free function of the same name. Adding
    // the window's position turns its coordinates into the screen's. Passing `this` as the
    // listener is what the destructor later checks for.
    Mivo::ShowTip(tipId, x + mX, y + mY, this);
}

void StageCompleteDialog::OnDialogButtonClicked(int dialogId, int buttonId)
{
    (void)buttonId;
    if (gGameApp == nullptr)
        return;
    // Read before the tip is closed, because afterwards there is no open tip to ask for its id.
    const bool followUp = dialogId == TipWindow::kDialogId && gGameApp->GetOpenTipId() == TIP_LEVEL_COMPLETE1;
    gGameApp->CloseTipWindow(false);
    if (followUp && mShopButton != nullptr)
        ShowTip(TIP_LEVEL_COMPLETE2, mShopButton->mX + mShopButton->mWidth / 2, mShopButton->mY);
}

void StageCompleteDialog::OnButtonClicked(int id)
{
    PlayBaseSound("MouseDown");
    if (id == kOkButton || id == kShopButton)
        Close(id == kShopButton);
}

void StageCompleteDialog::KeyUp(int keyCode)
{
    FlyWindow::KeyUp(keyCode);
    if (keyCode == platform::VK_ESCAPE || keyCode == platform::VK_RETURN)
        Close(false);
}

void StageCompleteDialog::Close(bool shop)
{
    if (shop) {
        // Only the way to the shop closes the tip at once; on the other ways out an open tip stays
        // until the destructor closes it.
        if (gGameApp != nullptr)
            gGameApp->CloseTipWindow(false);
        // Nothing here sets this back to false, so pressing Escape after "Shop" while the window
        // flies out keeps the choice.
        mShopChosen = true;
    }
    mPendingResult = 1;
    mState = kFlyingOut;
}

void StageCompleteDialog::Draw(Graphics* g)
{
    g->PushState();
    // Coins and the clock's coin may run past the window's right and bottom edges.
    const int screenWidth = gGameApp != nullptr ? gGameApp->mWidth : 1024;
    const int screenHeight = gGameApp != nullptr ? gGameApp->mHeight : 768;
    g->SetClipRect(Rect(0, 0, screenWidth, screenHeight));
    // Drawing runs from back to front: the dialog, the bar backs, the bars on top of them, the
    // icons, and the coins last so that they pass over everything.
    Dialog::Draw(g);
    for (Sprite& back : mBarBacks)
        back.Draw(*g, 255);
    for (BarSegment& bar : mBars)
        bar.Draw(*g);
    mMoneyIcon.Draw(*g, 255);
    mPostcardIcon.Draw(*g, 255);
    for (Sprite& place : mPlaces)
        place.Draw(*g, 255);
    mEffects.Draw(*g);
    g->PopState();
}

} // namespace Mivo
