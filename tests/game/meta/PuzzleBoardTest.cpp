// The picture puzzle's rules: cutting, shuffling, picking, swapping, dragging and turning,
// on boards without pictures and a seeded generator.
#include "game/meta/PuzzleBoard.h"

#include "framework/images/MemoryImage.h"
#include "platform/CRandom.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace Mivo::test {
namespace {

struct Recorder : PuzzleListener {
    void OnWrongPick() override { events += "wrong "; }
    void OnSwapStarted() override { events += "swap "; }
    void OnPicked() override { events += "pick "; }
    void OnSolved() override { events += "solved "; }
    std::string events;
};

class PuzzleBoardTest : public ::testing::Test {
protected:
    // A board at (100, 50), its tiles 100 x 75 in a 4 x 4 grid, not shuffled.
    void SetUp() override
    {
        platform::CSrand(7);
        mBoard.mListener = &mEvents;
        mBoard.SetPosition(100, 50);
        mBoard.InitSize(400, 300, 4, 4, false, false);
    }

    // A point inside cell (col, row).
    int CellX(int col) const { return mBoard.mX + col * mBoard.mTileW + 10; }
    int CellY(int row) const { return mBoard.mY + row * mBoard.mTileH + 10; }
    void ClickCell(int col, int row, int clicks = 1) { mBoard.Click(CellX(col), CellY(row), clicks); }

    // Updates as the dialog runs them (the board's update, then one smooth step) until
    // the running swap has ended; the number of updates.
    int RunSwap()
    {
        int updates = 0;
        while (mBoard.mState == PuzzleBoard::kSwapping && updates < 1000) {
            mBoard.Update();
            mBoard.MoveStep(1);
            ++updates;
        }
        return updates;
    }
    void RunUpdates(int count)
    {
        for (int i = 0; i < count; ++i)
            mBoard.Update();
    }
    std::vector<int> Indices() const
    {
        std::vector<int> indices;
        for (const PuzzleTile& tile : mBoard.Tiles())
            indices.push_back(tile.index);
        return indices;
    }

