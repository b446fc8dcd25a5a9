#pragma once
// The curve-round-a-box path of an effect scene (type 1, see EffectLine_t.h): a closed
// `SplineCurve_t` through the four edge middles of a box, in the order left, top, right,
// bottom (halves truncated toward zero), rebuilt whenever the box changes. Its handles are
// those four points: 0 (left) sets the width, 1 (top) the height, 2 and 3 move the box.
// Placing runs the curve by its length and ignores the start offset. Main thread only.

#include "game/effects/EffectLine_t.h"
#include "game/effects/EffectLineInternal.h"
#include "game/effects/SplineCurve_t.h"

namespace Mivo {

class BoxCurveLine_t : public EffectLine_t {
public:
    BoxCurveLine_t();

    int GetType() const override { return 1; }
    void Parse(const std::string& text) override;
    void Format(std::string& out) const override;
    void Place(float r, bool withOffset) override;
    int PointCount() const override { return 4; }
    // Empties the curve; the box stays, and the next box change rebuilds the curve.
    void ClearPoints() override { mCurve.ClearPoints(); }
    // The curve's nearest control point within reach, which becomes the drag anchor; -1.
    int HitTest(int x, int y) override;
    void MoveHandle(int index, int x, int y) override;
    void Draw(Graphics& g, bool selected, int selectedIndex) const override;

    line_detail::LineBox mBox;
    SplineCurve_t mCurve;

private:
    void RebuildCurve();
};

} // namespace Mivo
