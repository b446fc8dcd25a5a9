// The board's animators driven headless: the hint arrow's pulse and life, the no-moves wave
// out and back in around the reshuffle, the clearing fade's batches and its late report, and
// the slide-in that reaches only the start cell's island.

#include "BoardTestSupport.h"

#include "game/board/BoardBackground.h"
#include "game/board/BoardCellMover.h"
#include "game/board/ChipAppearWave.h"
#include "game/board/ChipVanishEffect.h"
#include "game/board/HintArrow.h"
#include "platform/CRandom.h"

#include <map>

namespace Mivo {
namespace {

TEST(HintArrowTest, PulsesAlongTheMoveAndEndsAfterAHundredUpdates)
{
    struct Case {
        int x1, y1, x2, y2;
        bool vertical;
        float centreX, centreY;
    };
    // The two points are neighbouring cells 50 pixels apart, and the arrow sits at their midpoint:
    // 65 and 115 give 90. Swapping the ends, as in the last case, must not change that.
    const Case cases[] = {
        {125, 65, 125, 115, true, 125, 90},   // one cell above the other
        {125, 65, 175, 65, false, 150, 65},   // side by side
        {175, 115, 125, 115, false, 150, 115}, // right to left
    };
    for (const Case& c : cases) {
        HintArrow arrow(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(arrow.Pulse.IsVertical(), c.vertical);
        EXPECT_EQ(arrow.Pulse.CentreX, c.centreX);
        EXPECT_EQ(arrow.Pulse.CentreY, c.centreY);
        // Twenty steps of 0.005 fall just short of 1.1 in single precision: the 21st turns.
        for (int i = 0; i < 21; ++i)
            arrow.Update();
        // Only the scale along the move pulses; the other one has to stay at exactly 1.
        float along = c.vertical ? arrow.Pulse.ScaleY : arrow.Pulse.ScaleX;
        float across = c.vertical ? arrow.Pulse.ScaleX : arrow.Pulse.ScaleY;
        EXPECT_NEAR(along, 1.105f, 1e-4f);
        EXPECT_EQ(across, 1.0f);
        EXPECT_LT(arrow.Pulse.PulseStep, 0) << "the pulse turns at 1.1";
        // Brings the total to 99 updates, so the next single one is the hundredth and ends the
        // arrow.
        for (int i = 21; i < 99; ++i)
            arrow.Update();
        EXPECT_FALSE(arrow.IsFinished());
        arrow.Update();
        EXPECT_TRUE(arrow.IsFinished());
        float before = arrow.Pulse.ScaleX + arrow.Pulse.ScaleY;
        arrow.Update();
        EXPECT_EQ(arrow.Pulse.ScaleX + arrow.Pulse.ScaleY, before) << "a finished arrow stands still";
    }
}

class WaveRecorder : public WaveListener {
public:
    void OnWaveFinished() override { log.push_back("Finished"); }
    // Runs inside the wave's own Update, at the moment between hiding and showing. It is the one
    // point where every chip can be checked as hidden and its picture swapped unseen.
    void OnWaveFadedOut() override
    {
        log.push_back("FadedOut");
        for (const WaveCell& cell : wave->Cells)
            allOut = allOut && cell.Alpha <= 0;
        // The reshuffle gives the first chip another picture; the wave must show it.
        field->Cell(1, 0).ChipSprite.mImage = reshuffled;
    }

    std::vector<std::string> log;
    // The wave takes its listener in its constructor, so these two pointers are filled in
    // afterwards. They must be set before the first Update that can report the fade out.
    ChipAppearWave* wave = nullptr;
    ChipField* field = nullptr;
    // Serves only as a distinct address to compare with, and must not be dereferenced.
    Image* reshuffled = reinterpret_cast<Image*>(&log); // never drawn
    bool allOut = true;
};

class AnimatorFieldTest : public test::BoardTest {};

TEST_F(AnimatorFieldTest, TheWaveHidesEveryChipThenReshufflesThenShowsThemAgain)
{
    // A fixed seed makes the run repeatable.
    platform::CSrand(7);
    test::LayOut(field, {"_012", "1201", "2010"});
    WaveRecorder recorder;
    ChipAppearWave wave(&field, &recorder);
    recorder.wave = &wave;
    recorder.field = &field;
    // Three rows of four cells less the one empty cell make 11. The first chip is therefore in
    // column 1, one 50-pixel cell to the right of the origin.
    ASSERT_EQ(wave.Count, 11) << "one cell per chip, the empty cell left out";
    EXPECT_EQ(wave.Cells[0].X, float(test::OX + 50));

    int updates = 0;
    // The limit ends the loop if the wave never finishes; the log check below then fails instead
    // of the test hanging.
    while (!wave.IsDone() && updates < 1000) {
        wave.Update();
        ++updates;
        // While nothing has been reported, the wave must still be in its first phase, so the phase
        // cannot change ahead of the report.
        if (recorder.log.empty())
            ASSERT_EQ(wave.Phase, 0);
    }
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"FadedOut", "Finished"}));
    EXPECT_TRUE(recorder.allOut);
    EXPECT_EQ(wave.Cells[0].ChipImage, recorder.reshuffled);
    for (const WaveCell& cell : wave.Cells)
        EXPECT_EQ(cell.Alpha, 255.0f);
    wave.Update();
    EXPECT_EQ(recorder.log.size(), 2u) << "the end is told once";
}

class VanishRecorder : public VanishListener {
public:
    void OnVanishFinished() override { ++told; }
    int told = 0;
};

