// Full-screen pictures (logos, title, menu, map, puzzle table, game over) and the comic
// cut-scenes' characters, phone and speech bubble.

#include "tools/contentgen/ArtKit.h"
#include "tools/contentgen/Pictures.h"
#include "tools/contentgen/Stamps.h"
#include "tools/contentgen/TextArt.h"

#include <cmath>

namespace Mivo::ContentGen {

namespace {

using namespace Palette;

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;
constexpr float kPi = 3.14159265f;

// Light rays from a point: every other wedge brightened.
void Sunburst(Canvas& canvas, float cx, float cy, int rays, const Rgba& light)
{
    for (int i = 0; i < rays; i += 2) {
        float a0 = float(i) * 2 * kPi / float(rays), a1 = float(i + 1) * 2 * kPi / float(rays);
        float r = 1600;
        canvas.Fill(Polygon({cx, cy, cx + r * std::sin(a0), cy - r * std::cos(a0), cx + r * std::sin(a1),
                             cy - r * std::cos(a1)}),
                    Solid(light));
    }
}

// A shop awning across the top: stripes ending in scallops.
void Awning(Canvas& canvas, float height)
{
    const float stripe = 64;
    for (int i = 0; i * stripe < float(kScreenW); ++i) {
        Rgba color = i % 2 == 0 ? kTomato : kCream;
        float x = float(i) * stripe;
        Shape band = Union(RoundRect(x, -10, stripe, height + 10, 0), Circle(x + stripe / 2, height, stripe / 2));
        canvas.Shadow(band, 0, 4, 4, Rgba{0.2f, 0.08f, 0.02f, 0.25f});
        canvas.Fill(band, VerticalGradient(0, color, height + stripe / 2, Darker(color, 0.12f)));
    }
}

// Planks of a wooden table or floor from y0 down.
void Wood(Canvas& canvas, float y0, const Rgba& base, uint32_t seed)
{
    for (int y = int(y0); y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            float plank = std::floor((float(y) - y0) / 48);
            float grain = Noise(float(x) * 0.15f, float(y) * 2.0f + plank * 37, 6, seed);
            float seam = std::fmod(float(y) - y0, 48.0f) < 2 ? 0.3f : 0.0f;
            Rgba c = Mix(base, Darker(base, 0.25f), grain * 0.6f + seam);
            canvas.Set(x, y, WithAlpha(c, 1));
        }
    }
}

Canvas WarmBackground(const Rgba& centre, const Rgba& edge)
{
    Canvas canvas(kScreenW, kScreenH, edge);
    canvas.Fill(RoundRect(0, 0, kScreenW, kScreenH, 0),
                RadialGradient(kScreenW / 2.0f, kScreenH * 0.45f, 720, centre, edge));
    return canvas;
}

std::vector<Stamp> FoodRing(float cx, float cy, float rx, float ry, int size, float from, float to)
{
    const char32_t foods[] = {0x1F355, 0x1F370, 0x2615, 0x1F950, 0x1F363, 0x1F354, 0x1F366, 0x1F375, 0x1F9C1};
    std::vector<Stamp> stamps;
    const int count = 9;
    for (int i = 0; i < count; ++i) {
        float a = from + (to - from) * float(i) / float(count - 1);
        Stamp stamp{EmojiIcon(foods[i], size)};
        stamp.x = int(cx + rx * std::cos(a)) - size / 2;
        stamp.y = int(cy + ry * std::sin(a)) - size / 2;
        stamp.angle = double(std::sin(float(i) * 1.7f)) * 0.3;
        stamps.push_back(std::move(stamp));
    }
    return stamps;
}

Stamp Centered(Canvas picture, int cx, int cy)
{
    int w = picture.Width(), h = picture.Height();
    return Stamp{std::move(picture), cx - w / 2, cy - h / 2};
}

Canvas TitleBack()
{
    Canvas canvas = WarmBackground(Hex(0xFFE7A8), kCaramel);
    Sunburst(canvas, 512, 300, 28, Rgba{1, 1, 1, 0.08f});
    Wood(canvas, 620, Hex(0xA8673A), 11);
    Awning(canvas, 70);
    BannerStyle gold{Hex(0xFFF1B0), kGold, kChocolate, 7, 0.6f};
    std::vector<Stamp> stamps = FoodRing(512, 430, 440, 310, 80, 1.08f * kPi, 1.92f * kPi);
    stamps.push_back(Centered(Banner(L"Orvelle", 150, gold), 512, 300));
    BannerStyle cream{kWhite, kCream, kCherry, 4, 0.5f};
    stamps.push_back(Centered(Banner(L"a little restaurant story", 34, cream), 512, 410));
    return Compose(canvas, stamps);
}

Canvas MainBack()
{
    Canvas canvas(kScreenW, kScreenH, kCream);
    for (int i = 0; i < kScreenW / 32; i += 2)
        canvas.Fill(RoundRect(float(i * 32), 0, 32, kScreenH, 0), Solid(WithAlpha(kButter, 0.35f)));
    Wood(canvas, 600, Hex(0x9A5B33), 5);
    canvas.Fill(RoundRect(0, 586, kScreenW, 18, 0), VerticalGradient(586, kChocolate, 604, Darker(kChocolate, 0.3f)));
    // A window on the right with a sunny street behind it.
    Panel(canvas, 760, 120, 210, 300, 12, kSky, kChocolate, 10);
    canvas.Fill(RoundRect(770, 130, 190, 280, 4), VerticalGradient(130, Hex(0x7CC7F0), 410, Hex(0xD8F1FA)));
    canvas.Fill(RoundRect(860, 130, 10, 280, 0), Solid(kChocolate));
    canvas.Fill(RoundRect(770, 262, 190, 10, 0), Solid(kChocolate));
    // A menu board on the left.
    Panel(canvas, 60, 140, 220, 290, 14, Hex(0x2F3B35), Hex(0x8A5632), 12);
    std::vector<Stamp> stamps;
    const char32_t dishes[] = {0x1F35D, 0x1F957, 0x1F370, 0x2615};
    for (int i = 0; i < 4; ++i)
        stamps.push_back(Centered(EmojiIcon(dishes[i], 48), 120 + (i % 2) * 100, 230 + (i / 2) * 110));
    stamps.push_back(Centered(EmojiIcon(0x1FAB4, 120), 880, 540)); // a potted plant by the window
    stamps.push_back(Centered(EmojiIcon(0x1F56F, 72), 170, 560));
    return Compose(canvas, stamps);
}

Canvas Plashka(int w, int h)
{
    Canvas canvas(w, h);
    Panel(canvas, 6, 4, float(w - 12), float(h - 12), 22, WithAlpha(kCream, 0.92f), kCaramel, 5);
    return canvas;
}

Canvas Logo(const std::wstring& word, const std::wstring& small, char32_t emblem, const Rgba& color)
{
    Canvas canvas(kScreenW, kScreenH, Rgba{0, 0, 0, 1});
    canvas.Fill(Circle(512, 300, 260), RadialGradient(512, 300, 260, WithAlpha(color, 0.25f), WithAlpha(color, 0)));
    BannerStyle style{Lighter(color, 0.5f), color, Darker(color, 0.6f), 4, 0.0f};
    BannerStyle line{Hex(0xDDDDDD), Hex(0x999999), Rgba(), 0, 0.0f};
    std::vector<Stamp> stamps;
    stamps.push_back(Centered(EmojiIcon(emblem, 150), 512, 260));
    stamps.push_back(Centered(Banner(word, 96, style), 512, 430));
    stamps.push_back(Centered(Banner(small, 28, line), 512, 510));
    return Compose(canvas, stamps);
}

Canvas GameOver()
{
    Canvas canvas = WarmBackground(Hex(0xFFF0B8), kTomato);
    Sunburst(canvas, 512, 330, 32, Rgba{1, 1, 1, 0.12f});
    Wood(canvas, 640, Hex(0xA8673A), 21);
    // Confetti from a fixed pattern of the noise field: the same every run.
    const Rgba colors[] = {kGold, kMint, kSky, kBerry, kCream};
    for (int i = 0; i < 90; ++i) {
        float x = Noise(float(i) * 13.0f, 1, 1, 7) * kScreenW, y = Noise(float(i) * 13.0f, 5, 1, 9) * 600;
        float a = Noise(float(i) * 13.0f, 9, 1, 3) * kPi;
        canvas.Fill(Capsule(x, y, x + 10 * std::cos(a), y + 10 * std::sin(a), 3), Solid(colors[i % 5]));
    }
    BannerStyle gold{Hex(0xFFF6C8), kGold, kChocolate, 6, 0.6f};
    BannerStyle cream{kWhite, kCream, kCherry, 4, 0.5f};
    std::vector<Stamp> stamps;
    stamps.push_back(Centered(EmojiIcon(0x1F3C6, 190), 512, 300));
    stamps.push_back(Centered(Banner(L"Bravo, Chef!", 96, gold), 512, 110));
    stamps.push_back(Centered(Banner(L"Every table is full tonight", 34, cream), 512, 470));
    std::vector<Stamp> ring = FoodRing(512, 650, 420, 70, 72, 1.05f * kPi, 1.95f * kPi);
    for (Stamp& s : ring)
        s.y += 110;
    stamps.insert(stamps.end(), std::make_move_iterator(ring.begin()), std::make_move_iterator(ring.end()));
    return Compose(canvas, stamps);
}

Canvas MapBack()
{
    Canvas canvas(kScreenW, kScreenH, kSky);
    for (int y = 0; y < kScreenH; ++y) {
        for (int x = 0; x < kScreenW; ++x) {
            float land = Noise(float(x), float(y), 180, 41) * 0.7f + Noise(float(x), float(y), 60, 42) * 0.3f;
            float t = std::clamp((land - 0.5f) * 14, 0.0f, 1.0f);
            Rgba sea = Mix(Hex(0x8FD0E6), Hex(0x6BB8D6), Noise(float(x), float(y), 40, 43));
            Rgba ground = Mix(Hex(0xA9D67E), Hex(0x8CC265), Noise(float(x), float(y), 30, 44));
            Rgba shore = Hex(0xF3E0A8);
            Rgba c = t < 0.5f ? Mix(sea, shore, t * 2) : Mix(shore, ground, (t - 0.5f) * 2);
            canvas.Set(x, y, WithAlpha(c, 1));
        }
    }
    return canvas; // its frame is a picture of its own, drawn over the clouds
}

Canvas PuzzleBack()
{
    Canvas canvas(kScreenW, kScreenH);
    Wood(canvas, 0, Hex(0xB0733F), 77);
    canvas.Fill(RoundRect(0, 0, kScreenW, kScreenH, 0),
                RadialGradient(512, 384, 700, Rgba{1, 1, 1, 0}, Rgba{0.2f, 0.1f, 0.05f, 0.35f}));
    return canvas;
}

// -- Comics --

// How a character looks; both are drawn by one function.
struct Figure {
    Rgba skin, hair, dress, accent;
    bool bun = false;     // hair in a bun (the aunt)
    bool glasses = false; // round glasses
    float eyeY = 210;     // eye line in the picture
};

void Eyes(Canvas& c, const Figure& f, bool closed)
{
    for (float side : {-1.0f, 1.0f}) {
        float x = 200 + side * 38, y = f.eyeY;
        if (closed) {
            c.Fill(Intersect(Ring(Circle(x, y - 6, 14), 4), RoundRect(x - 20, y - 4, 40, 20, 0)), Solid(kInk));
            continue;
        }
        c.Fill(Ellipse(x, y, 11, 15), Solid(kInk));
        c.Fill(Circle(x + 3, y - 5, 4), Solid(kWhite));
    }
}

// A character alone, 400 x 768 and centred on x = 200, on a transparent ground.
Canvas CharacterFigure(const Figure& f)
{
    Canvas c(400, 768);
    // Hair behind, then body, neck and head.
    c.Fill(f.bun ? Circle(200, 95, 62) : RoundRect(95, 120, 210, 260, 90), Solid(Darker(f.hair, 0.1f)));
    Shape dress = Polygon({70, 768, 110, 420, 150, 370, 250, 370, 290, 420, 330, 768});
    c.Shadow(dress, 0, 0, 8, Rgba{0, 0, 0, 0.3f});
    c.Fill(dress, VerticalGradient(370, Lighter(f.dress, 0.15f), 768, Darker(f.dress, 0.2f)));
    c.Fill(Polygon({150, 370, 200, 450, 250, 370}), Solid(f.accent));
    c.Fill(RoundRect(178, 300, 44, 90, 18), Solid(Darker(f.skin, 0.08f)));
    Shape head = Ellipse(200, 215, 100, 118);
    c.Fill(head, RadialGradient(185, 190, 150, Lighter(f.skin, 0.1f), Darker(f.skin, 0.08f)));
    c.Fill(Subtract(RoundRect(95, 85, 210, 95, 60), Ellipse(200, 200, 96, 70)), Solid(f.hair));
    Eyes(c, f, false);
    for (float side : {-1.0f, 1.0f})
        c.Fill(Circle(200 + side * 62, f.eyeY + 48, 16), Solid(Rgba{0.95f, 0.45f, 0.45f, 0.35f}));
    c.Fill(Intersect(Ring(Circle(200, 262, 26), 6), RoundRect(160, 262, 80, 40, 0)), Solid(kCherry));
    if (f.glasses)
        for (float side : {-1.0f, 1.0f})
            c.Fill(Ring(Circle(200 + side * 38, f.eyeY, 24), 4), Solid(kChocolate));
    // Arms along the body, the hands below the sleeves; the aunt wears a ring on her right
    // hand, where the comic lets it glint.
    for (float side : {-1.0f, 1.0f}) {
        c.Fill(Circle(200 + side * 122, 660, 17), Solid(Darker(f.skin, 0.05f)));
        c.Fill(Capsule(200 + side * 105, 440, 200 + side * 122, 632, 20), Solid(Darker(f.dress, 0.1f)));
    }
    if (f.bun)
        c.Fill(Ring(Circle(90, 660, 8), 3.5f), Solid(kGold));
    return c;
}

// Half of a comic page, 512 x 768: cream paper printed with a fine halftone, and on it the
// panel the character stands in, a papered wall above a wainscot (the aunt's kitchen warm,
// the girl's room cool). The two halves meet in the middle of the screen with a gutter of
// paper between their panels; the character stands where the comic's blinks and glints
// expect her face and hands: centred 200 pixels from the screen's edge on her side.
Canvas ComicHalf(const Figure& f, bool rightHalf)
{
    constexpr int kHalf = 512, kHeight = 768;
    constexpr float kMargin = 16, kGutter = 12, kWainscot = 560;
    Canvas page(kHalf, kHeight, Hex(0xFBF1DC));
    for (int row = 0; row * 10 < kHeight; ++row)
        for (int x = (row % 2) * 5; x < kHalf; x += 10)
            page.Fill(Circle(float(x), float(row * 10), 1.4f), Solid(Hex(0xEAD8B4)));

    const float left = rightHalf ? kGutter : kMargin;
    const float width = float(kHalf) - kMargin - kGutter;
    const Shape panel = RoundRect(left, kMargin, width, float(kHeight) - 2 * kMargin, 22);
    page.Shadow(panel, 3, 5, 6, Rgba{0.3f, 0.2f, 0.1f, 0.35f});
    const Rgba wall = f.bun ? Hex(0xF3E1C2) : Hex(0xD9EAEE);
    page.Fill(panel, VerticalGradient(kMargin, Lighter(wall, 0.1f), kWainscot, wall));
    for (float x = left + 20; x < left + width; x += 44)
        page.Fill(Intersect(panel, RoundRect(x, 0, 14, kWainscot, 0)), Solid(WithAlpha(kWhite, 0.3f)));
    page.Fill(Intersect(panel, RoundRect(0, kWainscot, kHalf, kHeight - kWainscot, 0)), Solid(Darker(wall, 0.25f)));
    page.Fill(Intersect(panel, RoundRect(0, kWainscot - 4, kHalf, 8, 0)), Solid(Darker(wall, 0.4f)));

    // The character, cut off at the panel's edge like a comic drawing.
    const Canvas figure = CharacterFigure(f);
    const int offset = rightHalf ? kHalf - 400 : 0;
    page.Fill(Mask::Of(Grow(panel, -2), kHalf, kHeight), [&](float x, float y) {
        const int fx = int(x) - offset, fy = int(y);
        return fx >= 0 && fx < figure.Width() ? figure.Get(fx, fy) : Rgba();
    });
    page.Fill(Ring(panel, 4), Solid(kInk));
    return page;
}

Canvas ClosedEyes(const Figure& f)
{
    Canvas full(400, 768);
    Figure skinOnly = f;
    full.Fill(RoundRect(150, f.eyeY - 22, 100, 44, 20), Solid(f.skin));
    Eyes(full, skinOnly, true);
    Canvas eyes(100, 44);
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 100; ++x)
            eyes.Set(x, y, full.Get(150 + x, int(f.eyeY) - 22 + y));
    return eyes;
}

