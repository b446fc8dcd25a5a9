// The spline curve: its samples and lengths, positions and tangents by distance, hit tests,
// point editing and drawing.

#include "game/effects/SplineCurve_t.h"

#include "EffectTestSupport.h"
#include "framework/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Mivo {
namespace {

SplineCurve_t Curve(std::initializer_list<Point> points, bool closed = false)
{
    SplineCurve_t curve;
    curve.SetClosed(closed);
    for (const Point& point : points)
        curve.AddPoint(point.mX, point.mY);
    return curve;
}

TEST(SplineCurve, AStraightOpenCurveIsTheLine)
{
    SplineCurve_t curve = Curve({{0, 0}, {10, 0}, {20, 0}});
    ASSERT_EQ(curve.SegmentCount(), 2);
    EXPECT_NEAR(curve.GetSegmentLengths()[0], 10, 1e-4);
    EXPECT_NEAR(curve.GetSegmentLengths()[1], 10, 1e-4);
    EXPECT_NEAR(curve.GetLength(), 20, 1e-4);
    EXPECT_EQ(curve.PositionAt(5), Point(5, 0));
    const auto tangent = curve.TangentAt(5);
    EXPECT_NEAR(tangent.x, 1, 1e-6);
    EXPECT_NEAR(tangent.y, 0, 1e-6);
    EXPECT_EQ(curve.PositionAt(-1), Point(0, 0));  // before the start: the first point
    EXPECT_EQ(curve.PositionAt(25), Point(20, 0)); // past the end: the last point
    EXPECT_EQ(curve.TangentAt(25).x, 0);
}

TEST(SplineCurve, SegmentsAndSamplesOfOpenAndClosedCurves)
{
    const std::initializer_list<Point> square = {{100, 100}, {300, 100}, {300, 300}, {100, 300}};
    SplineCurve_t closed = Curve(square, true);
    SplineCurve_t open = Curve(square, false);
    EXPECT_EQ(closed.SegmentCount(), 4);
    EXPECT_EQ(closed.GetSamples().size(), 97u);
    EXPECT_EQ(open.SegmentCount(), 3);
    EXPECT_EQ(open.GetSamples().size(), 73u);
    EXPECT_EQ(closed.PositionAt(0), Point(100, 100));
    EXPECT_EQ(open.PositionAt(0), Point(100, 100));
    // The curve passes through every control point: each segment ends on the next one.
    for (int k = 0; k < 4; ++k) {
        const auto& end = closed.GetSamples()[size_t(k + 1) * 24];
        const Point& next = *(square.begin() + (k + 1) % 4);
        EXPECT_NEAR(end.x, next.mX, 1e-3);
        EXPECT_NEAR(end.y, next.mY, 1e-3);
    }
    // The closed square is symmetric: its four segments are equally long.
    for (float length : closed.GetSegmentLengths())
        EXPECT_NEAR(length, closed.GetLength() / 4, 1e-2);
    float sum = 0;
    for (float length : open.GetSegmentLengths())
        sum += length;
    EXPECT_NEAR(open.GetLength(), sum, 1e-3);
}

TEST(SplineCurve, FewerThanThreePointsHaveNoSegments)
{
    SplineCurve_t two = Curve({{3, 4}, {50, 60}});
    EXPECT_EQ(two.SegmentCount(), 0);
    EXPECT_TRUE(two.GetSamples().empty());
    EXPECT_EQ(two.PositionAt(0), Point(50, 60));
    EXPECT_EQ(two.PositionAt(1e6f), Point(50, 60));
    EXPECT_EQ(two.TangentAt(1).x, 0);
    EXPECT_EQ(two.TangentAt(1).y, 0);
    SplineCurve_t one = Curve({{3, 4}});
    EXPECT_EQ(one.PositionAt(0), Point(0, 0));
    EXPECT_EQ(one.GetPoint(-1), Point(0, 0));
    EXPECT_EQ(one.GetPoint(1), Point(0, 0));
    EXPECT_EQ(one.GetPoint(0), Point(3, 4));
}

TEST(SplineCurve, HitTestsFindTheNearestWithinTwentyPixels)
{
    SplineCurve_t curve = Curve({{0, 0}, {240, 0}, {480, 0}});
    EXPECT_EQ(curve.NearestPoint(230, 10), 1);
    EXPECT_EQ(curve.NearestPoint(240, 20), -1); // exactly 20 is out of reach
    EXPECT_EQ(curve.NearestPoint(120, 0), -1);

    // N = 24 on a straight 240-pixel segment puts a sample every 10 pixels.
    const auto sample = curve.NearestSample(300, 3);
    EXPECT_EQ(sample.segment, 1);
    EXPECT_EQ(sample.index, 6); // sample 30
    EXPECT_EQ(curve.NearestSample(0, 50).segment, -1);

    EXPECT_NEAR(curve.DistanceAlong(240, 0), curve.GetSegmentLengths()[0], 1e-3);
    EXPECT_NEAR(curve.DistanceAlong(104, 5), 104, 1e-3);
    EXPECT_EQ(curve.DistanceAlong(100, 60), 0);
    EXPECT_NEAR(curve.DistanceAlong(5, 0), 5, 1e-3); // the piece up to the second sample
}

TEST(SplineCurve, EditingRebuildsTheCurve)
{
    SplineCurve_t curve = Curve({{0, 0}, {100, 0}, {200, 0}});
    curve.InsertPoint(1);
    ASSERT_EQ(curve.PointCount(), 4);
    EXPECT_EQ(curve.GetPoint(2), Point(150, 0));
    EXPECT_EQ(curve.SegmentCount(), 3);
    curve.SetClosed(true);
    curve.InsertPoint(3); // the closing segment inserts after the last point
    ASSERT_EQ(curve.PointCount(), 5);
    EXPECT_EQ(curve.GetPoint(3), Point(200, 0));
    EXPECT_EQ(curve.GetPoint(4).mY, 0);
    EXPECT_EQ(curve.GetPoint(0), Point(0, 0));
    curve.SetPoint(1, 100, 80);
    EXPECT_EQ(curve.GetPoint(1), Point(100, 80));
    curve.SetPoint(9, 1, 1); // out of range: nothing
    curve.RemovePoint(0);
    EXPECT_EQ(curve.GetPoint(0), Point(100, 80));
    curve.SetSamplesPerSegment(8);
    EXPECT_EQ(curve.GetSamples().size(), size_t(1 + 8 * curve.SegmentCount()));
    curve.ClearPoints();
    EXPECT_EQ(curve.PointCount(), 0);
    EXPECT_EQ(curve.GetLength(), 0);
    EXPECT_TRUE(curve.GetSamples().empty());
}

TEST(SplineCurve, DrawsHandlesInTheEditingColours)
{
    SplineCurve_t curve = Curve({{10, 10}, {40, 10}, {40, 40}});
    test::RecordingImage canvas(64, 64);
    Graphics g(&canvas);
    curve.Draw(g, true, 1);
    curve.DrawHandle(g, 7, 8); // out of range: nothing
    ASSERT_EQ(canvas.calls.size(), 3u);
    EXPECT_EQ(canvas.calls[0].dest, Rect(6, 6, 8, 8));
    EXPECT_EQ(canvas.calls[0].color, Color(170, 255, 170));
    EXPECT_EQ(canvas.calls[1].dest, Rect(36, 6, 8, 8));
    EXPECT_EQ(canvas.calls[1].color, Color(170, 0, 170)); // the selected point
    EXPECT_EQ(g.GetColor(), Color(170, 255, 170));         // the curve of the selected line

    canvas.calls.clear();
    curve.Draw(g, false, 1);
    EXPECT_EQ(canvas.calls[1].color, Color(170, 255, 170));
    EXPECT_EQ(g.GetColor(), Color(170, 0, 170));
}

} // namespace
} // namespace Mivo
