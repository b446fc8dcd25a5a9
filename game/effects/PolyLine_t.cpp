/*
 * Moves a point along straight segments joining a list of points. Each edit of the list ends in
 * Recompute, which rebuilds the segment lengths and their total; Place turns its parameter into a
 * distance and finds the segment from those lengths. A list change without Recompute would leave
 * Place indexing points by stale lengths. Dragging the position handle sets an offset that Place
 * adds on request.
 */
#include "game/effects/PolyLine_t.h"

#include "framework/graphics/Graphics.h"
#include "game/effects/EffectLineInternal.h"
#include "game/effects/EffectMath.h"

#include <cmath>
#include <limits>

namespace Mivo {

using namespace line_detail;

namespace {

double DistanceBetween(const Point& a, const Point& b)
{
    return std::hypot(double(b.mX) - a.mX, double(b.mY) - a.mY);
}

} // namespace

void PolyLine_t::Parse(const std::string& text)
{
    mPoints.clear();
    ParsePointText(text, mSpeed, mClosed, mPoints);
    Recompute();
}

void PolyLine_t::Format(std::string& out) const
{
    FormatPointText(out, mSpeed, mClosed, mPoints);
}

void PolyLine_t::Place(float r, bool withOffset)
{
    mLastParam = r;
    if (mLengths.empty())
        return;
    float d = mSpeed * mTotalLength * r + (withOffset ? mStartOffset : 0);
    d = WrapDistance(d, mTotalLength);
    // Segment i starts at point i; the modulo sends the closing segment back to the start, so with
    // 4 points i = 3 ends at point 0.
    const int i = WalkSegments(mLengths, d);
    const Point at = PointAlong(mPoints[i], mPoints[(i + 1) % mPoints.size()], d);
    mX = at.mX;
    mY = at.mY;
}

void PolyLine_t::AddPoint(int x, int y)
{
    mPoints.emplace_back(x, y);
    Recompute();
}

void PolyLine_t::ClearPoints()
{
    mPoints.clear();
    Recompute();
}

void PolyLine_t::RemovePoint(int index)
{
    if (index < 0 || index >= PointCount())
        return;
    mPoints.erase(mPoints.begin() + index);
    Recompute();
}

int PolyLine_t::HitTest(int x, int y)
{
    // Placing overwrites mX, mY and mLastParam, so a hit test has side effects. The position
    // handle is tested first and wins even when a path point is closer.
    Place(mStartOffset, false);
    double best = kHitDistance;
    if (IsNearer(Point(mX, mY), x, y, best))
        return -2;
    int nearest = -1;
    for (int i = 0; i < PointCount(); ++i)
        if (IsNearer(mPoints[i], x, y, best))
            nearest = i;
    return nearest;
}

int PolyLine_t::NearestPointTo(int x, int y, int skip) const
{
    int nearest = -1;
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < PointCount(); ++i)
        if (i != skip && IsNearer(mPoints[i], x, y, best))
            nearest = i;
    return nearest;
}

void PolyLine_t::MoveHandle(int index, int x, int y)
{
    if (index >= 0 && index < PointCount()) {
        mPoints[index] = Point(x, y);
        Recompute();
        return;
    }
    if (index != -2 || PointCount() < 2)
        return;
    const int nearest = NearestPointTo(x, y, -1);
    // Skipping the nearest index gives a second, different point; the check for two points above
    // keeps both indexes valid.
    const int other = NearestPointTo(x, y, nearest);
    const Point& a = mPoints[nearest];
    const Point& b = mPoints[other];
    const double dx = b.mX - a.mX, dy = b.mY - a.mY;
    const double squared = dx * dx + dy * dy;
    // Two equal points make no line: the projection is the point itself.
    const double t = squared == 0 ? 0 : ((x - a.mX) * dx + (y - a.mY) * dy) / squared;
    // With a = (0, 0), b = (10, 0) and (x, y) = (4, 3), t is 40 / 100 = 0.4 and the projection is
    // (4, 0).
    mProjected = Point(TruncToInt(a.mX + t * dx), TruncToInt(a.mY + t * dy));
    float before = 0;
    for (int i = 0; i < nearest && i < int(mLengths.size()); ++i)
        before += mLengths[i];
    mStartOffset = before + float(DistanceBetween(a, mProjected));
}

void PolyLine_t::Draw(Graphics& g, bool selected, int selectedIndex) const
{
    g.SetColor(selected ? kPaleGreen : kPurple);
    for (size_t i = 1; i < mPoints.size(); ++i)
        g.DrawSmoothLine(mPoints[i - 1].mX, mPoints[i - 1].mY, mPoints[i].mX, mPoints[i].mY);
    if (mClosed && mPoints.size() >= 3)
        g.DrawSmoothLine(mPoints.back().mX, mPoints.back().mY, mPoints.front().mX, mPoints.front().mY);
    for (int i = 0; i < PointCount(); ++i) {
        g.SetColor(selected && i == selectedIndex ? kPurple : kPaleGreen);
        DrawHandleSquare(g, mPoints[i]);
    }
}

void PolyLine_t::Recompute()
{
    // Empty lengths are what tells Place to leave the current point alone.
    mLengths.clear();
    mTotalLength = 0;
    if (mPoints.size() < 2)
        return;
    for (size_t i = 1; i < mPoints.size(); ++i)
        mLengths.push_back(float(DistanceBetween(mPoints[i - 1], mPoints[i])));
    // Closed points (0, 0), (30, 0), (30, 40) give lengths 30, 40 and 50, total 120.
    if (mClosed)
        mLengths.push_back(mPoints.size() >= 3 ? float(DistanceBetween(mPoints.back(), mPoints.front())) : 0.0f);
    for (float length : mLengths)
        mTotalLength += length;
}

} // namespace Mivo
