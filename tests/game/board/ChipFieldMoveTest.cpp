// The field's geometry, the player's presses and drags, and a swap played through to its end:
// a run reported, or the chips played back.

#include "BoardTestSupport.h"

namespace Mivo {
namespace {

using test::CentreX;
using test::CentreY;
using test::OX;
using test::OY;

// Adds a bounded wait to the board fixture, for tests that need a certain moment of a swap and not
// a fixed number of ticks. If the condition never holds, TickUntil returns false, so the caller's
// ASSERT_TRUE fails and the test does not hang.
class ChipFieldMoveTest : public test::BoardTest {
protected:
    // Ticks until `done` holds, at most 200 ticks.
    template <typename Done>
    bool TickUntil(Done done)
    {
        for (int tick = 0; tick < 200 && !done(); ++tick)
            test::Tick(field);
        return done();
    }
};

TEST_F(ChipFieldMoveTest, PixelsMapToCellsWithTheOriginItselfOutside)
{
    // Cells are 50 pixels wide and the origin belongs to none: offset 1 opens cell 0, and 50
    // already opens cell 1. Offset 800 gives 16, one past the last column, so the result is not
    // clamped and a caller has to check its range.
    const struct {
        int offset;
        int cell;
    } cases[] = {{-10, -1}, {0, -1}, {1, 0}, {49, 0}, {50, 1}, {799, 15}, {800, 16}};
    for (const auto& c : cases) {
        EXPECT_EQ(field.ColumnAt(OX + c.offset), c.cell) << c.offset;
        EXPECT_EQ(field.RowAt(OY + c.offset), c.cell) << c.offset;
    }
    EXPECT_EQ(field.CellX(3, false), OX + 150);
    EXPECT_EQ(field.CellX(3, true), OX + 175);
    EXPECT_EQ(field.CellY(2, true), OY + 125);

    test::LayOut(field, {"01", ".2"});
    EXPECT_EQ(field.CellAt(CentreX(1), CentreY(1)), &field.Cell(1, 1));
    EXPECT_EQ(field.CellAt(CentreX(0), CentreY(1)), nullptr); // inactive
    EXPECT_EQ(field.CellAt(OX, OY + 10), nullptr);            // on the origin: column -1
    EXPECT_FALSE(field.IsActiveAt(CentreX(0), CentreY(1)));
    EXPECT_TRUE(field.IsActiveAt(CentreX(0), CentreY(0)));
}

TEST_F(ChipFieldMoveTest, PressesSelectMoveTheSelectionOrQueueASwap)
{
    test::LayOut(field, {"0123", "1230", "2301"});
    // Any value but zero would do; it makes the reset by the player's swap below visible.
    field.ChainCount = 5;

    field.MouseDown(CentreX(1), CentreY(1));
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"Select"});
    field.MouseDown(CentreX(2), CentreY(2)); // diagonal: selects instead of swapping
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"Select"});
    EXPECT_EQ(field.SelectedCol(), 2);
    field.MouseDown(CentreX(2), CentreY(2)); // the selection itself: nothing
    EXPECT_TRUE(listener.Take().empty());
    field.MouseDown(CentreX(0), CentreY(0)); // far away: the selection moves there
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"Select"});
    EXPECT_EQ(field.SelectedRow(), 0);

    field.MouseDown(CentreX(0), CentreY(1)); // the neighbour below: a swap
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"Move"});
    EXPECT_EQ(field.ChainCount, 0);
    EXPECT_EQ(field.SelectedCol(), -1);
    ASSERT_EQ(field.GetSwaps().size(), 1u);
    // The swap is only queued here, as TRYING. Whether it makes a run is settled after the chips
    // have crossed, so the test looks at their targets and directions only.
    const PendingSwap& swap = field.GetSwaps()[0];
    EXPECT_EQ(std::vector<int>({swap.Col1, swap.Row1, swap.Col2, swap.Row2, swap.Phase}),
              std::vector<int>({0, 0, 0, 1, PendingSwap::TRYING}));
    // Each chip heads for the other's centre.
    EXPECT_EQ(field.Cell(0, 0).TargetY, CentreY(1));
    EXPECT_EQ(field.Cell(0, 0).MoveY, 1);
    EXPECT_EQ(field.Cell(0, 1).TargetY, CentreY(0));
    EXPECT_EQ(field.Cell(0, 1).MoveY, -1);
    EXPECT_EQ(field.Cell(0, 0).TargetX, CentreX(0));
}

