// Building a board from a layout, the first deal and the reshuffle, secret items, and the
// boards that have no move at all.

#include "BoardTestSupport.h"

#include "framework/images/Image.h"
#include "game/shell/ResourceId.h"
#include "platform/CRandom.h"

namespace Mivo {
namespace {

// The stage item set of the stand-in stages.
const std::vector<int32_t> kStageItems = {0, 1, 6, 8, 10};

// Tests deal boards from layouts written as text and judge them by items, move list and log.
// Seeding the random numbers before a deal makes it repeatable, so the seed in a failure message
// is enough to get the same board again. The fixture is built anew for each test, so a changed
// item list does not carry over.
class ChipFieldSetupTest : public test::BoardTest {
protected:
    ChipFieldSetupTest()
    {
        test::InstallItems(12);
        field.SetItemList(kStageItems);
    }

    // A layout whose cells of kind 1 are the '1's of `rows` (top row first).
    static BoardLayout Shape(const std::vector<std::string>& rows)
    {
        // A digit becomes the cell's kind: 0 is no cell, 1 a plain one and 2 a double field. Cells
        // beyond the given text keep the layout's default, which is inactive.
        BoardLayout layout;
        for (int row = 0; row < int(rows.size()); ++row) {
            for (int col = 0; col < int(rows[size_t(row)].size()); ++col)
                layout.At(row, col).Kind = rows[size_t(row)][size_t(col)] - '0';
        }
        return layout;
    }

    // Every pair of orthogonal neighbours holding a chip holds two different items.
    void ExpectNoEqualNeighbours(const std::string& what) const
    {
        // Looking right and down is enough, as the pairs to the left and above were compared from
        // the other cell. A failing ASSERT leaves just this helper; the calling test goes on.
        for (int row = 0; row < kBoardRows; ++row) {
            for (int col = 0; col < kBoardCols; ++col) {
                const ChipCell& cell = field.Cell(col, row);
                if (!cell.Active)
                    continue;
                ASSERT_GE(cell.ItemId, 0) << what << " at " << col << "," << row;
                if (col + 1 < kBoardCols && field.Cell(col + 1, row).Active) {
                    ASSERT_NE(cell.ItemId, field.Cell(col + 1, row).ItemId) << what << " at " << col << "," << row;
                }
                if (row + 1 < kBoardRows && field.Cell(col, row + 1).Active) {
                    ASSERT_NE(cell.ItemId, field.Cell(col, row + 1).ItemId) << what << " at " << col << "," << row;
                }
            }
        }
    }

