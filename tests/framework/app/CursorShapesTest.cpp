/*
 * Decodes the two hand-shaped cursor bitmaps pixel by pixel to check their shape, and checks that
 * the application registers and frees them. PixelAt turns a pair of mask bits into clear, black or
 * white, and the shape test builds its checks of hot spot, row range and outline on that. The
 * second test works on the window system's cursor table instead: both handles are there after
 * MakeApp and gone once the application is destroyed.
 */
#include "AppTestSupport.h"
#include "framework/app/CursorShapes.h"

#include <gtest/gtest.h>

namespace Mivo::test {
namespace {

enum class Px { Clear, Black, White };

Px PixelAt(const CursorMasks& m, int x, int y)
{
    // A row is 4 bytes, with the leftmost pixel in the highest bit. For (11, 4) that gives byte 4
    // * 4 + 1 = 17 and bit 0x80 >> 3 = 0x10.
    int byte = y * 4 + x / 8;
    bool a = m.andMask[byte] & (0x80 >> (x % 8));
    bool w = m.xorMask[byte] & (0x80 >> (x % 8));
    EXPECT_FALSE(a && w) << "no inverted pixels at " << x << "," << y;
    return a ? Px::Clear : w ? Px::White : Px::Black;
}

TEST(CursorShapesTest, WhiteHandsWithClosedOutlinesInRows4To25)
{
    struct Case {
        const char* name;
        const CursorMasks& masks;
        int hotX, hotY;
    };
    const Case cases[] = {{"hand", HandCursorMasks(), 11, 4}, {"drag", DragCursorMasks(), 15, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.masks.hotX, c.hotX) << c.name;
        EXPECT_EQ(c.masks.hotY, c.hotY) << c.name;
        EXPECT_NE(PixelAt(c.masks, c.hotX, c.hotY), Px::Clear) << c.name << ": the hot spot is on the hand";
        // Both start outside the picture, so a mask with no hand pixel would leave 32 and -1 and
        // fail the row checks.
        int top = 32;
        int bottom = -1;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                Px p = PixelAt(c.masks, x, y);
                if (p != Px::Clear) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
                if (p != Px::White)
                    continue;
                // White never touches the transparent ground: the outline is closed.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        EXPECT_NE(PixelAt(c.masks, x + dx, y + dy), Px::Clear) << c.name << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(top, 4) << c.name;
        EXPECT_EQ(bottom, 25) << c.name;
    }
    EXPECT_EQ(PixelAt(HandCursorMasks(), 11, 5), Px::White) << "the tip sits on the index finger";
    EXPECT_EQ(PixelAt(DragCursorMasks(), 15, 10), Px::White) << "inside the second finger";
}

using AppCursorTest = AppTest;

TEST_F(AppCursorTest, InitMakesBothCursorsAndDestructionFreesThem)
{
    auto app = MakeApp();
    ASSERT_EQ(mWindows.mCursors.size(), 2u);
    const auto& hand = mWindows.mCursors.at(app->mHandCursor);
    EXPECT_EQ(hand.hotX, 11);
    EXPECT_EQ(hand.hotY, 4);
    EXPECT_EQ(hand.width, 32);
    const auto& drag = mWindows.mCursors.at(app->mDraggingCursor);
    EXPECT_EQ(drag.hotX, 15);
    EXPECT_EQ(drag.hotY, 10);
    app.reset();
    EXPECT_TRUE(mWindows.mCursors.empty());
}

} // namespace
} // namespace Mivo::test
