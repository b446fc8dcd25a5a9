/*
 * Checks the drawing context from two sides: the shapes it hands to its destination image, and the
 * pixels that result. The context holds the clip, translation, colour and modes, works out the
 * translated and clipped shape and calls a virtual method of the image. A recording image keeps
 * these calls in vectors for the tests to compare; where final colours or coverage matter, a
 * memory image takes the drawing and its pixels are read back. The tests build their own images
 * and contexts, the image first because the context keeps a plain pointer to it, and the random
 * ones use fixed seeds.
 */
#include "framework/graphics/Graphics.h"

#include "framework/images/Image.h"
#include "framework/images/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// Records the shape operations a context passes to its destination.
class ShapeRecorder : public Image {
public:
    // Sets only the size, from which a new context takes its clip; the recorder needs no pixels
    // because its overrides store the arguments instead of drawing.
    ShapeRecorder(int w, int h)
    {
        mWidth = w;
        mHeight = h;
    }
    void FillRectangle(const Rect& r, const Color&, int) override { mFills.push_back(r); }
    void OutlineRectangle(const Rect& r, const Color&, int) override { mOutlines.push_back(r); }
    void DrawLineSegment(double x1, double y1, double x2, double y2, const Color&, int) override
    {
        mLines.push_back({x1, y1, x2, y2});
    }
    // Shares the list with the plain lines, so one loop can compare both kinds.
    void DrawSmoothLine(double x1, double y1, double x2, double y2, const Color&, int) override
    {
        mLines.push_back({x1, y1, x2, y2});
    }
    // Keeps the spans of the last call only. The counter tells a call with no spans from no call
    // at all.
    void FillSpans(const Span* spans, int count, const Color&, int) override
    {
        ++mSpanCalls;
        mSpans.assign(spans, spans + count);
    }
    // A refusal (false) sends the context back to FillSpans with the same polygon; acceptance ends
    // the fill here. mAcceptConvex selects which path a test takes.
    bool FillConvexPolygon(const Point*, int, const Rect&, const Color&, int, int, int, bool) override
    {
        ++mConvexOffers;
        return mAcceptConvex;
    }

    std::vector<Rect> mFills, mOutlines;
    std::vector<std::vector<double>> mLines;
    std::vector<Span> mSpans;
    int mSpanCalls = 0;
    int mConvexOffers = 0;
    bool mAcceptConvex = false;
};

TEST(GraphicsState, DefaultsAndEmptyDestination)
{
    ShapeRecorder image(100, 50);
    Graphics g(&image);
    EXPECT_EQ(g.GetClipRect(), Rect(0, 0, 100, 50));
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_TRUE(g.mColorEscapes);

    // A null destination is replaced by the shared empty image, so mDestImage is not null and the
    // clip has no area.
    Graphics none(nullptr);
    EXPECT_EQ(none.mDestImage, Graphics::GetEmptyImage());
    EXPECT_EQ(none.GetClipRect(), Rect(0, 0, 0, 0));
}

