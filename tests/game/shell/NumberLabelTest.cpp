// The counting number label.
#include "game/shell/NumberLabel.h"

#include <gtest/gtest.h>

#include <vector>

namespace Mivo::test {
namespace {

// Keeps the text the label showed at the moment of each call. That gives the tests both the number
// of arrivals and whether the call came before or after the text was renewed.
class ArrivalLog : public NumberLabelListener {
public:
    void OnNumberReached(NumberLabel* label) override { mArrivals.push_back(label->mLabel); }
    std::vector<std::wstring> mArrivals;
};

TEST(NumberLabel, AFreshLabelShowsItsFirstValueAtOnce)
{
    NumberLabel label(1, nullptr);
    EXPECT_EQ(label.mLabel, L"");
    // False asks for counting, yet a label that has shown nothing yet takes its first value
    // directly.
    label.SetValue(500, false);
    EXPECT_EQ(label.mLabel, L"500");
    EXPECT_EQ(label.mCurrent, 500.0f);
    label.Update(); // nothing left to count
    EXPECT_EQ(label.mLabel, L"500");

    struct Case {
        int value;
        const wchar_t* text;
    } cases[] = {{0, L"0"}, {999, L"999"}, {1234567, L"1,234,567"}, {-5, L""}};
    // With true the value is set without counting. Thousands are grouped by commas, and a negative
    // value gives an empty text.
    for (const Case& c : cases) {
        label.SetValue(c.value, true);
        EXPECT_EQ(label.mLabel, c.text) << c.value;
    }
}

TEST(NumberLabel, CountsToItsTargetAndTellsOnce)
{
    NumberLabel label(1, nullptr);
    ArrivalLog log;
    label.mArrivalListener = &log;
    label.SetValue(0, true);
    // The step is about 6.67, so the first update shows 6. After 149 updates the value is about
    // 993.3, and the 150th brings it to 1000.
    label.mStep = 1000.0f / 150;
    label.SetValue(1000, false);
    EXPECT_EQ(label.mLabel, L"0");
    label.Update();
    EXPECT_EQ(label.mLabel, L"6");
    for (int update = 2; update < 150; ++update)
        label.Update();
    EXPECT_TRUE(log.mArrivals.empty());
    label.Update();
    EXPECT_EQ(log.mArrivals, std::vector<std::wstring>{L"993"}); // told before the text follows
    EXPECT_EQ(label.mLabel, L"1,000");
    EXPECT_EQ(label.mCurrent, 1000.0f);
    label.Update();
    EXPECT_EQ(log.mArrivals.size(), 1u);

    // Down again: the step turns, keeping its size; a step that passes the target snaps.
    label.mStep = 400;
    label.SetValue(100, false);
    EXPECT_EQ(label.mStep, -400.0f);
    label.Update();
    EXPECT_EQ(label.mLabel, L"600");
    // The value goes from 600 to 200. The next step would give -200, beyond the target of 100, so
    // the label stops at 100 and reports its second arrival.
    label.Update();
    label.Update();
    EXPECT_EQ(label.mLabel, L"100");
    EXPECT_EQ(log.mArrivals.size(), 2u);
}

TEST(NumberLabel, TheTextTruncatesTowardZero)
{
    NumberLabel label(1, nullptr);
    label.SetValue(3, true);
    label.mStep = 2.5f;
    label.SetValue(-10, false);
    // 3 - 2.5 = 0.5, which is cut to 0 and not rounded up.
    label.Update(); // 0.5
    EXPECT_EQ(label.mLabel, L"0");
    label.Update(); // -2: negative numbers show as nothing
    EXPECT_EQ(label.mLabel, L"");
}

} // namespace
} // namespace Mivo::test
