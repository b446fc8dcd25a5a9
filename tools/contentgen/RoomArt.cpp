// The restaurant rooms: the furniture pictures below images/shop/ (walls with their floor,
// counters, tables with chairs, vases, lamps, paintings and plants in each restaurant's
// colours), the shop strip's thumbnails of them, the dish pictures of the menu, the cells
// both grids draw on, the rating bars and the room's backdrop.
//
// The names, the order of the thumbnails and the places in the rooms match data/shop.1 to
// data/shop.3 and data/menu.1 to data/menu.3.

#include "tools/contentgen/ArtKit.h"
#include "tools/contentgen/Pictures.h"
#include "tools/contentgen/TextArt.h"

#include <algorithm>
#include <cmath>

namespace Mivo::ContentGen {

namespace {

using namespace Palette;

constexpr int kThumb = 108;   // a thumbnail's cell in the shop and menu pictures
constexpr int kRoomCell = 110;    // a grid cell
// The grids write a price in white, right-aligned along a cell's bottom: each cell face has
// a dark plate there, and the thumbnails (drawn one pixel into the cell) keep above it.
constexpr int kPlateTop = 80;
constexpr int kThumbBottom = kPlateTop - 3;
constexpr int kRoomWidth = 1024;
// A wall with its floor covers the whole screen: the restaurant view draws it alone on black,
// and the room screen's strip stands on the floor's foreground.
constexpr int kRoomHeight = 768;
constexpr int kFloorTop = 470;

// The colours of one restaurant.
struct Style {
    Rgba wall;
    Rgba trim;
    Rgba floor;
    Rgba wood;
    Rgba cloth;
    Rgba accent;
};

const Style kStyles[3] = {
    {Hex(0xF6E2B8), Hex(0xB9743A), Hex(0xC48A52), Hex(0x8A5430), Hex(0xE4573D), kGold},  // bistro
    {Hex(0xCFEBDD), Hex(0x2E8B83), Hex(0xE9E2D0), Hex(0x6B4A32), Hex(0x9AD6EA), kTomato}, // cafe
    {Hex(0xE9D3E6), Hex(0x8E3B7A), Hex(0xEDE7EA), Hex(0x4E2A3E), Hex(0xB89AE0), kGold},  // palace
};

// Each wall variant's tint of the restaurant's wall colour.
const float kWallShade[3] = {0.0f, 0.08f, -0.06f};

Rgba Shade(const Rgba& c, float amount)
{
    return amount >= 0 ? Darker(c, amount) : Lighter(c, -amount);
}

// A wall with its floor, 1024 x 768: wallpaper (plain, striped or dotted), a panelled dado
// with a rail, a skirting board and a floor of planks, tiles or polished stone.
Canvas Wall(int restaurant, int variant)
{
    const Style& s = kStyles[restaurant];
    Rgba paper = Shade(s.wall, kWallShade[variant]);
    Canvas wall(kRoomWidth, kRoomHeight);
    float w = float(kRoomWidth);
    wall.Fill(RoundRect(0, 0, w, kFloorTop, 0), VerticalGradient(0, Lighter(paper, 0.1f), kFloorTop, Darker(paper, 0.08f)));
    for (int x = 0; x < kRoomWidth; x += 64) {
        if (variant == 1)
            wall.Fill(RoundRect(float(x), 0, 26, 380, 0), Solid(WithAlpha(Darker(paper, 0.12f), 0.6f)));
        if (variant == 2) {
            for (int y = 24; y < 380; y += 56)
                wall.Fill(Star(float(x + 32 + (y / 56 % 2) * 32), float(y), 9, 4, 4, 0),
                          Solid(WithAlpha(s.trim, 0.35f)));
        }
    }
    // Dado and rail.
    wall.Fill(RoundRect(0, 380, w, kFloorTop - 380, 0), VerticalGradient(380, Lighter(s.trim, 0.2f), kFloorTop, s.trim));
    for (int x = 20; x < kRoomWidth; x += 128)
        wall.Fill(Ring(RoundRect(float(x), 396, 100, 58, 6), 3), Solid(WithAlpha(Darker(s.trim, 0.25f), 0.7f)));
    wall.Fill(RoundRect(0, 372, w, 12, 0), VerticalGradient(372, Lighter(s.wood, 0.3f), 384, s.wood));
    // Floor and skirting.
    wall.Fill(RoundRect(0, kFloorTop, w, float(kRoomHeight - kFloorTop), 0),
              VerticalGradient(kFloorTop, Darker(s.floor, 0.15f), float(kRoomHeight), Lighter(s.floor, 0.1f)));
    for (int y = kFloorTop + 22, row = 0; y < kRoomHeight; y += 22 + row * 4, ++row)
        wall.Fill(RoundRect(0, float(y), w, 2, 0), Solid(WithAlpha(Darker(s.floor, 0.3f), 0.5f)));
    if (restaurant == 1) {
        for (int x = 0; x < kRoomWidth; x += 80)
            wall.Fill(RoundRect(float(x), kFloorTop, 2, float(kRoomHeight - kFloorTop), 0),
                      Solid(WithAlpha(Darker(s.floor, 0.3f), 0.5f)));
    }
    wall.Fill(RoundRect(0, kFloorTop - 4, w, 14, 0), VerticalGradient(kFloorTop - 4, s.wood, kFloorTop + 10, Darker(s.wood, 0.3f)));
    if (variant == 2) {
        // A window with a view of the sky.
        Shape frame = RoundRect(392, 70, 240, 230, 14);
        wall.Shadow(frame, 0, 4, 6, Rgba{0.2f, 0.1f, 0.05f, 0.4f});
        wall.Fill(frame, Solid(s.wood));
        wall.Fill(Grow(frame, -10), VerticalGradient(80, Hex(0x9AD6EA), 290, Hex(0xE6F6FB)));
        wall.Fill(Ellipse(470, 250, 90, 40), Solid(WithAlpha(kLeaf, 0.8f)));
        wall.Fill(RoundRect(507, 80, 10, 210, 0), Solid(s.wood));
        wall.Fill(RoundRect(402, 180, 220, 10, 0), Solid(s.wood));
    }
    return wall;
}

// A counter, 380 x 210: top slab, panelled front, cups and bottles on top.
Canvas Counter(int restaurant, int variant)
{
    const Style& s = kStyles[restaurant];
    Rgba wood = variant == 0 ? s.wood : Lighter(s.wood, 0.2f);
    Canvas c(380, 210);
    Shape front = RoundRect(10, 70, 360, 132, 8);
    c.Shadow(front, 0, 6, 8, Rgba{0.15f, 0.08f, 0.04f, 0.5f});
    c.Fill(front, VerticalGradient(70, wood, 202, Darker(wood, 0.3f)));
    for (int i = 0; i < 3; ++i)
        c.Fill(Ring(RoundRect(26.0f + float(i) * 114, 96, 100, 90, 8), 4), Solid(WithAlpha(Darker(wood, 0.35f), 0.8f)));
    if (variant == 1)
        c.Fill(RoundRect(10, 150, 360, 10, 0), Solid(s.accent));
    Shape top = RoundRect(0, 58, 380, 20, 8);
    c.Fill(top, VerticalGradient(58, Lighter(s.trim, 0.35f), 78, s.trim));
    c.Gloss(top, 0.5f);
    const char32_t goods[2][3] = {{0x2615, 0x1F37E, 0x1F950}, {0x1F377, 0x1F375, 0x1F9C1}};
    for (int i = 0; i < 3; ++i)
        c.Draw(EmojiIcon(goods[variant][i], 52), 40 + i * 120, 10);
    return c;
}

// A table with a cloth and two chairs behind it, 200 x 150.
Canvas Table(int restaurant, int variant)
{
    const Style& s = kStyles[restaurant];
    Rgba cloth = variant == 0 ? kWhite : variant == 1 ? s.cloth : s.accent;
    Canvas t(200, 150);
    for (float x : {30.0f, 130.0f}) {
        Shape back = RoundRect(x, 8, 40, 70, 10);
        t.Fill(back, VerticalGradient(8, Lighter(s.wood, 0.2f), 78, s.wood));
        t.Fill(Ring(back, 3), Solid(Darker(s.wood, 0.3f)));
    }
    t.Fill(Ellipse(100, 140, 80, 9), Solid(Rgba{0.15f, 0.08f, 0.04f, 0.35f}));
    t.Fill(RoundRect(92, 80, 16, 60, 4), Solid(Darker(s.wood, 0.2f)));
    t.Fill(Ellipse(100, 132, 40, 8), Solid(s.wood));
    Shape top = Ellipse(100, 70, 92, 26);
    t.Shadow(top, 0, 4, 4, Rgba{0.15f, 0.08f, 0.04f, 0.4f});
    t.Fill(Union(top, RoundRect(8, 70, 184, 34, 12)), VerticalGradient(44, Lighter(cloth, 0.1f), 104, Darker(cloth, 0.2f)));
    t.Fill(Ellipse(100, 68, 84, 20), Solid(Lighter(cloth, 0.15f)));
    if (variant != 0) {
        for (int x = 18; x < 184; x += 24)
            t.Fill(Circle(float(x), 98, 4), Solid(WithAlpha(kWhite, 0.7f)));
    }
    t.Draw(EmojiIcon(variant == 2 ? 0x1F56F : 0x1F33C, 34), 83, 34);
    return t;
}

Canvas Vase(int restaurant)
{
    const Style& s = kStyles[restaurant];
    Canvas v(70, 110);
    Shape body = Union(Ellipse(35, 86, 24, 22), RoundRect(24, 50, 22, 40, 8));
    v.Shadow(body, 0, 3, 3, Rgba{0.15f, 0.08f, 0.04f, 0.4f});
    GlossyFace(v, body, s.trim);
    v.Draw(EmojiIcon(0x1F490, 56), 7, 0);
    return v;
}

Canvas Lamp(int restaurant)
{
    const Style& s = kStyles[restaurant];
    Canvas l(90, 170);
    l.Fill(Circle(45, 130, 44), RadialGradient(45, 130, 44, WithAlpha(kButter, 0.55f), WithAlpha(kButter, 0)));
    l.Fill(RoundRect(43, 0, 4, 96, 2), Solid(Darker(s.wood, 0.2f)));
    Shape shade = Polygon({28, 92, 62, 92, 84, 132, 6, 132});
    GlossyFace(l, shade, s.accent);
    l.Fill(Ellipse(45, 134, 16, 6), Solid(Hex(0xFFF6C8)));
    return l;
}

Canvas Painting(int restaurant)
{
    const Style& s = kStyles[restaurant];
    Canvas p(160, 120);
    Shape frame = RoundRect(4, 4, 152, 112, 6);
    p.Shadow(frame, 0, 4, 5, Rgba{0.15f, 0.08f, 0.04f, 0.45f});
    GlossyFace(p, frame, kGold);
    Shape canvas = RoundRect(18, 18, 124, 84, 2);
    p.Fill(canvas, VerticalGradient(18, Lighter(s.cloth, 0.3f), 102, kWhite));
    p.Fill(Intersect(Ellipse(60, 110, 70, 34), canvas), Solid(kLeaf));
    p.Fill(Intersect(Ellipse(120, 112, 60, 28), canvas), Solid(Darker(kLeaf, 0.2f)));
    p.Fill(Circle(112, 44, 12), Solid(kGold));
    return p;
}

Canvas Plant(int restaurant)
{
    const Style& s = kStyles[restaurant];
    Canvas p(100, 190);
    p.Draw(EmojiIcon(0x1FAB4, 100), 0, 10);
    Shape pot = Polygon({22, 120, 78, 120, 70, 186, 30, 186});
    p.Shadow(pot, 0, 3, 3, Rgba{0.15f, 0.08f, 0.04f, 0.4f});
    GlossyFace(p, pot, s.trim);
    p.Fill(RoundRect(18, 114, 64, 12, 5), Solid(Darker(s.trim, 0.2f)));
    return p;
}

// The shop items of one restaurant in the order of its shop file.
struct Furniture {
    std::string name;
    std::function<Canvas()> draw;
};

std::vector<Furniture> FurnitureOf(int r)
{
    const std::string n = std::to_string(r + 1);
    // The counters the shop sells: the base counter of the restaurant and one other.
    const int counters[3][2] = {{0, 1}, {0, 2}, {0, 2}};
    std::vector<Furniture> items;
    for (int v = 0; v < 3; ++v)
        items.push_back({"wall" + n + "0" + std::to_string(v), [r, v] { return Wall(r, v); }});
    for (int k = 0; k < 2; ++k)
        items.push_back({"stoika" + n + "0" + std::to_string(counters[r][k]), [r, k] { return Counter(r, k); }});
    for (int v = 0; v < 3; ++v)
        items.push_back({"table" + n + "0" + std::to_string(v), [r, v] { return Table(r, v); }});
    items.push_back({"vase" + n + "00", [r] { return Vase(r); }});
    items.push_back({"lamp" + n + "00", [r] { return Lamp(r); }});
    items.push_back({"picture" + n + "00", [r] { return Painting(r); }});
    items.push_back({"plant" + n + "00", [r] { return Plant(r); }});
    return items;
}

// `picture` made smaller (box filter) to fit `width` x `height`, centred on a transparent
// cell above the price plate.
Canvas Thumbnail(const Canvas& picture, int cell, int width, int height)
{
    float scale = std::min(float(width) / float(picture.Width()), float(height) / float(picture.Height()));
    int w = std::max(1, int(float(picture.Width()) * scale));
    int h = std::max(1, int(float(picture.Height()) * scale));
    Canvas small(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int x0 = int(float(x) / scale), x1 = std::max(x0 + 1, int(float(x + 1) / scale));
            int y0 = int(float(y) / scale), y1 = std::max(y0 + 1, int(float(y + 1) / scale));
            Rgba sum{0, 0, 0, 0};
            int count = 0;
            for (int sy = y0; sy < std::min(y1, picture.Height()); ++sy) {
                for (int sx = x0; sx < std::min(x1, picture.Width()); ++sx) {
                    Rgba c = picture.Get(sx, sy);
                    sum.r += c.r * c.a;
                    sum.g += c.g * c.a;
                    sum.b += c.b * c.a;
                    sum.a += c.a;
                    ++count;
                }
            }
            if (sum.a > 0)
                small.Set(x, y, Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / float(count)});
        }
    }
    Canvas thumb(cell, cell);
    thumb.Draw(small, (cell - w) / 2, (kThumbBottom - h) / 2);
    return thumb;
}