const Figure kGirl[3] = {
    {Hex(0xF6D2B5), Hex(0x8A4B2A), kTeal, kButter},
    {Hex(0xF6D2B5), Hex(0x8A4B2A), kTomato, kCream},
    {Hex(0xF6D2B5), Hex(0x8A4B2A), kBerry, kGold},
};
const Figure kAunt[3] = {
    {Hex(0xEFC3A0), Hex(0x9A9A9A), kCaramel, kCream, true, true},
    {Hex(0xEFC3A0), Hex(0x9A9A9A), kLeaf, kCream, true, true},
    {Hex(0xEFC3A0), Hex(0x9A9A9A), kCherry, kButter, true, true},
};

Canvas Phone()
{
    Canvas c(200, 360);
    Shape body = RoundRect(10, 6, 180, 344, 28);
    c.Shadow(body, 0, 6, 8, Rgba{0, 0, 0, 0.5f});
    c.Fill(body, VerticalGradient(6, Hex(0x4A4A55), 350, Hex(0x24242C)));
    c.Fill(RoundRect(24, 40, 152, 270, 10), VerticalGradient(40, Hex(0x8FE0D0), 310, kTeal));
    c.Fill(RoundRect(80, 20, 40, 6, 3), Solid(Hex(0x111111)));
    return Compose(c, {Centered(EmojiIcon(0x1F4DE, 90), 100, 150), Centered(EmojiIcon(0x1F496, 44), 100, 250)});
}

