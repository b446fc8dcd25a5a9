// The level-complete dialog on the loaded game: the money credited when it is built, its
// phases with and without time left, the bars and their percentages, and the buttons of a
// first and a later completion.
#include "game/shell/StageCompleteDialog.h"

#include "framework/common/Strings.h"
#include "game/board/LevelTimer.h"
#include "game/meta/MetaScreenSupport.h"
#include "game/meta/StageList.h"
#include "game/meta/UserManager.h"
#include "game/shell/EditDialog.h"
#include "game/shell/TipWindow.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/game/shell/FixedStepGameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Mivo::test {
namespace {

// The profile's total indices.
constexpr int kDrink = 0;
constexpr int kFood = 1;
constexpr int kStuff = 2;

class StageCompleteDialogTest : public FixedStepGameFixture {
protected:
    void SetUp() override
    {
        FixedStepGameFixture::SetUp();
        ASSERT_NE(mLoaded, nullptr);
        EditDialog::AddUser(L"Ann");
        SetSoundObserver([this](const std::string& name) { mSounds.push_back(name); });
        mTimer.Total = 30000;
        mTimer.Start(false, false);
        mBoard.timer = &mTimer;
        mBoard.clock = Point(88, 84);
        mBoard.moneyLabel = &mBoardMoney;
    }
    void TearDown() override { SetSoundObserver(nullptr); }

    // This board's totals; `earlier` was scored on the stage's earlier boards.
    static void Score(float drink, float food, float stuff, float earlier = 0)
    {
        UserManager& users = UserManager::Instance();
        users.ResetStageGoalTotals();
        for (int category : {kDrink, kFood, kStuff})
            users.AddStageBoardTotal(category, earlier);
        users.ResetBoardTotals();
        users.AddStageBoardTotal(kDrink, drink);
        users.AddStageBoardTotal(kFood, food);
        users.AddStageBoardTotal(kStuff, stuff);
    }
    // With the player's money before the board, as the board hands it in.
    std::unique_ptr<StageCompleteDialog> Make()
    {
        const StageCompleteRecord record{UserManager::Instance().GetMoney(), 0, 2};
        return std::make_unique<StageCompleteDialog>("UI/LevelComplete.txt", record, &mStage, mBoard);
    }
    // One update of the window, then of its number labels, in the widget tree's order.
    static void Step(StageCompleteDialog& dialog)
    {
        dialog.Update();
        dialog.mMoneyLabel->Update();
        for (NumberLabel* label : dialog.mGoalLabels)
            label->Update();
    }
    int Heard(const std::string& name) const { return int(std::count(mSounds.begin(), mSounds.end(), name)); }

