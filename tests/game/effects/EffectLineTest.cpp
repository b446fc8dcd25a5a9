// The four trajectory lines: their text forms, placing along the path, hit tests and handle
// drags, and drawing.

#include "game/effects/BoxCurveLine_t.h"
#include "game/effects/PolyLine_t.h"
#include "game/effects/RectLine_t.h"
#include "game/effects/SplineLine_t.h"

#include "EffectTestSupport.h"
#include "framework/graphics/Graphics.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

// Moves the line and returns the point it now stands on. The line keeps that point and the
// fraction, so a check made through this helper also changes the state that the next check sees.
Point Placed(EffectLine_t& line, float r, bool withOffset = true)
{
    line.Place(r, withOffset);
    return Point(line.mX, line.mY);
}

std::string Formatted(const EffectLine_t& line)
{
    std::string text;
    line.Format(text);
    return text;
}

// A new line stands at (-1, -1) with a last parameter of -1, outside the fractions 0 to 1 of a
// cycle, so it can be told from a line that has been placed.
TEST(EffectLine, MadeByType)
{
    for (int type = 0; type < 4; ++type) {
        auto line = MakeEffectLine(type);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetType(), type);
        EXPECT_EQ(Point(line->mX, line->mY), Point(-1, -1));
        EXPECT_EQ(line->mSpeed, 1);
        EXPECT_EQ(line->mLastParam, -1);
    }
    // A type outside 0 to 3 gives no line, so a caller has to test the result before using it.
    EXPECT_EQ(MakeEffectLine(4), nullptr);
    EXPECT_EQ(MakeEffectLine(-1), nullptr);
}

// The distance along the path is r x speed x total length, wrapped into the length of the path.
// With sides of 100 the expected points can be worked out by hand.
TEST(PolyLine, PlacesAlongAClosedSquare)
{
    PolyLine_t line;
    line.Parse("1;1;0,0,100,0,100,100,0,100");
    ASSERT_EQ(line.PointCount(), 4);
    EXPECT_FLOAT_EQ(line.GetTotalLength(), 400);
    struct Case {
        float speed, r;
        Point at;
    } cases[] = {
        {1, 0.25f, {100, 0}}, {1, 0.375f, {100, 50}}, {1, 1.0f, {0, 0}},    {1, 0.9f, {0, 40}},
        {2, 0.25f, {100, 100}}, {1, -0.125f, {0, 50}}, {1, 0.0f, {0, 0}},
    };
    // For example, r = 0.9 is 360 along, 60 up the last side from (0, 100), so (0, 40). Speed 2 at
    // r = 0.25 is 200 along, the third corner. A negative r wraps backwards: -50 becomes 350,
    // which is (0, 50).
    for (const Case& c : cases) {
        line.mSpeed = c.speed;
        EXPECT_EQ(Placed(line, c.r), c.at) << "speed " << c.speed << ", r " << c.r;
        EXPECT_EQ(line.mLastParam, c.r);
    }
    line.mSpeed = 1;
    // The start offset is a distance along the path, not a fraction: 50 puts r = 0 in the middle
    // of the first side.
    line.mStartOffset = 50;
    EXPECT_EQ(Placed(line, 0, true), Point(50, 0));
    EXPECT_EQ(Placed(line, 0, false), Point(0, 0));
}