// The thumbnails of a restaurant's shop, four to a row.
Canvas ShopSheet(int restaurant)
{
    std::vector<Furniture> items = FurnitureOf(restaurant);
    Canvas sheet(4 * kThumb, int((items.size() + 3) / 4) * kThumb);
    for (size_t i = 0; i < items.size(); ++i)
        sheet.Draw(Thumbnail(items[i].draw(), kThumb, 96, kThumbBottom - 4), int(i % 4) * kThumb, int(i / 4) * kThumb);
    return sheet;
}

// The dishes of data/menu.1 to data/menu.3 in file order, eight to a row.
Canvas MenuSheet()
{
    const char32_t dishes[] = {
        0x1F957, 0x1F96C, 0x1F345, 0x1F952, 0x1F955, 0x1F951, 0x1FAD2, // salads
        0x1F372, 0x1F35C, 0x1F963, 0x1F35B,                            // soups
        0x2615,  0x1F375, 0x1F9C3,                                     // drinks
        0x1F357, 0x1F969, 0x1F35D, 0x1F354, 0x1F355, 0x1F32E, 0x1F96A, // mains
        0x1F958, 0x1FAD5, 0x1F35A,                                     // soups
        0x1F370, 0x1F366, 0x1F369, 0x1F36A,                            // desserts
        0x1F382, 0x1F9C1, 0x1F967, 0x1F36E, 0x1F368, 0x1F36B, 0x1F36D, // desserts
        0x1F99E, 0x1F363, 0x1F364,                                     // mains
        0x1F377, 0x1F942, 0x1F379, 0x1F964,                            // drinks
    };
    const int count = int(std::size(dishes));
    Canvas sheet(8 * kThumb, (count + 7) / 8 * kThumb);
    for (int i = 0; i < count; ++i) {
        Canvas plate(kThumb, kThumb);
        plate.Fill(Ellipse(54, 52, 40, 23), Solid(Rgba{1, 1, 1, 0.85f}));
        plate.Fill(Ring(Ellipse(54, 52, 40, 23), 2), Solid(WithAlpha(kCaramel, 0.6f)));
        plate.Draw(EmojiIcon(dishes[i], 62), 23, 4);
        sheet.Draw(plate, (i % 8) * kThumb, (i / 8) * kThumb);
    }
    return sheet;
}

