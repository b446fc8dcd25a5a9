// The run search and what runs and bonus groups do to cells: groups and their centres, locks,
// layers and secret items; the settle checks; the bonus operations.

#include "BoardTestSupport.h"

#include "platform/CRandom.h"

namespace Mivo {
namespace {

using test::CentreX;
using test::CentreY;

// Each test lays out a small board from text, calls one field operation and compares groups, cells
// and the listener's log. In the text a digit is an item, '_' an active cell without a chip and
// '.' an inactive cell. Take returns the log and empties it, so a later check sees what happened
// since.
class ChipFieldRunsTest : public test::BoardTest {};

TEST_F(ChipFieldRunsTest, RunsAreGroupedRowsFirstWithTheirCentresAndCellsFromTheFarEnd)
{
    // The centre is the start of the run plus (length - 1) / 2, rounded down. The four ones of
    // 21111 start at column 1, so their centre is 1 + 1 = 2; five from column 0 give 0 + 2 = 2.
    const struct {
        std::vector<std::string> rows;
        int length, centreCol, centreRow;
        std::vector<Point> cells;
    } cases[] = {
        {{"111"}, 3, 1, 0, {{2, 0}, {1, 0}, {0, 0}}},
        {{"21111"}, 4, 2, 0, {{4, 0}, {3, 0}, {2, 0}, {1, 0}}}, // second from the left
        {{"11111"}, 5, 2, 0, {{4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}},
        {{"2", "1", "1", "1", "1"}, 4, 0, 2, {{0, 4}, {0, 3}, {0, 2}, {0, 1}}}, // bottom up
    };
    for (const auto& c : cases) {
        test::LayOut(field, c.rows);
        ASSERT_EQ(field.FindMatches(false, false, Point(0, 0), Point(0, 0)), 1);
        const MatchGroup& group = field.Groups[0];
        EXPECT_EQ(group.ItemId, 1);
        EXPECT_EQ(group.Length, c.length);
        EXPECT_EQ(group.CentreCol, c.centreCol);
        EXPECT_EQ(group.CentreRow, c.centreRow);
        EXPECT_EQ(group.Cells, c.cells);
    }
}

TEST_F(ChipFieldRunsTest, RunsStopAtGapsInactiveCellsAndMovingChips)
{
    // The empty cell 2 and the inactive cell 6 cut the row into pieces of two, three and two ones.
    // Columns 3 to 5 alone are long enough, and the far end comes first, hence (5,0).
    test::LayOut(field, {"11_111.11"});
    EXPECT_EQ(field.FindMatches(false, false, Point(0, 0), Point(0, 0)), 1);
    EXPECT_EQ(field.Groups[0].Cells.front(), Point(5, 0));

    test::LayOut(field, {"111", "222"});
    field.Cell(0, 0).MoveX = 1; // a moving chip at the start of a row
    // Without its first chip the row of ones is two long and gives no group. The first argument
    // set to true counts moving chips as well; the second set to true keeps the layers and finds
    // no secret.
    EXPECT_EQ(field.FindMatches(false, true, Point(0, 0), Point(0, 0)), 1);
    EXPECT_EQ(field.Groups[0].ItemId, 2);
    EXPECT_EQ(field.FindMatches(true, true, Point(0, 0), Point(0, 0)), 2);
}

TEST_F(ChipFieldRunsTest, ACrossIsTwoGroupsThatHitTheSharedCellTwice)
{
    const std::vector<std::string> cross = {"323", "222", "323"};
    // The third argument gives the layers, here 2. The row and the column both pass through (1,1),
    // which goes 2 - 1 - 1 = 0, while (0,1) lies in the row alone and keeps one.
    test::LayOut(field, cross, 2);
    ASSERT_EQ(field.FindMatches(false, false, Point(0, 0), Point(0, 0)), 2);
    EXPECT_EQ(field.Groups[0].CentreRow, 1); // the row first
    EXPECT_EQ(field.Groups[1].CentreCol, 1);
    EXPECT_EQ(field.Cell(1, 1).Layers, 0); // a double field loses both layers
    EXPECT_EQ(field.Cell(0, 1).Layers, 1);

    // A lock of kind 3 needs two hits: the row's takes it to kind 1, the column's to kind 0. Both
    // come in one search, so the lock opens at once.
    test::LayOut(field, cross, 1, {"...", ".3.", "..."});
    field.FindMatches(false, false, Point(0, 0), Point(0, 0));
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"Unlock kind 1", "Unlock kind 0"}));
    EXPECT_TRUE(field.Cell(1, 1).JustUnlocked);
    EXPECT_EQ(field.Cell(1, 1).Layers, 1); // a lock takes the hit instead
    // MarkMatched turns the cells of the groups into removed chips, shown as '-', but skips the
    // centre: a chip set free in this search stays on the board.
    field.MarkMatched();
    EXPECT_EQ(test::ItemsOf(field)[1], "-2-.............");
    EXPECT_EQ(test::ItemsOf(field)[0], "3-3.............");
}