TEST(PolyLine, LengthsOfOpenClosedAndShortLines)
{
    PolyLine_t open;
    open.Parse("1;0;0,0,30,40,30,0");
    // The first segment is a 3-4-5 triangle's long side, 50. An open line has no closing segment,
    // so its total is 90.
    EXPECT_EQ(open.GetLengths(), (std::vector<float>{50, 40}));
    EXPECT_EQ(Placed(open, 1.0f), Point(0, 0)); // the wrap comes back to the start

    PolyLine_t two;
    two.Parse("1;1;0,0,10,0");
    // The closing entry is there but is 0, so the path does not run back over the same segment and
    // its total stays 10.
    EXPECT_EQ(two.GetLengths(), (std::vector<float>{10, 0})); // two closed points close with 0

    PolyLine_t one;
    one.Parse("1;1;5,5,7"); // an odd last coordinate is ignored
    EXPECT_EQ(one.PointCount(), 1);
    EXPECT_TRUE(one.GetLengths().empty());
    // With a single point there is no segment to walk. The line keeps its unplaced position but
    // still records the parameter.
    EXPECT_EQ(Placed(one, 0.5f), Point(-1, -1)); // not moved
    EXPECT_EQ(one.mLastParam, 0.5f);

    PolyLine_t dot;
    // The total length is 0, which Place must cope with without dividing by it or searching for a
    // segment.
    dot.Parse("1;1;5,5,5,5,5,5"); // no length at all: stays on the first point
    EXPECT_EQ(Placed(dot, 0.3f), Point(5, 5));
}

TEST(EffectLine, TextFormsRoundTripAndMissingFieldsKeepDefaults)
{
    PolyLine_t poly;
    poly.Parse("2.5;0;100,100,300,120,200,300,");
    // Format writes the speed with six decimals and a comma after every coordinate. Parse accepts
    // that trailing comma, so a saved line can be read back.
    EXPECT_EQ(Formatted(poly), "2.500000;0;100,100,300,120,200,300,");
    PolyLine_t copy;
    copy.Parse(Formatted(poly));
    EXPECT_EQ(copy.GetPoints(), poly.GetPoints());
    EXPECT_FALSE(copy.IsClosed());

    PolyLine_t bare;
    bare.Parse("");
    EXPECT_EQ(Formatted(bare), "1.000000;1;");
    PolyLine_t far;
    far.Parse("1;0;2147483647,-2147483648,0,0,"); // held to 2^24, so handles and lengths fit an int
    EXPECT_EQ(Formatted(far), "1.000000;0;16777216,-16777216,0,0,");

    RectLine_t box;
    EXPECT_EQ(Formatted(box), "1.000000,400,300,200,150");
    // The fields are speed, centre x, centre y, width and height. The last two are absent here and
    // keep 200 and 150.
    box.Parse("0.5,10,20");
    EXPECT_EQ(Formatted(box), "0.500000,10,20,200,150");
    box.Parse("1,-99999999999,65,40,99999999999"); // held as the points are
    EXPECT_EQ(Formatted(box), "1.000000,-16777216,65,40,16777216");
    // With both sides held to 2^24 the perimeter, 33,554,512, still fits an int easily.
    EXPECT_EQ(box.GetPerimeter(), 2 * (40 + 16777216));

    BoxCurveLine_t curve;
    curve.Parse("3,50,60,70,80");
    EXPECT_EQ(Formatted(curve), "3.000000,50,60,70,80");

    SplineLine_t spline;
    spline.Parse("1;1;0,0,100,0,100,100,");
    EXPECT_EQ(Formatted(spline), "1.000000;1;0,0,100,0,100,100,");
    EXPECT_TRUE(spline.mCurve.IsClosed());
    EXPECT_EQ(spline.PointCount(), 3);
}

// The default box is centred on (400, 300) and measures 200 by 150, so it spans 300 to 500 across
// and 225 to 375 down. The outline holds edge middles between the corners, which is why index 3 is
// the right middle and not a corner.
TEST(RectLine, RunsTheOutlineClockwiseFromTheTopLeft)
{
    RectLine_t line;
    EXPECT_EQ(line.GetOutline()[0], Point(300, 225));
    EXPECT_EQ(line.GetOutline()[3], Point(500, 300));
    EXPECT_EQ(line.GetPerimeter(), 700);
    EXPECT_EQ(Placed(line, 0), Point(300, 225));
    // Half of 700 is 350: the whole top, 200, and the whole right side, 150.
    EXPECT_EQ(Placed(line, 0.5f), Point(500, 375)); // the bottom-right corner
    EXPECT_EQ(Placed(line, 0.2f), Point(440, 225)); // 140 along the top
    EXPECT_EQ(Placed(line, 0.75f), Point(325, 375)); // 175 along the bottom, leftward
    line.mStartOffset = 100; // ignored by the box lines
    EXPECT_EQ(Placed(line, 0, true), Point(300, 225));
}