TEST_F(ChipFieldMoveTest, AMovingLockedOrEmptyNeighbourIsIgnored)
{
    const struct {
        const char* what;
        void (*spoil)(ChipCell&);
    } cases[] = {
        {"moving", [](ChipCell& cell) { cell.MoveX = 1; }},
        {"locked", [](ChipCell& cell) { cell.LockKind = 1; }},
        {"empty", [](ChipCell& cell) { cell.ItemId = kNoItem; }},
    };
    for (const auto& c : cases) {
        test::LayOut(field, {"012", "120"});
        // Drops the selection of (0,0) that the case before ended with, so the first press below
        // selects afresh.
        field.ClearSelection();
        c.spoil(field.Cell(1, 0));
        field.MouseDown(CentreX(0), CentreY(0));
        listener.Take();
        field.MouseDown(CentreX(1), CentreY(0));
        EXPECT_TRUE(listener.Take().empty()) << c.what;
        EXPECT_TRUE(field.GetSwaps().empty()) << c.what;
        // The press is swallowed whole: there is no swap, and the selection does not move to the
        // spoiled chip as it would to a distant one.
        EXPECT_EQ(field.SelectedCol(), 0) << c.what;
    }
}

TEST_F(ChipFieldMoveTest, PressesOutsideThePlayingAreaOrWithInputOffDoNothing)
{
    test::LayOut(field, {"0.2"});
    // In turn: the origin, which maps to column -1; an inactive cell; row 12 of a field with ten;
    // column 18 of a field with sixteen.
    for (const auto& [x, y] : {std::pair(OX, CentreY(0)), std::pair(CentreX(1), CentreY(0)),
                               std::pair(CentreX(0), OY + 600), std::pair(OX + 900, CentreY(0))})
        field.MouseDown(x, y);
    field.InputEnabled = false;
    field.MouseDown(CentreX(0), CentreY(0));
    field.MouseMove(CentreX(0), CentreY(0));
    EXPECT_TRUE(listener.log.empty());
    EXPECT_EQ(field.SelectedCol(), -1);
    EXPECT_EQ(field.HoveredCol(), -1);
}

TEST_F(ChipFieldMoveTest, HoverShowsOnlyUnlockedChips)
{
    test::LayOut(field, {"01_"}, 1, {".1."});
    // The first move shows chip 0; the locked chip and the empty cell then clear that hover and do
    // not leave it standing.
    const int expected[] = {0, -1, -1};
    for (int col = 0; col < 3; ++col) {
        field.MouseMove(CentreX(col), CentreY(0));
        EXPECT_EQ(field.HoveredCol(), expected[col]) << col;
    }
}

TEST_F(ChipFieldMoveTest, ADragSwapsOncePerPress)
{
    test::LayOut(field, {"0123", "1230"});
    field.MouseDown(CentreX(1), CentreY(0));
    field.MouseDrag(CentreX(1) + 10, CentreY(0)); // still on the selection
    EXPECT_TRUE(field.GetSwaps().empty());
    field.MouseDrag(CentreX(2), CentreY(0));
    EXPECT_EQ(field.GetSwaps().size(), 1u);
    field.MouseDrag(CentreX(1), CentreY(1)); // the same press may not drag again
    field.MouseUp();
    field.MouseDrag(CentreX(0), CentreY(0));
    EXPECT_EQ(field.GetSwaps().size(), 1u);
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"Select", "Move"}));

    // A drag needs an idle field.
    field.MouseDown(CentreX(3), CentreY(1));
    field.State = FieldState::Settling;
    // Both chips lie outside the queued swap and the press is a new one, so the Settling state
    // alone stops this drag.
    field.MouseDrag(CentreX(3), CentreY(0));
    EXPECT_EQ(field.GetSwaps().size(), 1u);
}

