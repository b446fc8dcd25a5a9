// The named effects' pictures: the particle sheet the board effects cut, the bonus labels and
// locks, the hint arrows and the rings of the replace bonus (the last ones read by path).

#include "tools/contentgen/ArtKit.h"
#include "tools/contentgen/Pictures.h"

#include <array>
#include <string>

namespace Mivo::ContentGen {

namespace {

using namespace Palette;

// Side of a square particle cell in pixels, giving a 128 x 128 sheet. The dust and star shapes in
// ParticleSheet use plain numbers that fit 32, so they must change along with it.
constexpr int kEffectCell = 32;

Canvas Padlock()
{
    Canvas lock(146, 112);
    // Both bands share the inner radius 21.5 (26 - 4.5 and 24 - 2.5), but ink reaches 30.5 and sky
    // 26.5, so a 4-pixel dark rim shows on the outside only.
    lock.Fill(Ring(Capsule(73, 30, 73, 58, 26), 9), Solid(kInk));
    lock.Fill(Ring(Capsule(73, 30, 73, 58, 24), 5), Solid(kSky));
    // Must follow the shackle: the body hides the lower part of its closed bands, leaving an arch.
    Panel(lock, 35, 48, 76, 58, 10, kSky, kInk, 3);
    lock.Fill(Circle(73, 72, 7), Solid(kInk));
    lock.Fill(Capsule(73, 74, 73, 92, 3), Solid(kInk));
    return lock;
}

Canvas ColourRing(const Rgba& color)
{
    Canvas ring(128, 128);
    // The band spans radii 52 to 64, just reaching the picture's edges. The gradient starts at the
    // centre, so even the inner edge is about 81% (52 / 64) of the way to `color`.
    ring.Fill(Ring(Circle(64, 64, 58), 12), RadialGradient(64, 64, 64, kWhite, color));
    return ring;
}

} // namespace

Canvas ParticleSheet()
{
    const std::array<Rgba, 4> colors = {kGold, kTomato, kMint, kSky};
    Canvas sheet(4 * kEffectCell, 4 * kEffectCell);
    for (int column = 0; column < 4; ++column) {
        const Rgba& color = colors[size_t(column)];
        sheet.Draw(Sparkle(kEffectCell, color), column * kEffectCell, 0);
        sheet.Draw(Glow(kEffectCell, color), column * kEffectCell, kEffectCell);
        Canvas dust(kEffectCell, kEffectCell);
        dust.Fill(Circle(11, 13, 7), Solid(WithAlpha(color, 0.6f)));
        dust.Fill(Circle(20, 18, 9), Solid(WithAlpha(kWhite, 0.5f)));
        sheet.Draw(dust, column * kEffectCell, 2 * kEffectCell);
        Canvas star(kEffectCell, kEffectCell);
        star.Fill(Star(16, 16, 14, 6, 5, 0), RadialGradient(16, 16, 14, kWhite, color));
        sheet.Draw(star, column * kEffectCell, 3 * kEffectCell);
    }
    return sheet;
}

void AddEffectPictures(std::vector<PictureEntry>& t)
{
    t.push_back({"", "", "images/bonuses/timerlock", [] { return Padlock(); }});
    t.push_back({"", "", "images/bonuses/hinthorz", [] { return HintArrow(100, 44); }});
    t.push_back({"", "", "images/bonuses/hintvert", [] { return HintArrow(44, 100); }});
    t.push_back({"", "", "images/bonuses/x2label", [] { return Lettering(L"x2", 110, 64, 52, kWhite, kGold); }});
    const std::array<std::pair<const char*, Rgba>, 5> rings = {
        {{"ringblue", kSky}, {"ringgreen", kLeaf}, {"ringred", kTomato}, {"ringpurple", kBerry}, {"ringyellow", kGold}}};
    for (const auto& [name, color] : rings) {
        // The lambda runs later, when the table is drawn and `rings` is gone, so it captures its
        // own copy of the colour.
        const Rgba ringColor = color;
        t.push_back({"", "", std::string("images/change/") + name, [ringColor] { return ColourRing(ringColor); }});
    }
}

} // namespace Mivo::ContentGen
