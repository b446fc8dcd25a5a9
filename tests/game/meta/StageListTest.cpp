// The stage list read from data-file text: order, board ranges, time, and the choice of item
// and bonus sets by the stage's progress.
#include "MetaTestSupport.h"

namespace Mivo::test {
namespace {

// The tests turn data-file text into a `StageList` or a single `StageInfo` and check what was
// parsed and picked. `ListOf` goes through `StageList::Load`, so order and lookup are covered too,
// while `StageOf` builds one stage straight from its section. Both return by value after their
// local `IniFile` is gone, so a result must not depend on it. The last test loads from disk
// instead.
StageList ListOf(const std::string& text)
{
    IniFile ini;
    ParseIni(ini, text);
    StageList list;
    list.Load(ini);
    return list;
}

// The keys go under one `[Stage]` header. An empty list leaves a section without keys, which is
// how the defaults are reached.
StageInfo StageOf(std::initializer_list<const char*> keys)
{
    std::vector<const char*> lines = {"[Stage]"};
    lines.insert(lines.end(), keys.begin(), keys.end());
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    IniFile ini;
    ParseIni(ini, text);
    return StageInfo(ini.GetSection("Stage"));
}

TEST(StageListTest, StagesFollowTheSectionNamesIgnoringCase)
{
    // Names sort as text, not by number: STAGE1, Stage10, stage2. The times, stored in hundredths,
    // tell which section landed where.
    StageList list = ListOf(CrLf({"[stage2]", "Time=2", "[Stage10]", "Time=10", "[STAGE1]", "Time=1"}));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.At(0)->time, 100);
    EXPECT_EQ(list.At(1)->time, 1000);
    EXPECT_EQ(list.At(2)->time, 200);
}

TEST(StageListTest, AnIndexOutsideTheListIsHeldToItsEnds)
{
    StageList list = ListOf(CrLf({"[A]", "Time=1", "[B]", "Time=2"}));
    EXPECT_EQ(list.At(-5), list.At(0));
    EXPECT_EQ(list.At(7), list.At(1));
    // Clamping needs at least one stage. An empty list gives null, so a caller must check for it.
    EXPECT_EQ(StageList().At(0), nullptr);
}

TEST(StageListTest, KeysAndDefaults)
{
    // Spaces around numbers are dropped, and `drinkcount` is accepted for `DrinkCount`.
    StageInfo stage = StageOf({"Boards= 4 , 6 ", "Time=90.5", "Back=images/backs/cafe", "Bonus=Pepper",
                               "drinkcount=7", "StuffPrice=9"});
    EXPECT_EQ(stage.firstBoard, 4);
    EXPECT_EQ(stage.lastBoard, 6);
    // The fraction survives because the value is scaled by 100: 90.5 becomes 9050.
    EXPECT_EQ(stage.time, 9050);
    EXPECT_EQ(stage.back, "images/backs/cafe");
    EXPECT_EQ(stage.bonus, "Pepper");
    EXPECT_EQ(stage.drinkCount, 7);
    EXPECT_EQ(stage.eatCount, 100);
    EXPECT_EQ(stage.stuffCount, 100);
    EXPECT_EQ(stage.stuffPrice, 9);
    EXPECT_EQ(stage.eatPrice, 5);
    EXPECT_EQ(stage.drinkPrice, 5);
    EXPECT_TRUE(stage.secretMap.empty());

    StageInfo bare = StageOf({});
    EXPECT_EQ(bare.time, 30000);
    EXPECT_EQ(bare.firstBoard, 0);
    EXPECT_EQ(bare.lastBoard, 0);
    EXPECT_TRUE(bare.itemSets.empty());
    EXPECT_TRUE(bare.bonusSets.empty());
}

TEST(StageListTest, BoardNumbersCycleThroughTheRange)
{
    struct Case {
        const char* boards;
        std::vector<int> expected; // for board indices 0, 1, 2, 3
    };
    // The index wraps by the length of the range: 4 to 6 holds three boards, so index 3 gives 4 +
    // 3 % 3 = 4.
    const Case cases[] = {
        {"Boards=4,6", {4, 5, 6, 4}},
        {"Boards=3,3", {3, 3, 3, 3}},
        {"Boards=6,4", {6, 6, 6, 6}}, // reversed: the first board
        {"Boards=5", {5, 5, 5, 5}},   // the missing last reads 0, so the range is reversed
        {"Boards=", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        StageInfo stage = StageOf({c.boards});
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(stage.GetBoardNumber(i), c.expected[size_t(i)]) << c.boards << " index " << i;
    }
}

TEST(StageListTest, ItemSetsAreChosenByThePercentOfTheGoals)
{
    // A set reads as lowest percent, highest percent, ids, with both ends included. `Items2` is
    // absent, so `Items3` is not read.
    StageInfo stage = StageOf({"Items0=0;49;1,2,3", "Items1=50;100;1, 2,3,4", "Items3=0;100;9"});
    ASSERT_EQ(stage.itemSets.size(), 2u); // a gap ends the list
    struct Case {
        float progress;
        int percent;
        std::vector<int32_t> ids;
    };
    // The three goals default to 100 each, so progress is measured against 300 and the percent is
    // cut, not rounded: 149 gives 49.67, hence 49, and stays in the first set.
    const Case cases[] = {
        {149, 49, {1, 2, 3}},
        {150, 50, {1, 2, 3, 4}},
        {310, 103, {1, 2, 3}}, // no set matches: the first
        {0, 0, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stage.PercentOf(c.progress), c.percent) << c.progress;
        EXPECT_EQ(stage.PickItemSet(c.progress), c.ids) << c.progress;
    }
}

TEST(StageListTest, BonusSetsAndTheBoardScreensConstantProgress)
{
    // Progress 50 of 300 is 16.67, cut to 16, which just fits the one-percent range 16 to 16. The
    // last set covers 16 too but has no names to add.
    StageInfo stage = StageOf({"Bonuses0=0;15;Hint", "Bonuses1=16;16;Knife, Pepper", "Bonuses2=0;100"});
    std::vector<std::string> names = {"kept"};
    stage.PickBonusSet(50, names);
    EXPECT_EQ(stage.PercentOf(50), 16);
    // Names are appended, so what the caller's vector already held stays.
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "Knife", "Pepper"}));
    ASSERT_EQ(stage.bonusSets.size(), 3u);
    EXPECT_TRUE(stage.bonusSets[2].bonusNames.empty()); // fewer than three pieces: no names
}