TEST_F(ChipFieldRunsTest, ADoubleLockOpensOneStepPerRunAndItsChipStays)
{
    // One run gives one hit, so kind 3 stops at kind 1. JustUnlocked stays false, and the chip is
    // kept because its lock still holds.
    test::LayOut(field, {"4440"}, 1, {".3.."});
    field.FindMatches(false, false, Point(0, 0), Point(0, 0));
    field.MarkMatched();
    EXPECT_EQ(field.Cell(1, 0).LockKind, 1);
    EXPECT_FALSE(field.Cell(1, 0).JustUnlocked);
    EXPECT_EQ(test::ItemsOf(field)[0], "-4-0............");
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"Unlock kind 1"});
}

TEST_F(ChipFieldRunsTest, ASecretIsFoundOnlyByARunOfItsOwnItem)
{
    test::LayOut(field, {"555", "666"});
    field.Cell(1, 0).SecretItemId = 5;
    field.Cell(1, 1).SecretItemId = 5;
    field.FindMatches(false, false, Point(0, 0), Point(0, 0));
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"SecretFound " + std::to_string(CentreX(1)) + "," +
                                                        std::to_string(CentreY(0))});
    EXPECT_EQ(field.Cell(1, 0).SecretItemId, kNoItem);
    EXPECT_EQ(field.Cell(1, 1).SecretItemId, 5); // another item's run: still hidden
    EXPECT_EQ(field.Cell(1, 1).Layers, 0);       // but the layer is gone

    // Bonus groups hit with -2 and never find one; nor do runs that keep layers.
    test::LayOut(field, {"555"});
    field.Cell(0, 0).SecretItemId = 5;
    // This hit takes the layer of (0,0) without showing the secret, although the chip there is a
    // 5. The search after it keeps the layers, so its run of fives does not uncover the secret
    // either.
    field.MakeGroupFromCells({{0, 0}, {1, 0}});
    field.FindMatches(false, true, Point(0, 0), Point(0, 0));
    EXPECT_EQ(field.Cell(0, 0).SecretItemId, 5);
    EXPECT_EQ(field.Cell(0, 0).Layers, 0);
    EXPECT_TRUE(listener.Take().empty());
}

TEST_F(ChipFieldRunsTest, TheSettleCheckReportsCascadesClearedBoardsAndDeadEnds)
{
    // The second and third boards hold the same chips without a move, so the layers alone decide
    // between cleared and dead end. In the last one, exchanging columns 2 and 3 of the top row
    // gives 0001, a run, so nothing is reported.
    const struct {
        std::vector<std::string> rows;
        int layers;
        std::vector<std::string> log;
        FieldState state;
    } cases[] = {
        {{"777", "010"}, 1, {"Matches"}, FieldState::Idle},
        {{"010", "232"}, 0, {"BoardCleared"}, FieldState::Cleared},
        {{"010", "232"}, 1, {"NoMoreMoves"}, FieldState::NoMoves},
        {{"0010", "2323"}, 1, {}, FieldState::Idle}, // a move is listed
    };
    for (const auto& c : cases) {
        test::LayOut(field, c.rows, c.layers);
        field.FindPossibleMoves(false);
        field.ChainCount = 1;
        listener.Take();
        field.State = FieldState::Settling;
        field.Update();
        EXPECT_EQ(listener.Take(), c.log) << c.rows[0];
        EXPECT_EQ(field.State, c.state) << c.rows[0];
        EXPECT_EQ(field.ChainCount, c.log == std::vector<std::string>{"Matches"} ? 2 : 1);
    }
}