    // A fixed sequence of draws tells whether an operation drew random numbers.
    static int NextDrawAfterSeed(unsigned seed)
    {
        platform::CSrand(seed);
        return platform::CRand();
    }
};

TEST_F(ChipFieldSetupTest, EveryStandInLayoutDealsABoardWithoutRunsAndWithAMove)
{
    BoardLayouts layouts;
    test::LoadStandInLayouts(layouts);
    ASSERT_GE(layouts.Count(), 10);
    for (int board = 0; board < layouts.Count(); ++board) {
        for (unsigned seed = 1; seed <= 1000; ++seed) {
            const std::string what = "board " + std::to_string(board) + " seed " + std::to_string(seed);
            platform::CSrand(seed);
            listener.Take();
            // Even seeds ask for a secret item and odd ones do not, which the last check of the
            // loop compares with the board.
            ASSERT_TRUE(field.Setup(layouts.Get(board), seed % 2 == 0));
            ExpectNoEqualNeighbours(what);
            // Passing true twice counts moving chips too and keeps the layers, so the search
            // covers a fresh deal whose chips are not settled yet.
            ASSERT_EQ(field.FindMatches(true, true, Point(0, 0), Point(0, 0)), 0) << what;
            ASSERT_FALSE(field.PossibleMoves.empty()) << what;
            ASSERT_EQ(test::ListedSwaps(field), test::OracleSwaps(field)) << what;
            ASSERT_EQ(listener.log, std::vector<std::string>{"MovesChanged"}) << what;
            ASSERT_EQ(field.State, FieldState::Idle);
            ASSERT_NE(std::find(kStageItems.begin(), kStageItems.end(), field.FeaturedItemId), kStageItems.end());
            ASSERT_EQ(field.FindFirstSecretCell() != Point(-1, -1), seed % 2 == 0) << what;
        }
    }
}

TEST_F(ChipFieldSetupTest, SetupCopiesLayersLocksAndBoundsFromTheLayout)
{
    Image chain2;
    Res::IMAGE_CHAIN2 = &chain2;
    // The two empty rows and the leading zeros put the shape at columns 1 to 3 and rows 2 to 4,
    // hence the bounds 1, 2, 3, 3. Layout cells are addressed by row and column, field cells by
    // column and row.
    BoardLayout layout = Shape({"", "", "0111", "0121", "0111"});
    layout.At(3, 3).LockKind = 3;
    layout.At(3, 3).LockStyle = 1;
    platform::CSrand(2);
    ASSERT_TRUE(field.Setup(&layout, false));
    // The global pointer refers to a local image of this test and must not outlive it. The lock's
    // sprite has already taken the pointer during Setup.
    Res::IMAGE_CHAIN2 = nullptr;
    EXPECT_EQ(std::vector<int>({field.FirstCol, field.FirstRow, field.Width, field.Height}),
              std::vector<int>({1, 2, 3, 3}));
    EXPECT_EQ(field.GetColumnTopY(2), test::CentreY(2));
    EXPECT_EQ(field.FindFirstDoubleCell(), Point(test::CentreX(2), test::CentreY(3)));
    const ChipCell& locked = field.Cell(3, 3);
    EXPECT_EQ(locked.LockKind, 3);
    EXPECT_EQ(locked.LockStyle, 1);
    EXPECT_EQ(locked.LockSprite.mImage, &chain2);
    EXPECT_EQ(locked.LockSprite.mX, float(test::CentreX(3)));
    EXPECT_FALSE(field.Cell(0, 3).Active);
    EXPECT_TRUE(field.Cell(1, 3).Active);
    // The first deal leaves every chip at rest on its target, stopping at the next step.
    EXPECT_FALSE(field.IsSettled());
    field.UpdateSmooth(1.0f);
    EXPECT_TRUE(field.IsSettled());
}

TEST_F(ChipFieldSetupTest, AnEmptyItemListBuildsNoBoard)
{
    BoardLayout layout = Shape({"111", "111"});
    ASSERT_TRUE(field.Setup(&layout, false));
    const std::vector<std::string> before = test::ItemsOf(field);
    field.SetItemList({});
    // Without items Setup returns false and leaves the board alone, so the chips of the earlier
    // deal are still there.
    EXPECT_FALSE(field.Setup(&layout, true));
    EXPECT_FALSE(field.Setup(nullptr, true));
    EXPECT_EQ(test::ItemsOf(field), before);
}

TEST_F(ChipFieldSetupTest, AReshuffleChangesOnlyTheItemsAndLeavesAMove)
{
    BoardLayouts layouts;
    test::LoadStandInLayouts(layouts);
    const BoardLayout* locked = nullptr;
    for (int board = 0; board < layouts.Count() && !locked; ++board) {
        for (const BoardCell& cell : layouts.Get(board)->cells)
            locked = cell.LockKind ? layouts.Get(board) : locked;
    }
    ASSERT_NE(locked, nullptr);
    bool lockedChipChanged = false;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        platform::CSrand(seed);
        field.Setup(locked, true);
        Buffer before;
        field.Save(before);
        const std::vector<std::string> itemsBefore = test::ItemsOf(field);
        const Point lockedCell = field.FindFirstLockedCell();
        const int lockedItem = field.CellAt(lockedCell.mX, lockedCell.mY)->ItemId;
        // The emptied list and the NoMoves state show that Fill changes neither. HasPossibleMove
        // below cannot take its answer from the empty list and has to look at the board.
        field.PossibleMoves.clear();
        field.State = FieldState::NoMoves;
        listener.Take();
        field.Fill(true);

        const std::string what = "seed " + std::to_string(seed);
        EXPECT_EQ(field.State, FieldState::NoMoves) << what;
        EXPECT_TRUE(field.PossibleMoves.empty()) << what;
        EXPECT_TRUE(field.HasPossibleMove()) << what;
        EXPECT_EQ(field.FindMatches(false, true, Point(0, 0), Point(0, 0)), 0) << what;
        // Only a run in a pass of the deal (two planted shapes side by side) reports anything:
        // it opens the locks under it, as every run search does.
        const std::vector<std::string> log = listener.Take();
        for (const std::string& entry : log)
            EXPECT_EQ(entry.substr(0, 6), "Unlock") << what;
        Buffer after;
        field.Save(after);
        // Byte by byte the blocks differ only in the items: offsets 4 and 5 of each cell.
        const std::vector<uint8_t> a = test::BytesOf(before), b = test::BytesOf(after);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            // The block has 10 bytes of header and 7 per cell, so this is the position inside a
            // cell's record. Byte 25 gives (25 - 10) % 7 = 1, the layers of the third cell. Below
            // 10 the subtraction wraps, but the header test comes first. Part 6, the lock, may
            // differ when a run of the deal has opened locks, so it is compared only when the log
            // is empty.
            const size_t part = (i - 10) % 7;
            if (i < 10 || part < 4 || (part == 6 && log.empty())) {
                ASSERT_EQ(a[i], b[i]) << what << " byte " << i;
            }
        }
        for (int row = 0; row < kBoardRows; ++row) {
            for (int col = 0; col < kBoardCols; ++col)
                ASSERT_EQ(field.Cell(col, row).ItemId >= 0, itemsBefore[size_t(row)][size_t(col)] != '.') << what;
        }
        // One deal can give the locked cell its old item by chance, so a change under one of the
        // 200 seeds is enough.
        lockedChipChanged |= field.CellAt(lockedCell.mX, lockedCell.mY)->ItemId != lockedItem;
        if (HasFailure())
            break;
    }
    EXPECT_TRUE(lockedChipChanged); // locked cells are dealt anew as well
}