TEST(GraphicsState, StackRestoresEveryField)
{
    ShapeRecorder image(10, 10), other(20, 20);
    Graphics g(&image);
    g.PopState(); // nothing pushed: no change
    EXPECT_EQ(g.GetClipRect(), Rect(0, 0, 10, 10));

    g.PushState();
    // From here to the copy, the state moves away from its defaults field by field, so that one
    // PopState forgets to restore shows up below.
    g.mDestImage = &other;
    g.Translate(3, -4);
    g.ClipRect(1, 1, 2, 2);
    g.SetColor(Color(1, 2, 3, 4));
    // Only a non-null address is needed, to be told from the initial null. It is no real Font, so
    // no text may be drawn with this context.
    g.SetFont(reinterpret_cast<Font*>(&other));
    g.SetDrawMode(1);
    g.SetTintImages(true);
    g.SetCoarseStretch(true);
    g.mColorEscapes = false;
    g.SetSmoothFiltering(true);
    // Must come before the pop to capture the changed values. The caller owns the copy and deletes
    // it below.
    Graphics* copy = g.Create();
    g.PopState();

    EXPECT_EQ(g.mDestImage, &image);
    EXPECT_EQ(g.mTransX, 0.0f);
    EXPECT_EQ(g.mTransY, 0.0f);
    EXPECT_EQ(g.GetClipRect(), Rect(0, 0, 10, 10));
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
    EXPECT_EQ(g.GetFont(), nullptr);
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_FALSE(g.mTintImages);
    EXPECT_FALSE(g.mCoarseStretch);
    EXPECT_TRUE(g.mColorEscapes);
    EXPECT_FALSE(g.mSmoothFiltering);

    // The heap copy kept the pushed-over state and starts with an empty stack.
    EXPECT_EQ(copy->mDestImage, &other);
    EXPECT_EQ(copy->GetColor(), Color(1, 2, 3, 4));
    // Had the stack been copied too, this pop would bring back the default colour (0, 0, 0, 255).
    copy->PopState();
    EXPECT_EQ(copy->GetColor(), Color(1, 2, 3, 4));
    delete copy;
}

TEST(GraphicsClip, SetClipAndClipRect)
{
    ShapeRecorder image(10, 10);
    Graphics g(&image);
    // The rectangle spans -5 to 15 both ways and is cut to the image, 0 to 10.
    g.SetClipRect(-5, -5, 20, 20);
    EXPECT_EQ(g.GetClipRect(), Rect(0, 0, 10, 10));
    g.ClipRect(2, 2, 100, 100);
    EXPECT_EQ(g.GetClipRect(), Rect(2, 2, 8, 8));
    g.ClipRect(0, 0, 100, 100);
    EXPECT_EQ(g.GetClipRect(), Rect(2, 2, 8, 8)) << "the clip only shrinks";
    // SetClipRect adds the translation, so (0, 0, 3, 3) becomes (1, 1, 3, 3). It also replaces the
    // old clip: pixel (1, 1) lay outside (2, 2, 8, 8).
    g.Translate(1, 1);
    g.SetClipRect(0, 0, 3, 3);
    EXPECT_EQ(g.GetClipRect(), Rect(1, 1, 3, 3));
    g.ClearClipRect();
    EXPECT_EQ(g.GetClipRect(), Rect(0, 0, 10, 10));
}

TEST(GraphicsFill, TranslationTruncatesTowardZero)
{
    // Both values truncate to 0. Rounding would move the first rectangle to x = 1, and rounding or
    // flooring would move the second to -1, where the clip would cut it to 3 x 3.
    for (float t : {0.6f, -0.6f}) {
        ShapeRecorder image(10, 10);
        Graphics g(&image);
        g.mTransX = g.mTransY = t;
        g.FillRect(0, 0, 4, 4);
        ASSERT_EQ(image.mFills.size(), 1u);
        EXPECT_EQ(image.mFills[0], Rect(0, 0, 4, 4)) << t;
    }
}

TEST(GraphicsFill, TransparentColourSkipsRectanglesButNotLines)
{
    ShapeRecorder image(10, 10);
    Graphics g(&image);
    g.SetColor(Color(255, 0, 0, 0));
    g.FillRect(0, 0, 4, 4);
    g.DrawRect(0, 0, 4, 4);
    g.DrawLine(0, 0, 5, 5);
    EXPECT_TRUE(image.mFills.empty());
    EXPECT_TRUE(image.mOutlines.empty());
    EXPECT_EQ(image.mLines.size(), 1u);

    g.SetColor(Color::White);
    // Lies wholly outside the 10 x 10 clip, so the intersection is all zeros; an image must
    // therefore accept a rectangle without area.
    g.FillRect(20, 20, 4, 4);
    ASSERT_EQ(image.mFills.size(), 1u) << "an empty clipped rectangle is still passed";
    EXPECT_EQ(image.mFills[0], Rect(0, 0, 0, 0));
}