TEST_F(ChipFieldRunsTest, NothingSettlesWhileAChipMoves)
{
    test::LayOut(field, {"777"});
    field.State = FieldState::Settling;
    field.Cell(2, 0).MoveY = 1;
    field.Update();
    EXPECT_EQ(field.State, FieldState::Settling);
    EXPECT_TRUE(listener.log.empty());
}

TEST_F(ChipFieldRunsTest, DroppingOutEmptiesRemovedCellsAndReportsOnceAllHaveFallen)
{
    test::LayOut(field, {"1_2", "345"});
    field.Cell(1, 0).ItemId = kRemovedItem;
    // Selects the chip at (0,1), so that the check after DropOut shows the selection being
    // dropped. That sends no event of its own: the final log has Select and then DroppedOut.
    field.MouseDown(CentreX(0), CentreY(1));
    field.DropOut();
    EXPECT_EQ(field.SelectedCol(), -1);
    EXPECT_EQ(field.Cell(1, 0).ItemId, kNoItem);
    EXPECT_EQ(field.Cell(0, 1).TargetY, 768 + 100);
    EXPECT_EQ(field.Cell(0, 1).Speed, 6.0f);
    field.Collapse(); // only shows the chips
    EXPECT_EQ(field.State, FieldState::DroppingOut);
    int ticks = 0;
    while (field.State == FieldState::DroppingOut && ticks < 1000) {
        test::Tick(field);
        ++ticks;
    }
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"Select", "DroppedOut"}));
    EXPECT_FALSE(field.Visible);
    EXPECT_GT(field.Cell(0, 0).Y, 768.0f + 99);
    // From row 0's centre (65) to 868 at 6 pixels per step.
    EXPECT_EQ(ticks, (868 - CentreY(0) + 5) / 6 + 1);
}

TEST_F(ChipFieldRunsTest, GetLineListsTheContiguousChipsBackwardThenForward)
{
    test::LayOut(field, {"0123_56", "1....6.", "2....7."});
    std::vector<Point> line;
    // The walk starts on the given cell and goes back to column 0, then continues forward from
    // column 3 and stops at the empty cell 4. Points go in as pixels and come out as cells.
    EXPECT_TRUE(field.GetLine(CentreX(2), CentreY(0), true, line));
    EXPECT_EQ(line, (std::vector<Point>{{2, 0}, {1, 0}, {0, 0}, {3, 0}}));
    EXPECT_TRUE(field.GetLine(CentreX(5), CentreY(1), false, line));
    EXPECT_EQ(line, (std::vector<Point>{{5, 1}, {5, 0}, {5, 2}}));
    EXPECT_TRUE(field.GetLine(CentreX(4), CentreY(0), true, line)); // an empty cell: only forward
    EXPECT_EQ(line, (std::vector<Point>{{5, 0}, {6, 0}}));
    // The result tells whether the point lies on an active cell, not whether chips were found.
    // There are none in this column, so the list left by the previous call is emptied and the call
    // still returns true.
    EXPECT_TRUE(field.GetLine(CentreX(4), CentreY(0), false, line));
    EXPECT_TRUE(line.empty());
    EXPECT_FALSE(field.GetLine(CentreX(1), CentreY(1), true, line)); // inactive
}

TEST_F(ChipFieldRunsTest, PickTargetCellsNeverAsksForMoreCellsThanThereAre)
{
    test::LayOut(field, {"012", "345"});
    field.Cell(0, 0).Layers = 0;
    platform::CSrand(3);
    std::vector<Point> cells;
    field.PickTargetCells(cells, 10);
    ASSERT_EQ(cells.size(), 6u);
    std::sort(cells.begin(), cells.end(), [](Point a, Point b) { return a.mY * 16 + a.mX < b.mY * 16 + b.mX; });
    EXPECT_EQ(cells, (std::vector<Point>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));

    // 70 % of a smaller count come from the layered cells.
    test::LayOut(field, {"0123456789", "0123456789"}, 0);
    for (int col = 0; col < 5; ++col)
        field.Cell(col, 0).Layers = 1;
    field.PickTargetCells(cells, 5);
    ASSERT_EQ(cells.size(), 5u);
    // 70 % of 5 is 3.5, cut to 3, and these come first in the list. The other two are left
    // unchecked.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(field.Cell(cells[size_t(i)].mX, cells[size_t(i)].mY).Layers, 1);
}

