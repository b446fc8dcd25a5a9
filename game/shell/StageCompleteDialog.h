#pragma once
// The window that flies in over the board when a board has been cleared. It counts up what
// the board earned: the stuff, drink and food scored on it, the stage's bars toward their
// goals, then the money for the amounts scored and for the time left, with coins flying to
// the money icon, two sounds and two tips. The money is credited to the player and saved as
// soon as the window is built, unless the board credited it already (with a win whose end
// waited for another window); the counting only shows it. "Ok", "Shop", Escape or Enter
// close it with result 1; the board then reads `mShopChosen`.
//
// Layout "UI/LevelComplete.txt" (dialog id 15): buttons "Ok" (1) and "Shop" (2); number
// labels "MoneyLblValue", "StuffLblValue", "DrinkLblValue", "FoodLblValue"; links
// "PostcardLbl", "PercentStuffLbl", "PercentDrinkLbl", "PercentFoodLbl"; points "MoneyPrev"
// (the coins' target and the money icon), "PoscardPrev", "PlaceStuff", "PlaceDrink",
// "PlaceFood", "ProgressBarStuff", "ProgressBarDrink", "ProgressBarFood".
//
// Phases, counted from the window's arrival:
//
//   0 flying in      on arrival: the goal labels count to the board's totals, the bars to
//                    the stage's totals, 150 updates each                           -> 1
//   1 goal labels    the first label arrives: "levelcompletestuffrating", one coin
//                    effect from each place to the money icon                       -> 2
//   2 coins          the first coin effect ends: the money counts the rating money  -> 3
//   3 rating money   the money arrives: tip 17 over the food bar; with time left a
//                    coin from the board's clock, whose step becomes the time bonus
//                    so that it runs out, and "levelcompletetimebonus"         -> 4, else 5
//   4 time bonus     the coin ends: the money counts the time bonus; when it arrives
//                    the board's money label shows the player's money               -> 5
//   5 done           until the player closes the window
//
// A goal label with a board total of 0 has nothing to count and never arrives, so with
// all three at 0 the sequence stays in phase 1 (the money is credited all the same).
//
// The first completion of a player shows only "Shop", 80 pixels left of the middle; the
// window's destruction marks the shop as introduced, so later ones show "Ok" as well
// (unless the board hides "Shop" with `SetShopButton`).
//
// Ownership: the window owns its sprites, bars, coin effects and layout; the stage, the
// board's clock and money label are borrowed and must outlive it. Main thread only.

#include "framework/graphics/Point.h"
#include "game/board/BarSegment.h"
#include "game/effects/EffectList.h"
#include "game/effects/EffectListener.h"
#include "game/effects/Sprite.h"
#include "game/shell/FlyWindow.h"
#include "game/shell/NumberLabel.h"

#include <array>
#include <optional>
#include <string>

namespace Mivo {

class ButtonWidget;
class LevelTimer;
struct StageInfo;

// What the board tells the window of the player's state before this board.
struct StageCompleteRecord {
    int money = 0;          // the money before this board
    int secretMapIndex = 0; // the secret map whose pieces are being collected
    int postcards = 0;      // its pieces found so far
};

// The money a cleared board earns: for the amounts scored on it, and for the time left.
struct LevelEarnings {
    int ratingMoney = 0;
    int timeBonus = 0;
};

// The parts of the board the window drives; each may be null (then it is left alone and
// there is no time bonus).
struct StageCompleteBoard {
    LevelTimer* timer = nullptr; // the level's clock: its time left is paid for
    Point clock;                 // the clock's screen position, where the bonus coin starts
    Widget* moneyLabel = nullptr; // shows the player's money once the bonus is counted
    // The earnings the board credited already: the window counts them up and pays nothing.
    std::optional<LevelEarnings> credited;
};

class StageCompleteDialog : public FlyWindow, public NumberLabelListener, public EffectListener {
public:
    static constexpr int kDialogId = 15;
    static constexpr int kOkButton = 1;
    static constexpr int kShopButton = 2;
    // Every count (labels, bars, money) takes this many updates.
    static constexpr float kCountUpdates = 150;
    enum Phase { kFlyingIn = 0, kGoalsCounting = 1, kCoinsFlying = 2, kRatingMoney = 3, kTimeBonus = 4, kDone = 5 };
    // The goal categories in the window's order, and their profile total index.
    enum Category { kStuff = 0, kDrink = 1, kFood = 2, kCategoryCount = 3 };