TEST(GraphicsRect, OutlineInsideClipOrFourFills)
{
    ShapeRecorder image(100, 100);
    Graphics g(&image);
    g.SetColor(Color::White);
    // An outline of size (10, 5) touches columns 0 to 10 and rows 0 to 5, one more than its size
    // each way. That fits here, so it is passed on whole.
    g.DrawRect(0, 0, 10, 5);
    EXPECT_EQ(image.mOutlines, std::vector<Rect>{Rect(0, 0, 10, 5)});
    EXPECT_TRUE(image.mFills.empty());

    g.SetClipRect(0, 0, 10, 10);
    g.DrawRect(0, 0, 10, 5);
    // Column 10 is now outside the clip, so the edges go out as separate fills: top, bottom, left,
    // right. The top is cut from 11 pixels to 10, and the right edge, which only touches the
    // clip's end, arrives with width 0.
    const std::vector<Rect> fills = {{0, 0, 10, 1}, {0, 5, 10, 1}, {0, 1, 1, 4}, {10, 1, 0, 4}};
    EXPECT_EQ(image.mFills, fills);
    EXPECT_EQ(image.mOutlines.size(), 1u);
}

// Outlines with negative or zero sizes (an empty box outlined as (x, 0, w - 1, h - 1) with
// h = 0, say) reach the image only as rectangles inside the clip.
TEST(GraphicsRect, NegativeSizesStayInsideTheClip)
{
    struct ClipChecker : Image {
        ClipChecker()
        {
            mWidth = 40;
            mHeight = 30;
        }
        void FillRectangle(const Rect& r, const Color&, int) override
        {
            // A rectangle without area covers no pixel, so its position may lie on or past the
            // clip's end.
            const bool empty = r.mWidth <= 0 || r.mHeight <= 0;
            if (!empty && (r.mX < mClip.mX || r.mY < mClip.mY || r.mX + r.mWidth > mClip.mX + mClip.mWidth ||
                           r.mY + r.mHeight > mClip.mY + mClip.mHeight))
                mOutside.push_back(r);
        }
        Rect mClip;
        std::vector<Rect> mOutside;
    };
    // The whole picture and an inner clip. Positions 5 and 4 start exactly on the inner clip's
    // corner, 0 lies before it, and 12 and 9 lie inside, so negative sizes reach back across its
    // edges.
    const Rect clips[] = {{0, 0, 40, 30}, {5, 4, 20, 10}};
    const int sizes[] = {-7, -2, -1, 0, 3};
    for (const Rect& clip : clips)
        for (int x : {0, 5, 12})
            for (int y : {0, 4, 9})
                for (int w : sizes)
                    for (int h : sizes) {
                        ClipChecker image;
                        image.mClip = clip;
                        Graphics g(&image);
                        g.SetClipRect(clip);
                        g.SetColor(Color::White);
                        g.DrawRect(x, y, w, h);
                        // The message is evaluated only when the check fails, so mOutside[0] is
                        // read only when it exists.
                        EXPECT_TRUE(image.mOutside.empty())
                            << "DrawRect(" << x << ", " << y << ", " << w << ", " << h << ") in clip (" << clip.mX
                            << ", " << clip.mY << ", " << clip.mWidth << ", " << clip.mHeight << ") fills ("
                            << image.mOutside[0].mX << ", " << image.mOutside[0].mY << ", "
                            << image.mOutside[0].mWidth << ", " << image.mOutside[0].mHeight << ")";
                    }
}