// The top and left handles resize the box about its fixed centre, while the right one carries the
// whole box along.
TEST(RectLine, HandlesResizeAndMoveTheBox)
{
    RectLine_t line;
    EXPECT_EQ(line.HitTest(400, 230), 1); // top middle
    EXPECT_EQ(line.HitTest(300, 225), -1); // corners are no handles
    // The top is now 50 above the centre at y = 300, and the height is twice that. The width
    // changes in the same way below: 400 - 350 = 50, so 100.
    line.MoveHandle(1, 400, 250);
    EXPECT_EQ(line.mBox.height, 100);
    EXPECT_EQ(line.HitTest(305, 300), 7);
    line.MoveHandle(7, 350, 300);
    EXPECT_EQ(line.mBox.width, 100);
    EXPECT_EQ(line.HitTest(452, 301), 3); // right middle, now at (450, 300); anchor there
    // The handle goes from (450, 300) to (460, 320), and the centre moves by the same (10, 20).
    // The size stays 100 by 100, which puts the top left at (360, 270).
    line.MoveHandle(3, 460, 320);
    EXPECT_EQ(Point(line.mBox.cx, line.mBox.cy), Point(410, 320));
    EXPECT_EQ(line.GetOutline()[0], Point(360, 270));
    line.MoveHandle(0, 0, 0); // not a handle
    EXPECT_EQ(line.mBox.cx, 410);
}

// The curve's points run left, top, right, bottom, so index 2 is the handle that moves this box,
// where RectLine_t uses 3.
TEST(BoxCurveLine, ACurveThroughTheEdgeMiddles)
{
    BoxCurveLine_t line;
    ASSERT_EQ(line.mCurve.PointCount(), 4);
    EXPECT_TRUE(line.mCurve.IsClosed());
    EXPECT_EQ(line.mCurve.GetPoint(0), Point(300, 300));
    EXPECT_EQ(line.mCurve.GetPoint(1), Point(400, 225));
    EXPECT_EQ(line.mCurve.GetPoint(3), Point(400, 375));
    EXPECT_EQ(Placed(line, 0), Point(300, 300));
    const Point half = Placed(line, 0.5f);
    // Halfway along is the right middle by symmetry. The tolerance of a pixel allows for the
    // curve's length being approximate.
    EXPECT_NEAR(half.mX, 500, 1);
    EXPECT_NEAR(half.mY, 300, 1);

    EXPECT_EQ(line.HitTest(395, 230), 1);
    line.MoveHandle(1, 400, 200);
    EXPECT_EQ(line.mBox.height, 200);
    // The curve has to be rebuilt from the box after a drag, or the line would be placed on the
    // old shape.
    EXPECT_EQ(line.mCurve.GetPoint(1), Point(400, 200));
    EXPECT_EQ(line.HitTest(505, 300), 2);
    line.MoveHandle(2, 515, 310);
    EXPECT_EQ(Point(line.mBox.cx, line.mBox.cy), Point(415, 310));
    EXPECT_EQ(line.mCurve.GetPoint(0), Point(315, 310));
    // This empties the curve only. The box still has its four handles, so PointCount stays at 4.
    line.ClearPoints();
    EXPECT_EQ(line.mCurve.PointCount(), 0);
    EXPECT_EQ(line.PointCount(), 4);
}

