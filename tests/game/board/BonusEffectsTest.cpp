// The effects the bonuses start on a live headless board: which effect each use puts into
// which of the board's lists, one per scored cell where the board scores cells, and how the
// hint's flight, the freeze and the double score report back to drive the board.

#include "game/board/BonusLightning.h"
#include "game/board/BonusLineBreak.h"
#include "game/board/BonusReplace.h"
#include "game/effects/EffectBlinkImage.h"
#include "game/effects/EffectBounce.h"
#include "game/effects/EffectChangeRings.h"
#include "game/effects/EffectHintBonus.h"
#include "game/effects/EffectItemToss.h"
#include "game/effects/EffectKnife.h"
#include "game/effects/EffectPepper.h"
#include "game/effects/EffectSwapImages.h"
#include "game/effects/FloatingScoreEffect.h"
#include "game/shell/RewardCounter.h"
#include "tests/game/board/BoardBonusFixture.h"

namespace Mivo::test {
namespace {

class BonusEffectsTest : public BoardBonusFixture {
protected:
    // How many effects of type T the list holds.
    template <typename T>
    static int Count(const EffectList& list)
    {
        int count = 0;
        for (size_t i = 0; i < list.GetCount(); ++i)
            count += dynamic_cast<T*>(list.GetEffect(i)) != nullptr ? 1 : 0;
        return count;
    }

    // The board's lists emptied, so a use's effects are counted alone.
    void ClearLists()
    {
        mBoard->mOverHud.Clear();
        mBoard->mOverChips.Clear();
    }

    // The cells that hold a chip (and no lock, with `skipLocked`).
    int Chips(const std::vector<Point>& cells, bool skipLocked)
    {
        int count = 0;
        for (const Point& at : cells) {
            const ChipCell& cell = mBoard->mField.Cell(at.mX, at.mY);
            count += cell.ItemId >= 0 && !(skipLocked && (cell.LockKind != 0 || cell.JustUnlocked)) ? 1 : 0;
        }
        return count;
    }

    // Ready through its charged animation: the charge added, as scoring adds it.
    Bonus& Charged(int kind)
    {
        Bonus& bonus = Listed(kind);
        bonus.mAvailable = true;
        bonus.mLocked = false;
        bonus.StartCharging();
        bonus.AddCharge(bonus.mRequiredCharge);
        mBoard->Update();
        EXPECT_EQ(bonus.mState, BONUS_READY) << bonus.mName;
        return bonus;
    }

    void Settle()
    {
        ASSERT_TRUE(UpdateUntil([&] { return !mBoard->mRemovalPending && mBoard->mField.IsSettled(); }, 1000));
    }
};

TEST_F(BonusEffectsTest, TheKnifeCutsWithItsKnifeAndItsScoreRises)
{
    Play();
    const Point cell = FreeChip();
    const int item = mBoard->mField.Cell(cell.mX, cell.mY).ItemId;
    Bonus& knife = Ready(BONUS_KNIFE);
    ClickIcon(knife);
    mBoard->MouseMove(mBoard->mField.CellX(cell.mX, true), mBoard->mField.CellY(cell.mY, true));
    // The armed knife blinks the chip under it in white, 25 ticks a fade.
    ASSERT_EQ(mBoard->mHighlightList.GetCount(), 1u);
    auto* blink = dynamic_cast<EffectBlinkImage*>(mBoard->mHighlightList.GetEffect(0));
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->mTicksPerFade, 25);
    EXPECT_EQ(blink->mFadeOutLimit, 0);