// Channels outside 0..255 draw as the nearest end of the range instead of wrapping through
// their low byte; the context keeps the colour as it was set.
TEST(GraphicsFill, ChannelsOutsideTheRangeAreHeldToIt)
{
    MemoryImage image;
    image.CreateBlank(4, 1);
    image.ForceAlphaFlags(false, false);
    Graphics g(&image);
    // An opaque black base, so that pixel 3 can show that the fill with alpha -3 left it alone.
    g.SetColor(Color::Black);
    g.FillRect(0, 0, 4, 1);

    // Held to the range this is (255, 128, 0), or FF8000; the low bytes alone would give (0, 128,
    // 255).
    g.SetColor(Color(256, 128, -1));
    g.FillRect(0, 0, 1, 1);
    EXPECT_EQ(g.GetColor(), Color(256, 128, -1));
    g.SetColor(Color(0, 0, 255, 256));
    g.FillRect(1, 0, 1, 1);
    // Becomes (255, 0, 255). The line starts and ends at the same point and must still draw that
    // one pixel.
    g.SetColor(Color(999, -999, 300, 255));
    g.DrawLine(2, 0, 2, 0);
    g.SetColor(Color(255, 255, 255, -3));
    g.FillRect(3, 0, 1, 1);

    const uint32_t* p = image.GetPixels();
    EXPECT_EQ(p[0], 0xFFFF8000u);
    EXPECT_EQ(p[1], 0xFF0000FFu) << "alpha 256 is opaque, not transparent";
    EXPECT_EQ(p[2] & 0xFFFFFF, 0xFF00FFu);
    EXPECT_EQ(p[3], 0xFF000000u) << "a negative alpha draws nothing";
}

TEST(GraphicsLine, ClipsTheSameInBothDirections)
{
    ShapeRecorder image(100, 100);
    Graphics g(&image);
    g.SetClipRect(0, 0, 5, 10);
    g.DrawLine(-10, 5, 10, 5);
    g.DrawLine(10, 5, -10, 5);
    g.DrawSmoothLine(10, 5, -10, 5);
    // The clip holds columns 0 to 4, so the right end is cut to 4, not 5. The reversed lines must
    // arrive with their left end first, like the forward one.
    const std::vector<double> expected = {0, 5, 4, 5};
    ASSERT_EQ(image.mLines.size(), 3u);
    for (const auto& line : image.mLines)
        EXPECT_EQ(line, expected);

    image.mLines.clear();
    g.DrawLine(-3, -1, 8, -5); // wholly above
    g.DrawLine(6, 0, 9, 9);    // wholly right
    EXPECT_TRUE(image.mLines.empty());
}

// Whatever the line, the end points that reach the image truncate to pixels inside the clip:
// the image's line walkers do no clipping of their own. A start that is already in the last
// row or column must not let the far end be cut back past it (the first two cases, with
// translations, would otherwise end 27 and 38 pixels outside).
TEST(GraphicsLine, CutEndsTruncateInsideTheClip)
{
    struct Case {
        float transX, transY;
        int x1, y1, x2, y2;
        Rect clip;
    };
    // Translated, the first line runs from (27.82, 44) to (-70.18, 26). It meets the clip's left
    // column, x = 6, at y of about 39.99, which truncates to the last row, 39 (25 + 15 - 1). Cut
    // back to y = 39.0 instead, it would end at x of about 0.6, outside the clip.
    std::vector<Case> cases = {
        {-21.1772f, 0, 49, 44, -49, 26, {6, 25, 42, 15}},
        {14.5298f, 0, 79, 54, -38, -32, {37, 0, 11, 13}},
        {-18.1553f, 0.00981903f, 37, 58, -33, -49, {3, 22, 40, 12}},
    };
    // The fixed seed repeats the cases from run to run. Another standard library or compiler may
    // produce different ones, since neither the distribution's method nor the order of Rect's
    // arguments is fixed by the language.
    std::mt19937 random(7);
    auto any = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int i = 0; i < 100000; ++i)
        cases.push_back({float(any(-2000, 2000)) / 97.0f, float(any(-2000, 2000)) / 97.0f, any(-60, 110),
                         any(-60, 100), any(-60, 110), any(-60, 100),
                         Rect(any(0, 40), any(0, 30), any(1, 40), any(1, 40))});
    ShapeRecorder image(100, 100);
    for (const Case& c : cases) {
        Graphics g(&image);
        // Set before the translation, which would otherwise shift it: c.clip is in image pixels.
        g.SetClipRect(c.clip);
        g.mTransX = c.transX;
        g.mTransY = c.transY;
        // The recorder serves all cases, so a line left from the previous one would be checked
        // against the wrong clip.
        image.mLines.clear();
        g.DrawLine(c.x1, c.y1, c.x2, c.y2);
        if (image.mLines.empty())
            continue;
        const Rect& clip = g.GetClipRect();
        for (int end = 0; end < 2; ++end) {
            // The recorded order is x1, y1, x2, y2, so end 0 reads entries 0 and 1, end 1 entries
            // 2 and 3. The cast truncates towards zero: an end at 8.5 belongs to pixel 8.
            const int x = int(image.mLines[0][size_t(2 * end)]), y = int(image.mLines[0][size_t(2 * end + 1)]);
            ASSERT_TRUE(x >= clip.mX && y >= clip.mY && x < clip.mX + clip.mWidth && y < clip.mY + clip.mHeight)
                << "line (" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2 << "), translation "
                << c.transX << ", " << c.transY << ": end " << end << " at " << image.mLines[0][size_t(2 * end)]
                << ", " << image.mLines[0][size_t(2 * end + 1)];
        }
    }
}