TEST_F(ChipFieldSetupTest, AReshufflePlantsMoveShapesWhereThereIsRoom)
{
    // A planted shape is an L of one item: the anchor, the cell two down (or two right) and
    // the cell diagonally below right. The avoiding deal makes some by chance; a reshuffle
    // plants 4 to 6 more.
    const BoardLayout layout = Shape({"11111111", "11111111", "11111111", "11111111"});
    const auto countLs = [this] {
        int count = 0;
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 7; ++col) {
                // The corner of an L needs one step to complete a line: with equal items at (0,0),
                // (0,2) and (1,1), moving the last to column 0 makes three in a column. The limits
                // keep the far cells inside the 8 by 4 shape, and a true adds 1 to the count.
                const int item = field.Cell(col, row).ItemId;
                const bool corner = field.Cell(col + 1, row + 1).ItemId == item;
                count += corner && row + 2 < 4 && field.Cell(col, row + 2).ItemId == item;
                count += corner && col + 2 < 8 && field.Cell(col + 2, row).ItemId == item;
            }
        }
        return count;
    };
    int dealt = 0;
    int reshuffled = 0;
    for (unsigned seed = 1; seed <= 50; ++seed) {
        platform::CSrand(seed);
        field.Setup(&layout, false);
        dealt += countLs();
        field.Fill(true);
        reshuffled += countLs();
    }
    // The reshuffles must bring more than 3 extra shapes per board on average, which is below the
    // 4 to 6 planted and leaves room for chance.
    EXPECT_GT(reshuffled, dealt + 50 * 3);
}

TEST_F(ChipFieldSetupTest, OddLayoutsDealAndReshuffleWithoutHanging)
{
    const struct {
        const char* what;
        std::vector<std::string> rows;
        // The number of active cells in the shape, which limits the target cells found below. The
        // L has 9 cells above the bottom row and 16 in it, so 25.
        int active;
    } cases[] = {
        {"all kinds 0", {}, 0},
        {"one row at the bottom", {"", "", "", "", "", "", "", "", "", "1111111111111111"}, 16},
        {"one column at the right", {"0000000000000001", "0000000000000001", "0000000000000001"}, 3},
        {"an L on the bottom and right edges",
         {"0000000000000001", "0000000000000001", "0000000000000001", "0000000000000001", "0000000000000001",
          "0000000000000001", "0000000000000001", "0000000000000001", "0000000000000001", "1111111111111111"},
         25},
        {"one cell", {"", "", "", "", "0000010"}, 1},
        {"six cells", {"111", "111"}, 6},
    };
    for (const auto& c : cases) {
        const BoardLayout layout = Shape(c.rows);
        for (unsigned seed = 1; seed <= 30; ++seed) {
            platform::CSrand(seed);
            // Setup also accepts a layout without a single active cell. The steps after it
            // reshuffle, hide and pick, asking small shapes for more cells than they have; merely
            // coming back from them is part of the test.
            ASSERT_TRUE(field.Setup(&layout, true)) << c.what;
            test::Tick(field, 3);
            field.State = FieldState::NoMoves;
            field.Fill(true);
            field.State = FieldState::Idle;
            field.HideSecretItems(3);
            std::vector<Point> cells;
            field.PickTargetCells(cells, 10);
            EXPECT_EQ(int(cells.size()), std::min(10, c.active)) << c.what;
            test::Tick(field, 3);
        }
        if (c.active == 0) {
            EXPECT_EQ(std::vector<int>({field.FirstCol, field.FirstRow, field.Width, field.Height}),
                      std::vector<int>({-1, -1, -1, -1}));
        }
    }
}

TEST_F(ChipFieldSetupTest, FewerThanFiveItemsStillEndTheFirstDeal)
{
    const BoardLayout layout = Shape({"11111111", "11111111", "11111111", "11111111"});
    // With one item equal neighbours cannot be avoided, and the last list names 4 twice, so it
    // offers three different items. The deal must still end, and the check asks just that the
    // chips come from the list.
    for (const std::vector<int32_t>& items : {std::vector<int32_t>{4}, {4, 5}, {4, 5, 6, 4}}) {
        field.SetItemList(items);
        platform::CSrand(7);
        ASSERT_TRUE(field.Setup(&layout, false));
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 8; ++col)
                EXPECT_NE(std::find(items.begin(), items.end(), field.Cell(col, row).ItemId), items.end());
        }
    }
}