TEST(StageListTest, BrokenValuesReadAsZeroAndNothingDividesByZero)
{
    // With all goals at 0 their sum is 0, and the percent is then 0 whatever the progress. The
    // unreadable `Items0` still counts as a set, with range 0 to 0 and no ids.
    StageInfo stage = StageOf({"Items0=abc", "DrinkCount=0", "EatCount=0", "StuffCount=0"});
    ASSERT_EQ(stage.itemSets.size(), 1u);
    EXPECT_EQ(stage.itemSets[0].minPercent, 0);
    EXPECT_EQ(stage.itemSets[0].maxPercent, 0);
    EXPECT_TRUE(stage.itemSets[0].itemIds.empty());
    EXPECT_EQ(stage.PercentOf(1e30f), 0);
    EXPECT_TRUE(stage.PickItemSet(10).empty());
    std::vector<std::string> names;
    stage.PickBonusSet(10, names);
    EXPECT_TRUE(names.empty());
}

TEST(StageListTest, StagesWithoutItemsAreFound)
{
    // B has `Items1` but no `Items0`, so its list ends before it starts. C has none either, but
    // the first such index is returned.
    EXPECT_EQ(ListOf(CrLf({"[A]", "Items0=0;1;1", "[B]", "Items1=0;1;1", "[C]"})).FindStageWithoutItems(), 1);
    EXPECT_EQ(ListOf(CrLf({"[A]", "Items0=0;1;1"})).FindStageWithoutItems(), -1);
}

class StageFileTest : public MetaTest {};

TEST_F(StageFileTest, AMissingFileGivesAnEmptyList)
{
    // The list starts with a stage, so the failed load is seen to empty it rather than leave the
    // old content.
    StageList list = ListOf(CrLf({"[A]"}));
    EXPECT_EQ(list.Load(PathOf("missing.txt")), 0);
    EXPECT_TRUE(list.IsEmpty());
    WriteFile("stages.txt", CrLf({"[S01]", "Boards=1,2", "[S02]"}));
    EXPECT_EQ(list.Load(PathOf("stages.txt")), 2);
    EXPECT_EQ(list.At(0)->lastBoard, 2);
}

} // namespace
} // namespace Mivo::test
