/*
 * Builds a path object from its type number and holds the geometry and text helpers for such
 * paths. A distance can go through WrapDistance into the path's length, then through WalkSegments
 * to become a segment index and a remainder, which PointAlong turns into a pixel. The parsers
 * write only what the text supplies, so defaults set beforehand survive a short text.
 */
#include "game/effects/EffectLine_t.h"

#include "framework/common/Strings.h"
#include "framework/graphics/Graphics.h"
#include "game/effects/BoxCurveLine_t.h"
#include "game/effects/EffectLineInternal.h"
#include "game/effects/EffectMath.h"
#include "game/effects/PolyLine_t.h"
#include "game/effects/RectLine_t.h"
#include "game/effects/SplineLine_t.h"
#include "game/shell/IniFile.h"
#include "library/StrParser_t.h"

#include <algorithm>
#include <cmath>

namespace Mivo {

std::unique_ptr<EffectLine_t> MakeEffectLine(int type)
{
    switch (type) {
    case 0:
        return std::make_unique<SplineLine_t>();
    case 1:
        return std::make_unique<BoxCurveLine_t>();
    case 2:
        return std::make_unique<RectLine_t>();
    case 3:
        return std::make_unique<PolyLine_t>();
    default:
        return nullptr;
    }
}

namespace line_detail {
namespace {

// The result of the conversion is not checked; text that leaves the variable alone gives speed 0,
// not the line's default of 1.
float ParseSpeed(const std::string& text)
{
    double speed = 0;
    StringToDouble(text, &speed);
    return float(speed);
}

int ParseLineValue(const std::string& text)
{
    return std::clamp(ParseIniInt(text), -kMaxLineValue, kMaxLineValue);
}

} // namespace

// fmod keeps the sign of d, so a negative remainder is moved up by one length: with total 100, 250
// gives 50 and -30 gives 70. The total must not be 0, which would give NaN.
float WrapDistance(float d, float total)
{
    d = std::fmod(d, total);
    return d < 0 ? d + total : d;
}

// On return d is the distance into the returned segment: lengths {10, 20} with d = 15 give index 1
// and d = 5. A d at or past the total ends at the end of the last segment. The list must not be
// empty, because back() is read then.
int WalkSegments(const std::vector<float>& lengths, float& d)
{
    for (size_t i = 0; i < lengths.size(); ++i) {
        d -= lengths[i];
        if (d < 0) {
            d += lengths[i];
            return int(i);
        }
    }
    d = lengths.back();
    return int(lengths.size()) - 1;
}

Point PointAlong(const Point& from, const Point& to, float d)
{
    const double dx = to.mX - from.mX, dy = to.mY - from.mY;
    const double length = std::hypot(dx, dy);
    // Coinciding points would otherwise divide 0 by 0. From (0, 0) to (30, 40) the length is 50,
    // so d = 25 gives (15, 20).
    if (length == 0)
        return from;
    return Point(TruncToInt(from.mX + dx / length * d), TruncToInt(from.mY + dy / length * d));
}

void DrawHandleSquare(Graphics& g, const Point& point)
{
    g.FillRect(point.mX - 4, point.mY - 4, 8, 8);
}

// The caller starts `best` at the reach of the test; each hit lowers it, so a loop over handles
// ends with the nearest one. On a tie the earlier handle stays.
bool IsNearer(const Point& point, int x, int y, double& best)
{
    const double distance = std::hypot(double(point.mX) - x, double(point.mY) - y);
    if (distance >= best)
        return false;
    best = distance;
    return true;
}

// Points are appended, not replaced, so a caller that wants only the new ones clears the vector
// first. "1.5;1;10,20,30" gives speed 1.5, a closed line and the single point (10, 20).
void ParsePointText(const std::string& text, float& speed, bool& closed, std::vector<Point>& points)
{
    std::vector<std::string> pieces;
    com_string::SplitString(text.c_str(), ';', pieces);
    if (pieces.size() > 0)
        speed = ParseSpeed(pieces[0]);
    if (pieces.size() > 1)
        closed = ParseIniInt(pieces[1]) == 1;
    if (pieces.size() < 3)
        return;
    std::vector<std::string> coordinates;
    com_string::SplitString(pieces[2].c_str(), ',', coordinates);
    for (size_t i = 0; i + 1 < coordinates.size(); i += 2)
        points.emplace_back(ParseLineValue(coordinates[i]), ParseLineValue(coordinates[i + 1]));
}

void FormatPointText(std::string& out, float speed, bool closed, const std::vector<Point>& points)
{
    // %f keeps six decimals, so a finer speed is rounded when it is written.
    out = FormatString("%f;%d;", double(speed), closed ? 1 : 0);
    for (const Point& point : points)
        out += FormatString("%d,%d,", point.mX, point.mY);
}

void LineBox::Parse(const std::string& text, float& speed)
{
    std::vector<std::string> fields;
    com_string::SplitString(text.c_str(), ',', fields);
    // In the order of the text after the speed: field i goes to entry i - 1, and fields past the
    // fifth are ignored.
    int* const ints[] = {&cx, &cy, &width, &height};
    for (size_t i = 0; i < fields.size() && i < 5; ++i) {
        if (i == 0)
            speed = ParseSpeed(fields[0]);
        else
            *ints[i - 1] = ParseLineValue(fields[i]);
    }
}

void LineBox::Format(std::string& out, float speed) const
{
    out = FormatString("%f,%d,%d,%d,%d", double(speed), cx, cy, width, height);
}

// Moves the centre by the change since the anchor, so a box grabbed off its centre does not jump:
// anchor (410, 305) dragged to (415, 305) moves cx from 400 to 405. The anchor must be set before
// the first drag.
void LineBox::DragTo(int x, int y)
{
    cx += x - anchor.mX;
    cy += y - anchor.mY;
    anchor = Point(x, y);
}

} // namespace line_detail
} // namespace Mivo