    PuzzleBoard mBoard;
    Recorder mEvents;
};

TEST_F(PuzzleBoardTest, TilesAreThePictureDividedByTheGridAndTheRemainderIsLeftOut)
{
    struct Case {
        int width, height, rows, cols, tileW, tileH, tiles;
    };
    const Case cases[] = {
        {400, 300, 4, 4, 100, 75, 16}, {402, 301, 4, 4, 100, 75, 16},
        {400, 300, 0, -2, 400, 300, 1}, // rows or cols below 1 count as 1
        {3, 300, 4, 4, 0, 75, 0},       // narrower than the grid: nothing to play
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        mBoard.InitSize(c.width, c.height, c.rows, c.cols, false, false);
        EXPECT_EQ(mBoard.mTileW, c.tileW);
        EXPECT_EQ(mBoard.mTileH, c.tileH);
        EXPECT_EQ(int(mBoard.Tiles().size()), c.tiles);
    }
    mBoard.InitSize(402, 301, 4, 4, false, false);
    const PuzzleTile& last = mBoard.Tiles().back();
    EXPECT_EQ(last.source, Rect(300, 225, 100, 75));
    EXPECT_FLOAT_EQ(last.x, 400);
    EXPECT_FLOAT_EQ(last.y, 275);
}

TEST_F(PuzzleBoardTest, NoSeedHandsOutASolvedBoard)
{
    for (bool rotate : {false, true}) {
        for (unsigned seed = 1; seed <= 1000; ++seed) {
            platform::CSrand(seed);
            mBoard.InitSize(400, 300, 2, 2, rotate, true);
            ASSERT_FALSE(mBoard.IsSolved()) << "seed " << seed << (rotate ? " with turns" : "");
        }
    }
    // One tile is always in place: it is handed out as it is instead of shuffled forever.
    mBoard.InitSize(400, 300, 1, 1, false, true);
    EXPECT_TRUE(mBoard.IsSolved());
}

TEST_F(PuzzleBoardTest, TheSeedFixesTurnsAndShuffle)
{
    platform::CSrand(42);
    mBoard.InitSize(400, 300, 3, 4, true, true);
    const std::vector<int> first = Indices();
    std::vector<int> turns;
    for (const PuzzleTile& tile : mBoard.Tiles())
        turns.push_back(tile.turns);
    platform::CSrand(42);
    mBoard.InitSize(400, 300, 3, 4, true, true);
    EXPECT_EQ(Indices(), first);
    for (size_t i = 0; i < turns.size(); ++i) {
        EXPECT_EQ(mBoard.Tiles()[i].turns, turns[i]);
        EXPECT_GE(turns[i], 0);
        EXPECT_LE(turns[i], 3);
    }
}

TEST_F(PuzzleBoardTest, PicksThatAreNotNeighboursSelectWithAWrongPick)
{
    ClickCell(1, 1);
    EXPECT_EQ(mEvents.events, "pick ");
    ClickCell(1, 1); // the selected tile again: kept
    EXPECT_EQ(mEvents.events, "pick wrong ");
    EXPECT_EQ(mBoard.mSelCol, 1);
    EXPECT_EQ(mBoard.mSelRow, 1);
    ClickCell(2, 2); // diagonal: selected instead
    EXPECT_EQ(mEvents.events, "pick wrong wrong ");
    EXPECT_EQ(mBoard.mSelCol, 2);
    EXPECT_EQ(mBoard.mSelRow, 2);
    EXPECT_EQ(mBoard.mState, PuzzleBoard::kPlaying);
}

TEST_F(PuzzleBoardTest, ClicksOutsideTheGridAreIgnoredButUpToATileLeftCountsAsColumnZero)
{
    mBoard.Click(mBoard.mX - 30, CellY(0), 1);
    EXPECT_EQ(mBoard.mSelCol, 0);
    EXPECT_EQ(mBoard.mSelRow, 0);
    mBoard.mSelCol = mBoard.mSelRow = -1;
    for (auto [x, y] : {std::pair{mBoard.mX - 150, CellY(0)}, {mBoard.mX + 400, CellY(0)}, {CellX(0), mBoard.mY + 300}})
        mBoard.Click(x, y, 1);
    EXPECT_EQ(mBoard.mSelCol, -1);
    EXPECT_EQ(mEvents.events, "pick ");
}

TEST_F(PuzzleBoardTest, ASwapTakesTileWidthOverEightUpdatesAndTradesSlots)
{
    const std::vector<int> before = Indices();
    ClickCell(0, 0);
    ClickCell(1, 0);
    EXPECT_EQ(mEvents.events, "pick swap ");
    EXPECT_EQ(mBoard.mTiles[0].dx, 1);
    EXPECT_EQ(mBoard.mTiles[1].dx, -1);
    // Clicks are ignored while the tiles move.
    ClickCell(3, 3);
    EXPECT_EQ(mEvents.events, "pick swap ");
    // 13 steps bring a 100-pixel move home; the next update trades the slots.
    EXPECT_EQ(RunSwap(), 14);
    std::vector<int> expected = before;
    std::swap(expected[0], expected[1]);
    EXPECT_EQ(Indices(), expected);
    EXPECT_FLOAT_EQ(mBoard.mTiles[1].x, mBoard.HomeX(1));
    EXPECT_EQ(mBoard.mSelCol, -1);
    EXPECT_EQ(mBoard.mState, PuzzleBoard::kPlaying);

    // A vertical swap back: 75 pixels take 10 steps.
    ClickCell(1, 0);
    ClickCell(1, 1);
    EXPECT_EQ(mBoard.mTiles[1].dy, 1);
    EXPECT_EQ(RunSwap(), 11);
}

TEST_F(PuzzleBoardTest, ThePressedTileSwapsWhenDraggedOntoANeighbour)
{
    ClickCell(1, 1);
    mBoard.Drag(CellX(3), CellY(1)); // not a neighbour: nothing
    EXPECT_EQ(mBoard.mState, PuzzleBoard::kPlaying);
    mBoard.Drag(CellX(2), CellY(1));
    EXPECT_EQ(mEvents.events, "pick swap ");
    EXPECT_EQ(mBoard.mPressed, 0);
    RunSwap();

    // Released first: a drag no longer swaps.
    ClickCell(1, 1);
    mBoard.Release(1);
    mBoard.Drag(CellX(2), CellY(1));
    EXPECT_EQ(mBoard.mState, PuzzleBoard::kPlaying);
}

TEST_F(PuzzleBoardTest, TheLastSwapHomeSolvesThePicture)
{
    std::swap(mBoard.mTiles[4], mBoard.mTiles[5]);
    EXPECT_FALSE(mBoard.IsSolved());
    ClickCell(0, 1);
    ClickCell(1, 1);
    RunSwap();
    EXPECT_EQ(mEvents.events, "pick swap solved ");
    EXPECT_EQ(mBoard.mState, PuzzleBoard::kSolved);
    ClickCell(2, 2);
    EXPECT_EQ(mEvents.events, "pick swap solved ");
}

TEST_F(PuzzleBoardTest, OtherClickCountsTurnATileAQuarterIn32Updates)
{
    mBoard.InitSize(400, 300, 2, 2, true, false);
    for (PuzzleTile& tile : mBoard.mTiles)
        tile.turns = 0, tile.angle = 0;
    ASSERT_TRUE(mBoard.IsSolved());

    for (int clicks : {-1, 2, 3}) {
        SCOPED_TRACE(clicks);
        ClickCell(0, 0, clicks);
        EXPECT_FALSE(mBoard.IsSolved());
        RunUpdates(31);
        EXPECT_TRUE(mBoard.mTiles[0].IsTurning());
        RunUpdates(1);
        EXPECT_FALSE(mBoard.mTiles[0].IsTurning());
    }
    EXPECT_EQ(mBoard.mTiles[0].turns, 3);
    EXPECT_EQ(mEvents.events, "");
    ClickCell(0, 0, -1); // the fourth: upright again
    RunUpdates(32);
    EXPECT_EQ(mEvents.events, "solved ");
    EXPECT_EQ(mBoard.mState, PuzzleBoard::kSolved);
}

TEST_F(PuzzleBoardTest, SolvedOnlyWhenEveryTileIsHomeAndUpright)
{
    platform::CSrand(3);
    mBoard.InitSize(400, 300, 2, 2, true, false);
    mBoard.mTiles[0].turns = 1, mBoard.mTiles[0].angle = mBoard.mTiles[0].TargetAngle();
    mBoard.mTiles[1].turns = 4, mBoard.mTiles[1].angle = mBoard.mTiles[1].TargetAngle();
    for (int s = 0; s < 4; ++s) // eight turns count as upright as well as four
        while (mBoard.mTiles[size_t(s)].turns % 4 != 0)
            ClickCell(s % 2, s / 2, -1);
    // Home and turned to a multiple of four, but still turning: not yet.
    EXPECT_FALSE(mBoard.IsSolved());
    RunUpdates(200);
    EXPECT_TRUE(mBoard.IsSolved());
    EXPECT_EQ(mEvents.events, "solved ");

    // Upright but away from home.
    mBoard.mState = PuzzleBoard::kPlaying;
    std::swap(mBoard.mTiles[0], mBoard.mTiles[3]);
    EXPECT_FALSE(mBoard.IsSolved());
}

TEST_F(PuzzleBoardTest, WithoutTurningOtherClicksDoNothing)
{
    ClickCell(0, 0, -1);
    ClickCell(0, 0, 2);
    EXPECT_EQ(mBoard.mTiles[0].turns, 0);
    EXPECT_EQ(mBoard.mSelCol, -1);
    EXPECT_EQ(mEvents.events, "");
}

TEST_F(PuzzleBoardTest, WithoutAPictureThereIsNothingToPlay)
{
    mBoard.Init(nullptr, 4, 4, true, true);
    EXPECT_TRUE(mBoard.Tiles().empty());
    EXPECT_FALSE(mBoard.IsSolved());
    ClickCell(0, 0);
    mBoard.Update();
    EXPECT_EQ(mEvents.events, "");
}

TEST_F(PuzzleBoardTest, TilesAreCutFromThePictureWithABlackOutline)
{
    MemoryImage picture;
    picture.CreateBlank(40, 30);
    uint32_t* pixels = picture.GetPixels();
    for (int i = 0; i < 40 * 30; ++i)
        pixels[i] = 0xFF000000u | uint32_t(i % 40 * 6) << 16 | uint32_t(i / 40 * 8);
    picture.MarkPixelsChanged();
    mBoard.Init(&picture, 2, 2, false, false);
    ASSERT_EQ(mBoard.Tiles().size(), 4u);
    auto* tile = dynamic_cast<MemoryImage*>(mBoard.Tiles()[3].image.get());
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->GetWidth(), 20);
    const uint32_t* bits = tile->GetPixels();
    EXPECT_EQ(bits[0], 0xFF000000u);
    EXPECT_EQ(bits[19 + 14 * 20], 0xFF000000u);
    // Inside the border the tile is the picture's part, as far as the blit's rounding goes.
    const uint32_t inside = bits[5 + 5 * 20], source = picture.GetPixels()[25 + 20 * 40];
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(int(inside >> shift & 0xFF), int(source >> shift & 0xFF), 4) << shift;
}

} // namespace
} // namespace Mivo::test
