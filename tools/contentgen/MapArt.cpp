// The map's and the meta dialogs' pictures: reward medals and their shadows, the secret maps
// (frame, finished picture, parts and their glows), the postcards and their backs, the
// postcard thumbnail strips, the reward backdrop, the restaurants on the map, the clouds and
// the dog of the secret dialog.

#include "tools/contentgen/ArtKit.h"
#include "tools/contentgen/Pictures.h"
#include "tools/contentgen/TextArt.h"

#include <array>
#include <cmath>
#include <string>

namespace Mivo::ContentGen {

namespace {

using namespace Palette;

constexpr int kMedal = 96;
constexpr int kMapW = 400, kMapH = 300;   // a secret map's finished picture
constexpr int kFrameBorder = 22;          // the wooden frame around it
constexpr int kCardW = 480, kCardH = 360; // a postcard, front and back
constexpr int kThumbW = 56, kThumbH = 42, kThumbStepX = 64, kThumbStepY = 50;

const std::array<const char*, 10> kRewardCounters = {
    "linescount",     "bonus",            "scorespertime", "linespertime",   "sametype",
    "scoresperboard", "sametypeperboard", "bonusperboard", "scoresperstage", "puzzle",
};
const std::array<char32_t, 10> kRewardEmoji = {0x1F37D, 0x1F525, 0x23F1,  0x26A1, 0x1F370,
                                               0x1F3C6, 0x1F369, 0x1F4C5, 0x2B50, 0x1F9E9};

// The three secret maps' dishes, their names and their paper tints.
struct Dish {
    char32_t emoji;
    const wchar_t* name;
    Rgba sky;
};
const std::array<Dish, 3> kDishes = {
    Dish{0x1F95E, L"Pancakes", Hex(0xFFD9A0)},
    Dish{0x1F355, L"Margherita", Hex(0xFFB7A0)},
    Dish{0x1F354, L"Cheeseburger", Hex(0xB9E3F0)},
};

// -- Rewards --

Rgba MedalMetal(int level)
{
    switch (level) {
    case 0: return Hex(0xD08A4E); // bronze
    case 1: return Hex(0xC9D1D8); // silver
    default: return kGold;
    }
}

// A medal on a two-tailed ribbon with the reward's emblem.
Canvas Medal(int index, int level)
{
    Canvas medal(kMedal, kMedal);
    const Rgba ribbon = level == 0 ? kTomato : level == 1 ? kTeal : kBerry;
    for (float side : {-1.0f, 1.0f}) {
        Shape tail = Polygon({48 + side * 4, 8, 48 + side * 26, 8, 48 + side * 16, 52, 48 + side * 2, 48});
        medal.Fill(tail, VerticalGradient(8, ribbon, 52, Darker(ribbon, 0.25f)));
    }
    Shape disc = Circle(48, 56, 34);
    medal.Shadow(disc, 0, 3, 3, Rgba{0.2f, 0.1f, 0.05f, 0.5f});
    GlossyFace(medal, disc, MedalMetal(level));
    medal.Fill(Ring(Circle(48, 56, 27), 2), Solid(Rgba{1, 1, 1, 0.45f}));
    medal.Draw(EmojiIcon(kRewardEmoji[size_t(index)], 40), 28, 36);
    for (int s = 0; s <= level; ++s) // one little star per level along the rim
        medal.Fill(Star(48 + float(s - level) * 11 + float(level) * 5.5f, 86, 6, 2.6f, 5, 0), Solid(kWhite));
    return medal;
}

// The medal's outline, dark and translucent: a reward still to get.
Canvas MedalShadow()
{
    Canvas shadow(kMedal, kMedal);
    const Rgba dark{0.25f, 0.17f, 0.12f, 0.35f};
    shadow.Fill(Circle(48, 56, 34), Solid(dark));
    shadow.Fill(Ring(Circle(48, 56, 27), 2), Solid(Rgba{1, 1, 1, 0.18f}));
    shadow.Fill(Polygon({44, 8, 70, 8, 60, 30, 52, 30}), Solid(dark));
    shadow.Fill(Polygon({52, 8, 26, 8, 36, 30, 44, 30}), Solid(dark));
    return shadow;
}

// -- Secret maps --

// The finished picture of map `k`: an old chart with a dotted trail to the dish.
Canvas SecretMapPicture(int k)
{
    const Dish& dish = kDishes[size_t(k)];
    Canvas map(kMapW, kMapH);
    for (int y = 0; y < kMapH; ++y)
        for (int x = 0; x < kMapW; ++x) {
            const float n = Noise(float(x), float(y), 30, 90 + uint32_t(k)) * 0.6f + Noise(float(x), float(y), 9, 95) * 0.4f;
            const float edge = std::min({float(x), float(y), float(kMapW - 1 - x), float(kMapH - 1 - y)});
            const float burn = std::clamp(1 - edge / 40, 0.0f, 1.0f);
            Rgba paper = Mix(Hex(0xF6E3B4), Hex(0xE9C98A), n);
            map.Set(x, y, WithAlpha(Mix(paper, Hex(0xB07A3C), burn * 0.7f), 1));
        }
    map.Fill(Circle(200, 150, 110), RadialGradient(200, 150, 110, WithAlpha(dish.sky, 0.55f), WithAlpha(dish.sky, 0)));
    for (int i = 0; i < 14; ++i) { // the trail from the compass to the dish
        const float t = float(i) / 13;
        const float x = 60 + t * 120 + std::sin(t * 6.0f) * 24, y = 240 - t * 90 - std::cos(t * 4.0f) * 18;
        map.Fill(Circle(x, y, 3.2f), Solid(Hex(0x8B4A2B)));
    }
    map.Fill(Star(60, 240, 26, 8, 4, 0), Solid(Hex(0x8B4A2B, 0.8f)));
    map.Fill(Star(60, 240, 18, 5, 4, 0.785f), Solid(Hex(0xC24E30, 0.8f)));
    map.Draw(EmojiIcon(dish.emoji, 128), 200 - 64 + 40, 150 - 64 - 10);
    for (float d : {-1.0f, 1.0f}) // the X on the spot
        map.Fill(Capsule(330 - 14, 230 - 14 * d, 330 + 14, 230 + 14 * d, 4), Solid(kCherry));
    return map;
}

// Quarter `p` (0 to 3, row by row) of map `k`, as the dialog places it.
Canvas SecretPart(int k, int p)
{
    const Canvas whole = SecretMapPicture(k);
    Canvas part(kMapW / 2, kMapH / 2);
    part.Draw(whole, -(p % 2) * kMapW / 2, -(p / 2) * kMapH / 2);
    return part;
}

// The warm halo a freshly placed part blinks with.
Canvas SecretPartGlow()
{
    Canvas glow(kMapW / 2 + 40, kMapH / 2 + 40);
    Mask soft = Mask::Of(RoundRect(20, 20, kMapW / 2, kMapH / 2, 10), glow.Width(), glow.Height());
    soft.Grow(6);
    soft.Blur(10);
    glow.Fill(soft, Solid(Hex(0xFFE9A0)));
    return glow;
}

// A carved wooden frame whose opening fits the map.
Canvas SecretFrame(int k)
{
    const int w = kMapW + 2 * kFrameBorder, h = kMapH + 2 * kFrameBorder;
    Canvas frame(w, h);
    Shape outer = RoundRect(0, 0, float(w), float(h), 18);
    Shape hole = RoundRect(kFrameBorder, kFrameBorder, kMapW, kMapH, 4);
    Shape wood = Subtract(outer, hole);
    const Rgba tone = k == 0 ? Hex(0x9A5B2E) : k == 1 ? Hex(0x8A4B3A) : Hex(0x6D5139);
    frame.Fill(wood, VerticalGradient(0, Lighter(tone, 0.15f), float(h), Darker(tone, 0.2f)));
    frame.Fill(Ring(Grow(hole, 3), 3), Solid(Darker(tone, 0.35f)));
    frame.Fill(Ring(outer, 3), Solid(Darker(tone, 0.3f)));
    for (auto [cx, cy] : {std::pair{11.0f, 11.0f}, {float(w) - 11, 11.0f}, {11.0f, float(h) - 11}, {float(w) - 11, float(h) - 11}})
        frame.Fill(Circle(cx, cy, 5), Solid(kGold));
    frame.Gloss(wood, 0.2f);
    return frame;
}

// -- Postcards --

Canvas PostcardFront(int k)
{
    const Dish& dish = kDishes[size_t(k)];
    Canvas card(kCardW, kCardH);
    Shape face = RoundRect(0, 0, kCardW, kCardH, 14);
    card.Fill(face, Solid(kWhite));
    Shape inner = RoundRect(14, 14, kCardW - 28, kCardH - 28, 8);
    card.Fill(inner, VerticalGradient(14, Lighter(dish.sky, 0.2f), kCardH - 14, Darker(dish.sky, 0.15f)));
    card.Fill(Circle(kCardW / 2.0f, 190, 150), RadialGradient(kCardW / 2.0f, 190, 150, Rgba{1, 1, 1, 0.7f}, Rgba{1, 1, 1, 0}));
    card.Fill(Ellipse(kCardW / 2.0f, 280, 150, 26), Solid(Rgba{0.3f, 0.15f, 0.05f, 0.18f}));
    card.Draw(EmojiIcon(dish.emoji, 136), kCardW / 2 - 68, 120);
    BannerStyle style{kWhite, kButter, Hex(0x7A3A1E), 3, 0.5f};
    Canvas title = Banner(std::wstring(L"Greetings from ") + dish.name, 34, style);
    card.Draw(title, (kCardW - title.Width()) / 2, 34);
    card.Fill(RoundRect(kCardW - 84, kCardH - 84, 56, 56, 6), Solid(kWhite)); // the stamp
    card.Fill(RoundRect(kCardW - 80, kCardH - 80, 48, 48, 4), Solid(kTomato));
    card.Draw(EmojiIcon(0x2764, 28), kCardW - 70, kCardH - 70);
    card.Fill(Ring(face, 2), Solid(Hex(0xD9C7A8)));
    return card;
}

// -- Map --

Canvas Restaurant(int r)
{
    static constexpr std::array<char32_t, 3> houses = {0x1F3E0, 0x1F3EA, 0x1F3E8};
    Canvas spot(112, 112);
    spot.Fill(Ellipse(56, 98, 44, 10), Solid(Rgba{0.2f, 0.3f, 0.1f, 0.35f}));
    spot.Draw(EmojiIcon(houses[size_t(r)], 96), 8, 2);
    return spot;
}

Canvas Clouds()
{
    Canvas clouds(1024, 220);
    const std::array<std::array<float, 3>, 7> puffs = {{{90, 60, 1.0f}, {330, 120, 0.8f}, {560, 50, 1.2f},
                                                        {780, 140, 0.9f}, {960, 70, 0.7f}, {200, 170, 0.6f},
                                                        {690, 190, 0.5f}}};
    for (const auto& [x, y, size] : puffs) {
        Shape puff = Union(Union(Ellipse(x, y, 60 * size, 22 * size), Circle(x - 20 * size, y - 14 * size, 22 * size)),
                           Circle(x + 18 * size, y - 18 * size, 28 * size));
        clouds.Shadow(puff, 0, 10, 12, Rgba{0.2f, 0.3f, 0.4f, 0.18f});
        clouds.Fill(puff, VerticalGradient(y - 46 * size, Rgba{1, 1, 1, 0.92f}, y + 22 * size, Rgba{0.88f, 0.93f, 1, 0.85f}));
    }
    return clouds;
}

// The map screen's wooden frame, 1024 x 768, which its layout draws over the map and the
// clouds: the wood covers the picture from its edges to a rounded opening, so neither the
// map nor a passing cloud shows outside it. Its grain runs along each side; a dark lip and
// a soft shadow fall on the map.
Canvas MapFrame()
{
    constexpr float kW = 1024, kH = 768, kBorder = 20;
    Canvas frame{int(kW), int(kH)};
    const Shape outer = RoundRect(0, 0, kW, kH, 0);
    const Shape opening = RoundRect(kBorder, kBorder, kW - 2 * kBorder, kH - 2 * kBorder, 22);
    const Shape wood = Subtract(outer, opening);
    const Rgba tone = Hex(0x8A5632);
    frame.Shadow(wood, 0, 3, 7, Rgba{0.15f, 0.08f, 0.03f, 0.55f});
    frame.Fill(wood, [&](float x, float y) {
        const bool upright = std::min(x, kW - x) < std::min(y, kH - y);
        const float along = upright ? y : x, across = upright ? x : y;
        return Mix(Lighter(tone, 0.08f), Darker(tone, 0.28f), Noise(along * 0.12f, across * 2.0f, 6, 61) * 0.75f);
    });
    frame.Fill(Ring(Grow(opening, 3), 3), Solid(kChocolate));
    frame.Fill(Ring(outer, 3), Solid(Darker(tone, 0.35f)));
    for (auto [cx, cy] : {std::pair{10.0f, 10.0f}, {kW - 10, 10.0f}, {10.0f, kH - 10}, {kW - 10, kH - 10}})
        frame.Fill(Circle(cx, cy, 4), Solid(kGold));
    return frame;
}

} // namespace

// -- Pictures the manifest declares, drawn here for the rows of BoardArt.cpp --

Canvas PostcardStrip(bool collected)
{
    Canvas strip(5 * kThumbStepX, 3 * kThumbStepY);
    for (int n = 0; n < 15; ++n) {
        Canvas card(kThumbW, kThumbH);
        Panel(card, 0, 0, kThumbW, kThumbH - 2, 5, kWhite, collected ? kCaramel : Hex(0xA8A8A8), 2);
        Canvas picture = n < 3 ? EmojiIcon(kDishes[size_t(n)].emoji, 30) : EmojiIcon(0x1F372, 30);
        if (!collected)
            for (int y = 0; y < picture.Height(); ++y)
                for (int x = 0; x < picture.Width(); ++x) {
                    const Rgba p = picture.Get(x, y);
                    const float grey = (p.r + p.g + p.b) / 3;
                    picture.Set(x, y, Rgba{grey, grey, grey, p.a * 0.55f});
                }
        card.Draw(picture, (kThumbW - 30) / 2, 5);
        strip.Draw(card, n % 5 * kThumbStepX, n / 5 * kThumbStepY);
    }
    return strip;
}

Canvas PostcardBack()
{
    Canvas page(kCardW, kCardH);
    Shape face = RoundRect(0, 0, kCardW, kCardH, 14);
    page.Fill(face, VerticalGradient(0, Hex(0xFFF8E8), kCardH, Hex(0xF6E6C6)));
    for (int line = 0; line < 10; ++line)
        page.Fill(RoundRect(30, 76 + float(line) * 26, kCardW - 60, 1.5f, 0), Solid(Hex(0xE2CFA8)));
    page.Fill(Ring(RoundRect(8, 8, kCardW - 16, kCardH - 16, 10), 3), Solid(WithAlpha(kTomato, 0.8f)));
    page.Fill(Ring(face, 2), Solid(Hex(0xD9C7A8)));
    return page;
}

Canvas PostcardShadow()
{
    Canvas shadow(kCardW, kCardH);
    shadow.Shadow(RoundRect(6, 6, kCardW - 12, kCardH - 12, 14), 0, 0, 6, Rgba{0.1f, 0.05f, 0.02f, 0.55f});
    return shadow;
}

Canvas RewardBackdrop()
{
    Canvas back(1024, 768);
    back.Fill(RoundRect(0, 0, 1024, 768, 0), RadialGradient(512, 360, 720, Hex(0xFFF1D2), Hex(0xE7A65C)));
    for (int i = 0; i < 24; i += 2) {
        const float a0 = float(i) * 6.2831853f / 24, a1 = float(i + 1) * 6.2831853f / 24;
        back.Fill(Polygon({512, 360, 512 + 1200 * std::sin(a0), 360 - 1200 * std::cos(a0), 512 + 1200 * std::sin(a1),
                           360 - 1200 * std::cos(a1)}),
                  Solid(Rgba{1, 1, 1, 0.12f}));
    }
    Panel(back, 112, 170, 800, 420, 26, Hex(0xFFF8EA), kCaramel, 5);
    return back;
}

void AddMapPictures(std::vector<PictureEntry>& t)
{
    for (int i = 0; i < 10; ++i) {
        const std::string counter = kRewardCounters[size_t(i)];
        for (int level = 0; level < 3; ++level)
            t.push_back({"", "", "images/rewards/" + counter + std::to_string(level + 1),
                         [i, level] { return Medal(i, level); }});
        t.push_back({"", "", "images/rewards/shadows/" + counter, [] { return MedalShadow(); }});
    }
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        t.push_back({"", "", "images/secret/frame" + n, [k] { return SecretFrame(k); }});
        t.push_back({"", "", "images/secret/map" + n, [k] { return SecretMapPicture(k); }});
        for (int p = 0; p < 4; ++p) {
            const std::string part = "images/secret/map" + n + "part" + std::to_string(p + 1);
            t.push_back({"", "", part, [k, p] { return SecretPart(k, p); }});
            t.push_back({"", "", part + "glow", [] { return SecretPartGlow(); }});
        }
        t.push_back({"", "", "images/postcards/card" + n, [k] { return PostcardFront(k); }});
    }
    for (int r = 0; r < 3; ++r)
        t.push_back({"", "", "images/map/rest" + std::to_string(r + 1), [r] { return Restaurant(r); }});
    t.push_back({"", "", "images/map/cloudsday", Clouds});
    t.push_back({"", "", "images/map/frame", MapFrame});
    t.push_back({"", "", "images/dog", [] { return EmojiIcon(0x1F436, 128); }});
    t.push_back({"", "", "images/dogeye", [] { return EmojiIcon(0x1F4A4, 40); }});
}

} // namespace Mivo::ContentGen
