#pragma once
// The free spline path of an effect scene (type 0, see EffectLine_t.h): a `SplineCurve_t`
// through the line's points, open unless its text says closed. Placing runs the curve by its
// length and ignores the start offset; with fewer than three points the line stays at the
// curve's last point. Editing works on the curve's control points. Main thread only.

#include "game/effects/EffectLine_t.h"
#include "game/effects/SplineCurve_t.h"

namespace Mivo {

class SplineLine_t : public EffectLine_t {
public:
    int GetType() const override { return 0; }
    // Replaces the curve's points and closed flag with those of the text.
    void Parse(const std::string& text) override;
    void Format(std::string& out) const override;
    void Place(float r, bool withOffset) override;
    void AddPoint(int x, int y) override { mCurve.AddPoint(x, y); }
    int PointCount() const override { return mCurve.PointCount(); }
    void ClearPoints() override { mCurve.ClearPoints(); }
    void RemovePoint(int index) override { mCurve.RemovePoint(index); }
    // The curve's nearest control point within reach, or -1.
    int HitTest(int x, int y) override { return mCurve.NearestPoint(x, y); }
    // Moves control point `index`.
    void MoveHandle(int index, int x, int y) override { mCurve.SetPoint(index, x, y); }
    void Draw(Graphics& g, bool selected, int selectedIndex) const override;

    SplineCurve_t mCurve;
};

// Places a line on `curve`: r x speed of its length, wrapped round it.
void PlaceOnCurve(EffectLine_t& line, const SplineCurve_t& curve, float r);

} // namespace Mivo