TEST(SplineLine, EditsItsCurve)
{
    SplineLine_t line;
    line.Parse("1;0;0,0,100,0,200,0");
    const Point quarter = Placed(line, 0.25f);
    // The points lie on one straight line of length 200, so the curve is straight too and a
    // quarter of it is 50.
    EXPECT_NEAR(quarter.mX, 50, 1);
    EXPECT_EQ(quarter.mY, 0);
    EXPECT_EQ(line.HitTest(98, 4), 1);
    line.MoveHandle(1, 100, 50);
    EXPECT_EQ(line.mCurve.GetPoint(1), Point(100, 50));
    // The new point goes to the end. Removing index 0 then moves the rest down, and the point
    // dragged to (100, 50) becomes the first.
    line.AddPoint(300, 0);
    line.RemovePoint(0);
    EXPECT_EQ(line.PointCount(), 3);
    EXPECT_EQ(line.mCurve.GetPoint(0), Point(100, 50));
    line.ClearPoints();
    EXPECT_EQ(line.PointCount(), 0);
}

TEST(PolyLine, EditsPointsAndTheStartOffset)
{
    PolyLine_t line;
    line.Parse("1;1;0,0,100,0,100,100,0,100");
    // The position handle sits where the line is placed at r = start offset (0: the start).
    EXPECT_EQ(line.HitTest(3, 4), -2);
    EXPECT_EQ(line.HitTest(97, 103), 2);
    EXPECT_EQ(line.HitTest(50, 50), -1);
    line.MoveHandle(-2, 104, 30); // nearest (100, 0), then (100, 100): projected (100, 30)
    EXPECT_EQ(line.mProjected, Point(100, 30));
    // The offset is the distance along the path to the projected point: 100 for the first side and
    // 30 down the second.
    EXPECT_FLOAT_EQ(line.mStartOffset, 130);
    line.MoveHandle(1, 120, 0);
    EXPECT_EQ(line.GetPoints()[1], Point(120, 0));
    // Moving a point must also refresh the stored lengths, since Place walks by them.
    EXPECT_FLOAT_EQ(line.GetLengths()[0], 120);
    line.RemovePoint(0);
    EXPECT_EQ(line.GetPoints()[0], Point(120, 0));
    line.AddPoint(5, 5);
    EXPECT_EQ(line.PointCount(), 4);
    line.ClearPoints();
    EXPECT_EQ(line.PointCount(), 0);
    line.MoveHandle(-2, 1, 1); // nothing to project on
    EXPECT_FLOAT_EQ(line.mStartOffset, 130);
}

TEST(EffectLine, DrawsHandleSquaresInTheEditingColours)
{
    test::RecordingImage canvas(800, 600);
    Graphics g(&canvas);
    PolyLine_t poly;
    poly.Parse("1;1;20,20,60,20,60,60");
    poly.Draw(g, true, 2);
    // There is one square per point, centred on it: the point (60, 60) gives a square of 8 from
    // (56, 56). The selected point, index 2, has a colour of its own.
    ASSERT_EQ(canvas.calls.size(), 3u);
    EXPECT_EQ(canvas.calls[2].dest, Rect(56, 56, 8, 8));
    EXPECT_EQ(canvas.calls[2].color, Color(170, 0, 170));
    EXPECT_EQ(canvas.calls[0].color, Color(170, 255, 170));

    canvas.calls.clear();
    RectLine_t box;
    // Handle 3 is named as selected, but the line itself is not, so none of the handles may be
    // highlighted.
    box.Draw(g, false, 3);
    // The outline (four fills of one pixel's width), then the four handles.
    ASSERT_EQ(canvas.calls.size(), 8u);
    EXPECT_EQ(canvas.calls[0].color, Color(170, 0, 170));
    for (size_t i = 4; i < 8; ++i)
        EXPECT_EQ(canvas.calls[i].color, Color(170, 255, 170)) << i; // unselected line
    // The first handle is the top middle, (400, 225), less half a square.
    EXPECT_EQ(canvas.calls[4].dest, Rect(396, 221, 8, 8));
}

} // namespace
} // namespace Mivo
