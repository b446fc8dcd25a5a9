#pragma once
// A smooth curve through integer control points, measured by distance: a cubic spline with
// one segment between consecutive points (and one more from the last point back to the first
// when closed), sampled into a fine polyline so that the curve has a length and a point at
// any distance from its start. Two trajectory lines (EffectLine_t.h) run on it; the hit
// tests, the point editing and the drawing serve the editing of a line.
//
// Segments need three control points: with fewer there are no coefficients, samples or
// segments, and positions fall back to the control points. The open curve is the natural
// spline (second derivative 0 at both ends), the closed one the periodic spline. Each segment
// gives N samples (24 by default) after the first sample, the first control point; within a
// segment the parameter grows linearly with the distance, uncorrected for uneven speed.
//
// Every change of the points, the closed flag or N rebuilds the curve. A plain value; any
// thread may use its own curves.

#include "framework/graphics/Point.h"

#include <vector>

namespace Mivo {

class Graphics;

class SplineCurve_t {
public:
    // One coordinate of a segment: a + b u + c u² + d u³ for u in [0, 1].
    struct Cubic {
        float a = 0, b = 0, c = 0, d = 0;
        double At(double u) const { return a + u * (b + u * (c + u * d)); }
    };
    struct Sample {
        double x = 0, y = 0;
    };
    // A sample found by a hit test: its segment and its index inside the segment; segment -1
    // for none.
    struct SampleRef {
        int segment = -1;
        int index = -1;
    };

    // The natural spline of one coordinate through `values` (three or more; else nothing).
    static void BuildOpenCoefficients(const std::vector<float>& values, std::vector<Cubic>& out);
    // The periodic spline of one coordinate, one segment more than the open one.
    static void BuildClosedCoefficients(const std::vector<float>& values, std::vector<Cubic>& out);
    // t of the projection of p onto the line through a and b (unclamped; NaN when a = b).
    static float ProjectOnLine(double ax, double ay, double bx, double by, int px, int py);
    // The distance from p to its projection onto that line.
    static float DistanceToLine(double ax, double ay, double bx, double by, int px, int py);

    // Filled handles of every control point, then the curve: antialiased lines through the
    // samples, or plain lines between the control points while there are fewer than three
    // samples. The selected line and point swap the two colours.
    void Draw(Graphics& g, bool selected, int selectedIndex) const;
    // A filled size x size square centred on control point `index`; nothing out of range.
    void DrawHandle(Graphics& g, int index, int size) const;
    // Antialiased lines between the samples of one segment.
    void DrawSegment(Graphics& g, int segment) const;

    // Appends a control point.
    void AddPoint(int x, int y);
    // Coefficients, samples and lengths from the points. Without segments the samples are
    // emptied and the length is left as it was.
    void Rebuild();

    // The point at `distance` along the curve, truncated: the first control point before
    // the start, the last one past the end, (0, 0) with fewer than two points, the last one
    // without samples.
    Point PositionAt(float distance) const;
    // The unit direction at `distance`; (0, 0) off the curve or without segments.
    Sample TangentAt(float distance) const;

    int PointCount() const { return int(mPoints.size()); }
    int SegmentCount() const { return int(mSegmentLengths.size()); }
    float GetLength() const { return mLength; }
    void SetClosed(bool closed);
    bool IsClosed() const { return mClosed; }
    int GetSamplesPerSegment() const { return mSamplesPerSegment; }
    // N of 1 or more.
    void SetSamplesPerSegment(int count);
    const std::vector<Sample>& GetSamples() const { return mSamples; }
    const std::vector<float>& GetSegmentLengths() const { return mSegmentLengths; }

    // Inserts the middle of segment k (u = 0.5, truncated) as a control point after point k;
    // nothing for a segment out of range.
    void InsertPoint(int segment);
    // Removes a control point; nothing out of range.
    void RemovePoint(int index);
    // Removes every control point; the length becomes 0.
    void ClearPoints();

    // The distance along the sampled polyline to the projection of (x, y) onto the piece
    // ending at the nearest sample (the first sample excluded); 0 when no sample lies within
    // 20 pixels.
    float DistanceAlong(int x, int y) const;
    // The nearest control point strictly within 20 pixels (the first of equals), or -1.
    int NearestPoint(int x, int y) const;
    // The nearest sample strictly within 20 pixels, or segment -1.
    SampleRef NearestSample(int x, int y) const;
    // Control point `index`, or (0, 0) out of range.
    Point GetPoint(int index) const;
    // Moves control point `index`; nothing out of range.
    void SetPoint(int index, int x, int y);

private:
    // The segment that holds `distance` and the parameter u inside it; false when the walk
    // runs past the last segment.
    bool FindSegment(float distance, int& segment, double& u) const;
    // Index of the nearest sample from `first` on, strictly within 20 pixels, or -1.
    int NearestSampleFrom(int first, int x, int y) const;
    Sample SegmentPoint(int segment, double u) const;

    std::vector<Point> mPoints;
    std::vector<float> mXValues, mYValues;
    std::vector<Cubic> mXCubics, mYCubics;
    std::vector<Sample> mSamples;
    std::vector<float> mSegmentLengths;
    float mLength = 0;
    int mSamplesPerSegment = 24;
    bool mClosed = false;
};

} // namespace Mivo
