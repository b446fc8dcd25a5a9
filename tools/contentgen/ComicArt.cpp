// The animation strips of the comics: the cat's blinking eyes, the ring's shine and the
// calendar whose pages turn. Each strip is one row of equal cells, cut by the ".anim" files
// of content/data.

#include "tools/contentgen/ArtKit.h"
#include "tools/contentgen/Pictures.h"

namespace Mivo::ContentGen {

namespace {

using namespace Palette;

constexpr int kCells = 4;

// A grey cat's head; its eyes open by `open` (0 closed .. 1 wide).
void CatHead(Canvas& c, float x, float open)
{
    const Rgba fur = Hex(0x6E6470);
    c.Fill(Polygon({x + 18, 34, x + 26, 4, x + 44, 24}), Solid(fur));
    c.Fill(Polygon({x + 102, 34, x + 94, 4, x + 76, 24}), Solid(fur));
    c.Fill(Ellipse(x + 60, 44, 44, 30), VerticalGradient(14, Lighter(fur, 0.2f), 74, Darker(fur, 0.2f)));
    for (float eye : {x + 42, x + 78}) {
        if (open < 0.15f) {
            c.Fill(Capsule(eye - 9, 42, eye + 9, 42, 2), Solid(Hex(0x2A2230)));
            continue;
        }
        c.Fill(Ellipse(eye, 42, 10, 9 * open), Solid(Hex(0x9BE36A)));
        c.Fill(Ellipse(eye, 42, 2.5f, 8 * open), Solid(Hex(0x1A1420)));
    }
    c.Fill(Polygon({x + 55, 54, x + 65, 54, x + 60, 60}), Solid(Hex(0xE79AA8)));
}

Canvas CatEyes()
{
    Canvas c(120 * kCells, 80);
    const float openness[kCells] = {1.0f, 0.5f, 0.0f, 0.5f};
    for (int i = 0; i < kCells; ++i)
        CatHead(c, float(120 * i), openness[i]);
    return c;
}

Canvas RingShine()
{
    Canvas c(48 * kCells, 48);
    const int sizes[kCells] = {16, 30, 46, 26};
    for (int i = 0; i < kCells; ++i)
        c.Draw(Sparkle(sizes[i], kWhite), 48 * i + (48 - sizes[i]) / 2, (48 - sizes[i]) / 2);
    return c;
}

Canvas Calendar()
{
    Canvas c(120 * kCells, 130);
    const wchar_t* months[kCells] = {L"MAY", L"JUN", L"JUL", L"AUG"};
    for (int i = 0; i < kCells; ++i) {
        const float x = float(120 * i);
        Panel(c, x + 6, 8, 108, 116, 10, kCream, kInk, 3);
        c.Fill(RoundRect(x + 6, 8, 108, 34, 10), Solid(kTomato));
        c.Draw(Lettering(months[i], 100, 30, 24, kWhite, kCream), int(x) + 10, 10);
        c.Draw(Lettering(std::to_wstring(1 + 7 * i), 100, 70, 56, kInk, kChocolate), int(x) + 10, 48);
    }
    return c;
}

} // namespace

void AddComicPictures(std::vector<PictureEntry>& t)
{
    t.push_back({"", "", "images/comix/cateye", CatEyes, 1, kCells});
    t.push_back({"", "", "images/comix/ringshine", RingShine, 1, kCells});
    t.push_back({"", "", "images/comix/month", Calendar, 1, kCells});
}

} // namespace Mivo::ContentGen
