/*
 * Runs a spline curve as an effect line: Parse and Format carry the points, speed and closed flag
 * between the text and the curve, and Place turns progress into a position on it. PlaceOnCurve is
 * a free function, so another line type can share the placing.
 */
#include "game/effects/SplineLine_t.h"

#include "game/effects/EffectLineInternal.h"

namespace Mivo {

void PlaceOnCurve(EffectLine_t& line, const SplineCurve_t& curve, float r)
{
    line.mLastParam = r;
    const float length = curve.GetLength();
    const Point at = curve.PositionAt(line_detail::WrapDistance(line.mSpeed * length * r, length));
    line.mX = at.mX;
    line.mY = at.mY;
}

void SplineLine_t::Parse(const std::string& text)
{
    bool closed = mCurve.IsClosed();
    std::vector<Point> points;
    line_detail::ParsePointText(text, mSpeed, closed, points);
    // AddPoint appends, so the old points go first; the flag is set before the new points arrive.
    mCurve.ClearPoints();
    mCurve.SetClosed(closed);
    for (const Point& point : points)
        mCurve.AddPoint(point.mX, point.mY);
}

void SplineLine_t::Format(std::string& out) const
{
    std::vector<Point> points;
    for (int i = 0; i < mCurve.PointCount(); ++i)
        points.push_back(mCurve.GetPoint(i));
    line_detail::FormatPointText(out, mSpeed, mCurve.IsClosed(), points);
}

void SplineLine_t::Place(float r, bool withOffset)
{
    (void)withOffset;
    PlaceOnCurve(*this, mCurve, r);
}

void SplineLine_t::Draw(Graphics& g, bool selected, int selectedIndex) const
{
    mCurve.Draw(g, selected, selectedIndex);
}

} // namespace Mivo
