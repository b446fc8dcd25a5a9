#pragma once
// The polyline path of an effect scene (type 3, see EffectLine_t.h): straight segments
// through points, closed by default. Its lengths are recomputed after every change: one per
// consecutive pair and, when closed, one from the last point back to the first (computed
// only with three points or more; two closed points close with length 0). With fewer than
// two points there are no segments and placing leaves the current point where it was.
//
// Only this line kind has a start offset, a distance along the path set by dragging its
// position handle (-2) and added when placing with the offset. Main thread only.

#include "game/effects/EffectLine_t.h"

#include <vector>

namespace Mivo {

class PolyLine_t : public EffectLine_t {
public:
    int GetType() const override { return 3; }
    void Parse(const std::string& text) override;
    void Format(std::string& out) const override;
    void Place(float r, bool withOffset) override;
    void AddPoint(int x, int y) override;
    int PointCount() const override { return int(mPoints.size()); }
    void ClearPoints() override;
    void RemovePoint(int index) override;
    // -2 within reach of the point placed at parameter = start offset (without the offset;
    // this moves the current point), else the nearest point within reach, or -1.
    int HitTest(int x, int y) override;
    // A point index moves that point. -2 sets the start offset: (x, y) is projected onto the
    // line through the point nearest to it and the nearest other point, and the offset
    // becomes the path length up to the nearest point plus the distance to the projection.
    void MoveHandle(int index, int x, int y) override;
    void Draw(Graphics& g, bool selected, int selectedIndex) const override;

    const std::vector<Point>& GetPoints() const { return mPoints; }
    const std::vector<float>& GetLengths() const { return mLengths; }
    float GetTotalLength() const { return mTotalLength; }
    bool IsClosed() const { return mClosed; }

    // The last projection of the position handle; (-1, -1) before.
    Point mProjected{-1, -1};

private:
    void Recompute();
    // The nearest point to (x, y), first of equals, skipping `skip`; -1 for none.
    int NearestPointTo(int x, int y, int skip) const;

    std::vector<Point> mPoints;
    std::vector<float> mLengths;
    float mTotalLength = 0;
    bool mClosed = true;
};

} // namespace Mivo