    StageInfo mStage;
    LevelTimer mTimer;
    NumberLabel mBoardMoney{0, nullptr};
    StageCompleteBoard mBoard;
    std::vector<std::string> mSounds;
};

TEST_F(StageCompleteDialogTest, BuildingItCreditsTheRatingMoneyAndTheTimeLeft)
{
    const struct {
        float drink, food, stuff;
        int drinkPrice, eatPrice, stuffPrice;
        float timeUsed; // of 30000
        int rating, bonus;
    } cases[] = {
        {150, 100, 50, 5, 5, 5, 15000, 60, 150},
        {7, 7, 7, 5, 5, 5, 30000, 4, 0},       // 1.4 x 3 = 4.2; no time left
        {7, 7, 7, 5, 5, 5, 29999, 4, 0},       // 0.01 of a coin is nothing
        {100, 100, 100, 0, 5, 0, 31000, 20, 0}, // a price of 0 adds nothing; time over is no bonus
        {1, 0, 0, 3, 3, 3, 0, 0, 300},
    };
    for (const auto& c : cases) {
        Score(c.drink, c.food, c.stuff);
        mStage.drinkPrice = c.drinkPrice;
        mStage.eatPrice = c.eatPrice;
        mStage.stuffPrice = c.stuffPrice;
        mTimer.Current = c.timeUsed;
        UserManager::Instance().GetProgress()->money = 500;
        auto dialog = Make();
        EXPECT_EQ(dialog->mRatingMoney, c.rating) << c.drink << " " << c.drinkPrice;
        EXPECT_EQ(dialog->mTimeBonus, c.bonus) << c.timeUsed;
        EXPECT_EQ(UserManager::Instance().GetMoney(), 500 + c.rating + c.bonus);
    }
    // Saved at once: the player's file read back holds the new money.
    UserManager::Instance().LoadCurrentUser();
    EXPECT_EQ(UserManager::Instance().GetMoney(), 500 + 300);
}

// The board credited the level's money with a win whose end waited for the secret window:
// the window shows those figures, counts the money up from the money before the board to the
// player's money, and pays nothing again, also when the board's clock or totals would now
// say otherwise.
TEST_F(StageCompleteDialogTest, MoneyTheBoardCreditedIsCountedUpAndNotPaidAgain)
{
    Score(150, 100, 50);
    mStage.drinkPrice = mStage.eatPrice = mStage.stuffPrice = 5;
    mTimer.Current = 15000;
    UserManager::Instance().GetProgress()->money = 500;
    const LevelEarnings earnings = ComputeLevelEarnings(&mStage, &mTimer);
    EXPECT_EQ(earnings.ratingMoney, 60);
    EXPECT_EQ(earnings.timeBonus, 150);
    CreditLevelEarnings(earnings);
    EXPECT_EQ(UserManager::Instance().GetMoney(), 710);

    mTimer.Current = 20000;
    mBoard.credited = earnings;
    const StageCompleteRecord record{500, 0, 2};
    auto dialog = std::make_unique<StageCompleteDialog>("UI/LevelComplete.txt", record, &mStage, mBoard);
    EXPECT_EQ(dialog->mRatingMoney, 60);
    EXPECT_EQ(dialog->mTimeBonus, 150);
    EXPECT_EQ(UserManager::Instance().GetMoney(), 710) << "paid once";
    EXPECT_EQ(dialog->mMoneyLabel->mLabel, GroupThousands(500));
    for (int update = 0; update < 2000 && dialog->mPhase != StageCompleteDialog::kDone; ++update)
        Step(*dialog);
    ASSERT_EQ(dialog->mPhase, StageCompleteDialog::kDone);
    EXPECT_EQ(dialog->mMoneyLabel->mLabel, GroupThousands(710));
    EXPECT_EQ(mBoardMoney.mLabel, L"710");
    EXPECT_EQ(UserManager::Instance().GetMoney(), 710);
}

TEST_F(StageCompleteDialogTest, PhasesRunFromTheArrivalToTheEndWithCoinsSoundsAndTips)
{
    const struct {
        const char* name;
        float total; // on each category
        float timeUsed;
        std::vector<int> phases;
    } cases[] = {
        {"time left", 90, 15000, {0, 1, 2, 3, 4, 5}},
        {"no time left", 90, 30000, {0, 1, 2, 3, 5}},
        {"nothing scored", 0, 15000, {0, 1}},
    };
    for (const auto& c : cases) {
        UserManager::Instance().GetProgress()->tipShown = {};
        Score(c.total, c.total, c.total);
        mTimer.Current = c.timeUsed;
        mSounds.clear();
        const int moneyBefore = UserManager::Instance().GetMoney();
        auto dialog = Make();
        const int money = UserManager::Instance().GetMoney();
        std::vector<int> phases{dialog->mPhase};
        size_t mostEffects = 0;
        int tipAt = -1;
        for (int update = 0; update < 2000; ++update) {
            const int before = dialog->mPhase;
            Step(*dialog);
            mostEffects = std::max(mostEffects, dialog->mEffects.GetCount());
            if (dialog->mPhase == before)
                continue;
            phases.push_back(dialog->mPhase);
            if (before == StageCompleteDialog::kRatingMoney)
                tipAt = mLoaded->GetOpenTipId();
        }
        EXPECT_EQ(phases, c.phases) << c.name;
        const bool timeLeft = c.timeUsed < 30000;
        const bool scored = c.total > 0;
        EXPECT_EQ(Heard("levelcompletestuffrating"), scored ? 1 : 0) << c.name;
        EXPECT_EQ(Heard("levelcompletetimebonus"), scored && timeLeft ? 1 : 0) << c.name;
        EXPECT_EQ(mostEffects, scored ? 3u : 0u) << "three coin effects, then the clock's alone: " << c.name;
        if (!scored) {
            EXPECT_EQ(dialog->mMoneyLabel->mLabel, GroupThousands(moneyBefore)) << "the money does not count";
            continue;
        }
        EXPECT_EQ(tipAt, TIP_LEVEL_COMPLETE1) << c.name;
        EXPECT_EQ(dialog->mMoneyLabel->mLabel, GroupThousands(money)) << c.name;
        EXPECT_EQ(mBoardMoney.mLabel, timeLeft ? std::to_wstring(money) : L"") << c.name;
        EXPECT_EQ(mTimer.Current, 30000) << "the clock has run out: " << c.name;
        // The tip's Ok is followed by the second tip, at the Shop button.
        dialog->OnDialogButtonClicked(TipWindow::kDialogId, 1);
        EXPECT_EQ(mLoaded->GetOpenTipId(), TIP_LEVEL_COMPLETE2) << c.name;
        dialog->OnDialogButtonClicked(TipWindow::kDialogId, 1);
        EXPECT_FALSE(mLoaded->IsTipWindowOpen()) << c.name;
        mBoardMoney.mLabel.clear();
    }
}

TEST_F(StageCompleteDialogTest, ABarPastItsGoalStartsAtGoalLessTheBoardAndStopsShowing100Percent)
{
    // Goals 100; 80 of each earlier on the stage, 50 on this board: stage total 130.
    Score(50, 50, 50, 80);
    auto dialog = Make();
    const BarSegment& stuff = dialog->mBars[StageCompleteDialog::kStuff];
    EXPECT_FALSE(stuff.Vertical);
    EXPECT_EQ(stuff.Maximum, 100);
    EXPECT_EQ(stuff.Value, 50) << "goal - board total";
    EXPECT_FLOAT_EQ(stuff.Step, 50.0f / 150);
    ButtonWidget* percent = dialog->mPercentLabels[StageCompleteDialog::kStuff];
    std::vector<std::wstring> shown;
    for (int update = 0; update < 300; ++update) {
        Step(*dialog);
        if (dialog->mPhase >= StageCompleteDialog::kGoalsCounting && (shown.empty() || shown.back() != percent->mLabel))
            shown.push_back(percent->mLabel);
    }
    EXPECT_EQ(stuff.Value, 130) << "the bar counts to the stage total";
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], L"50%") << "\"%d%%\" filled literally";
    EXPECT_EQ(shown.back(), L"100%");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), L"100%"), 1);
}

