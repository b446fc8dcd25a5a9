/*
 * Fits smooth cubics through a list of integer points, x and y solved separately, and answers
 * questions about distance along the result. Each change of points, closing or sampling ends in
 * Rebuild, which solves the cubics, samples them and measures the segments. Positions and tangents
 * find a segment by its length and evaluate its cubics, while picking along the curve and drawing
 * it use the samples. Fewer than three points yield no cubics or samples, so the queries have
 * fallbacks for that case.
 */
#include "game/effects/SplineCurve_t.h"

#include "framework/graphics/Graphics.h"
#include "game/effects/EffectLineInternal.h"
#include "game/effects/EffectMath.h"

#include <algorithm>
#include <cmath>

namespace Mivo {
namespace {

using line_detail::kHitDistance;
using line_detail::kPaleGreen;
using line_detail::kPurple;

double Distance(double ax, double ay, double bx, double by)
{
    return std::hypot(bx - ax, by - ay);
}

// The cubic of segment k from value c0 to value c1 with end derivatives d0 and d1.
SplineCurve_t::Cubic SegmentCubic(double c0, double c1, double d0, double d1)
{
    return {float(c0), float(d0), float(3 * (c1 - c0) - 2 * d0 - d1), float(2 * (c0 - c1) + d0 + d1)};
}

} // namespace

void SplineCurve_t::BuildOpenCoefficients(const std::vector<float>& values, std::vector<Cubic>& out)
{
    out.clear();
    const int n = int(values.size()) - 1;
    if (n < 2)
        return;
    // Forward elimination and back substitution of the tridiagonal system of the
    // derivatives D0..Dn.
    std::vector<double> gamma(n + 1), delta(n + 1), d(n + 1);
    // The end rows, 2 D0 + D1 = 3 (c1 - c0) and its mirror, make the second derivative zero at
    // both ends. Values 0, 10, 20 solve to D = 10 throughout, a straight line.
    gamma[0] = 0.5;
    for (int k = 1; k < n; ++k)
        gamma[k] = 1 / (4 - gamma[k - 1]);
    gamma[n] = 1 / (2 - gamma[n - 1]);
    delta[0] = 3 * (values[1] - values[0]) * gamma[0];
    for (int k = 1; k < n; ++k)
        delta[k] = (3 * (double(values[k + 1]) - values[k - 1]) - delta[k - 1]) * gamma[k];
    delta[n] = (3 * (double(values[n]) - values[n - 1]) - delta[n - 1]) * gamma[n];
    d[n] = delta[n];
    for (int k = n - 1; k >= 0; --k)
        d[k] = delta[k] - gamma[k] * d[k + 1];
    for (int k = 0; k < n; ++k)
        out.push_back(SegmentCubic(values[k], values[k + 1], d[k], d[k + 1]));
}

void SplineCurve_t::BuildClosedCoefficients(const std::vector<float>& values, std::vector<Cubic>& out)
{
    out.clear();
    const int n = int(values.size()) - 1;
    if (n < 2)
        return;
    // The cyclic tridiagonal system 4 Dk + D(k-1) + D(k+1) = 3 (c(k+1) - c(k-1)), indexes
    // modulo n + 1, eliminated with the corner terms carried in q, H, F and G.
    std::vector<double> p(n + 1), q(n + 1), y(n + 1), d(n + 1);
    const auto c = [&values](int k) { return double(values[k]); };
    p[1] = q[1] = 0.25;
    y[0] = 0.75 * (c(1) - c(n));
    double h = 4, f = 3 * (c(0) - c(n - 1)), g = 1;
    for (int k = 1; k < n; ++k) {
        const double z = 1 / (4 - p[k]);
        p[k + 1] = z;
        q[k + 1] = -z * q[k];
        y[k] = z * (3 * (c(k + 1) - c(k - 1)) - y[k - 1]);
        // Each step substitutes the row just solved into the last row: h is the factor of Dn, f
        // the right side and g the factor of the next unknown to remove.
        h -= g * q[k];
        f -= g * y[k - 1];
        g = -p[k] * g;
    }
    // The last row already holds D(n-1) once, hence g + 1; in row n-1, Dn is both the next unknown
    // and the corner term, hence p + q.
    h -= (g + 1) * (p[n] + q[n]);
    y[n] = f - (g + 1) * y[n - 1];
    d[n] = y[n] / h;
    d[n - 1] = y[n - 1] - (p[n] + q[n]) * d[n];
    for (int k = n - 2; k >= 0; --k)
        d[k] = y[k] - p[k + 1] * d[k + 1] - q[k + 1] * d[n];
    for (int k = 0; k < n; ++k)
        out.push_back(SegmentCubic(c(k), c(k + 1), d[k], d[k + 1]));
    // One more cubic than in the open case: 4 points give 4 segments, the last from point 3 to
    // point 0.
    out.push_back(SegmentCubic(c(n), c(0), d[n], d[0]));
}

float SplineCurve_t::ProjectOnLine(double ax, double ay, double bx, double by, int px, int py)
{
    const double dx = bx - ax, dy = by - ay;
    // The result is 0 at a, 1 at b and outside that range beyond them, as nothing is clamped. The
    // two ends must differ, or this divides zero by zero.
    return float(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
}

float SplineCurve_t::DistanceToLine(double ax, double ay, double bx, double by, int px, int py)
{
    const double t = ProjectOnLine(ax, ay, bx, by, px, py);
    return float(Distance(px, py, ax + t * (bx - ax), ay + t * (by - ay)));
}

void SplineCurve_t::Draw(Graphics& g, bool selected, int selectedIndex) const
{
    for (int i = 0; i < PointCount(); ++i) {
        g.SetColor(selected && i == selectedIndex ? kPurple : kPaleGreen);
        DrawHandle(g, i, 8);
    }
    g.SetColor(selected ? kPaleGreen : kPurple);
    // Any sampled curve has at least two segments and so three samples; below that the points are
    // joined directly.
    if (mSamples.size() >= 3) {
        for (int k = 0; k < SegmentCount(); ++k)
            DrawSegment(g, k);
        return;
    }
    for (size_t i = 1; i < mPoints.size(); ++i)
        g.DrawLine(mPoints[i - 1].mX, mPoints[i - 1].mY, mPoints[i].mX, mPoints[i].mY);
}

void SplineCurve_t::DrawHandle(Graphics& g, int index, int size) const
{
    if (index < 0 || index >= PointCount())
        return;
    g.FillRect(mPoints[index].mX - size / 2, mPoints[index].mY - size / 2, size, size);
}

void SplineCurve_t::DrawSegment(Graphics& g, int segment) const
{
    if (segment < 0 || segment >= SegmentCount())
        return;
    const size_t first = size_t(segment) * mSamplesPerSegment;
    // The first sample is shared with the segment before: at 10 samples each, segment 2 joins
    // samples 20 to 30.
    for (size_t i = first + 1; i <= first + mSamplesPerSegment && i < mSamples.size(); ++i)
        g.DrawSmoothLine(TruncToInt(mSamples[i - 1].x), TruncToInt(mSamples[i - 1].y), TruncToInt(mSamples[i].x),
                         TruncToInt(mSamples[i].y));
}

void SplineCurve_t::AddPoint(int x, int y)
{
    mPoints.emplace_back(x, y);
    Rebuild();
}

void SplineCurve_t::Rebuild()
{
    mXValues.clear();
    mYValues.clear();
    for (const Point& point : mPoints) {
        mXValues.push_back(float(point.mX));
        mYValues.push_back(float(point.mY));
    }
    const auto build = mClosed ? BuildClosedCoefficients : BuildOpenCoefficients;
    build(mXValues, mXCubics);
    build(mYValues, mYCubics);
    mSamples.clear();
    mSegmentLengths.clear();
    if (mXCubics.empty())
        return;
    mSamples.push_back(SegmentPoint(0, 0));
    mLength = 0;
    // Lengths are sums of chords, so finer sampling measures curves more closely. The sample list
    // ends with 1 + segments x samples per segment entries.
    for (int k = 0; k < int(mXCubics.size()); ++k) {
        float length = 0;
        for (int i = 1; i <= mSamplesPerSegment; ++i) {
            const Sample sample = SegmentPoint(k, double(i) / mSamplesPerSegment);
            // Used before the push_back below, which may move the vector's storage and leave the
            // reference dangling.
            const Sample& previous = mSamples.back();
            length += float(Distance(previous.x, previous.y, sample.x, sample.y));
            mSamples.push_back(sample);
        }
        mSegmentLengths.push_back(length);
        mLength += length;
    }
}

bool SplineCurve_t::FindSegment(float distance, int& segment, double& u) const
{
    for (int k = 0; k < SegmentCount(); ++k) {
        distance -= mSegmentLengths[k];
        // The test is strict, so for a distance that is not negative, zero-length segments are
        // passed over and the division below has a positive divisor. Lengths 30 and 50 with
        // distance 40 give segment 1 and u = 10 / 50 = 0.2.
        if (distance < 0) {
            distance += mSegmentLengths[k];
            segment = k;
            u = double(distance) / mSegmentLengths[k];
            return true;
        }
    }
    return false;
}

SplineCurve_t::Sample SplineCurve_t::SegmentPoint(int segment, double u) const
{
    return {mXCubics[segment].At(u), mYCubics[segment].At(u)};
}

Point SplineCurve_t::PositionAt(float distance) const
{
    if (mPoints.size() < 2)
        return Point(0, 0);
    if (mSamples.empty() || distance > mLength)
        return mPoints.back();
    if (distance < 0)
        return mPoints.front();
    int segment = 0;
    double u = 0;
    // A distance equal to the whole length can run past the last segment.
    if (!FindSegment(distance, segment, u))
        return mPoints.back();
    const Sample point = SegmentPoint(segment, u);
    return Point(TruncToInt(point.x), TruncToInt(point.y));
}

SplineCurve_t::Sample SplineCurve_t::TangentAt(float distance) const
{
    int segment = 0;
    double u = 0;
    if (mSamples.empty() || distance < 0 || distance > mLength || !FindSegment(distance, segment, u))
        return {};
    const auto slope = [u](const Cubic& cubic) { return cubic.b + 2 * cubic.c * u + 3 * cubic.d * u * u; };
    const double dx = slope(mXCubics[segment]), dy = slope(mYCubics[segment]);
    const double length = std::hypot(dx, dy);
    return length == 0 ? Sample{} : Sample{dx / length, dy / length};
}

void SplineCurve_t::SetClosed(bool closed)
{
    mClosed = closed;
    Rebuild();
}

void SplineCurve_t::SetSamplesPerSegment(int count)
{
    // Rebuild and NearestSample divide by this count, so it must not reach 0.
    mSamplesPerSegment = std::max(count, 1);
    Rebuild();
}

void SplineCurve_t::InsertPoint(int segment)
{
    if (segment < 0 || segment >= SegmentCount())
        return;
    const Sample middle = SegmentPoint(segment, 0.5);
    // The closing segment of a closed curve inserts after the last point.
    mPoints.insert(mPoints.begin() + segment + 1, Point(TruncToInt(middle.x), TruncToInt(middle.y)));
    Rebuild();
}

void SplineCurve_t::RemovePoint(int index)
{
    if (index < 0 || index >= PointCount())
        return;
    mPoints.erase(mPoints.begin() + index);
    Rebuild();
}

void SplineCurve_t::ClearPoints()
{
    mPoints.clear();
    mLength = 0;
    Rebuild();
}

int SplineCurve_t::NearestSampleFrom(int first, int x, int y) const
{
    int nearest = -1;
    double best = kHitDistance;
    for (int j = first; j < int(mSamples.size()); ++j) {
        const double distance = Distance(mSamples[j].x, mSamples[j].y, x, y);
        // Starting from the hit distance makes samples out of reach yield -1; among equals the
        // first wins.
        if (distance < best) {
            best = distance;
            nearest = j;
        }
    }
    return nearest;
}

float SplineCurve_t::DistanceAlong(int x, int y) const
{
    if (mSamples.size() < 2)
        return 0;
    // Starts at 1 because the piece measured below needs sample j - 1.
    const int j = NearestSampleFrom(1, x, y);
    if (j < 0)
        return 0;
    double along = 0;
    for (int i = 1; i < j; ++i)
        along += Distance(mSamples[i - 1].x, mSamples[i - 1].y, mSamples[i].x, mSamples[i].y);
    const Sample& from = mSamples[j - 1];
    const Sample& to = mSamples[j];
    const double piece = Distance(from.x, from.y, to.x, to.y);
    // Two equal samples make no line to project on.
    const double t = piece == 0 ? 0 : ProjectOnLine(from.x, from.y, to.x, to.y, x, y);
    // For samples at x = 0, 10, 20 on a level line, x = 12 is nearest to sample 1: t = 1.2 and the
    // result is 12, as t may pass 1.
    return float(along + t * piece);
}

int SplineCurve_t::NearestPoint(int x, int y) const
{
    int nearest = -1;
    double best = kHitDistance;
    for (int i = 0; i < PointCount(); ++i)
        if (line_detail::IsNearer(mPoints[i], x, y, best))
            nearest = i;
    return nearest;
}

SplineCurve_t::SampleRef SplineCurve_t::NearestSample(int x, int y) const
{
    const int j = NearestSampleFrom(0, x, y);
    if (j < 0)
        return {};
    // With 10 samples per segment, j = 25 is segment 2, sample 5; the final sample counts as
    // sample 0 of one segment past the last.
    return {j / mSamplesPerSegment, j % mSamplesPerSegment};
}

Point SplineCurve_t::GetPoint(int index) const
{
    // Callers cannot tell a bad index from a real point at (0, 0).
    return index >= 0 && index < PointCount() ? mPoints[index] : Point(0, 0);
}

void SplineCurve_t::SetPoint(int index, int x, int y)
{
    if (index < 0 || index >= PointCount())
        return;
    mPoints[index] = Point(x, y);
    Rebuild();
}

} // namespace Mivo
