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

// Values just below, at and just above every threshold, for both kinds.
TEST(RewardCounterTest, LevelOfAValueAroundEveryThreshold)
{
    struct Case {
        bool lowerIsBetter;
        const char* thresholds;
        int value;
        int level;
    } cases[] = {
        // Higher is better: the highest level whose threshold the value reaches.
        {false, "10,20,30", 9, -1},
        {false, "10,20,30", 10, 0},
        {false, "10,20,30", 11, 0},
        {false, "10,20,30", 19, 0},
        {false, "10,20,30", 20, 1},
        {false, "10,20,30", 21, 1},
        {false, "10,20,30", 29, 1},
        {false, "10,20,30", 30, 2},
        {false, "10,20,30", 31, 2},
        // Lower is better, a time: the thresholds fall from level 0 to 2, and a faster time
        // earns the higher level, the highest whose threshold is at least the value.
        {true, "180,120,60", 1, 2},
        {true, "180,120,60", 59, 2},
        {true, "180,120,60", 60, 2},
        {true, "180,120,60", 61, 1},
        {true, "180,120,60", 100, 1},
        {true, "180,120,60", 119, 1},
        {true, "180,120,60", 120, 1},
        {true, "180,120,60", 121, 0},
        {true, "180,120,60", 179, 0},
        {true, "180,120,60", 180, 0},
        {true, "180,120,60", 181, -1},
        {true, "180,120,60", 200, -1},
        // A missing third number stays out of reach of a higher-is-better value, and within
        // reach of every lower-is-better one.
        {false, "10,20", 999999, 1},
        {false, "10,20", 1000000, 2},
        {true, "180,120", 181, 2},
        // Numbers after the third are ignored; blanks and empty pieces do not count.
        {false, "1, 2, 3, 4, 5", 5, 2},
        {false, " 5 , , 7 ", 7, 1},
        {false, "", 999999, -1},
        {true, "3, 2, 1, 0", 0, 2},
    };
    for (const Case& c : cases) {
        auto counter = Make(c.lowerIsBetter, c.thresholds);
        counter->SetValue(c.value);
        EXPECT_EQ(counter->LevelOf(), c.level)
            << (c.lowerIsBetter ? "lower" : "higher") << " is better, " << c.thresholds << " at " << c.value;
    }
}

// A stored level holds through `SetValue` while the value does, and `UpdateLevel` stores the
// level whose activate window the value is in; both around every activate threshold and,
// for the lower-is-better kind, around every threshold.
TEST(RewardCounterTest, AReachedLevelHoldsWhileTheValueDoes)
{
    struct Case {
        bool lowerIsBetter;
        int reached; // the stored level before the value is given
        int value;
        int held;    // the stored level after SetValue
        int update;  // UpdateLevel's result; -1 leaves the stored level as SetValue left it
    } cases[] = {
        // Higher is better, activate thresholds 10,20,50: UpdateLevel takes the highest one
        // the value reaches; a stored level drops below its own.
        {false, -1, 9, -1, -1},
        {false, -1, 10, -1, 0},
        {false, -1, 19, -1, 0},
        {false, -1, 20, -1, 1},
        {false, -1, 49, -1, 1},
        {false, -1, 50, -1, 2},
        {false, 2, 49, -1, 1},
        {false, 2, 50, 2, 2},
        {false, 2, 51, 2, 2},
        {false, 1, 19, -1, 0},
        {false, 1, 20, 1, 1},
        {false, 0, 9, -1, -1},
        {false, 0, 10, 0, 0},
        // Lower is better, thresholds 180,120,60 and activate 150,90,30: UpdateLevel takes
        // the first level with activate threshold <= value < threshold; a stored level drops
        // above its threshold.
        {true, -1, 29, -1, -1},
        {true, -1, 30, -1, 2},
        {true, -1, 59, -1, 2},
        {true, -1, 60, -1, -1},
        {true, -1, 89, -1, -1},
        {true, -1, 90, -1, 1},
        {true, -1, 119, -1, 1},
        {true, -1, 120, -1, -1},
        {true, -1, 149, -1, -1},
        {true, -1, 150, -1, 0},
        {true, -1, 179, -1, 0},
        {true, -1, 180, -1, -1},
        {true, 2, 59, 2, 2},
        {true, 2, 60, 2, -1},
        {true, 2, 61, -1, -1},
        {true, 1, 120, 1, -1},
        {true, 1, 121, -1, -1},
        {true, 0, 180, 0, -1},
        {true, 0, 181, -1, -1},
        {true, 0, 20, 0, -1},
    };
    for (const Case& c : cases) {
        auto counter =
            c.lowerIsBetter ? Make(true, "180,120,60", "150,90,30") : Make(false, "10,20,30", "10,20,50");
        counter->mLevel = c.reached;
        counter->SetValue(c.value);
        const std::string what = std::string(c.lowerIsBetter ? "lower" : "higher") + " is better, level " +
                                 std::to_string(c.reached) + " given " + std::to_string(c.value);
        EXPECT_EQ(counter->mLevel, c.held) << what;
        EXPECT_EQ(counter->UpdateLevel(), c.update) << what;
        EXPECT_EQ(counter->mLevel, c.update >= 0 ? c.update : c.held) << what;
    }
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