TEST(StageCompletePercentTest, PercentOfAGoalIsTruncatedWithin0And100)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float value, goal;
        int percent;
    } cases[] = {{57.9f, 100, 57}, {130, 100, 100}, {5, 0, 100}, {0, 0, 100}, {-20, 100, 0},
                 {1e30f, 1e-30f, 100}, {nan, 100, 0}, {99.99f, 100, 99}};
    for (const auto& c : cases)
        EXPECT_EQ(GoalPercent(c.value, c.goal), c.percent) << c.value << " of " << c.goal;
}

TEST_F(StageCompleteDialogTest, TheFirstCompletionLeavesOnlyThroughTheShopLaterOnesShowOk)
{
    Score(10, 10, 10);
    ReportLog log;
    {
        auto dialog = Make();
        dialog->mDialogListener = &log;
        EXPECT_FALSE(dialog->mOkButton->mVisible);
        EXPECT_TRUE(dialog->mShopButton->mVisible);
        EXPECT_EQ(dialog->mShopButton->mX, (dialog->mWidth - dialog->mShopButton->mWidth) / 2 - 80);
        dialog->KeyUp(27);
        for (int update = 0; update < 300 && log.mReports.empty(); ++update)
            dialog->Update();
        EXPECT_EQ(log.mReports, std::vector<std::string>{"15:1"});
        EXPECT_FALSE(dialog->mShopChosen);
        EXPECT_FALSE(UserManager::Instance().GetProgress()->IsShopIntroduced()) << "until the window goes";
    }
    EXPECT_TRUE(UserManager::Instance().GetProgress()->IsShopIntroduced());

    auto later = Make();
    EXPECT_TRUE(later->mOkButton->mVisible);
    EXPECT_TRUE(later->mShopButton->mVisible);
    const int okX = later->mOkButton->mX;
    EXPECT_NE(okX, (later->mWidth - later->mOkButton->mWidth) / 2 - 80);
    later->OnButtonClicked(StageCompleteDialog::kShopButton);
    EXPECT_TRUE(later->mShopChosen);
    EXPECT_EQ(later->mPendingResult, 1);
    EXPECT_EQ(later->mState, FlyWindow::kFlyingOut);

    // Without the shop Ok is the way out, 80 pixels left of the middle, also on a first
    // completion.
    UserManager::Instance().GetProgress()->SetShopIntroduced(false);
    auto withoutShop = Make();
    withoutShop->SetShopButton(false);
    EXPECT_FALSE(withoutShop->mShopButton->mVisible);
    EXPECT_TRUE(withoutShop->mOkButton->mVisible);
    EXPECT_EQ(withoutShop->mOkButton->mX, (withoutShop->mWidth - withoutShop->mOkButton->mWidth) / 2 - 80);
}

} // namespace
} // namespace Mivo::test