TEST_F(ChipFieldRunsTest, ShufflePairsCoverEveryFreeChipOnceAndAnOddOnePairsWithItself)
{
    test::LayOut(field, {"01234", "567__"}, 1, {".1...", "....."});
    platform::CSrand(11);
    field.BuildShufflePairs();
    ASSERT_EQ(field.ShufflePairs.size(), 4u); // 7 free chips
    const CellPair& single = field.ShufflePairs[0];
    EXPECT_EQ(single.Col1, single.Col2);
    EXPECT_EQ(single.Row1, single.Row2);
    std::set<std::pair<int, int>> seen;
    for (const CellPair& pair : field.ShufflePairs) {
        seen.insert({pair.Col1, pair.Row1});
        seen.insert({pair.Col2, pair.Row2});
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_FALSE(seen.count({1, 0})); // locked
    EXPECT_FALSE(seen.count({3, 1})); // empty
}

TEST_F(ChipFieldRunsTest, BonusChangesWithoutARunRebuildTheMoveListWithoutDrawing)
{
    // No move at first; replacing 9 by 1 makes one (swap (0,0) with (1,0)).
    test::LayOut(field, {"1291", "3454"});
    field.FindPossibleMoves(false);
    ASSERT_TRUE(field.PossibleMoves.empty());
    listener.Take();
    platform::CSrand(5);
    // Takes the first number after seed 5 as a probe and seeds again. If the same number comes out
    // after ReplaceItem, that call has drawn none.
    const int next = platform::CRand();
    platform::CSrand(5);
    field.ReplaceItem(9, 1);
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"MovesChanged"});
    EXPECT_EQ(test::ListedSwaps(field), test::OracleSwaps(field));
    EXPECT_FALSE(field.PossibleMoves.empty());
    EXPECT_EQ(platform::CRand(), next); // nothing drawn

    // A change that makes a run is a cascade: marked, reported, the list left to the fall.
    field.ReplaceItem(2, 1);
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"Matches"});
    EXPECT_EQ(test::ItemsOf(field)[0], "----............");

    // The shuffle's exchange likewise.
    test::LayOut(field, {"1213", "4565"});
    field.ShufflePairs = {{1, 0, 1, 1}};
    field.ApplyShufflePairs();
    // The pair exchanges (1,0) and (1,1), so the 5 comes up and the 2 goes down. The pairs stay
    // listed after use.
    EXPECT_EQ(test::ItemsOf(field)[0], "1513............");
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"MovesChanged"});
    EXPECT_EQ(field.ShufflePairs.size(), 1u);
}

TEST_F(ChipFieldRunsTest, SetChipsVisibleLeavesLockedChipsAlone)
{
    test::LayOut(field, {"012"}, 1, {".1."});
    field.Cell(1, 0).ChipVisible = true;
    field.SetChipsVisible(false);
    EXPECT_FALSE(field.Cell(0, 0).ChipVisible);
    EXPECT_TRUE(field.Cell(1, 0).ChipVisible);
    std::vector<ChipCell*> locked;
    field.CollectLockedCells(locked);
    EXPECT_EQ(locked, std::vector<ChipCell*>{&field.Cell(1, 0)});
    std::vector<ChipCell*> withItem;
    field.CollectCellsWithItem(2, withItem);
    EXPECT_EQ(withItem, std::vector<ChipCell*>{&field.Cell(2, 0)});
}

TEST_F(ChipFieldRunsTest, FirstCellQueriesFindSecretsDoubleFieldsAndLocks)
{
    test::LayOut(field, {"0123", "4567"}, 1, {"....", "..2."});
    field.Cell(3, 1).Layers = 2;
    field.Cell(1, 1).SecretItemId = 5;
    // The queries answer with the cell's centre in pixels, or with (-1,-1) when there is no such
    // cell. A lock of kind 2 counts as locked.
    EXPECT_EQ(field.FindFirstSecretCell(), Point(CentreX(1), CentreY(1)));
    EXPECT_EQ(field.FindFirstDoubleCell(), Point(CentreX(3), CentreY(1)));
    EXPECT_EQ(field.FindFirstLockedCell(), Point(CentreX(2), CentreY(1)));
    test::LayOut(field, {"01"});
    EXPECT_EQ(field.FindFirstSecretCell(), Point(-1, -1));
    EXPECT_EQ(field.FindFirstDoubleCell(), Point(-1, -1));
    EXPECT_EQ(field.FindFirstLockedCell(), Point(-1, -1));
}

} // namespace
} // namespace Mivo
