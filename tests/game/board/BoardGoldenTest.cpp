// The field and the HUD drawn into memory pictures against golden images: hover, selection,
// a secret under its chip, locked chips, a half-faded field; two bars and the timer's dial
// with its turned hand. The pictures are drawn here.

#include "BoardTestSupport.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/MemoryImage.h"
#include "framework/raster/Rasterizer.h"
#include "game/board/LevelTimer.h"
#include "game/board/SegmentBar.h"
#include "game/shell/ResourceId.h"
#include "tests/support/GoldenImage.h"

#include <memory>

namespace Mivo {
namespace {

std::unique_ptr<MemoryImage> Blank(int width, int height)
{
    auto image = std::make_unique<MemoryImage>();
    image->CreateBlank(width, height);
    return image;
}

// A 40 x 40 chip: a rounded tile of its colour with a lighter mark; the mark's place tells
// items apart in the picture as well as the colour.
std::unique_ptr<MemoryImage> Chip(const Color& color, int mark)
{
    auto image = Blank(40, 40);
    Graphics g(image.get());
    g.SetColor(color);
    // The two overlapping rectangles leave a 4 x 4 square blank at each corner, which gives the
    // rounded look.
    g.FillRect(4, 0, 32, 40);
    g.FillRect(0, 4, 40, 32);
    g.SetColor(Color(255, 255, 255, 180));
    // Marks 0, 1 and 2 start at x 8, 16 and 24, all inside the tile.
    g.FillRect(8 + 8 * mark, 8, 8, 8);
    return image;
}

// Paints four edge bars and leaves the middle blank. Once the thickness reaches half the size the
// bars meet, so 50 with 50 and 10 with 5 give solid squares.
std::unique_ptr<MemoryImage> Frame(int size, const Color& color, int thickness)
{
    auto image = Blank(size, size);
    Graphics g(image.get());
    g.SetColor(color);
    g.FillRect(0, 0, size, thickness);
    g.FillRect(0, size - thickness, size, thickness);
    g.FillRect(0, 0, thickness, size);
    g.FillRect(size - thickness, 0, thickness, size);
    return image;
}

class BoardGoldenTest : public test::BoardTest {
protected:
    static void SetUpTestSuite() { InitRasterizerTable(); }

    void Compare(MemoryImage& frame, const char* name)
    {
        test::ExpectMatchesGolden(frame, std::string(MIVO_TEST_DATA_DIR) + "/game/board/" + name);
    }
};

TEST_F(BoardGoldenTest, TheFieldWithHoverSelectionSecretAndLocks)
{
    const Color colors[] = {{220, 70, 60}, {70, 160, 230}, {90, 200, 100}, {240, 200, 60}};
    std::vector<std::unique_ptr<MemoryImage>> chips;
    for (int i = 0; i < 4; ++i)
        chips.push_back(Chip(colors[i], i % 3));
    auto secret = Frame(46, Color(250, 230, 120), 4);
    auto whiteCell = Frame(50, Color(255, 255, 255), 50);
    auto chain = Frame(44, Color(120, 120, 130), 3);
    auto chain2 = Frame(44, Color(60, 60, 70), 6);
    Res::IMAGE_WHITECELL = whiteCell.get();
    Res::IMAGE_CHAIN = chain.get();
    Res::IMAGE_CHAIN2 = chain2.get();

    // Digits are item ids and the underscore is the empty cell at column 1, row 1. The last list
    // marks column 2 of row 0 and column 3 of row 1 for the locks.
    test::LayOut(field, {"0123", "1_30", "2301"}, 1, {"..1.", "...3"});
    field.SetOrigin(0, 0);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            ChipCell& cell = field.Cell(col, row);
            // An empty cell has a negative id, which must not be used as an index into the chips.
            if (cell.ItemId >= 0)
                cell.ChipSprite.SetImagePtr(chips[size_t(cell.ItemId)].get());
            // The field is never updated in this test, so the chips are put on their cells by
            // hand.
            cell.ChipSprite.mX = cell.X;
            cell.ChipSprite.mY = cell.Y;
            field.RefreshLockImage(&cell);
        }
    }
    field.Cell(1, 1).SecretItemId = 2; // under the empty cell: seen whole
    field.Cell(1, 1).SecretSprite.SetImagePtr(secret.get());
    field.Cell(0, 2).SecretItemId = 3; // under a chip
    field.Cell(0, 2).SecretSprite.SetImagePtr(secret.get());
    // Cells are 50 pixels wide and the origin is 0, so the press falls in column 0, row 0 and the
    // pointer then rests in column 2, row 2.
    field.MouseDown(25, 25);
    field.MouseMove(125, 125);

