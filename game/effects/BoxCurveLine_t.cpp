/*
 * Keeps a closed curve in step with an editable box. The box holds the shape; construction,
 * parsing and moving a handle each rebuild the curve, which placing, hit testing and drawing then
 * read. A drag starts with `HitTest`, which sets the box's anchor.
 */
#include "game/effects/BoxCurveLine_t.h"

#include "game/effects/SplineLine_t.h"

namespace Mivo {

BoxCurveLine_t::BoxCurveLine_t()
{
    mCurve.SetClosed(true);
    RebuildCurve();
}

void BoxCurveLine_t::Parse(const std::string& text)
{
    mBox.Parse(text, mSpeed);
    RebuildCurve();
}

void BoxCurveLine_t::Format(std::string& out) const
{
    mBox.Format(out, mSpeed);
}

void BoxCurveLine_t::Place(float r, bool withOffset)
{
    (void)withOffset;
    PlaceOnCurve(*this, mCurve, r);
}

int BoxCurveLine_t::HitTest(int x, int y)
{
    const int hit = mCurve.NearestPoint(x, y);
    if (hit >= 0)
        mBox.anchor = mCurve.GetPoint(hit);
    return hit;
}

void BoxCurveLine_t::MoveHandle(int index, int x, int y)
{
    switch (index) {
    case 0:
        mBox.ResizeWidthTo(x);
        break;
    case 1:
        mBox.ResizeHeightTo(y);
        break;
    case 2:
    case 3:
        mBox.DragTo(x, y);
        break;
    default:
        return;
    }
    RebuildCurve();
}

void BoxCurveLine_t::Draw(Graphics& g, bool selected, int selectedIndex) const
{
    mCurve.Draw(g, selected, selectedIndex);
}

// The order of insertion fixes the handle numbers: `MoveHandle` resizes on 0 and 1 and drags on 2
// and 3, so reordering these points would break it.
void BoxCurveLine_t::RebuildCurve()
{
    mCurve.ClearPoints();
    mCurve.AddPoint(mBox.Left(), mBox.cy);
    mCurve.AddPoint(mBox.cx, mBox.Top());
    mCurve.AddPoint(mBox.Right(), mBox.cy);
    mCurve.AddPoint(mBox.cx, mBox.Bottom());
}

} // namespace Mivo