TEST(GraphicsLine, DiagonalClipInterpolatesAndTranslates)
{
    ShapeRecorder image(100, 100);
    Graphics g(&image);
    g.SetClipRect(0, 0, 10, 10);
    g.mTransX = 0.5f;
    g.DrawLine(-10, -10, 20, 20);
    ASSERT_EQ(image.mLines.size(), 1u);
    const auto& l = image.mLines[0];
    // The translated line runs from (-9.5, -10) to (20.5, 20) with slope 1. It enters at y = 0,
    // where x is 0.5, and is cut at the last column, x = 9, where y is 8.5.
    EXPECT_DOUBLE_EQ(l[0], 0.5);
    EXPECT_DOUBLE_EQ(l[1], 0.0);
    EXPECT_DOUBLE_EQ(l[2], 9.0);
    EXPECT_DOUBLE_EQ(l[3], 8.5);

    // A line of no length has no slope to interpolate with, yet must not be rejected.
    double x1 = 3, y1 = 3, x2 = 3, y2 = 3;
    EXPECT_TRUE(g.ClipLine(x1, y1, x2, y2)) << "a point inside is kept";
}

TEST(GraphicsPolygon, SquareCoversSixteenPixels)
{
    const Point square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    for (bool convex : {false, true}) {
        ShapeRecorder image(10, 10);
        Graphics g(&image);
        g.FillPolygon(square, 4, convex);
        EXPECT_EQ(image.mConvexOffers, convex ? 1 : 0);
        // Pixel centres 0.5 to 3.5 lie between the edges at 0 and 4, so four rows of four pixels
        // are filled, and row and column 4 stay out.
        ASSERT_EQ(image.mSpans.size(), 4u);
        for (int y = 0; y < 4; ++y) {
            EXPECT_EQ(image.mSpans[y].mY, y);
            EXPECT_EQ(image.mSpans[y].mX, 0);
            EXPECT_EQ(image.mSpans[y].mWidth, 4);
        }
    }
    ShapeRecorder accepting(10, 10);
    accepting.mAcceptConvex = true;
    Graphics g(&accepting);
    g.FillPolygon(square, 4, true);
    EXPECT_EQ(accepting.mSpanCalls, 0);
    g.FillPolygon(square, 0, false);
    EXPECT_EQ(accepting.mSpanCalls, 0);
}

TEST(GraphicsPolygon, SpansBeyondTheLimitAreDropped)
{
    // A comb: 60 teeth over 200 rows give 12000 spans.
    std::vector<Point> comb = {{0, 300}, {0, 0}};
    // A notch takes 8 columns, down to row 200 and back up to row 0. The last, t = 59, ends at x =
    // 480, where the right side goes down to row 300.
    for (int t = 0; t < 60; ++t) {
        comb.push_back({t * 8 + 4, 200});
        comb.push_back({t * 8 + 8, 0});
    }
    comb.push_back({480, 300});
    // Large enough to hold the whole comb, so spans are lost to the limit and not to the clip.
    ShapeRecorder image(500, 400);
    Graphics g(&image);
    g.FillPolygon(comb.data(), int(comb.size()), false);
    ASSERT_EQ(image.mSpans.size(), 8192u);
    for (size_t i = 1; i < image.mSpans.size(); ++i)
        ASSERT_GE(image.mSpans[i].mY, image.mSpans[i - 1].mY);
    // Spans come from top to bottom, so the lower rows are the ones dropped; the limit is reached
    // while still among the teeth.
    EXPECT_LT(image.mSpans.back().mY, 200);
}