    MemoryImage frame;
    frame.CreateBlank(200, 150);
    Graphics g(&frame);
    for (float alpha : {255.0f, 128.0f}) {
        // Both passes share one picture. Without a fresh ground the opaque field would show
        // through the faded one.
        g.SetColor(Color(30, 34, 48));
        g.FillRect(0, 0, 200, 150);
        field.Alpha = alpha;
        field.Draw(g);
        Compare(frame, alpha == 255 ? "field_opaque.png" : "field_faded.png");
    }
    // The pictures are locals of this test, so the globals must not keep pointing at them.
    Res::IMAGE_WHITECELL = Res::IMAGE_CHAIN = Res::IMAGE_CHAIN2 = nullptr;
}

TEST_F(BoardGoldenTest, BarsAndTheTimer)
{
    auto barPicture = Blank(16, 80);
    {
        Graphics g(barPicture.get());
        for (int y = 0; y < 80; ++y) {
            // Each row has its own colour, from (80, 200, 90) at the top to (238, 121, 90) at the
            // bottom, so the golden picture shows which rows a bar draws.
            g.SetColor(Color(80 + 2 * y, 200 - y, 90));
            g.FillRect(0, y, 16, 1);
        }
    }
    auto dial = Blank(80, 80);
    {
        Graphics g(dial.get());
        g.SetColor(Color(200, 190, 170));
        g.FillRect(10, 10, 60, 60);
        g.SetColor(Color(90, 80, 70));
        g.FillRect(38, 12, 4, 10);
    }
    auto arrow = Blank(30, 36);
    {
        Graphics g(arrow.get());
        g.SetColor(Color(180, 30, 30));
        g.FillRect(0, 16, 30, 4);
        // The thicker right end tells the tip from the tail once the hand is turned.
        g.FillRect(24, 12, 6, 12);
    }
    auto cap = Frame(10, Color(40, 40, 40), 5);
    Res::IMAGE_TIMER = dial.get();
    Res::IMAGE_TIMER_ARROW = arrow.get();
    Res::IMAGE_TIMER_CIRCLE = cap.get();

    SegmentBar bar;
    bar.SetPosition(20, 20);
    // With a maximum of 80 these are an eighth, a half and a value beyond the full bar.
    const float values[] = {10, 40, 95};
    for (int i = 0; i < 3; ++i) {
        BarSegment& segment = bar.Segments[size_t(i)];
        segment.SetImage(barPicture.get(), Rect());
        // The bars start at x 20, 44 and 68; being 16 wide, they stand 8 apart.
        segment.X = 20 + 24.0f * float(i);
        segment.Y = 20;
        segment.Maximum = 80;
        segment.SetValue(values[i], true);
    }
    LevelTimer timer;
    timer.SetPosition(160, 60);
    timer.Total = 300;
    // 120 of 300 is two fifths, which puts the hand away from either end of its range.
    timer.Current = 120;
    timer.Update(); // stopped: turns the hand only

    MemoryImage frame;
    frame.CreateBlank(220, 140);
    Graphics g(&frame);
    g.SetColor(Color(30, 34, 48));
    g.FillRect(0, 0, 220, 140);
    bar.Draw(g);
    timer.Draw(g);
    Compare(frame, "hud.png");
    Res::IMAGE_TIMER = Res::IMAGE_TIMER_ARROW = Res::IMAGE_TIMER_CIRCLE = nullptr;
}

} // namespace
} // namespace Mivo