// The four faces of a grid cell: normal, hover, disabled, selected; each with the price
// plate along its bottom.
Canvas CellFaces()
{
    const Rgba fills[4] = {kCream, Lighter(kButter, 0.35f), Hex(0xD8D2CC), Lighter(kSky, 0.35f)};
    const Rgba borders[4] = {kCaramel, kGold, Hex(0x9A928A), kTeal};
    const Rgba plates[4] = {Darker(kCaramel, 0.45f), Darker(kCaramel, 0.45f), Darker(Hex(0x9A928A), 0.35f),
                            Darker(kTeal, 0.35f)};
    Canvas faces(4 * kRoomCell, kRoomCell);
    for (int i = 0; i < 4; ++i) {
        Canvas face(kRoomCell, kRoomCell);
        const float border = i == 3 ? 5.0f : 3.0f;
        Panel(face, 4, 3, kRoomCell - 8, kRoomCell - 9, 16, fills[i], borders[i], border);
        face.Gloss(RoundRect(8, 6, kRoomCell - 16, 40, 12), 0.25f);
        const float inset = 4 + border + 2;
        face.Fill(RoundRect(inset, kPlateTop, kRoomCell - 2 * inset, kRoomCell - 6 - border - 2 - kPlateTop, 9),
                  VerticalGradient(kPlateTop, Lighter(plates[i], 0.12f), kRoomCell - 8, plates[i]));
        faces.Draw(face, i * kRoomCell, 0);
    }
    return faces;
}

