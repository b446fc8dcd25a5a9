// The drawing context's image operations, checked against a destination image that logs
// every blit it is asked for.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "framework/common/Matrix3x3.h"
#include "framework/common/PlaneTransform.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"

namespace Mivo {
namespace {

struct BlitCall {
    std::string op;
    float x = 0, y = 0;
    Rect src;
    Rect dest;
    Color color;
    float centerX = 0, centerY = 0;
};

class RecordingImage : public Image {
public:
    RecordingImage(int width, int height)
    {
        mWidth = width;
        mHeight = height;
    }

    void BlitAt(Image*, int x, int y, const Rect& src, const Color& color, int) override
    {
        calls.push_back({"BlitAt", float(x), float(y), src, {}, color});
    }
    void BlitMirrored(Image*, int x, int y, const Rect& src, const Color& color, int) override
    {
        calls.push_back({"BlitMirrored", float(x), float(y), src, {}, color});
    }
    void BlitStretched(Image*, const Rect& dest, const Rect& src, const Rect&, const Color& color, int,
                       bool) override
    {
        calls.push_back({"BlitStretched", 0, 0, src, dest, color});
    }
    void BlitStretchedMirrored(Image*, const Rect& dest, const Rect& src, const Rect&, const Color& color, int,
                               bool) override
    {
        calls.push_back({"BlitStretchedMirrored", 0, 0, src, dest, color});
    }
    void BlitAtSubpixel(Image*, float x, float y, const Rect& src, const Rect&, const Color& color, int) override
    {
        calls.push_back({"BlitAtSubpixel", x, y, src, {}, color});
    }
    void BlitRotated(Image*, float x, float y, const Rect& src, const Rect&, const Color& color, int, double,
                     float cx, float cy) override
    {
        calls.push_back({"BlitRotated", x, y, src, {}, color, cx, cy});
    }
    void BlitTransformed(Image*, float x, float y, const Matrix3x3&, const Rect&, const Color& color, int,
                         const Rect& src, bool) override
    {
        calls.push_back({"BlitTransformed", x, y, src, {}, color});
    }