TEST_F(ChipFieldMoveTest, ASwapWithoutARunPlaysBackInThirteenStepsEachWay)
{
    test::LayOut(field, {"0123", "4567", "8898"}); // a move elsewhere: no dead end after
    test::PressSwap(field, 0, 0, 1, 0);
    listener.Take();
    const auto atRest = [&] { return !field.Cell(0, 0).IsMoving() && !field.Cell(1, 0).IsMoving(); };
    for (int way = 0; way < 2; ++way) {
        for (int step = 1; step <= 12; ++step) {
            field.Update();
            field.UpdateSmooth(1.0f);
            ASSERT_FALSE(atRest()) << "way " << way << " step " << step;
        }
        field.UpdateSmooth(1.0f);
        ASSERT_TRUE(atRest()) << way;
        // The thirteenth step has just brought both chips to rest, and this update finds them
        // there. On the first way it sends them back; on the second it ends the swap.
        field.Update();
    }
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"WrongMove"});
    EXPECT_TRUE(field.GetSwaps().empty());
    EXPECT_EQ(test::ItemsOf(field)[0], "0123............");
    for (int col : {0, 1}) {
        EXPECT_EQ(field.Cell(col, 0).X, float(CentreX(col)));
        EXPECT_EQ(field.Cell(col, 0).TargetX, CentreX(col));
        EXPECT_EQ(field.Cell(col, 0).ChipSprite.mX, float(CentreX(col)));
    }
}

// The board's collapse may come while a wrong swap plays back: the moves searched by that
// fall are those of the chips home again, not of the two still exchanged.
TEST_F(ChipFieldMoveTest, AFallDuringAWrongSwapsWayBackListsTheMovesOfTheChipsHome)
{
    test::LayOut(field, {"03345", "03216", "40207"});
    field.SetItemList({8});
    field.Cell(4, 2).ItemId = kRemovedItem;
    test::PressSwap(field, 0, 0, 1, 0);
    ASSERT_TRUE(TickUntil([&] { return listener.Count("WrongMove") == 1; }));
    // Only column 4 falls, while the swapped chips are on their way back. At home column 0 reads
    // 0, 0, 4, and swapping (0,2) with (1,2) makes three 0s; with the chips exchanged it reads 3,
    // 0, 4 and that move does not exist. A list made from the exchanged chips would therefore
    // differ from the oracle's.
    field.Collapse();
    ASSERT_TRUE(TickUntil([&] { return field.GetSwaps().empty() && field.State == FieldState::Idle && field.IsSettled(); }));
    EXPECT_EQ(test::ItemsOf(field)[0].substr(0, 5), "03348");
    EXPECT_EQ(test::ListedSwaps(field), test::OracleSwaps(field));
}

TEST_F(ChipFieldMoveTest, ASwapThatMakesARunIsReportedAndMarked)
{
    test::LayOut(field, {"0100", "2345"});
    test::PressSwap(field, 0, 0, 1, 0);
    listener.Take();
    // Thirteen ticks carry the chips across and the fourteenth finds them at rest. Row 0 then
    // reads 1000, so columns 1 to 3 match.
    test::Tick(field, 14);
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"Matches(player)"});
    EXPECT_EQ(field.ChainCount, 1);
    EXPECT_EQ(field.State, FieldState::Idle);
    EXPECT_TRUE(field.GetSwaps().empty());
    // The matched chips are only marked as removed. The field is Idle again and does not refill by
    // itself here; the fall waits for a call of Collapse.
    EXPECT_EQ(test::ItemsOf(field)[0], "1---............");
    ASSERT_EQ(field.Groups.size(), 1u);
    // The group keeps both cells of the swap in the order pressed, although (0,0) is not part of
    // the run.
    EXPECT_EQ(field.Groups[0].SwapA, Point(0, 0));
    EXPECT_EQ(field.Groups[0].SwapB, Point(1, 0));
}

} // namespace
} // namespace Mivo