// A round corner sign of 36 with an emoji.
Canvas Sign(const Rgba& base, char32_t emoji)
{
    return Badge(36, base, emoji);
}

// The two rating bars' fillings side by side (room, menu), each 24 x 300, filling upward.
Canvas RatingBars()
{
    Canvas bars(48, 300);
    const Rgba colours[2] = {kGold, kTomato};
    for (int i = 0; i < 2; ++i) {
        Shape pill = RoundRect(float(i * 24 + 3), 0, 18, 300, 9);
        bars.Fill(pill, HorizontalGradient(float(i * 24 + 3), Lighter(colours[i], 0.3f), float(i * 24 + 21),
                                           Darker(colours[i], 0.15f)));
        bars.Fill(RoundRect(float(i * 24 + 6), 4, 5, 292, 2.5f), Solid(Rgba{1, 1, 1, 0.4f}));
    }
    return bars;
}

// The panel behind the rating bars: two troughs under them and an icon below each.
Canvas RatingBack()
{
    Canvas back(76, 420);
    Panel(back, 2, 2, 72, 410, 16, kCream, kCaramel, 3);
    for (int i = 0; i < 2; ++i) {
        Shape trough = RoundRect(float(14 + i * 32 + 2), 48, 20, 304, 10);
        back.Fill(trough, Solid(Darker(kCaramel, 0.35f)));
        back.Fill(Grow(trough, -2), HorizontalGradient(float(16 + i * 32), Darker(kCream, 0.35f), float(36 + i * 32), kCream));
    }
    back.Draw(EmojiIcon(0x2B50, 30), 23, 10);
    back.Draw(EmojiIcon(0x1F6CB, 26), 11, 364);
    back.Draw(EmojiIcon(0x1F37D, 26), 43, 364);
    return back;
}

