// Falling and refilling, the random helpers and the hint cycle.

#include "BoardTestSupport.h"

#include "game/board/RandomInRange.h"
#include "platform/CRandom.h"

namespace Mivo {
namespace {

using test::CentreX;
using test::CentreY;

// Works mostly on column 0. In the text layouts a digit is an item, a dot an inactive cell, an
// underscore an active but empty one and a dash a chip marked as removed. The field has ten rows,
// so a column reads as ten characters.
class ChipFieldFallTest : public test::BoardTest {
protected:
    // One column of `rows` (top first) in column 0, with the removed cells of `removed`.
    void Column(const std::vector<std::string>& rows, const std::vector<int>& removed,
                const std::vector<std::string>& locks = {})
    {
        test::LayOut(field, rows, 1, locks);
        for (int row : removed)
            field.Cell(0, row).ItemId = kRemovedItem;
    }
    std::string ColumnItems() const
    {
        std::string items;
        for (const std::string& row : test::ItemsOf(field))
            items += row[0];
        return items;
    }
};

TEST_F(ChipFieldFallTest, ALockedChipHoldsUpTheFallAndLeavesTheCellsBelowEmpty)
{
    Column({"3", "4", "5", "6"}, {2, 3}, {".", "1"});
    field.SetItemList({7});
    field.FallAndRefill();
    // The 4 in row 1 is locked, so neither it nor the 3 above can fall. New chips enter from the
    // top only, so rows 2 and 3 stay empty although the item list offers a 7.
    EXPECT_EQ(ColumnItems(), "34__......");
    EXPECT_EQ(field.Cell(0, 2).ChipSprite.mImage, nullptr);

    // Once the lock has opened a later collapse lets the chips fall.
    field.Cell(0, 1).LockKind = 0;
    field.FallAndRefill();
    EXPECT_EQ(ColumnItems(), "7734......");
}

TEST_F(ChipFieldFallTest, ChipsFallOnFromWhereTheyAreDrawnAndNewOnesStackAboveTheTop)
{
    // The column's topmost active cell is row 1.
    Column({".", "1", "2", "3", "4", "5"}, {3, 4});
    field.Cell(0, 2).Y = float(CentreY(2) - 20); // still falling into row 2
    field.Cell(0, 2).MoveY = 1;
    field.SetItemList({8});
    field.FallAndRefill();
    EXPECT_EQ(ColumnItems(), ".88125....");
    // Chip 2 now belongs to row 4 but keeps its drawn height, 20 pixels above the centre of row 2,
    // so it does not jump on screen. The new chips start 50 and 100 pixels above the top cell's
    // centre, the one with the longer way to go nearest, so they fall one behind the other.
    EXPECT_EQ(field.Cell(0, 4).Y, float(CentreY(2) - 20));
    EXPECT_EQ(field.Cell(0, 3).Y, float(CentreY(1)));
    EXPECT_EQ(field.GetColumnTopY(0), CentreY(1));
    EXPECT_EQ(field.Cell(0, 2).Y, float(CentreY(1) - 50));
    EXPECT_EQ(field.Cell(0, 1).Y, float(CentreY(1) - 100));
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(field.Cell(0, row).MoveY, 1) << row;
        EXPECT_EQ(field.Cell(0, row).X, float(CentreX(0))) << row;
    }
    EXPECT_EQ(field.Cell(0, 5).MoveY, 0);
}

TEST_F(ChipFieldFallTest, TheFallSkipsInactiveCellsAndClearsTheUnlockMarks)
{
    test::LayOut(field, {"7", ".", "_", "9"});
    field.Cell(0, 3).JustUnlocked = true;
    field.SetItemList({4});
    field.FallAndRefill();
    // The 7 passes the inactive row 1 into row 2, and the 4 fills row 0. The 9 does not move, yet
    // its unlock mark is cleared too.
    EXPECT_EQ(ColumnItems(), "4.79......");
    EXPECT_FALSE(field.Cell(0, 3).JustUnlocked);
}

TEST_F(ChipFieldFallTest, CollapseSettlesAndTheLandedChipsAreSearchedForCascades)
{
    test::LayOut(field, {"12", "34", "15", "16"});
    field.Cell(0, 0).ItemId = kRemovedItem;
    field.Cell(0, 1).ItemId = kRemovedItem;
    field.SetItemList({1});
    field.Cell(0, 0).ChipVisible = false;
    // The two 1s left at the bottom and two new ones make a run of four. Collapse only starts the
    // fall; the runs are reported once the chips have landed, without the "(player)" that marks a
    // swap.
    field.Collapse();
    EXPECT_EQ(field.State, FieldState::Settling);
    EXPECT_TRUE(field.Cell(0, 0).ChipVisible);
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"MovesChanged"});
    test::Tick(field, 40);
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"Matches"});
    EXPECT_EQ(ColumnItems(), "----......");
}

