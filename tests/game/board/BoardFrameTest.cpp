// The bevel sets read from their text file, the frame's pieces and fade, and a small board
// of background cells with its frame drawn against a golden picture.

#include "BoardTestSupport.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/MemoryImage.h"
#include "framework/raster/Rasterizer.h"
#include "game/board/BevelSet.h"
#include "game/board/BoardBackground.h"
#include "game/board/BoardFrame.h"
#include "game/shell/ResourceId.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace Mivo {
namespace {

class BevelFileTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Both are shared by the whole process, and the Res pointers refer to pictures inside this
        // fixture. TearDown runs before those members are destroyed, so no later test meets a
        // leftover set or a dangling picture.
        DestroyBevelSets();
        Res::IMAGE_OUTBOX1 = Res::IMAGE_OUTBOX2 = Res::IMAGE_INBOX1 = nullptr;
    }

    // Writes `text` (lines joined with CR LF) to a file and reads it as bevel sets. The file
    // is this process's own: CTest runs the other cases at the same time.
    bool Load(std::initializer_list<const char*> lines)
    {
        std::string path =
            std::string(::testing::TempDir()) + "bevels_test_" + std::to_string(getpid()) + ".txt";
        // Binary mode keeps the CR LF pairs exactly as they are written below.
        std::ofstream out(path, std::ios::binary);
        for (const char* line : lines)
            out << line << "\r\n";
        // Closing flushes the text to disk; without it the loader could read an empty or partial
        // file.
        out.close();
        bool loaded = LoadBevelSets(path);
        std::filesystem::remove(path);
        return loaded;
    }

    // Blank pictures that are never drawn: the tests only compare their addresses.
    MemoryImage outBox1;
    MemoryImage outBox2;
    MemoryImage inBox1;
};

TEST_F(BevelFileTest, SectionsBecomeSetsInCaseBlindNameOrderWithTheirPiecesAndPictures)
{
    Res::IMAGE_OUTBOX1 = &outBox1;
    Res::IMAGE_OUTBOX2 = &outBox2;
    Res::IMAGE_INBOX1 = &inBox1;
    // Section b comes first in the file but must end at index 1, so index order is not file order.
    ASSERT_TRUE(Load({"[b]", "TopOut=0,0,50,12; 50,0,50,12", "TopOutOff=0,-12", "ImageOut=IMAGE_OUTBOX2",
                      "LeftIn=1,2,3", "[A]", "ImageOut=NO_SUCH_PICTURE"}));

    ASSERT_EQ(BevelSetList().size(), 2u);
    BevelSet* a = GetBevelSet(0);
    BevelSet* b = GetBevelSet(1);
    EXPECT_EQ(a->mName, "A");
    EXPECT_EQ(a->mOutImage, &outBox1) << "an unknown picture name keeps the default";
    EXPECT_EQ(b->mOutImage, &outBox2);
    EXPECT_EQ(b->mInImage, &inBox1);

    struct Case {
        int direction, variant;
        bool found;
        Rect rect;
        int dx, dy;
    };
    // Every row asks the outer pieces of set b, where only the TopOut line, direction 1, gave
    // rectangles.
    const Case cases[] = {
        {1, 0, true, {0, 0, 50, 12}, 0, -12},
        {1, 1, true, {50, 0, 50, 12}, 0, -12}, // the only offset serves every variant
        {1, 5, true, {0, 0, 50, 12}, 0, -12},  // an unknown variant takes the first
        {4, 0, false, {7, 7, 7, 7}, 7, 7},     // no rectangles: nothing written
        {12, 0, false, {7, 7, 7, 7}, 7, 7},
        {-1, 0, false, {7, 7, 7, 7}, 7, 7},
    };
    for (const Case& c : cases) {
        // The sevens are markers. No row that finds a piece expects a 7, so a failed lookup that
        // wrote anything would show.
        Rect rect(7, 7, 7, 7);
        int dx = 7;
        int dy = 7;
        EXPECT_EQ(b->GetOutPiece(c.direction, c.variant, rect, dx, dy), c.found) << c.direction << "/" << c.variant;
        EXPECT_EQ(rect, c.rect) << c.direction << "/" << c.variant;
        EXPECT_EQ(dx, c.dx);
        EXPECT_EQ(dy, c.dy);
    }

    // Numbers a piece does not give stay 0; an inner piece without offsets sits at (0, 0).
    Rect rect;
    int dx = 7;
    int dy = 7;
    // Direction 10 is where the LeftIn line is found, as TopOut is found under 1.
    ASSERT_TRUE(b->GetInPiece(10, 0, rect, dx, dy));
    EXPECT_EQ(rect, Rect(1, 2, 3, 0));
    EXPECT_EQ(dx, 7) << "an empty offset list leaves the offset alone";
}

TEST_F(BevelFileTest, AFileWithoutSectionsLeavesTheListAsItWas)
{
    // One set has to be in the list first, or the failed loads below would have nothing to lose.
    ASSERT_TRUE(Load({"[one]"}));
    EXPECT_FALSE(Load({"; nothing but a comment"}));
    EXPECT_FALSE(LoadBevelSets("no/such/bevels.txt"));
    EXPECT_EQ(BevelSetList().size(), 1u);
}

