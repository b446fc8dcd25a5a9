/*
 * Runs a point round the outline of a box. The box holds the editable centre and size, and
 * Recompute derives outline points, side lengths and perimeter from it; Place and HitTest then
 * work from those derived values. A change made directly to the box therefore stays out of the
 * path until Parse or MoveHandle recomputes.
 */
#include "game/effects/RectLine_t.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Rect.h"

namespace Mivo {

using namespace line_detail;

namespace {

constexpr int kHandles[] = {1, 3, 5, 7};

} // namespace

RectLine_t::RectLine_t()
{
    // Fills the sides and outline for the default box, so Place has segments before any Parse.
    Recompute();
}

void RectLine_t::Parse(const std::string& text)
{
    mBox.Parse(text, mSpeed);
    Recompute();
}

void RectLine_t::Format(std::string& out) const
{
    mBox.Format(out, mSpeed);
}

void RectLine_t::Place(float r, bool withOffset)
{
    (void)withOffset;
    mLastParam = r;
    float d = WrapDistance(mSpeed * float(mPerimeter) * r, float(mPerimeter));
    const int side = WalkSegments(mSides, d);
    // Corners sit at even indexes: side 3 runs from point 6 to (2 * 3 + 2) % 8 = 0.
    const Point at = PointAlong(mOutline[2 * side], mOutline[(2 * side + 2) % 8], d);
    mX = at.mX;
    mY = at.mY;
}

int RectLine_t::HitTest(int x, int y)
{
    double best = kHitDistance;
    int hit = -1;
    for (int handle : kHandles)
        if (IsNearer(mOutline[handle], x, y, best))
            hit = handle;
    if (hit >= 0)
        mBox.anchor = mOutline[hit];
    return hit;
}

void RectLine_t::MoveHandle(int index, int x, int y)
{
    switch (index) {
    case 1:
        mBox.ResizeHeightTo(y);
        break;
    case 7:
        mBox.ResizeWidthTo(x);
        break;
    case 3:
    case 5:
        mBox.DragTo(x, y);
        break;
    default:
        // Other indexes leave the box as it was, so the derived values still hold.
        return;
    }
    Recompute();
}

void RectLine_t::Draw(Graphics& g, bool selected, int selectedIndex) const
{
    g.SetColor(selected ? kPaleGreen : kPurple);
    g.DrawRect(Rect(mBox.Left(), mBox.Top(), mBox.width, mBox.height));
    for (int handle : kHandles) {
        g.SetColor(selected && handle == selectedIndex ? kPurple : kPaleGreen);
        DrawHandleSquare(g, mOutline[handle]);
    }
}

void RectLine_t::Recompute()
{
    const int left = mBox.Left(), right = mBox.Right(), top = mBox.Top(), bottom = mBox.Bottom();
    mOutline = {Point(left, top),     Point(mBox.cx, top),    Point(right, top),   Point(right, mBox.cy),
                Point(right, bottom), Point(mBox.cx, bottom), Point(left, bottom), Point(left, mBox.cy)};
    mSides = {float(mBox.width), float(mBox.height), float(mBox.width), float(mBox.height)};
    // A 100 by 50 box has sides 100, 50, 100, 50 and perimeter 300.
    mPerimeter = 2 * (mBox.width + mBox.height);
}

} // namespace Mivo
