// The blink's timing: when it shows and for how long, over a cyclic list of waits.
#include "game/shell/BlinkSprite.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Mivo::test {
namespace {

// The updates (counted from 1) after which the sprite has just begun to show.
std::vector<int> ShowStarts(BlinkSprite& blink, int updates)
{
    std::vector<int> starts;
    for (int update = 1; update <= updates; ++update) {
        const bool before = blink.IsShowing();
        blink.Update();
        if (!before && blink.IsShowing())
            starts.push_back(update);
    }
    return starts;
}

TEST(BlinkSpriteTest, ShowsAfterEachWaitForTheShowLengthAndWraps)
{
    BlinkSprite blink;
    blink.SetIntervals({100, 40});
    std::vector<bool> shown;
    for (int update = 1; update <= 400; ++update) {
        blink.Update();
        shown.push_back(blink.IsShowing());
    }
    // Shown after updates 100..119, 160..179, 280..299 (100 again), 340..359 (40 again).
    for (int update = 1; update <= 400; ++update) {
        const bool expected = (update >= 100 && update < 120) || (update >= 160 && update < 180) ||
                              (update >= 280 && update < 300) || (update >= 340 && update < 360);
        EXPECT_EQ(shown[size_t(update - 1)], expected) << "after update " << update;
    }
}

TEST(BlinkSpriteTest, WaitsOfZeroOrNoneNeverShowAndAWaitOfOneShowsAtOnce)
{
    struct Case {
        std::vector<int> waits;
        int showLength;
        int updates;
        std::vector<int> starts;
    };
    const Case cases[] = {
        {{}, 20, 400, {}},
        {{0}, 20, 400, {}},
        {{-5, 1}, 20, 400, {}},       // the first wait never elapses, so the second never comes
        {{1}, 3, 12, {1, 5, 9}},      // shows in the first update after hiding
        {{2, 0}, 2, 400, {2}},        // a later wait of 0 stops the blinking for good
        {{300, 50}, 100, 450, {300, 450}}, // a long stay: the next wait starts after it
    };
    for (const Case& c : cases) {
        BlinkSprite blink;
        blink.mShowLength = c.showLength;
        blink.SetIntervals(c.waits);
        EXPECT_EQ(ShowStarts(blink, c.updates), c.starts) << c.waits.size() << " waits, length " << c.showLength;
    }
}

TEST(BlinkSpriteTest, ANewListKeepsThePlaceInTheCycle)
{
    // {2, 5} with a show length of 1: shown in update 2, hidden in 3, now waiting on index 1.
    for (auto [next, start] : {std::pair{std::vector<int>{10, 4}, 4}, {std::vector<int>{7}, 7}}) {
        BlinkSprite blink;
        blink.mShowLength = 1;
        blink.SetIntervals({2, 5});
        ASSERT_EQ(ShowStarts(blink, 3), (std::vector<int>{2}));
        blink.SetIntervals(next);
        // Index 1 of a new list of two is counted on; past a shorter list it wraps to 0.
        EXPECT_EQ(ShowStarts(blink, 8), (std::vector<int>{start})) << next.size();
    }
}

TEST(BlinkSpriteTest, CentrePositionMarksTheSpriteCentred)
{
    BlinkSprite blink;
    blink.SetCenterPos(824, 210);
    EXPECT_TRUE(blink.mCentred);
    EXPECT_EQ(blink.mX, 824.0f);
    EXPECT_EQ(blink.mY, 210.0f);
}

} // namespace
} // namespace Mivo::test