// The strip's arrows in four states: normal, over, down, disabled.
Canvas Arrow(bool next)
{
    Canvas strip(4 * 56, 56);
    const Rgba faces[4] = {kTeal, Lighter(kTeal, 0.2f), Darker(kTeal, 0.1f), Hex(0xA8A29C)};
    for (int i = 0; i < 4; ++i) {
        Canvas button(56, 56);
        Shape disc = Circle(28, 27, 24);
        button.Shadow(disc, 0, 2, 2, Rgba{0.2f, 0.1f, 0.05f, 0.5f});
        GlossyFace(button, disc, faces[i], i == 2);
        float d = next ? 1.0f : -1.0f;
        button.Fill(Polygon({28 - 8 * d, 14, 28 + 12 * d, 27, 28 - 8 * d, 40}), Solid(kWhite));
        strip.Draw(button, i * 56, 0);
    }
    return strip;
}

// Behind the room: a warm wall and the shelf the strip stands on.
Canvas Backdrop()
{
    Canvas back(kRoomWidth, 768);
    back.Fill(RoundRect(0, 0, kRoomWidth, 768, 0), VerticalGradient(0, kCream, 620, Darker(kCream, 0.15f)));
    Shape shelf = RoundRect(0, 612, kRoomWidth, 156, 0);
    back.Fill(shelf, VerticalGradient(612, Hex(0x8A5430), 768, Hex(0x5B3424)));
    back.Fill(RoundRect(0, 612, kRoomWidth, 8, 0), Solid(Hex(0xB9743A)));
    for (int x = 0; x < kRoomWidth; x += 170)
        back.Fill(RoundRect(float(x), 620, 2, 148, 0), Solid(WithAlpha(Hex(0x3A2014), 0.5f)));
    return back;
}

} // namespace