    // Builds the window from `layoutPath`, credits the rating money and the time bonus to
    // the current player and saves, unless `board` says they were credited. `stage` may be
    // null (the default goals and prices).
    StageCompleteDialog(const std::string& layoutPath, const StageCompleteRecord& record, const StageInfo* stage,
                        const StageCompleteBoard& board = {});
    ~StageCompleteDialog() override;

    // False hides "Shop" and moves "Ok" to 80 pixels left of the middle.
    void SetShopButton(bool shown);

    void Update() override;
    void UpdateSmooth(float elapsed) override;
    void Draw(Graphics* g) override;
    // F6 as every flying window; Escape or Enter close as "Ok" does.
    void KeyUp(int keyCode) override;
    void OnButtonClicked(int id) override;
    void OnNumberReached(NumberLabel* label) override;
    bool OnEffectDone() override;
    // The tip windows' Ok: tip 17 is followed by tip 18 at the "Shop" button.
    void OnDialogButtonClicked(int dialogId, int buttonId) override;

    // Tip `tipId` pointing at (x, y) in the window's coordinates, when the player's tips
    // allow it; an open tip is closed first.
    void ShowTip(int tipId, int x, int y);

    int mPhase = kFlyingIn;
    int mCounter = 0;
    bool mShopChosen = false;
    int mTimeBonus = 0;
    int mRatingMoney = 0;
    std::array<float, kCategoryCount> mBoardTotals{};
    std::array<float, kCategoryCount> mStageTotals{};
    std::array<BarSegment, kCategoryCount> mBars;
    std::array<Sprite, kCategoryCount> mBarBacks;
    std::array<Sprite, kCategoryCount> mPlaces;
    std::array<NumberLabel*, kCategoryCount> mGoalLabels{};
    std::array<ButtonWidget*, kCategoryCount> mPercentLabels{};
    NumberLabel* mMoneyLabel = nullptr;
    ButtonWidget* mPostcardLabel = nullptr;
    Widget* mOkButton = nullptr;
    Widget* mShopButton = nullptr;
    Sprite mMoneyIcon;
    Sprite mPostcardIcon;
    Point mCoinTarget;
    StageCompleteBoard mBoard;
    EffectList mEffects{true};

private:
    void ReadTotals();
    void BuildLabels(const StageCompleteRecord& record);
    void BuildBars(const StageInfo* stage);
    void BuildSprites();
    void CreditMoney(const StageInfo* stage);
    void StartCounting();
    void UpdatePercents();
    void StartCoins();
    void OnRatingMoneyCounted();
    // The money label counts `amount` more in 150 updates.
    void CountMoney(int amount);
    void Close(bool shop);
};

// The rating money: trunc(drink / drink price + food / food price + stuff / stuff price) in
// floating point; a price of 0 or below adds nothing. Totals in the window's category order.
int ComputeRatingMoney(const std::array<float, StageCompleteDialog::kCategoryCount>& boardTotals,
                       const StageInfo& stage);
// The current player's totals of this board, in the window's category order.
std::array<float, StageCompleteDialog::kCategoryCount> CurrentBoardTotals();
// What the board just cleared earns: its totals at the prices of `stage` (null: the default
// prices), and 0.01 a tick of the time left on `timer` (none without one).
LevelEarnings ComputeLevelEarnings(const StageInfo* stage, const LevelTimer* timer);
// Adds `earnings` to the current player's money; the caller saves.
void CreditLevelEarnings(const LevelEarnings& earnings);
// A bar's percentage of its goal, truncated, within 0..100; a goal of 0 or below is 100.
int GoalPercent(float value, float goal);

} // namespace Mivo