// The comics scale this picture as if it were 90 x 47 onto a text's box, centred: the
// margins around that nominal box become the room around the words.
Canvas SpeechBubble()
{
    constexpr float kMarginX = 10, kMarginY = 30;
    const float w = 90 + 2 * kMarginX, h = 47 + 2 * kMarginY;
    Canvas c{int(w), int(h)};
    c.Fill(RoundRect(0.5f, 0.5f, w - 1, h - 1, 40), Solid(kInk));
    c.Fill(RoundRect(2.5f, 4.5f, w - 5, h - 9, 38), Solid(kWhite));
    return c;
}

} // namespace

void AddScenePictures(std::vector<PictureEntry>& t)
{
    t.push_back({"IMAGE_TITLE_BACK", "TitleScreen", "images/title/back", TitleBack, 1, 1, true});
    t.push_back({"IMAGE_MAIN_BACK", "Game", "images/main/back", MainBack, 1, 1, true});
    // The plate of the board's bonus panel: eight icons 94 pixels apart.
    t.push_back({"IMAGE_MAIN_PLASHKA", "Game", "images/main/plashka", BonusPlate});
    t.push_back({"IMAGE_MAIN_PLASHKATOP", "Game", "images/main/plashkatop", [] { return Plashka(460, 70); }});
    t.push_back({"IMAGE_MAP_BACK", "Game", "images/map/back", MapBack, 1, 1, true});
    t.push_back({"IMAGE_PUZZLE_BACK", "Game", "images/puzzle/back", PuzzleBack, 1, 1, true});
    t.push_back({"", "", "images/main/menuplate", [] { return Plashka(300, 470); }});
    t.push_back({"", "", "logos/zendaro", [] { return Logo(L"ZENDARO", L"g a m e s", 0x1F31F, kGold); }, 1, 1, true});
    t.push_back({"", "", "logos/mivo", [] { return Logo(L"Mivo", L"made with the Mivo engine", 0x1F373, kTomato); },
                 1, 1, true});
    t.push_back({"", "", "images/gameover", GameOver, 1, 1, true});

    t.push_back({"", "", "images/comix/circle", SpeechBubble});
    t.push_back({"", "", "images/comix/phone", Phone});
    const char* folders[3] = {"images/comix/", "images/comix2/", "images/comix3/"};
    for (int i = 0; i < 3; ++i) {
        std::string folder = folders[i];
        // The first comic has the aunt on the left and the girl on the right; the others
        // the other way round.
        const bool girlRight = i == 0;
        t.push_back({"", "", folder + "girl", [i, girlRight] { return ComicHalf(kGirl[i], girlRight); }});
        t.push_back({"", "", folder + "aunt", [i, girlRight] { return ComicHalf(kAunt[i], !girlRight); }});
    }
    t.push_back({"", "", "images/comix/girleye", [] { return ClosedEyes(kGirl[0]); }});
    t.push_back({"", "", "images/comix/aunteye", [] { return ClosedEyes(kAunt[0]); }});
}

} // namespace Mivo::ContentGen
