#pragma once
// The paths along which emitters of an effect scene travel (EffectScene_t.h): four line
// kinds behind one interface. During play a scene only parses a line from its "Points" text
// and places it: at parameter r (the emitter's cycle fraction) the line's current point is
// r x speed of the way round the path, so the path is run speed times per cycle. The rest
// (points, handles, hit tests, drawing) serves the editing of a path.
//
//   type 0 `SplineLine_t`   a spline through free points, open or closed (SplineLine_t.h)
//   type 1 `BoxCurveLine_t` a closed curve through the four edge middles of a box
//   type 2 `RectLine_t`     the outline of a box, run clockwise from its top-left corner
//   type 3 `PolyLine_t`     straight segments through points, closed by default
//
// Text forms ("Points"; `Format` writes exactly these): types 0 and 3 "speed;closed;x,y,x,y,"
// ("1.000000;1;100,100,300,120,"), types 1 and 2 "speed,centre x,centre y,width,height"
// ("1.000000,400,300,200,150"). Missing fields keep their defaults (speed 1, the closed flag
// as constructed, no points, box 400, 300, 200, 150); an odd last coordinate is ignored.
//
// Hit tests reach 20 pixels (strictly). Lines hold no reference to the emitters that follow
// them. A plain object owned by its scene; main thread only.

#include "framework/graphics/Point.h"

#include <memory>
#include <string>

namespace Mivo {

class Graphics;

class EffectLine_t {
public:
    EffectLine_t() = default;
    EffectLine_t(const EffectLine_t&) = delete;
    EffectLine_t& operator=(const EffectLine_t&) = delete;
    virtual ~EffectLine_t() = default;

    // 0 spline, 1 curve round a box, 2 box outline, 3 polyline.
    virtual int GetType() const = 0;
    // Reads the line's "Points" text.
    virtual void Parse(const std::string& text) = 0;
    // The text form of the line.
    virtual void Format(std::string& out) const = 0;
    // Stores r as the last parameter and moves the current point to r of the way (times the
    // speed; the polyline adds its start offset when `withOffset`).
    virtual void Place(float r, bool withOffset) = 0;
    // Appends a point (spline and polyline; nothing for the box lines).
    virtual void AddPoint(int x, int y) { (void)x, (void)y; }
    virtual int PointCount() const = 0;
    // Removes every point (spline, polyline; the box curve clears its curve only).
    virtual void ClearPoints() {}
    // Removes one point, order kept (spline, polyline).
    virtual void RemovePoint(int index) { (void)index; }
    // The handle under (x, y), or -1; the polyline's position handle is -2. The box lines
    // remember the handle's point as the drag anchor.
    virtual int HitTest(int x, int y) = 0;
    // Drags handle `index` to (x, y).
    virtual void MoveHandle(int index, int x, int y) = 0;
    // The path and its handles; the selected line and its selected handle swap colours.
    virtual void Draw(Graphics& g, bool selected, int selectedIndex) const = 0;

    // The current point; (-1, -1) until first placed.
    int mX = -1;
    int mY = -1;
    // Runs of the path per cycle; the scene replaces it with the emitter's TRAJECTORY_SPEED.
    float mSpeed = 1;
    // The r of the last placing; -1 before.
    float mLastParam = -1;
    // Distance along the path added when placing with the offset (the polyline's editing).
    float mStartOffset = 0;
};

// A new line of `type` 0..3; null for any other type.
std::unique_ptr<EffectLine_t> MakeEffectLine(int type);

} // namespace Mivo