TEST_F(AnimatorFieldTest, TwentyFiveCellsVanishTenAtATimeAndTheEndIsToldAHundredUpdatesLater)
{
    platform::CSrand(11);
    // Five active rows of five cells make 25, counting the empty cell in the third row; the dotted
    // rows are inactive.
    test::LayOut(field, {"01234", "12340", "2340_", "34012", "40123", ".....", "....."});
    VanishRecorder recorder;
    ChipVanishEffect vanish(&field, &recorder);
    ASSERT_EQ(vanish.Items.size(), 25u) << "an empty active cell fades too";
    for (const auto& item : vanish.Items) {
        // The step is negative and 255 is the full alpha, so this is the length of one fade in
        // updates: a step of -25.5 gives 10, and -12.75 gives 20.
        float updates = -255.0f / item->Tile.mStep;
        EXPECT_GE(updates, 10.0f);
        EXPECT_LE(updates, 20.0f);
    }

    int update = 0;
    int emptiedAt = -1;
    while (recorder.told == 0 && update < 2000) {
        vanish.Update();
        vanish.UpdateSmooth(1.0f);
        ++update;
        int fading = 0;
        // A cell counts as fading once its alpha has dropped below full; those still waiting are
        // at 255.
        for (const auto& item : vanish.Items)
            fading += item->Tile.mAlpha < 255.0f ? 1 : 0;
        ASSERT_LE(fading, 10) << "update " << update;
        if (vanish.Items.empty() && emptiedAt < 0)
            emptiedAt = update;
    }
    ASSERT_GT(emptiedAt, 0);
    // 25 cells of at least 10 updates each, with at most ten fading at once, need at least 25 * 10
    // / 10 = 25 updates.
    EXPECT_GE(emptiedAt, 25 * 10 / 10) << "three batches at least";
    // The report comes from a pause counted after the last cell has gone, not from the end of the
    // fade itself.
    EXPECT_EQ(update - emptiedAt, 100);
    EXPECT_EQ(recorder.told, 1);
}

class CellMoverTest : public ::testing::Test {
protected:
    // Active cells from text rows at `firstRow`, `firstCol` ('#' kind 1, '.' inactive).
    void Shape(const std::vector<std::string>& rows, int firstRow, int firstCol)
    {
        BoardLayout layout;
        // The width of the active area is taken from the first row, so the list must not be empty
        // and its rows should be equally long. At takes the row first, while ActiveArea starts
        // with the column.
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                layout.At(firstRow + int(r), firstCol + int(c)).Kind = rows[r][c] == '#' ? 1 : 0;
        background.SetOrigin(177, 103);
        background.SetLayout(layout);
        background.mActiveArea = ActiveArea{firstCol, firstRow, int(rows[0].size()), int(rows.size())};
    }

    // Updates at least once, even for a mover with nothing to do, and gives up after 5000 rounds.
    // The caller has to check IsSettled to tell the two ends apart.
    int Run(BoardCellMover& mover)
    {
        int updates = 0;
        do {
            mover.Update();
            mover.UpdateSmooth(1.0f);
            ++updates;
        } while (!mover.IsSettled() && updates < 5000);
        return updates;
    }

    BoardBackground background;
};

TEST_F(CellMoverTest, OnlyTheStartCellsIslandSlidesInAndEachPieceWaitsForItsParent)
{
    platform::CSrand(3);
    // The area covers columns 2 to 12 and rows 4 to 6, so its middle is column 7, row 5. The
    // nearest active columns, 4 and 10, are equally far away, and the right one is taken.
    Shape({"###.....###", "###.....###", "###.....###"}, 4, 2);
    BoardCellMover mover(&background);
    ASSERT_EQ(mover.Pieces.size(), 9u);
    const CellPiece& start = *mover.Pieces[0];
    EXPECT_EQ(start.Col, 10) << "the middle column is empty: the first active cell to its right";
    EXPECT_EQ(start.Row, 5);
    EXPECT_FALSE(background.At(5, 2).placed) << "the other island is not reached";

    // Forty updates are too few for the start piece to become opaque, so every other piece must
    // still be waiting.
    for (int i = 0; i < 40; ++i) {
        mover.Update();
        mover.UpdateSmooth(1.0f);
    }
    EXPECT_LT(start.Alpha, 255.0f);
    for (size_t i = 1; i < mover.Pieces.size(); ++i) {
        EXPECT_FALSE(mover.Pieces[i]->Active) << "no piece leaves before the start piece is opaque";
        EXPECT_FALSE(mover.IsSettled());
    }

    Run(mover);
    ASSERT_TRUE(mover.IsSettled());
    // The comparison is exact, so each piece has to end on its cell's position and not merely
    // close to it.
    for (const auto& piece : mover.Pieces) {
        EXPECT_EQ(piece->X, float(background.CellX(piece->Col)));
        EXPECT_EQ(piece->Y, float(background.CellY(piece->Row)));
        EXPECT_EQ(piece->Alpha, 255.0f);
    }
}

TEST_F(CellMoverTest, AMiddleRowWithoutActiveCellsSettlesAtOnce)
{
    Shape({"###", "...", "###"}, 0, 0);
    BoardCellMover mover(&background);
    EXPECT_TRUE(mover.Pieces.empty());
    EXPECT_EQ(Run(mover), 1);

    // The middle is column 2, row 1. Nothing is active there or to the right, so the search turns
    // left and finds column 0. The active cell in the row above does not touch it, which leaves a
    // single piece.
    Shape({"..#.", "#...", "...."}, 0, 0); // leftward from the middle column
    BoardCellMover left(&background);
    ASSERT_EQ(left.Pieces.size(), 1u);
    EXPECT_EQ(left.Pieces[0]->Col, 0);
}

} // namespace
} // namespace Mivo