TEST_F(ChipFieldSetupTest, ADealWithoutAnyMoveIsReportedAsNoDeadEnd)
{
    // Two cells can never make a run: 20 deals fail, and then the field stays quiet.
    const BoardLayout layout = Shape({"11"});
    platform::CSrand(1);
    ASSERT_TRUE(field.Setup(&layout, false));
    EXPECT_TRUE(field.PossibleMoves.empty());
    // Drops the report of the deal itself. After that, ten ticks on an idle board with an empty
    // move list must bring no NoMoreMoves, neither here nor after the reshuffle.
    listener.Take();
    test::Tick(field, 10);
    EXPECT_TRUE(listener.Take().empty());
    EXPECT_EQ(field.State, FieldState::Idle);

    field.State = FieldState::NoMoves;
    field.Fill(true);
    field.State = FieldState::Idle;
    test::Tick(field, 10);
    EXPECT_TRUE(listener.Take().empty());
}

TEST_F(ChipFieldSetupTest, ADeadBoardAtRestIsADeadEnd)
{
    const std::vector<std::string> dead = {"0101", "2323", "0101"};
    const struct {
        const char* what;
        void (*change)(ChipField&);
        bool reported;
    } cases[] = {
        {"idle at rest", [](ChipField&) {}, true},
        {"a removed chip", [](ChipField& f) { f.Cell(0, 0).ItemId = kRemovedItem; }, false},
        {"a chip moving", [](ChipField& f) { f.Cell(1, 1).MoveY = 1; }, false},
        {"cleared", [](ChipField& f) { f.ResetCells(1); f.ComputeActiveBounds(); }, false},
        {"not idle", [](ChipField& f) { f.State = FieldState::Gone; }, false},
        {"a stale empty list over a live board",
         [](ChipField& f) { f.Cell(2, 0).ItemId = 0; f.Cell(3, 0).ItemId = 2; f.Cell(1, 1).ItemId = 0; }, false},
    };
    // The move list is worked out before the change, so it stays empty even when the change makes
    // a move. In the last case the top rows become 0102 and 2023, and exchanging (1,0) with (1,1)
    // gives 0002, a run, so an empty list alone must not count as a dead end.
    for (const auto& c : cases) {
        test::LayOut(field, dead);
        field.FindPossibleMoves(false);
        field.State = FieldState::Idle;
        c.change(field);
        listener.Take();
        field.Update();
        EXPECT_EQ(listener.Take() == std::vector<std::string>{"NoMoreMoves"}, c.reported) << c.what;
        EXPECT_EQ(field.State == FieldState::NoMoves, c.reported) << c.what;
    }
}

TEST_F(ChipFieldSetupTest, SecretItemsWantRoomAroundThemAndStopWhenNoCellIsLeft)
{
    const BoardLayout wide = Shape({"111111111111", "111111111111", "111111111111", "111111111111",
                                    "111111111111", "111111111111", "111111111111", "111111111111"});
    for (unsigned seed = 1; seed <= 200; ++seed) {
        platform::CSrand(seed);
        field.Setup(&wide, true);
        const Point secret = field.FindFirstSecretCell();
        const int col = field.ColumnAt(secret.mX), row = field.RowAt(secret.mY);
        // Two cells of room on each side of the 12 by 8 shape leave columns 2 to 9 and rows 2 to
        // 5. The query answered in pixels, so the point was turned back into a cell first.
        EXPECT_TRUE(col >= 2 && col <= 9 && row >= 2 && row <= 5) << seed << ": " << col << "," << row;
        const int id = field.Cell(col, row).SecretItemId;
        EXPECT_NE(std::find(kStageItems.begin(), kStageItems.end(), id), kStageItems.end());
    }

    // A field too small for room on every side still takes its secret; a full one none more.
    const BoardLayout small = Shape({"11", "11"});
    platform::CSrand(3);
    field.Setup(&small, false);
    field.HideSecretItems(4);
    for (int i = 0; i < 4; ++i)
        EXPECT_GE(field.Cell(i % 2, i / 2).SecretItemId, 0);
    // The number expected after seed 8 is taken first. With no free cell left HideSecretItems must
    // draw nothing, or the next number would come from further along the sequence.
    const int next = NextDrawAfterSeed(8);
    platform::CSrand(8);
    field.HideSecretItems(1);
    EXPECT_EQ(platform::CRand(), next);
}

} // namespace
} // namespace Mivo