// Pixel-centre even-odd test computed directly for each pixel. Pixels whose centre lies on
// an edge crossing are left out: there the stepped edge position may round either way.
struct Coverage {
    bool mCovered;
    // The centre lies within 1e-6 of a crossing, so mCovered is not to be relied on.
    bool mAmbiguous;
};

// Takes a point in the polygon's own coordinates, collects where the row through it crosses the
// edges, and fills between the crossings in sorted pairs. Polygons that cross themselves need no
// special case.
Coverage ReferenceCoverage(const std::vector<Point>& poly, double cx, double cy)
{
    std::vector<double> crossings;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Point& a = poly[i];
        const Point& b = poly[(i + 1) % poly.size()];
        // Keeps only edges with one end at or above the row and the other below it. Horizontal
        // edges drop out, so the division below cannot be by zero, and a corner shared by two
        // edges is not counted twice.
        if ((a.mY <= cy) == (b.mY <= cy))
            continue;
        // For the edge (0, 0) to (4, 8) at cy = 2.5 this gives 0 + 2.5 * 4 / 8 = 1.25.
        crossings.push_back(a.mX + (cy - a.mY) * double(b.mX - a.mX) / double(b.mY - a.mY));
    }
    std::sort(crossings.begin(), crossings.end());
    Coverage result{false, false};
    // Written as i + 1 < size because size - 1 would wrap round when there are no crossings.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2)
        result.mCovered |= cx >= crossings[i] && cx <= crossings[i + 1];
    for (double x : crossings)
        result.mAmbiguous |= std::fabs(x - cx) < 1e-6;
    return result;
}

TEST(GraphicsPolygon, MatchesBruteForceOnRandomPolygons)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::mt19937 rng(seed);
        const int count = int(rng() % 7) + 3;
        std::vector<Point> poly;
        // Coordinates run from -5 to 24, past the 20 x 20 image on both sides, so the clip has
        // work to do.
        for (int i = 0; i < count; ++i)
            poly.push_back({int(rng() % 30) - 5, int(rng() % 30) - 5});
        const int tx = int(rng() % 5) - 2, ty = int(rng() % 5) - 2;

        MemoryImage image;
        image.CreateBlank(20, 20);
        Graphics g(&image);
        g.Translate(tx, ty);
        // SetClipRect adds the translation back, so subtracting it here starts the clip at 0 to 3
        // in image pixels. With size 15 it ends at 18 at most, inside the image.
        g.SetClipRect(int(rng() % 4) - tx, int(rng() % 4) - ty, 15, 15);
        const Rect clip = g.GetClipRect();
        g.SetColor(Color::White);
        g.FillPolygon(poly.data(), count, false);

        const uint32_t* pixels = image.GetPixels();
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool inClip = x >= clip.mX && x < clip.mX + clip.mWidth && y >= clip.mY &&
                                    y < clip.mY + clip.mHeight;
                // The pixel's centre is moved back by the translation, into the coordinates the
                // polygon was given in.
                const Coverage ref = ReferenceCoverage(poly, x + 0.5 - tx, y + 0.5 - ty);
                if (ref.mAmbiguous)
                    continue;
                // The image starts blank, so a non-zero pixel is one that the white fill reached.
                ASSERT_EQ(pixels[y * 20 + x] != 0, inClip && ref.mCovered)
                    << "seed " << seed << " pixel (" << x << ", " << y << ")";
            }
    }
}

} // namespace
} // namespace Mivo