    std::vector<BlitCall> calls;
};

class PlainImage : public Image {
public:
    PlainImage(int width, int height, int columns = 1, int rows = 1)
    {
        mWidth = width;
        mHeight = height;
        mColumns = columns;
        mRows = rows;
    }
};

::testing::AssertionResult IsBlit(const BlitCall& call, const char* op, float x, float y, const Rect& src)
{
    if (call.op == op && call.x == x && call.y == y && call.src == src)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << call.op << " at (" << call.x << ", " << call.y << ") of (" << call.src.mX
                                         << ", " << call.src.mY << ", " << call.src.mWidth << ", "
                                         << call.src.mHeight << ")";
}

TEST(GraphicsImage, ClippedPlainAndMirroredDraws)
{
    RecordingImage dest(100, 100);
    PlainImage image(10, 10);
    Graphics g(&dest);

    g.DrawImage(&image, -3, 0);
    ASSERT_EQ(dest.calls.size(), 1u);
    EXPECT_TRUE(IsBlit(dest.calls[0], "BlitAt", 0, 0, Rect(3, 0, 7, 10)));

    g.DrawImageFlipped(&image, -3, 0, Rect(0, 0, 10, 10), true);
    ASSERT_EQ(dest.calls.size(), 2u);
    EXPECT_TRUE(IsBlit(dest.calls[1], "BlitMirrored", 0, 0, Rect(0, 0, 7, 10)));

    g.DrawImage(&image, 0, 0, Rect(5, 0, 6, 10)); // past the right edge
    g.DrawImage(&image, 200, 0);                  // outside the clip
    EXPECT_EQ(dest.calls.size(), 2u);

    g.Translate(2, 3);
    g.DrawImage(&image, 0, 0, Rect(-1, 0, 4, 4)); // a negative corner is passed on
    ASSERT_EQ(dest.calls.size(), 3u);
    EXPECT_TRUE(IsBlit(dest.calls[2], "BlitAt", 2, 3, Rect(-1, 0, 4, 4)));
}

// An image that draws pieces only through the base class's `BlitPieces` (additive text, the
// surface image) gets exactly the blits that one `DrawImage` per piece gives: the same
// translation with its rounding, the same clip, the same refusal of a source rectangle past
// the picture's edge.
TEST(GraphicsImage, PiecesBlitAsSeparateDraws)
{
    PlainImage image(20, 10);
    const BlitPiece pieces[] = {
        {4, 5, Rect(0, 0, 6, 8), Rect(1, 1, 4, 6)},   // inside the clip
        {0, -3, Rect(6, 0, 7, 10), Rect(7, 2, 5, 7)}, // cut on the left and at the top
        {55, 40, Rect(13, 2, 7, 8), Rect(14, 2, 5, 6)}, // cut on the right and at the bottom
        {10, 10, Rect(15, 0, 6, 4), Rect(15, 0, 5, 4)}, // past the picture's right edge
        {200, 10, Rect(0, 0, 6, 8), Rect(1, 1, 4, 6)},  // outside the clip
    };
    for (float shift : {0.0f, -0.5f, 0.5f}) {
        RecordingImage separate(100, 100);
        RecordingImage together(100, 100);
        Graphics a(&separate);
        Graphics b(&together);
        for (Graphics* g : {&a, &b}) {
            g->Translate(-3, 4);
            g->mTransX += shift;
            g->mTransY -= shift;
            g->SetClipRect(1, -1, 58, 47);
        }
        for (const BlitPiece& piece : pieces)
            a.DrawImage(&image, piece.mX, piece.mY, piece.mSrc);
        b.DrawImagePieces(&image, pieces, int(std::size(pieces)));
        ASSERT_EQ(together.calls.size(), separate.calls.size()) << "shift " << shift;
        EXPECT_EQ(separate.calls.size(), 3u);
        for (size_t i = 0; i < separate.calls.size(); ++i) {
            const BlitCall& call = separate.calls[i];
            EXPECT_TRUE(IsBlit(together.calls[i], call.op.c_str(), call.x, call.y, call.src))
                << "piece " << i << ", shift " << shift;
        }
    }
}

TEST(GraphicsImage, TintFollowsTheFlag)
{
    RecordingImage dest(100, 100);
    PlainImage image(10, 10);
    Graphics g(&dest);
    g.SetColor(Color(255, 0, 0));
    g.DrawImage(&image, 0, 0);
    g.SetTintImages(true);
    g.DrawImage(&image, 0, 0);
    g.SetColor(Color(300, -4, 128, 999));
    g.DrawImage(&image, Rect(0, 0, 20, 20), Rect(0, 0, 10, 10));
    ASSERT_EQ(dest.calls.size(), 3u);
    EXPECT_EQ(dest.calls[0].color, Color::White);
    EXPECT_EQ(dest.calls[1].color, Color(255, 0, 0));
    EXPECT_EQ(dest.calls[2].color, Color(255, 0, 128, 255)) << "each channel held to 0..255";
}

// A destination that copies every picture unchanged, so that only the context's own
// conditions decide.
class CopyingImage : public RecordingImage {
public:
    using RecordingImage::RecordingImage;
    bool BlitCovers(Image*) override { return true; }
};

TEST(GraphicsImage, DrawImageCoversWhereTheTranslatedPictureHoldsTheArea)
{
    CopyingImage dest(100, 100);
    PlainImage image(40, 30);
    Graphics g(&dest);
    EXPECT_TRUE(g.DrawImageCovers(&image, 10, 10, Rect(10, 10, 40, 30)));
    EXPECT_TRUE(g.DrawImageCovers(&image, 10, 10, Rect(20, 20, 5, 5)));
    EXPECT_FALSE(g.DrawImageCovers(&image, 10, 10, Rect(9, 10, 40, 30)));
    EXPECT_FALSE(g.DrawImageCovers(&image, 10, 10, Rect(10, 10, 40, 31)));

    // The translation moves both alike, rounding each as the draws do.
    g.Translate(-10, 5);
    EXPECT_TRUE(g.DrawImageCovers(&image, 10, 10, Rect(10, 10, 40, 30)));

    // A tint other than white, or the additive mode, changes the picture's texels.
    g.SetColor(Color(0, 0, 0));
    EXPECT_TRUE(g.DrawImageCovers(&image, 10, 10, Rect(10, 10, 40, 30))) << "the colour alone does not tint";
    g.SetTintImages(true);
    EXPECT_FALSE(g.DrawImageCovers(&image, 10, 10, Rect(10, 10, 40, 30)));
    g.SetColor(Color::White);
    EXPECT_TRUE(g.DrawImageCovers(&image, 10, 10, Rect(10, 10, 40, 30)));
    g.SetDrawMode(DRAWMODE_ADDITIVE);
    EXPECT_FALSE(g.DrawImageCovers(&image, 10, 10, Rect(10, 10, 40, 30)));

    // A destination that cannot tell never claims it.
    RecordingImage plain(100, 100);
    EXPECT_FALSE(Graphics(&plain).DrawImageCovers(&image, 0, 0, Rect(0, 0, 10, 10)));
}

TEST(GraphicsImage, UncheckedFormsCutTheirSourceToTheImage)
{
    RecordingImage dest(100, 100);
    PlainImage image(10, 10);
    Graphics g(&dest);

    g.DrawImage(&image, Rect(0, 0, 20, 20), Rect(5, 5, 10, 10));
    ASSERT_EQ(dest.calls.size(), 1u);
    EXPECT_EQ(dest.calls[0].src, Rect(5, 5, 5, 5));
    EXPECT_EQ(dest.calls[0].dest, Rect(0, 0, 20, 20));

    // A rotation keeps its placement: the corner moves with the cut, the centre back by it.
    const Rect past(-2, 0, 8, 10);
    g.DrawImageRotatedSubpixel(&image, 20.0f, 30.0f, 1.0, 4.0f, 5.0f, &past);
    ASSERT_EQ(dest.calls.size(), 2u);
    EXPECT_TRUE(IsBlit(dest.calls[1], "BlitRotated", 22, 30, Rect(0, 0, 6, 10)));
    EXPECT_EQ(dest.calls[1].centerX, 2.0f);
    EXPECT_EQ(dest.calls[1].centerY, 5.0f);

    // A matrix draw keeps the centre: cutting 2 columns off the left moves it 1 right,
    // which the identity matrix passes straight on.
    g.DrawImageWithMatrix(&image, Matrix3x3(), past, 50.0f, 50.0f);
    ASSERT_EQ(dest.calls.size(), 3u);
    EXPECT_TRUE(IsBlit(dest.calls[2], "BlitTransformed", 51, 50, Rect(0, 0, 6, 10)));

    g.DrawImageSubpixel(&image, 1.5f, 0.0f, Rect(20, 0, 5, 5)); // nothing of it inside
    EXPECT_EQ(dest.calls.size(), 3u);
}

TEST(GraphicsImage, RotatedFormsPickTheirCentre)
{
    RecordingImage dest(100, 100);
    PlainImage image(9, 7);
    Graphics g(&dest);
    g.DrawImageRotated(&image, 10, 20, 0.5);
    g.DrawImageRotatedSubpixel(&image, 10.0f, 20.0f, 0.5);
    ASSERT_EQ(dest.calls.size(), 2u);
    EXPECT_EQ(dest.calls[0].centerX, 4.0f);
    EXPECT_EQ(dest.calls[0].centerY, 3.0f);
    EXPECT_EQ(dest.calls[1].centerX, 4.5f);
    EXPECT_EQ(dest.calls[1].centerY, 3.5f);
}

TEST(GraphicsImage, NinePartFrameTilesAndCutsItsEdges)
{
    RecordingImage dest(100, 100);
    PlainImage image(12, 12);
    Graphics g(&dest);
    g.DrawImageFrame(Rect(0, 0, 30, 20), &image);

    // 4 corners, 6 + 6 edge tiles across, 3 + 3 down, 6 x 3 in the centre.
    ASSERT_EQ(dest.calls.size(), 4u + 12u + 6u + 18u);
    EXPECT_TRUE(IsBlit(dest.calls[0], "BlitAt", 0, 0, Rect(0, 0, 4, 4)));
    EXPECT_TRUE(IsBlit(dest.calls[1], "BlitAt", 26, 0, Rect(8, 0, 4, 4)));
    EXPECT_TRUE(IsBlit(dest.calls[2], "BlitAt", 0, 16, Rect(0, 8, 4, 4)));
    EXPECT_TRUE(IsBlit(dest.calls[3], "BlitAt", 26, 16, Rect(8, 8, 4, 4)));
    // The sixth top tile starts at 24 and is cut at 26.
    EXPECT_TRUE(IsBlit(dest.calls[4 + 10], "BlitAt", 24, 0, Rect(4, 0, 2, 4)));
    EXPECT_TRUE(IsBlit(dest.calls[4 + 11], "BlitAt", 24, 16, Rect(4, 8, 2, 4)));
    // Left and right edges fill the 12 middle rows exactly.
    EXPECT_TRUE(IsBlit(dest.calls[16 + 4], "BlitAt", 0, 12, Rect(0, 4, 4, 4)));
    EXPECT_TRUE(IsBlit(dest.calls[16 + 5], "BlitAt", 26, 12, Rect(8, 4, 4, 4)));
    // The centre's last column is cut like the edges; the caller's clip is untouched.
    EXPECT_TRUE(IsBlit(dest.calls.back(), "BlitAt", 24, 12, Rect(4, 4, 2, 4)));
    EXPECT_EQ(g.GetClipRect(), Rect(0, 0, 100, 100));
}

TEST(GraphicsImage, NarrowFrameHasNoCorners)
{
    RecordingImage dest(100, 100);
    PlainImage image(2, 12);
    Graphics g(&dest);
    g.DrawImageFrame(Rect(0, 0, 6, 20), &image);
    for (const BlitCall& call : dest.calls)
        EXPECT_EQ(call.src.mWidth, 2) << "corner pieces are 0 wide and draw nothing";
    EXPECT_FALSE(dest.calls.empty());
}

TEST(GraphicsImage, CelsAndAnimation)
{
    RecordingImage dest(100, 100);
    PlainImage image(30, 10, 3, 1);
    Graphics g(&dest);
    g.DrawImageCell(&image, 0, 0, 3, 0);
    g.DrawImageCell(&image, 0, 0, -1, 0);
    EXPECT_TRUE(dest.calls.empty());
    g.DrawImageCell(&image, 5, 5, 2, 0);
    g.DrawImageAnimated(&image, 0, 0, 1234); // no animation info: cel 0
    ASSERT_EQ(dest.calls.size(), 2u);
    EXPECT_TRUE(IsBlit(dest.calls[0], "BlitAt", 5, 5, Rect(20, 0, 10, 10)));
    EXPECT_TRUE(IsBlit(dest.calls[1], "BlitAt", 0, 0, Rect(0, 0, 10, 10)));
}

TEST(GraphicsImage, PlaneTransformsPickTheCheapestBlit)
{
    RecordingImage dest(200, 200);
    PlainImage image(10, 10);
    Graphics g(&dest);

    PlaneTransform moved;
    moved.Translate(5, 0);
    g.DrawImageTransformed(&image, moved, 100, 100);
    ASSERT_EQ(dest.calls.size(), 1u);
    EXPECT_TRUE(IsBlit(dest.calls[0], "BlitAt", 100, 95, Rect(0, 0, 10, 10)));

    PlaneTransform plain, mirrored;
    mirrored.Scale(-1, 1);
    g.DrawImageTransformed(&image, plain, 50, 50);
    g.DrawImageTransformed(&image, mirrored, 50, 50);
    ASSERT_EQ(dest.calls.size(), 3u);
    EXPECT_TRUE(IsBlit(dest.calls[2], "BlitMirrored", dest.calls[1].x, dest.calls[1].y, Rect(0, 0, 10, 10)));

    PlaneTransform doubled;
    doubled.Scale(2, 2);
    g.DrawImageTransformedSubpixel(&image, doubled, 50, 50);
    ASSERT_EQ(dest.calls.size(), 4u);
    EXPECT_EQ(dest.calls[3].op, "BlitStretched");
    EXPECT_EQ(dest.calls[3].dest, Rect(40, 40, 20, 20));

    PlaneTransform huge; // a place and a size beyond the int range are held at its ends
    huge.Scale(1e9f, 1);
    g.DrawImageTransformed(&image, huge, 50, 50);
    ASSERT_EQ(dest.calls.size(), 5u);
    EXPECT_EQ(dest.calls[4].op, "BlitStretched");
    EXPECT_EQ(dest.calls[4].dest, Rect(INT_MIN, 45, INT_MAX, 10));
    dest.calls.pop_back();

    PlaneTransform turned;
    turned.Rotate(0.5f);
    g.DrawImageTransformedSubpixel(&image, turned, 50, 50);
    ASSERT_EQ(dest.calls.size(), 5u);
    EXPECT_TRUE(IsBlit(dest.calls[4], "BlitRotated", 45.5f, 45.5f, Rect(0, 0, 10, 10)));
    EXPECT_EQ(dest.calls[4].centerX, 5.0f);

    PlaneTransform complex;
    complex.Rotate(0.5f);
    complex.Scale(2, 1);
    g.DrawImageTransformed(&image, complex, 50, 50);
    ASSERT_EQ(dest.calls.size(), 6u);
    EXPECT_TRUE(IsBlit(dest.calls[5], "BlitTransformed", 50, 50, Rect(0, 0, 10, 10)));

    // Places beyond the int range are held at its ends, far outside the picture (a rotated
    // blit is handed on, the plain one clipped away).
    PlaneTransform far, farTurned;
    far.Translate(3e9f, 0);
    farTurned.Rotate(0.5f);
    g.DrawImageTransformed(&image, far, 50, 50);
    g.DrawImageTransformed(&image, farTurned, -3e9f, 50);
    ASSERT_EQ(dest.calls.size(), 7u);
    EXPECT_TRUE(IsBlit(dest.calls[6], "BlitRotated", float(INT_MIN), 45, Rect(0, 0, 10, 10)));
}

} // namespace
} // namespace Mivo
