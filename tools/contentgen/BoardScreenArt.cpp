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

// A restaurant seen from the dining room, as large as the screen: papered wall with a window
// and shelves, wooden wainscot, a tiled floor. The board covers the middle, so the detail
// sits at the edges.
Canvas RestaurantBack(const Restaurant& r)
{
    constexpr int kWidth = 1024;
    constexpr int kHeight = 768;
    constexpr float kFloorTop = 550;
    constexpr float kTile = 40;
    const float w = float(kWidth);
    const float floorHeight = float(kHeight) - kFloorTop;
    Canvas back(kWidth, kHeight);
    back.Fill(RoundRect(0, 0, w, kFloorTop, 0),
              VerticalGradient(0, Lighter(r.wall, 0.1f), kFloorTop, Darker(r.wall, 0.1f)));
    for (int x = 0; x < kWidth; x += 48)
        back.Fill(RoundRect(float(x), 0, 16, kFloorTop, 0), Solid(WithAlpha(r.stripe, 0.35f)));
    // Window with an awning, top left and top right.
    for (float wx : {24.0f, w - 184.0f}) {
        back.Shadow(RoundRect(wx, 60, 160, 190, 10), 0, 4, 6, Rgba{0.2f, 0.1f, 0.05f, 0.4f});
        back.Fill(RoundRect(wx, 60, 160, 190, 10), Solid(kChocolate));
        back.Fill(RoundRect(wx + 8, 68, 144, 174, 6), VerticalGradient(68, Lighter(kSky, 0.3f), 242, kSky));
        back.Fill(RoundRect(wx + 78, 68, 4, 174, 0), Solid(kChocolate));
        for (int i = 0; i < 6; ++i)
            back.Fill(RoundRect(wx - 6 + float(i) * 29, 46, 29, 28, 0), Solid(i % 2 == 0 ? r.awning : kCream));
    }
    // Shelves with jars along both sides.
    for (float sx : {20.0f, w - 188.0f}) {
        back.Fill(RoundRect(sx, 400, 168, 12, 3), Solid(kChocolate));
        for (int i = 0; i < 4; ++i) {
            Shape jar = RoundRect(sx + 12 + float(i) * 40, 356, 28, 44, 7);
            GlossyFace(back, jar, i % 2 == 0 ? r.awning : kGold);
        }
    }
    // Wainscot and floor.
    back.Fill(RoundRect(0, kFloorTop - 64, w, 64, 0),
              VerticalGradient(kFloorTop - 64, kCaramel, kFloorTop, Darker(kCaramel, 0.3f)));
    back.Fill(RoundRect(0, kFloorTop - 66, w, 6, 0), Solid(Darker(kChocolate, 0.1f)));
    for (int row = 0; kFloorTop + float(row) * kTile < float(kHeight); ++row)
        for (int x = row % 2 * int(kTile); x < kWidth; x += 2 * int(kTile))
            back.Fill(RoundRect(float(x), kFloorTop + float(row) * kTile, kTile, kTile, 0), Solid(r.floorB));
    back.Fill(RoundRect(0, kFloorTop, w, floorHeight, 0),
              VerticalGradient(kFloorTop, Rgba{0, 0, 0, 0.25f}, float(kHeight), Rgba{0, 0, 0, 0}));
    Canvas floored(kWidth, kHeight);
    floored.Fill(RoundRect(0, kFloorTop, w, floorHeight, 0), Solid(r.floorA));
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
