#pragma once
// What the four trajectory lines (EffectLine_t.h) share: the walk along segments, the
// editing colours and handles, and the two text forms with the box of the box lines.

#include "framework/graphics/Color.h"
#include "framework/graphics/Point.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace Mivo {

class Graphics;

namespace line_detail {

// Colours of the editing view: lines of the selected path and unselected handles in pale
// green, lines of other paths and the selected handle in purple.
inline constexpr Color kPaleGreen(170, 255, 170);
inline constexpr Color kPurple(170, 0, 170);

// d taken modulo `total` into [0, total) (NaN when total is 0, which the walk absorbs).
float WrapDistance(float d, float total);
// The segment of `lengths` that holds d, d becoming the distance inside it; when rounding
// finds none, the last segment with d its length. `lengths` must not be empty.
int WalkSegments(const std::vector<float>& lengths, float& d);
// from + unit(to - from) x d, truncated; a zero-length segment stays at from.
Point PointAlong(const Point& from, const Point& to, float d);
// A filled 8 x 8 square centred on `point`.
void DrawHandleSquare(Graphics& g, const Point& point);
// Whether `point` lies strictly nearer (x, y) than `best`, which then becomes its distance.
bool IsNearer(const Point& point, int x, int y, double& best);
// The hit-test reach.
inline constexpr double kHitDistance = 20;

// Coordinates and sizes read from a line's text are held to +-this, far beyond any screen,
// so that edges, lengths, handles and drags stay inside an int.
inline constexpr int kMaxLineValue = 1 << 24;

// The "speed;closed;x,y,..." form of the spline and the polyline.
void ParsePointText(const std::string& text, float& speed, bool& closed, std::vector<Point>& points);
void FormatPointText(std::string& out, float speed, bool closed, const std::vector<Point>& points);

// The box of the two box lines with its "speed,cx,cy,w,h" form and its handle drags.
struct LineBox {
    int cx = 400;
    int cy = 300;
    int width = 200;
    int height = 150;
    Point anchor;

    void Parse(const std::string& text, float& speed);
    void Format(std::string& out, float speed) const;
    int Left() const { return cx - width / 2; }
    int Right() const { return cx + width / 2; }
    int Top() const { return cy - height / 2; }
    int Bottom() const { return cy + height / 2; }
    // An edge handle dragged to x (or y): the box keeps its centre.
    void ResizeWidthTo(int x) { width = 2 * std::abs(cx - x); }
    void ResizeHeightTo(int y) { height = 2 * std::abs(cy - y); }
    // A moving handle dragged to (x, y): the box follows the anchor.
    void DragTo(int x, int y);
};

} // namespace line_detail
} // namespace Mivo