    ClearLists();
    ClickCell(cell.mX, cell.mY);
    ASSERT_EQ(Count<EffectKnife>(mBoard->mOverHud), 1);
    ASSERT_EQ(Count<FloatingScoreEffect>(mBoard->mOverChips), 1);
    const auto* score = static_cast<FloatingScoreEffect*>(mBoard->mOverChips.GetEffect(0));
    EXPECT_EQ(score->mText, std::to_wstring(ItemCatalog::Instance().FindById(item)->price));
    EXPECT_EQ(mBoard->mHighlightList.GetCount(), 0u);
}

TEST_F(BonusEffectsTest, LineBreakAndPepperMakeOnePictureAndOneScorePerScoredChip)
{
    Play();
    auto& lineBreak = static_cast<BonusLineBreak&>(Charged(BONUS_LINEBREAK));
    EXPECT_NE(dynamic_cast<EffectBounce*>(lineBreak.mBounce.get()), nullptr) << "the toast jumps when charged";
    ClickIcon(lineBreak);
    const Point cell = FreeChip();
    std::vector<Point> row;
    mBoard->mField.GetLine(mBoard->mField.CellX(cell.mX, true), mBoard->mField.CellY(cell.mY, true), true, row);
    const int lineChips = Chips(row, true);
    EXPECT_GT(lineChips, 0);
    ClearLists();
    ClickCell(cell.mX, cell.mY);
    EXPECT_EQ(Count<EffectItemToss>(mBoard->mOverHud), lineChips);
    EXPECT_EQ(Count<FloatingScoreEffect>(mBoard->mOverChips), lineChips);
    Settle();

    auto& pepper = static_cast<BonusLightning&>(Ready(BONUS_LIGHTNING));
    ClearSounds();
    ClickIcon(pepper);
    const int burnt = Chips(pepper.mTargetCells, false);
    ClearLists();
    ASSERT_TRUE(UpdateUntil([&] { return pepper.mState != BONUS_RUNNING; }, 2000));
    EXPECT_EQ(Count<EffectPepper>(mBoard->mOverHud), burnt);
    EXPECT_EQ(Count<FloatingScoreEffect>(mBoard->mOverChips), burnt);
    EXPECT_EQ(Heard("bonuses/pepper2"), 1);
}

TEST_F(BonusEffectsTest, ThePepperBoxFliesSixTimesAndBurstsThrice)
{
    Play();
    auto& pepper = static_cast<BonusLightning&>(Ready(BONUS_LIGHTNING));
    ClickIcon(pepper);
    ASSERT_NE(pepper.mBox, nullptr);
    int bursts = 0;
    size_t sparks = pepper.mSparks.size();
    int flights = 0;
    int lastCounter = pepper.mSegmentCounter;
    for (int i = 0; i < 2000 && pepper.mState == BONUS_RUNNING; ++i) {
        mBoard->Update();
        if (pepper.mSparks.size() > sparks)
            ++bursts;
        sparks = pepper.mSparks.size();
        flights += pepper.mSegmentCounter - lastCounter;
        lastCounter = pepper.mSegmentCounter;
    }
    EXPECT_EQ(flights, 6);
    EXPECT_EQ(bursts, 3);
    EXPECT_EQ(pepper.mBox, nullptr);
}

TEST_F(BonusEffectsTest, TheReplaceRingsEveryChangedChip)
{
    Play();
    auto& replace = static_cast<BonusReplace&>(Charged(BONUS_REPLACE));
    EXPECT_NE(dynamic_cast<EffectSwapImages*>(replace.mSwap.get()), nullptr) << "two items circle when charged";
    const Point cell = FreeChip();
    const int item = mBoard->mField.Cell(cell.mX, cell.mY).ItemId;
    std::vector<ChipCell*> holding;
    mBoard->mField.CollectCellsWithItem(item, holding);
    ClickIcon(replace);
    ClearLists();
    ClickCell(cell.mX, cell.mY);
    // Chips that the new item puts into a run are removed at once and get no ring.
    const auto stillChips = size_t(std::count_if(holding.begin(), holding.end(), [](const ChipCell* at) { return at->ItemId >= 0; }));
    ASSERT_EQ(Count<EffectChangeRings>(mBoard->mOverHud), 1);
    const auto* rings = static_cast<EffectChangeRings*>(mBoard->mOverHud.GetEffect(0));
    EXPECT_EQ(rings->mRings.size(), stillChips);
    EXPECT_GT(stillChips, 0u);
}

TEST_F(BonusEffectsTest, TheHintFliesThenLeavesArrowsThatFollowTheMoves)
{
    Play();
    Bonus& hint = Ready(BONUS_HINT);
    ClearLists();
    ClickIcon(hint);
    ASSERT_EQ(Count<EffectHintBonus>(mBoard->mOverHud), 1);
    EXPECT_EQ(mBoard->mHintArrows, nullptr);
    ASSERT_TRUE(UpdateUntil([&] { return mBoard->mHintArrows != nullptr; }, 1000));
    EXPECT_EQ(Count<EffectHintBonus>(mBoard->mOverHud), 0);
    EXPECT_FALSE(mBoard->mHintArrows->mArrows.empty());

    // While the arrows show, the quick-moves counter (0) is not fed.
    RewardCounter* quick = gGameApp->GetRewardCounter(0);
    ASSERT_NE(quick, nullptr);
    quick->SetValue(0);
    mBoard->mQuickStreak = 3;
    mBoard->CheckRewards();
    EXPECT_EQ(quick->mValue, 0);

    // New moves replace the arrows of the old ones.
    mBoard->mField.PossibleMoves.clear();
    mBoard->OnMovesChanged();
    EXPECT_TRUE(mBoard->mHintArrows->mArrows.empty());
    ASSERT_TRUE(UpdateUntil([&] { return mBoard->mHintArrows == nullptr; }, 2200));
}

} // namespace
} // namespace Mivo::test
