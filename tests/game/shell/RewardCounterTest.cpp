// Reward counters: levels by thresholds, reached levels by activate thresholds, lists.
#include "game/shell/RewardCounter.h"

#include <gtest/gtest.h>

#include <memory>

namespace Mivo {
namespace {

std::unique_ptr<RewardCounter> Make(bool lowerIsBetter, const std::string& thresholds,
                                    const std::string& activate = "")
{
    std::unique_ptr<RewardCounter> counter;
    if (lowerIsBetter)
        counter = std::make_unique<RewardCounterMin>("c");
    else
        counter = std::make_unique<RewardCounterMax>("c");
    counter->ReadThresholds(thresholds, activate);
    return counter;
}

TEST(RewardCounterTest, LevelOfAValueByTheThresholdList)
{
    struct Case {
        bool lowerIsBetter;
        const char* thresholds;
        int value;
        int level;
    } cases[] = {
        {false, "10,20,30", 25, 1},
        {false, "10,20,30", 9, -1},
        {false, "10,20,30", 30, 2},
        {false, "10,20,30", 10, 0},
        // A missing third number stays out of reach.
        {false, "10,20", 999999, 1},
        {false, "10,20", 1000000, 2},
        // Numbers after the third are ignored; blanks and empty pieces do not count.
        {false, "1, 2, 3, 4, 5", 5, 2},
        {false, " 5 , , 7 ", 7, 1},
        {false, "", 999999, -1},
        {true, "60,120,180", 100, 1},
        {true, "60,120,180", 200, -1},
        {true, "60,120,180", 60, 0},
        {true, "60,120,180", 180, 2},
    };
    for (const Case& c : cases) {
        auto counter = Make(c.lowerIsBetter, c.thresholds);
        counter->SetValue(c.value);
        EXPECT_EQ(counter->LevelOf(), c.level) << c.thresholds << " at " << c.value;
    }
}

TEST(RewardCounterTest, AReachedLevelHoldsWhileTheValueDoes)
{
    // Higher is better: the level drops below its activate threshold.
    auto max = Make(false, "10,20,30", "10,20,50");
    max->SetValue(60);
    EXPECT_EQ(max->UpdateLevel(), 2);
    max->SetValue(50);
    EXPECT_EQ(max->mLevel, 2);
    max->SetValue(49);
    EXPECT_EQ(max->mLevel, -1);
    // Nothing reached leaves the stored level alone.
    max->mLevel = 1;
    max->SetValue(5);
    EXPECT_EQ(max->UpdateLevel(), -1);
    EXPECT_EQ(max->mLevel, -1);

    // Lower is better: reached in the window activate <= value < threshold, dropped above
    // the level's threshold.
    auto min = Make(true, "60,120,180", "30,90,150");
    min->SetValue(100);
    EXPECT_EQ(min->UpdateLevel(), 1);
    min->SetValue(50);
    EXPECT_EQ(min->UpdateLevel(), 0);
    min->SetValue(60);
    EXPECT_EQ(min->mLevel, 0);
    min->SetValue(61);
    EXPECT_EQ(min->mLevel, -1);
    min->SetValue(20);
    EXPECT_EQ(min->UpdateLevel(), -1);
    min->SetValue(170);
    EXPECT_EQ(min->UpdateLevel(), 2);
}

TEST(RewardCounterTest, BestValueRisesOnlyForHigherIsBetterAndResetKeepsIt)
{
    auto max = Make(false, "1,2,3", "1,2,3");
    for (int value : {5, 9, 2})
        max->SetValue(value);
    EXPECT_EQ(max->mBest, 9);
    EXPECT_EQ(max->mValue, 2);
    max->UpdateLevel();
    max->Reset();
    EXPECT_EQ(max->mValue, 0);
    EXPECT_EQ(max->mLevel, -1);
    EXPECT_EQ(max->mBest, 9);

    auto min = Make(true, "1,2,3");
    min->SetValue(7);
    EXPECT_EQ(min->mBest, 0);
}

} // namespace
} // namespace Mivo
