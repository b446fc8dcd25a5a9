// The board screen's own pictures: the bevel sheets its frame is cut from, the restaurant
// behind each stage's board, and the tips' pointing arrows.

#include "tools/contentgen/ArtKit.h"
#include "tools/contentgen/Pictures.h"

#include <cmath>

namespace Mivo::ContentGen {

using namespace Palette;

// A 96 x 96 sheet: a 12-pixel rounded band around the edge. data/bevels.txt cuts its edges
// (the middle 50 pixels of each side) and corners (the 12 x 12 squares). The band is lit
// on its outer half and shaded toward the board, like a raised wooden rim.
Canvas BevelSheet(const Rgba& rim)
{
    Canvas sheet(96, 96);
    Shape outer = RoundRect(0, 0, 96, 96, 12);
    Shape band = Subtract(outer, RoundRect(12, 12, 72, 72, 2));
    sheet.Fill(band, Solid(Darker(rim, 0.35f)));
    sheet.Fill(Subtract(Grow(outer, -1.5f), RoundRect(10.5f, 10.5f, 75, 75, 3)),
               RadialGradient(48, 48, 68, Darker(rim, 0.1f), Lighter(rim, 0.3f)));
    sheet.Fill(Ring(Grow(outer, -3.5f), 1.5f), Solid(WithAlpha(kWhite, 0.45f)));
    return sheet;
}

// The filler of the notches where two rims meet around a missing cell: the rim's colour
// all over, as the two bands it joins.
Canvas BevelNotchSheet(const Rgba& rim)
{
    Canvas sheet(96, 96);
    sheet.Fill(RoundRect(0, 0, 96, 96, 0), RadialGradient(48, 48, 68, Darker(rim, 0.05f), Lighter(rim, 0.2f)));
    return sheet;
}

namespace {

struct Restaurant {
    const char* path;
    Rgba wall;
    Rgba stripe;
    Rgba floorA;
    Rgba floorB;
    Rgba awning;
};

// A restaurant seen from the dining room, as large as the screen: papered wall with windows
// and shelves, wooden wainscot, a tiled floor. The board covers the middle, so the detail
// sits at the edges.
Canvas RestaurantBack(const Restaurant& r)
{
    constexpr int kW = 1024, kH = 768;
    constexpr float kWainscot = 500, kFloor = 556;
    Canvas back(kW, kH);
    back.Fill(RoundRect(0, 0, kW, kFloor, 0), VerticalGradient(0, Lighter(r.wall, 0.1f), kFloor, Darker(r.wall, 0.1f)));
    for (int x = 0; x < kW; x += 40)
        back.Fill(RoundRect(float(x), 0, 14, kFloor, 0), Solid(WithAlpha(r.stripe, 0.35f)));
    // Windows with an awning: one behind the timer, one at the right edge.
    for (float wx : {10.0f, 900.0f}) {
        back.Shadow(RoundRect(wx, 160, 136, 170, 10), 0, 4, 6, Rgba{0.2f, 0.1f, 0.05f, 0.4f});
        back.Fill(RoundRect(wx, 160, 136, 170, 10), Solid(kChocolate));
        back.Fill(RoundRect(wx + 8, 168, 120, 154, 6), VerticalGradient(168, Lighter(kSky, 0.3f), 322, kSky));
        back.Fill(RoundRect(wx + 66, 168, 4, 154, 0), Solid(kChocolate));
        for (int i = 0; i < 6; ++i)
            back.Fill(RoundRect(wx - 6 + float(i) * 25, 148, 25, 26, 0), Solid(i % 2 == 0 ? r.awning : kCream));
    }
    // Shelves with jars under the windows.
    for (float sx : {6.0f, 896.0f}) {
        back.Fill(RoundRect(sx, 420, 144, 10, 3), Solid(kChocolate));
        for (int i = 0; i < 4; ++i)
            GlossyFace(back, RoundRect(sx + 10 + float(i) * 34, 382, 24, 38, 6), i % 2 == 0 ? r.awning : kGold);
    }
    // Wainscot and floor.
    back.Fill(RoundRect(0, kWainscot, kW, kFloor - kWainscot, 0),
              VerticalGradient(kWainscot, kCaramel, kFloor, Darker(kCaramel, 0.3f)));
    back.Fill(RoundRect(0, kWainscot - 2, kW, 6, 0), Solid(Darker(kChocolate, 0.1f)));
    for (int y = int(kFloor); y < kH; y += 34)
        for (int x = ((y - int(kFloor)) / 34) % 2 * 34; x < kW; x += 68)
            back.Fill(RoundRect(float(x), float(y), 34, 34, 0), Solid(r.floorB));
    back.Fill(RoundRect(0, kFloor, kW, kH - kFloor, 0), VerticalGradient(kFloor, Rgba{0, 0, 0, 0.25f}, kH, Rgba{0, 0, 0, 0}));
    Canvas floored(kW, kH);
    floored.Fill(RoundRect(0, kFloor, kW, kH - kFloor, 0), Solid(r.floorA));
    floored.Draw(back, 0, 0);
    return floored;
}

// A fat glossy arrow pointing down (vertical) or right, 50 pixels along its axis.
Canvas TipArrowPicture(bool vertical)
{
    const float w = vertical ? 40 : 50;
    const float h = vertical ? 50 : 40;
    Canvas arrow{int(w), int(h)};
    std::vector<float> points = vertical ? std::vector<float>{12, 2, 28, 2, 28, 26, 38, 26, 20, 48, 2, 26, 12, 26}
                                         : std::vector<float>{2, 12, 26, 12, 26, 2, 48, 20, 26, 38, 26, 28, 2, 28};
    Shape shape = Polygon(points);
    arrow.Shadow(shape, 0, 2, 2, Rgba{0.2f, 0.1f, 0.05f, 0.5f});
    GlossyFace(arrow, shape, kTomato);
    return arrow;
}

} // namespace

void AddBoardScreenPictures(std::vector<PictureEntry>& t)
{
    const Restaurant restaurants[] = {
        {"images/backs/cafe", Hex(0xF6E2C0), Hex(0xE9C99A), Hex(0xF4EBDD), Hex(0xC9A27A), kTomato},
        {"images/backs/pizzeria", Hex(0xF3D6B4), Hex(0xD9A074), Hex(0xEDE3D2), Hex(0x8E5B3A), kLeaf},
        {"images/backs/diner", Hex(0xD8EEF0), Hex(0xB3DCE2), Hex(0xF5F5F5), Hex(0x3B3F4A), kCherry},
    };
    for (const Restaurant& r : restaurants)
        t.push_back({"", "", r.path, [r] { return RestaurantBack(r); }, 1, 1, true});
    t.push_back({"", "", "images/tips/vert", [] { return TipArrowPicture(true); }});
    t.push_back({"", "", "images/tips/horz", [] { return TipArrowPicture(false); }});
}

} // namespace Mivo::ContentGen