void AddRoomPictures(std::vector<PictureEntry>& t)
{
    t.push_back({"IMAGE_SHOPBUTTON", "Game", "images/meta/shopbutton", CellFaces, 1, 4});
    t.push_back({"IMAGE_BUY", "Game", "images/meta/buy", [] { return Sign(kLeaf, 0x1F6D2); }});
    t.push_back({"IMAGE_INROOM", "Game", "images/meta/inroom", [] { return Sign(kTeal, 0x2705); }});
    t.push_back({"IMAGE_SMALLRANK", "Game", "images/meta/smallrank",
                 [] {
                     Canvas ranks(72, 24);
                     const Rgba colours[3] = {kCaramel, kTeal, kBerry};
                     for (int i = 0; i < 3; ++i)
                         ranks.Draw(Badge(24, colours[i], 0x2B50), i * 24, 0);
                     return ranks;
                 },
                 1, 3});
    t.push_back({"IMAGE_MENU", "Game", "images/meta/menu", MenuSheet});
    t.push_back({"IMAGE_MENUBACK", "Game", "images/meta/menuback", [] {
                     Canvas back(814, 598);
                     Panel(back, 4, 2, 806, 590, 22, WithAlpha(kCream, 0.94f), kCaramel, 4);
                     return back;
                 }});
    const char* sheets[3] = {"images/meta/shop1", "images/meta/shop2", "images/meta/shop3"};
    for (int r = 0; r < 3; ++r)
        t.push_back({"IMAGE_SHOP" + std::to_string(r + 1), "Game", sheets[r], [r] { return ShopSheet(r); }});
    t.push_back({"IMAGE_PROGRESSBARRATING", "Game", "images/ui/barrating", RatingBars, 1, 2});
    t.push_back({"IMAGE_PROGRESSBARRATINGBACK", "Game", "images/ui/barratingback", RatingBack});
    t.push_back({"IMAGE_SHOPPREV_BUTTON", "Game", "images/meta/shopprev", [] { return Arrow(false); }, 1, 4});
    t.push_back({"IMAGE_SHOPNEXT_BUTTON", "Game", "images/meta/shopnext", [] { return Arrow(true); }, 1, 4});
    t.push_back({"", "", "images/shop/backdrop", Backdrop, 1, 1, true});
    // The walls cover the room: opaque, so they are stored as JPEG ("ImageRoom" says so).
    for (int r = 0; r < 3; ++r) {
        for (const Furniture& item : FurnitureOf(r))
            t.push_back({"", "", "images/shop/" + item.name, item.draw, 1, 1, item.name.rfind("wall", 0) == 0});
    }
}

} // namespace Mivo::ContentGen