TEST_F(ChipFieldFallTest, WithFewMovesLeftOneNewChipIsChosenToMakeAMove)
{
    // Only item 3 at (1,0) makes a move: (0,1) and (2,1) hold 3.
    const std::vector<std::string> rows = {"0_5", "313", "454"};
    for (unsigned seed = 1; seed <= 20; ++seed) {
        test::LayOut(field, rows);
        field.Cell(1, 0).ItemId = kRemovedItem;
        field.SetItemList({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        // With no moves listed, the refill looks for a chip that helps. A 3 at (1,0), swapped with
        // the 1 below it, gives 3 3 3 in row 1. Twenty seeds show that this choice does not hang
        // on the draw.
        field.PossibleMoves.clear();
        platform::CSrand(seed);
        field.FallAndRefill();
        EXPECT_EQ(field.Cell(1, 0).ItemId, 3) << seed;
    }
    // With three moves listed the refill is a plain pick.
    std::set<int> picked;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        test::LayOut(field, rows);
        field.Cell(1, 0).ItemId = kRemovedItem;
        field.PossibleMoves.assign(3, PossibleMove{});
        platform::CSrand(seed);
        field.FallAndRefill();
        picked.insert(field.Cell(1, 0).ItemId);
    }
    EXPECT_GT(picked.size(), 3u);
}

TEST_F(ChipFieldFallTest, ASingleItemListRefillsEveryCellWithIt)
{
    test::LayOut(field, {"___", "___"});
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 2; ++row)
            field.Cell(col, row).ItemId = kRemovedItem;
    }
    field.SetItemList({6});
    field.FallAndRefill();
    EXPECT_EQ(test::ItemsOf(field)[0].substr(0, 3), "666");
    EXPECT_EQ(test::ItemsOf(field)[1].substr(0, 3), "666");
}

TEST_F(ChipFieldFallTest, RandomInRangeFollowsItsFormula)
{
    const struct {
        int a, b;
        // The second bound is left out, also when counting down: -1 to -3 gives -1 and -2. Equal
        // bounds give that one value.
        std::set<int> values;
    } cases[] = {{4, 7, {4, 5, 6}}, {0, 2, {0, 1}}, {3, 3, {3}}, {-1, -3, {-1, -2}}};
    for (const auto& c : cases) {
        std::set<int> seen;
        platform::CSrand(1);
        for (int i = 0; i < 1000; ++i)
            seen.insert(RandomInRange(c.a, c.b));
        EXPECT_EQ(seen, c.values) << c.a << ".." << c.b;
    }
    // One draw each, by the formula.
    platform::CSrand(9);
    const int r1 = platform::CRand(), r2 = platform::CRand();
    platform::CSrand(9);
    // The next call must meet r2, which shows that each call takes exactly one draw. A draw of
    // 16384 here would give 10 + 50 = 60. In the next call the highest draw, 32767, would reach
    // the excluded bound and gives the start instead.
    EXPECT_EQ(RandomInRange(10, 110), 10 + r1 * 100 / 32767);
    EXPECT_EQ(RandomInRange(0, 32767), r2 == 32767 ? 0 : r2);
}

TEST_F(ChipFieldFallTest, TheShuffleSwapsEachElementWithADrawnEarlierOne)
{
    platform::CSrand(4);
    std::vector<int> draws;
    for (int i = 0; i < 4; ++i)
        draws.push_back(platform::CRand());
    std::vector<int> expected = {0, 1, 2, 3, 4};
    // Element i takes one draw and may be swapped with itself; at i = 2 a draw of 7 gives 7 % 3 =
    // 1. Element 0 needs none, so five elements use four draws.
    for (size_t i = 1; i < expected.size(); ++i)
        std::swap(expected[i], expected[size_t(draws[i - 1]) % (i + 1)]);
    platform::CSrand(4);
    std::vector<int> list = {0, 1, 2, 3, 4};
    RandomShuffle(list);
    EXPECT_EQ(list, expected);
}

TEST_F(ChipFieldFallTest, TheHintCyclesThroughTheMovesAndIsNullWithoutOne)
{
    test::LayOut(field, {"010"});
    field.FindPossibleMoves(true);
    EXPECT_EQ(field.NextHint(), nullptr);
    field.PossibleMoves.resize(3);
    for (int i = 0; i < 3; ++i)
        field.PossibleMoves[size_t(i)].Col1 = i;
    std::vector<int> order;
    for (int i = 0; i < 7; ++i)
        order.push_back(field.NextHint()->Col1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

TEST_F(ChipFieldFallTest, SortedMovesPutTheHeaviestFirstAndReportTheChange)
{
    // Two moves: swapping (2,0)/(3,0) or (2,0)/(2,1); the double field under (2,1) weighs.
    test::LayOut(field, {"0010", "2304", "5678"});
    field.Cell(2, 1).Layers = 2;
    listener.Take();
    for (unsigned seed = 1; seed <= 5; ++seed) {
        platform::CSrand(seed);
        field.FindPossibleMoves(true);
        ASSERT_FALSE(field.PossibleMoves.empty());
        EXPECT_EQ(field.PossibleMoves[0].Weight, 3);
        const PossibleMove& move = field.PossibleMoves[0];
        EXPECT_EQ(move.X1, CentreX(move.Col1));
        EXPECT_EQ(move.Y2, CentreY(move.Row2));
        // The pass before has already taken a hint, so this also shows that a new search starts
        // the cycle again.
        EXPECT_EQ(field.NextHint(), &field.PossibleMoves[0]);
    }
    EXPECT_EQ(listener.Count("MovesChanged"), 5);
}

} // namespace
} // namespace Mivo
