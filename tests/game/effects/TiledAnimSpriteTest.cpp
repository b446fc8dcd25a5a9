// Tiled sprites: scrolling, the tiles of the area, and the sprite without a sheet.

#include "game/effects/TiledAnimSprite.h"
#include "game/effects/ImageSheet.h"

#include "EffectTestSupport.h"
#include "framework/graphics/Graphics.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

using test::PlainImage;
using test::RecordingImage;

class TiledAnimSpriteTest : public ::testing::Test {
protected:
    TiledAnimSpriteTest()
    {
        mSheet.mImage = &mPicture;
        mSheet.mCells = {{0, 0, 64, 64}};
        mSheet.mActiveCell = mSheet.mCells[0];
    }

    // A sprite over this sheet with the given "Main" keys, restarted.
    void Load(TiledAnimSprite& sprite, const std::vector<std::string>& keys)
    {
        test::ParseAnimKeys(sprite, keys);
        sprite.SetSheet(&mSheet);
        sprite.Restart();
    }

    PlainImage mPicture{128, 128};
    ImageSheet mSheet;
    RecordingImage mScreen;
    Graphics mG{&mScreen};
};

TEST_F(TiledAnimSpriteTest, ScrollWrapsAfterOneCell)
{
    TiledAnimSprite forward, backward;
    Load(forward, {"SpeedX=1", "SpeedY=0.5"});
    Load(backward, {"SpeedX=-1"});
    EXPECT_EQ(forward.mCellWidth, 64);
    for (int i = 0; i < 63; ++i) {
        forward.UpdateSmooth(1);
        backward.UpdateSmooth(1);
    }
    EXPECT_FLOAT_EQ(forward.mScrollX, 63);
    EXPECT_FLOAT_EQ(backward.mScrollX, -63);
    forward.UpdateSmooth(1);
    backward.UpdateSmooth(1);
    EXPECT_FLOAT_EQ(forward.mScrollX, 0);
    EXPECT_FLOAT_EQ(backward.mScrollX, 0);
    EXPECT_FLOAT_EQ(forward.mScrollY, 32);
    forward.Restart();
    EXPECT_FLOAT_EQ(forward.mScrollY, 0);
}

TEST_F(TiledAnimSpriteTest, TilesCoverTheAreaFromOneCellBeforeTheScroll)
{
    struct Case {
        float scroll;
        std::vector<std::string> shapes; // drawn 200 pixels right and down of the area
    } cases[] = {
        // Rows at y -64 and 0, tiles at x -64, 0 and 64; the right column is cut to 100 - 64
        // and the bottom row to 50 - 0.
        {0,
         {"BlitAt 136,136 src 0,0,64,64", "BlitAt 200,136 src 0,0,64,64", "BlitAt 264,136 src 0,0,36,64",
          "BlitAt 136,200 src 0,0,64,50", "BlitAt 200,200 src 0,0,64,50", "BlitAt 264,200 src 0,0,36,50"}},
        // Scrolled by 10: the cover starts at the offset, not at the area's corner.
        {10,
         {"BlitAt 146,146 src 0,0,64,64", "BlitAt 210,146 src 0,0,64,64", "BlitAt 274,146 src 0,0,26,64",
          "BlitAt 146,210 src 0,0,64,40", "BlitAt 210,210 src 0,0,64,40", "BlitAt 274,210 src 0,0,26,40"}},
    };
    for (const Case& c : cases) {
        TiledAnimSprite sprite;
        Load(sprite, {"Width=100", "Height=50", "SpeedX=1", "SpeedY=1"});
        sprite.UpdateSmooth(c.scroll);
        RecordingImage screen;
        Graphics g(&screen);
        g.Translate(200, 200);
        sprite.Draw(g);
        std::vector<std::string> shapes;
        for (const test::DrawCall& call : screen.calls)
            shapes.push_back(call.Shape());
        EXPECT_EQ(shapes, c.shapes) << "scroll " << c.scroll;
        // The shared sheet keeps its cell for the next sprite that takes its size from it.
        EXPECT_EQ(mSheet.mActiveCell, Rect(0, 0, 64, 64));
    }
}

TEST_F(TiledAnimSpriteTest, AnOriginBeyondIntsRangeStaysAtItsEnd)
{
    TiledAnimSprite sprite;
    Load(sprite, {"X=17777777777777777770", "Y=-3e30", "Width=100", "Height=50"});
    EXPECT_EQ(sprite.mOriginX, INT32_MAX);
    EXPECT_EQ(sprite.mOriginY, INT32_MIN);
}

TEST_F(TiledAnimSpriteTest, WithoutASheetItDrawsNothing)
{
    TiledAnimSprite sprite;
    test::ParseAnimKeys(sprite, {"Width=100", "Height=100", "SpeedX=2"});
    sprite.Restart();
    sprite.UpdateSmooth(1);
    sprite.Draw(mG);
    EXPECT_TRUE(mScreen.calls.empty());
    EXPECT_FLOAT_EQ(sprite.mScrollX, 0);
}

} // namespace
} // namespace Mivo