TEST_F(BevelFileTest, TheRestaurantIndexPicksASetModuloTheCount)
{
    // Nothing is loaded yet: an empty list must give null, since there is no count to take the
    // modulo by.
    EXPECT_EQ(GetBevelSet(0), nullptr);
    ASSERT_TRUE(Load({"[s1]", "[s2]", "[s3]", "[s4]"}));
    EXPECT_EQ(GetBevelSet(2)->mName, "s3");
    // 5 modulo 4 sets is 1, the second set in name order.
    EXPECT_EQ(GetBevelSet(5)->mName, "s2");
}

TEST_F(BevelFileTest, EverySetOfTheGameHasEveryPieceTheLayoutsUse)
{
    ASSERT_TRUE(LoadBevelSets(std::string(MIVO_CONTENT_DIR) + "/data/bevels.txt"));
    ASSERT_EQ(BevelSetList().size(), 3u) << "one set per restaurant";
    BoardLayouts layouts;
    test::LoadStandInLayouts(layouts);
    // Without a layout the loops below would check nothing and still pass.
    ASSERT_GT(layouts.Count(), 0);
    for (int i = 0; i < layouts.Count(); ++i) {
        for (const BoardCell& cell : layouts.Get(i)->cells) {
            for (const BevelSet* set : BevelSetList()) {
                Rect rect;
                int dx = 0;
                int dy = 0;
                // A pair is direction, then variant. An unknown variant falls back to the first
                // rectangle, so what fails here is a direction that has no rectangles in the set.
                for (const BevelPair& piece : cell.OuterBevels)
                    EXPECT_TRUE(set->GetOutPiece(piece.first, piece.second, rect, dx, dy)) << set->mName << " out " << piece.first;
                for (const BevelPair& piece : cell.InnerBevels)
                    EXPECT_TRUE(set->GetInPiece(piece.first, piece.second, rect, dx, dy)) << set->mName << " in " << piece.first;
            }
        }
    }
}

TEST(BoardFrameFade, OneSevenPerStepReachesFullAlphaOnTheHundredAndFiftyFirstStep)
{
    BoardFrame frame;
    // On paper 150 steps of 1.7 make exactly 255, but the summed floats are expected to end just
    // below it. Step 151 therefore finishes the fade, and the value must land on 255 itself, not
    // beyond.
    frame.StartFade(0, 255, 1.7f);
    for (int step = 1; step <= 150; ++step)
        ASSERT_FALSE(frame.StepFade()) << step;
    EXPECT_LT(frame.mFader.value, 255.0f);
    EXPECT_TRUE(frame.StepFade());
    EXPECT_EQ(frame.mFader.value, 255.0f);

    frame.StartFade(10, 10, 0);
    EXPECT_TRUE(frame.StepFade()) << "a fade at its target is done even with step 0";
    frame.StartFade(0, 255, 0);
    EXPECT_FALSE(frame.StepFade());
    frame.Clear();
    EXPECT_EQ(frame.mFader.value, 255.0f);
    EXPECT_TRUE(frame.mFader.done);
}

// The Graphics paints straight into the picture, so it is complete on return. The caller owns it
// and must keep it alive while sets or backgrounds hold its raw pointer.
std::unique_ptr<MemoryImage> Filled(int width, int height, const Color& color)
{
    auto image = std::make_unique<MemoryImage>();
    image->CreateBlank(width, height);
    Graphics g(image.get());
    g.SetColor(color);
    g.FillRect(0, 0, width, height);
    return image;
}

std::unique_ptr<MemoryImage> Striped(const Color& even, const Color& odd)
{
    auto image = Filled(800, 500, even);
    // The grid cuts the 800 x 500 picture into cels of 50 x 50, the size of a board cell, so each
    // stripe is one column of cels wide.
    image->mColumns = 16;
    image->mRows = 10;
    Graphics g(image.get());
    g.SetColor(odd);
    for (int col = 1; col < 16; col += 2)
        g.FillRect(col * 50, 0, 50, 500);
    return image;
}

class BoardFrameGoldenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitRasterizerTable(); }

    void SetUp() override
    {
        // The outer picture: a dark top band, a light left band, a corner square.
        outBox = Filled(100, 24, Color(90, 50, 30));
        Graphics g(outBox.get());
        g.SetColor(Color(230, 190, 120));
        g.FillRect(50, 0, 12, 24);
        g.SetColor(Color(250, 240, 200));
        g.FillRect(80, 0, 12, 12);
        inBox = Filled(12, 12, Color(40, 160, 200));

        set.mOutImage = outBox.get();
        set.mInImage = inBox.get();
        // Rectangles are cut from the box picture; offsets count from the cell's top left corner.
        // The top piece is 12 high and sits at -12, just above its cell, and the bottom one at 50,
        // just below. The left piece is 24 high and starts at 13, which leaves 13 under it in a 50
        // high cell. The inner corner ends flush, as 38 + 12 = 50.
        set.mOutRects[BEVEL_TOP] = {Rect(0, 0, 50, 12)};
        set.mOutOffsets[BEVEL_TOP] = {Point(0, -12)};
        set.mOutRects[BEVEL_BOTTOM] = {Rect(0, 12, 50, 12)};
        set.mOutOffsets[BEVEL_BOTTOM] = {Point(0, 50)};
        set.mOutRects[BEVEL_LEFT] = {Rect(50, 0, 12, 24)};
        set.mOutOffsets[BEVEL_LEFT] = {Point(-12, 13)};
        set.mOutRects[BEVEL_LEFT_TOP] = {Rect(80, 0, 12, 12)};
        set.mOutOffsets[BEVEL_LEFT_TOP] = {Point(-12, -12)};
        set.mInRects[BEVEL_RIGHT_BOTTOM] = {Rect(0, 0, 12, 12)};
        set.mInOffsets[BEVEL_RIGHT_BOTTOM] = {Point(38, 38)};
    }

    // The set keeps raw pointers to these two, so they live in the fixture beside it.
    std::unique_ptr<MemoryImage> outBox;
    std::unique_ptr<MemoryImage> inBox;
    BevelSet set;
};

TEST_F(BoardFrameGoldenTest, ThreeByTwoCellsWithTheirPiecesAtHalfAlpha)
{
    auto deep0 = Filled(50, 50, Color(200, 200, 190));
    // The layered pictures are cut into one cel per board cell; stripes show which cel lands where.
    auto deep1 = Striped(Color(120, 90, 160), Color(150, 120, 190));
    auto deep2 = Striped(Color(60, 110, 70), Color(90, 150, 100));
    // At takes the row, then the column. When all is set, the kinds read 1 1 1 in the top row and
    // 2 2 1 in the bottom one.
    BoardLayout layout;
    for (int col = 0; col < 3; ++col) {
        layout.At(0, col).Kind = 1;
        layout.At(1, col).Kind = col == 2 ? 0 : 2;
        layout.At(0, col).OuterBevels = {{BEVEL_TOP, 0}};
        layout.At(1, col).OuterBevels = {{BEVEL_BOTTOM, 0}};
    }
    layout.At(1, 2).Kind = 1;
    layout.At(0, 0).OuterBevels.push_back({BEVEL_LEFT_TOP, 0});
    layout.At(0, 0).OuterBevels.push_back({BEVEL_LEFT, 0});
    layout.At(1, 0).OuterBevels.push_back({BEVEL_LEFT, 0});
    layout.At(1, 2).InnerBevels = {{BEVEL_RIGHT_BOTTOM, 0}, {BEVEL_RIGHT, 0}}; // no Right piece: empty
    layout.At(1, 1).OuterBevels.push_back({13, 0});                           // no such direction

    BoardBackground background;
    background.mKindImages[0] = deep0.get();
    background.mKindImages[1] = deep1.get();
    background.mKindImages[2] = deep2.get();
    background.SetOrigin(14, 14);
    background.SetLayout(layout);
    // Changed in the background's own cell after SetLayout; the layout itself still says 2 there.
    background.At(1, 1).kind = 0; // every layer of this cell cleared: the plain tile
    background.mActiveArea = ActiveArea{0, 0, 3, 2};
    BoardFrame frame;
    frame.SetLayout(layout);
    // The frame is given no origin of its own. Build gets the background, whose origin and layout
    // must be set by then.
    frame.Build(&set, background);
    // One step of 128 reaches the target at once, about half of 255.
    frame.StartFade(0, 128, 128);
    frame.StepFade();

    ASSERT_EQ(frame.At(1, 2).sprites.size(), 3u); // the bottom, then the two inner pieces
    EXPECT_EQ(frame.At(1, 2).sprites[2].mImage, nullptr);
    // Column 3 lies outside the three columns that were filled, so it holds no pieces.
    EXPECT_EQ(frame.At(0, 3).sprites.size(), 0u);

    // Three cells and two margins of 14 make 178, two cells and the margins 128. The margin holds
    // the 12 pixels of an outer piece and 2 to spare.
    auto canvas = Filled(178, 128, Color(30, 30, 30));
    Graphics g(canvas.get());
    // The background goes first, because the inner corner piece lies on top of its cell.
    background.Draw(g);
    frame.Draw(g);
    test::ExpectMatchesGolden(*canvas, std::string(MIVO_TEST_DATA_DIR) + "/game/board/board_frame.png");

    BoardFrame unset;
    unset.SetLayout(layout);
    unset.Build(nullptr, background);
    auto blank = Filled(20, 20, Color(30, 30, 30));
    Graphics g2(blank.get());
    unset.Draw(g2);
    // Pixel (10, 10) is where the corner piece of the first cell would land, from 14 - 12 = 2 up
    // to 13. It keeps its colour because a frame built without a set draws nothing.
    EXPECT_EQ(blank->GetPixels()[10 * 20 + 10], Color(30, 30, 30).ToInt());
}

} // namespace
} // namespace Mivo
