// Stand-ins for the board, bonus and restaurant pictures: badges, cells, glows, bars and
// lettering in the common palette. The screens that use them reshape them in their own time.

#include "tools/contentgen/ArtKit.h"
#include "tools/contentgen/Pictures.h"
#include "tools/contentgen/Stamps.h"
#include "tools/contentgen/TextArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace Mivo::ContentGen {

namespace {

using namespace Palette;

const Rgba kSteel = Hex(0x8CAFBF);

Canvas Icon(char32_t emoji, int size) { return EmojiIcon(emoji, size); }

// A board cell of 50 x 50, darker for deeper layers. A playing cell's picture covers its
// whole square, the grout between the tiles included: the room behind the board must not
// show through the gaps. The hover highlight is the tile alone.
Canvas Cell(const Rgba& fill, float depth, bool grout = true)
{
    Canvas cell(50, 50);
    if (grout)
        cell.Fill(RoundRect(0, 0, 50, 50, 0), Solid(Hex(0xB98A58)));
    Shape square = RoundRect(2, 2, 46, 46, 9);
    cell.Fill(square, Solid(Darker(fill, 0.25f + depth * 0.1f)));
    cell.Fill(Grow(square, -2), VerticalGradient(2, Darker(fill, 0.08f + depth * 0.1f), 48, Lighter(fill, 0.1f)));
    return cell;
}

// A covered layer of the board: 16 x 10 cells of a gingham cloth, one cel per board cell,
// darker for the second layer. Clearing a cell's layers reveals the plain cell beneath.
Canvas LayerSheet(const Rgba& fill, float depth)
{
    Canvas cell = Cell(fill, depth);
    const Shape face = Grow(RoundRect(2, 2, 46, 46, 9), -2);
    for (float t = 5; t < 46; t += 10) {
        cell.Fill(Intersect(face, RoundRect(t, 0, 5, 50, 0)), Solid(WithAlpha(kWhite, 0.18f)));
        cell.Fill(Intersect(face, RoundRect(0, t, 50, 5, 0)), Solid(WithAlpha(kWhite, 0.18f)));
    }
    Canvas sheet(16 * 50, 10 * 50);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 16; ++c)
            sheet.Draw(cell, c * 50, r * 50);
    return sheet;
}

// `count` cels side by side, each drawn by `cel(index)`.
Canvas Strip(int count, int size, const std::function<Canvas(int)>& cel)
{
    std::vector<Stamp> stamps;
    for (int i = 0; i < count; ++i)
        stamps.push_back(Stamp{cel(i), i * size, 0});
    return Compose(Canvas(count * size, size), stamps);
}

Canvas Panel(int w, int h, const Rgba& fill, const Rgba& border)
{
    Canvas canvas(w, h);
    ContentGen::Panel(canvas, 6, 4, float(w - 12), float(h - 12), 18, fill, border, 4);
    return canvas;
}

Canvas Beam(int w, int h, const Rgba& color)
{
    Canvas beam(w, h);
    bool across = w > h;
    Mask core = Mask::Of(across ? RoundRect(0, float(h) / 2 - 3, float(w), 6, 3)
                                : RoundRect(float(w) / 2 - 3, 0, 6, float(h), 3),
                         w, h);
    Mask halo = core;
    halo.Blur(float(across ? h : w) / 5);
    beam.Fill(halo, Solid(color));
    beam.Fill(core, Solid(kWhite));
    return beam;
}

// The level timer draws its three pictures around one hub: it centres the dial on the
// timer's point, turns the hand about 3 pixels left of and 46 below that point (the hand's
// own turning point is (0, 18)), and centres the cap 9 pixels above the hub. So the dial is a
// dome whose hub sits low in its picture, the hand points right from its turning point, and
// the cap's circle lies 9 pixels below its picture's centre. The hand sweeps the dome's top
// from 228 degrees (no time used) to 310 degrees (all of it), clockwise on the screen.
constexpr int kDialWidth = 154;
constexpr int kDialHeight = 124;
constexpr float kHubX = kDialWidth / 2 - 3;
constexpr float kHubY = kDialHeight / 2 + 46;
constexpr float kDomeRadius = 70;
constexpr float kSweepFrom = 228;
constexpr float kSweepTo = 310;
constexpr float kDegree = 3.14159265f / 180;

// Where the hand points at `degrees`, `radius` pixels from the hub, on the screen (y down).
std::pair<float, float> OnDial(float degrees, float radius)
{
    return {kHubX + radius * std::cos(degrees * kDegree), kHubY + radius * std::sin(degrees * kDegree)};
}

Canvas TimerDial()
{
    Canvas dial(kDialWidth, kDialHeight);
    const Shape dome = Intersect(Circle(kHubX, kHubY, kDomeRadius),
                                 RoundRect(kHubX - kDomeRadius, 0, 2 * kDomeRadius, kHubY + 12, 0));
    dial.Shadow(dome, 0, 2, 3, Rgba{0.2f, 0.1f, 0.05f, 0.5f});
    dial.Fill(dome, Solid(kChocolate));
    dial.Fill(Grow(dome, -5), RadialGradient(kHubX, kHubY - 20, kDomeRadius, kWhite, kCream));
    // The band over the sweep runs from fresh green through gold to tomato red.
    std::vector<float> wedge{kHubX, kHubY};
    for (float a = kSweepFrom - 2; a <= kSweepTo + 2; a += 2) {
        const auto [x, y] = OnDial(a, kDomeRadius);
        wedge.push_back(x);
        wedge.push_back(y);
    }
    const Paint band = [](float x, float y) {
        float degrees = std::atan2(y - kHubY, x - kHubX) / kDegree;
        degrees += degrees < 0 ? 360 : 0;
        const float t = std::clamp((degrees - kSweepFrom) / (kSweepTo - kSweepFrom), 0.0f, 1.0f);
        return t < 0.5f ? Mix(kLeaf, kGold, t * 2) : Mix(kGold, kTomato, t * 2 - 1);
    };
    dial.Fill(Intersect(Ring(Circle(kHubX, kHubY, 55), 9), Polygon(wedge)), band);
    for (int i = 0; i <= 10; ++i) {
        const float a = kSweepFrom + (kSweepTo - kSweepFrom) * float(i) / 10;
        const auto [x1, y1] = OnDial(a, i % 5 == 0 ? 39 : 43);
        const auto [x2, y2] = OnDial(a, 48);
        dial.Fill(Capsule(x1, y1, x2, y2, 1.5f), Solid(kInk));
    }
    return dial;
}

// The hand, pointing right from its turning point (0, 18).
Canvas TimerHand()
{
    Canvas hand(50, 36);
    hand.Fill(Polygon({0, 14, 46, 17, 48, 18, 46, 19, 0, 22}), Solid(kTomato));
    hand.Fill(Capsule(0, 18, 12, 18, 4), Solid(Darker(kTomato, 0.2f)));
    return hand;
}

// The cap over the hand's root: its circle 9 pixels below the picture's centre.
Canvas TimerCap()
{
    Canvas cap(24, 42);
    const Shape hub = Circle(12, 30, 8);
    cap.Shadow(hub, 0, 1, 2, Rgba{0.2f, 0.1f, 0.05f, 0.5f});
    cap.Fill(hub, Solid(Darker(kGold, 0.3f)));
    cap.Fill(Grow(hub, -2), RadialGradient(10, 28, 7, Lighter(kGold, 0.4f), kGold));
    return cap;
}

Canvas Words(const std::wstring& text, int w, int h, int size, const Rgba& top, const Rgba& bottom)
{
    return Lettering(text, w, h, size, top, bottom);
}

// The start banner grows over the whole board as it fades, often under the first windows of
// a board: a dark rim or shadow would linger there as dark smudges. So it is green lettering
// in a white rim on a soft butter glow, which fades into the light board.
Canvas GoBanner()
{
    constexpr int w = 320, h = 150, size = 110;
    const BannerStyle style{Lighter(kLeaf, 0.35f), Darker(kLeaf, 0.15f), kWhite, size / 12, 0.0f};
    const Canvas letters = Banner(L"GO!", size, style);
    Mask glow(letters.Width(), letters.Height());
    for (int y = 0; y < letters.Height(); ++y)
        for (int x = 0; x < letters.Width(); ++x)
            glow.Ref(x, y) = letters.Get(x, y).a;
    glow.Grow(3);
    glow.Blur(6);
    Canvas banner(w, h);
    const int left = (w - letters.Width()) / 2, top = (h - letters.Height()) / 2;
    banner.Fill(glow, Solid(kButter), 0.7f, left, top);
    banner.Draw(letters, left, top);
    return banner;
}

void Badges(std::vector<PictureEntry>& t, const std::string& group,
            std::initializer_list<std::tuple<const char*, const char*, Rgba, char32_t>> rows)
{
    for (const auto& [id, path, color, emoji] : rows) {
        Rgba base = color;
        char32_t glyph = emoji;
        t.push_back({id, group, path, [base, glyph] { return Badge(64, base, glyph); }});
    }
}

// The bonus panel's icons: the panel fills an icon from the bottom up and draws its charge
// line 100 - percent pixels below the icon's top, so an icon is 100 pixels tall for the line
// to ride on the fill's edge; 88 wide keeps a gap at the panel's 94-pixel spacing.
constexpr int kBonusIconWidth = 88;
constexpr int kBonusIconHeight = 100;

Canvas BonusIcon(const Canvas& face)
{
    Canvas icon(kBonusIconWidth, kBonusIconHeight);
    icon.Draw(face, (kBonusIconWidth - face.Width()) / 2, (kBonusIconHeight - face.Height()) / 2);
    return icon;
}

// A small glossy chip on a bonus face, as the field's chips look from afar.
void FaceChip(Canvas& face, float cx, float cy, float r, const Rgba& color)
{
    face.Shadow(Circle(cx, cy, r), 0, 1, 1, Rgba{0.1f, 0.05f, 0.02f, 0.5f});
    GlossyFace(face, Circle(cx, cy, r), color);
}

// The plain disc every bonus face stands on, in the kind's own colour.
Canvas BonusDisc(const Rgba& base)
{
    constexpr int size = kBonusIconWidth;
    Canvas badge(size, size);
    const Shape disc = Circle(float(size) / 2, float(size) / 2 - 1, float(size) / 2 - 3);
    badge.Shadow(disc, 0, 2, 2, Rgba{0.2f, 0.1f, 0.05f, 0.5f});
    GlossyFace(badge, disc, base);
    return badge;
}

// The line break: a row of three chips that a white-hot beam crosses.
Canvas LineBreakFace()
{
    Canvas face = BonusDisc(kCaramel);
    const Rgba chips[3] = {kTomato, kSky, kLeaf};
    for (int i = 0; i < 3; ++i)
        FaceChip(face, 22 + 22 * float(i), 43, 10, chips[i]);
    face.Draw(Beam(76, 26, kButter), 6, 30);
    return face;
}

// What leaps out of the line break's icon once it is charged and drops back into it before
// the icon flashes (IMAGE_BONUS_BREAKLINE2): a spark of the beam that crosses the icon, a
// white-hot star in a gold glow with no disc, so that it never reads as a second icon.
Canvas LineBreakSpark() { return Sparkle(48, kGold); }

// The replace: a red chip, an arrow, and the blue chip it becomes.
Canvas ReplaceFace()
{
    Canvas face = BonusDisc(kBerry);
    FaceChip(face, 24, 43, 12, kTomato);
    FaceChip(face, 64, 43, 12, kSky);
    face.Fill(Polygon({37, 39, 46, 39, 46, 33, 54, 43, 46, 53, 46, 47, 37, 47}), Solid(kWhite));
    return face;
}

// The shuffle: four chips in a square with two arrows crossing between them.
Canvas ShuffleFace()
{
    Canvas face = BonusDisc(kMint);
    const Rgba chips[4] = {kTomato, kSky, kGold, kBerry};
    for (int i = 0; i < 4; ++i)
        FaceChip(face, 27 + 34 * float(i % 2), 26 + 34 * float(i / 2), 9, chips[i]);
    for (int flip = 0; flip < 2; ++flip) {
        const float y0 = flip == 0 ? 30.0f : 56.0f, y1 = flip == 0 ? 56.0f : 30.0f;
        face.Fill(Capsule(30, y0, 54, y1, 2.5f), Solid(kInk));
        const float dy = y1 > y0 ? -1.0f : 1.0f;
        face.Fill(Polygon({60, y1, 50, y1 + 1 * dy, 56, y1 + 9 * dy}), Solid(kInk));
    }
    return face;
}

// An emoji on a glossy disc in the kind's colour, as a panel icon.
std::function<Canvas()> EmojiBonusIcon(const Rgba& base, char32_t emoji)
{
    return [base, emoji] { return BonusIcon(Badge(kBonusIconWidth, base, emoji)); };
}

// The hint's menu card, 80 x 80: the charged hint lays it over its icon from the icon's
// corner, and its five lines of writing are the strips the hint bonus cuts out of (20, 22)
// to (76, 74) and blows away when it fires. Lit, it has a gold rim: the hint is ready.
Canvas MenuCard(bool lit)
{
    Canvas card(80, 80);
    if (lit)
        card.Fill(RoundRect(9, 9, 76, 76, 12),
                  RadialGradient(47, 47, 40, WithAlpha(kButter, 0.9f), WithAlpha(kGold, 0)));
    Panel(card, 14, 14, 66, 66, 8, WithAlpha(kCream, 0.96f), lit ? kGold : kCaramel, lit ? 3.0f : 2.0f);
    const float widths[5] = {52, 40, 48, 34, 44};
    for (int i = 0; i < 5; ++i)
        card.Fill(RoundRect(22, 24 + 11 * float(i), widths[i], 4, 2), Solid(kInk));
    return card;
}

// The hint: the menu card on a gold disc, the card where the charged hint lays its own.
Canvas HintIcon()
{
    Canvas icon = BonusIcon(BonusDisc(kGold));
    icon.Draw(MenuCard(false), 0, 0);
    return icon;
}

Canvas X2Icon()
{
    constexpr int size = kBonusIconWidth;
    Canvas badge(size, size);
    const float c = float(size) / 2;
    GlossyFace(badge, Circle(c, c - 1, c - 3), kLeaf);
    badge.Draw(Words(L"x2", size, size, 40, kWhite, kCream), 0, -1);
    return BonusIcon(badge);
}

// The panel's eight icons in the board's order (knife, shuffle, line break, hint, timer,
// pepper, replace, double score): the plate under them shows each one's place. The kinds
// that act on chips show chips: the four shuffled, the row broken, the one turned into another.
struct BonusIconRow {
    const char* id;
    const char* path;
    std::function<Canvas()> icon;
};

std::vector<BonusIconRow> PanelIcons()
{
    auto face = [](Canvas (*draw)()) { return [draw] { return BonusIcon(draw()); }; };
    return {{"IMAGE_BONUS_KNIFE", "images/bonus/knife", EmojiBonusIcon(kTeal, 0x1F52A)},
            {"IMAGE_BONUS_SHUFFLE", "images/bonus/shuffle", face(ShuffleFace)},
            {"IMAGE_BONUS_BREAKLINE", "images/bonus/breakline", face(LineBreakFace)},
            {"IMAGE_BONUS_HINT", "images/bonus/hint", HintIcon},
            {"IMAGE_BONUS_TIMER", "images/bonus/timer", EmojiBonusIcon(kSky, 0x23F1)},
            {"IMAGE_BONUS_PEPPER", "images/bonus/pepper", EmojiBonusIcon(kTomato, 0x1F336)},
            {"IMAGE_BONUS_RECOLOR", "images/bonus/recolor", face(ReplaceFace)},
            {"IMAGE_BONUS_X2", "images/bonus/x2", X2Icon}};
}

// The line riding on a charging icon's fill: a gold bar with a glint running along it, one
// cel a step, so that a bonus that is filling looks alive.
constexpr int kChargeLineCels = 10;

Canvas ChargeLine()
{
    constexpr int h = 12;
    Canvas strip(kChargeLineCels * kBonusIconWidth, h);
    for (int cel = 0; cel < kChargeLineCels; ++cel) {
        Canvas line = BarFill(kBonusIconWidth, h, kGold);
        const float x = -12 + float(kBonusIconWidth + 24) * float(cel) / float(kChargeLineCels - 1);
        const Shape pill = RoundRect(0, 0, float(kBonusIconWidth), float(h), float(h) / 2);
        line.Fill(Intersect(pill, Ellipse(x, float(h) / 2, 12, float(h))),
                  RadialGradient(x, float(h) / 2, 12, Rgba{1, 1, 1, 0.85f}, Rgba{1, 1, 1, 0}));
        strip.Draw(line, cel * kBonusIconWidth, 0);
    }
    return strip;
}

// The plate: eight icons 94 pixels apart with a margin.
constexpr int kPlateWidth = 784;
constexpr int kPlateHeight = 122;

// An icon as a pale print pressed into the plate: its shape in the caramel of the plate's
// rim, faint, so that a full-colour icon charging over it stands out.
Canvas Engraving(const Canvas& icon)
{
    Canvas print(icon.Width(), icon.Height());
    for (int y = 0; y < icon.Height(); ++y) {
        for (int x = 0; x < icon.Width(); ++x) {
            const Rgba c = icon.Get(x, y);
            const float light = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            print.Set(x, y, WithAlpha(Mix(Darker(kCaramel, 0.45f), kCream, light), c.a * 0.42f));
        }
    }
    return print;
}

} // namespace

// The plate under the bonus panel. Each icon's place is a hollow with the icon's print in it:
// an empty or charging bonus shows what it will be, and the charge fills it from the bottom in
// full colour. The board places icon i at (28 + 94 i, 11) from the plate's corner, and an
// icon's disc lies 6 pixels below its top.
Canvas BonusPlate()
{
    Canvas plate(kPlateWidth, kPlateHeight);
    Panel(plate, 6, 4, float(kPlateWidth - 12), float(kPlateHeight - 12), 22, WithAlpha(kCream, 0.92f), kCaramel, 5);
    const std::vector<BonusIconRow> icons = PanelIcons();
    for (size_t i = 0; i < icons.size(); ++i) {
        const float left = 28 + 94 * float(i);
        const float cx = left + kBonusIconWidth / 2.0f, cy = 11 + 6 + kBonusIconWidth / 2.0f - 1;
        const Shape hollow = Circle(cx, cy, kBonusIconWidth / 2.0f - 1);
        plate.Fill(hollow, VerticalGradient(cy - 44, Darker(kCream, 0.2f), cy + 44, Darker(kCream, 0.06f)));
        plate.Fill(Ring(hollow, 2),
                   VerticalGradient(cy - 44, Darker(kCaramel, 0.25f), cy + 44, Lighter(kCaramel, 0.5f)));
        plate.Draw(Engraving(icons[i].icon()), int(left), 11);
    }
    return plate;
}

void AddBoardPictures(std::vector<PictureEntry>& t)
{
    for (BonusIconRow& row : PanelIcons())
        t.push_back({row.id, "Bonuses", row.path, row.icon});
    t.push_back({"IMAGE_BONUS_BREAKLINE2", "Bonuses", "images/bonus/breakline2", EmojiBonusIcon(kCherry, 0x26A1)});
    t.push_back({"IMAGE_BONUS_PEPPER_GOLD", "Bonuses", "images/bonus/peppergold", EmojiBonusIcon(kGold, 0x1F336)});
    t.push_back({"IMAGE_BREAD", "Bonuses", "images/bonus/linespark", LineBreakSpark});
    t.push_back({"IMAGE_BONUS_KNIFE_CURSOR", "Bonuses", "images/bonus/knifecursor", [] { return Icon(0x1F52A, 48); }});
    t.push_back({"IMAGE_BONUS_BREAKLINECURV", "Bonuses", "images/bonus/beamv", [] { return Beam(24, 500, kGold); }});
    t.push_back({"IMAGE_BONUS_BREAKLINECURH", "Bonuses", "images/bonus/beamh", [] { return Beam(800, 24, kGold); }});
    t.push_back({"IMAGE_BUBBLE", "Bonuses", "images/bonus/bubble", [] {
                     Canvas bubble(36, 36); // under 40 x 50: the double-score bursts scatter it there
                     bubble.Fill(Circle(18, 18, 17), RadialGradient(18, 18, 17, Rgba{1, 1, 1, 0.05f}, WithAlpha(kSky, 0.6f)));
                     bubble.Fill(Ellipse(12, 11, 5, 3), Solid(Rgba{1, 1, 1, 0.8f}));
                     return bubble;
                 }});
    t.push_back({"IMAGE_SHUFFLE_RINGS", "Bonuses", "images/bonus/rings", [] {
                     Canvas rings(96, 96);
                     for (int i = 0; i < 3; ++i)
                         rings.Fill(Ring(Circle(48, 48, 20.0f + 12 * float(i)), 3), Solid(WithAlpha(kMint, 0.9f - 0.25f * float(i))));
                     return rings;
                 }});
    t.push_back({"IMAGE_BONUSLINE", "Bonuses", "images/bonus/line", ChargeLine, 1, kChargeLineCels, false, 8});
    t.push_back({"IMAGE_MENUTEXT", "Bonuses", "images/bonus/menutext", [] { return MenuCard(true); }});
    t.push_back({"IMAGE_RECOLORARROWS", "Bonuses", "images/bonus/recolorarrows", [] { return Icon(0x1F504, 64); }});

    t.push_back({"IMAGE_DEEP0", "Game", "images/board/deep0", [] { return Cell(kCream, 0); }});
    t.push_back({"IMAGE_DEEP1", "Game", "images/board/deep1", [] { return LayerSheet(kButter, 1); }, 10, 16});
    t.push_back({"IMAGE_DEEP2", "Game", "images/board/deep2", [] { return LayerSheet(kCaramel, 2); }, 10, 16});
    t.push_back({"IMAGE_WHITECELL", "Game", "images/board/whitecell", [] { return Cell(kWhite, 0, false); }});
    t.push_back({"IMAGE_LINE", "Game", "images/board/line", [] { return Beam(400, 16, kButter); }});
    t.push_back({"IMAGE_GLOW", "Game", "images/effects/glow", [] { return Glow(64, kButter); }});
    t.push_back({"IMAGE_SPARKLE", "Game", "images/effects/sparkle", [] { return Sparkle(32, kGold); }});
    t.push_back({"IMAGE_RANK_DUST", "Game", "images/effects/rankdust", [] { return Sparkle(16, kButter); }});
    t.push_back({"IMAGE_RATING_BLICK", "Game", "images/effects/ratingblick", [] { return Sparkle(48, kWhite); }});
    t.push_back({"IMAGE_CELLBLINK", "Game", "images/effects/cellblink", [] { return Glow(50, kWhite); }});
    t.push_back({"IMAGE_FIREWORK", "Game", "images/effects/firework", [] { return Sparkle(64, kTomato); }});
    t.push_back({"IMAGE_PLAY_SHINE", "Game", "images/effects/playshine", [] { return Beam(160, 40, kWhite); }});
    t.push_back({"IMAGE_PARTICLES", "Game", "images/effects/particles",
                 [] { return ParticleSheet(); }, 4, 4});
    t.push_back({"IMAGE_RESTGLOW1", "Game", "images/map/glow1", [] { return Glow(128, kGold); }});
    t.push_back({"IMAGE_RESTGLOW2", "Game", "images/map/glow2", [] { return Glow(128, kMint); }});
    t.push_back({"IMAGE_RESTGLOW3", "Game", "images/map/glow3", [] { return Glow(128, kBerry); }});
    t.push_back({"IMAGE_MAP_RANK_STARS", "Game", "images/map/rankstars",
                 [] { return Strip(5, 32, [](int) { return Icon(0x2B50, 32); }); }, 1, 5});

    Badges(t, "Game",
           {{"IMAGE_RANK", "images/meta/rank", kGold, 0x2B50},
            {"IMAGE_BUTTON_PLAY", "images/board/play", kLeaf, 0x25B6},
            {"IMAGE_BUTTON_EXIT", "images/board/exit", kCherry, 0x1F6AA},
            {"IMAGE_BUTTON_MENU", "images/board/menu", kCaramel, 0x1F4CB},
            {"IMAGE_MENU_BUTTON", "images/meta/menubutton", kCaramel, 0x1F37D}});
    t.push_back({"IMAGE_POSTTUMB", "Game", "images/meta/postthumb", [] { return PostcardStrip(true); }});
    t.push_back({"IMAGE_POSTTUMBDISABLED", "Game", "images/meta/postthumboff", [] { return PostcardStrip(false); }});
    t.push_back({"IMAGE_POSTBACK", "Game", "images/meta/postback", PostcardBack});
    t.push_back({"IMAGE_POSTCARD_SHADOW", "Game", "images/meta/postshadow", PostcardShadow});
    t.push_back({"IMAGE_TIMER", "Game", "images/board/timer", TimerDial});
    t.push_back({"IMAGE_TIMER_ARROW", "Game", "images/board/timerarrow", TimerHand});
    t.push_back({"IMAGE_TIMER_CIRCLE", "Game", "images/board/timercircle", TimerCap});
    t.push_back({"IMAGE_ICON_ITEMS", "Game", "images/ui/iconitems",
                 [] {
                     const char32_t icons[] = {0x1F381, 0x1F354, 0x1F964};
                     return Strip(3, 40, [&](int i) { return Icon(icons[i], 40); });
                 },
                 1, 3});
    t.push_back({"IMAGE_ICON_ITEMSBIG", "Game", "images/ui/iconitemsbig",
                 [] {
                     const char32_t icons[] = {0x1F381, 0x1F354, 0x1F964};
                     return Strip(3, 64, [&](int i) { return Icon(icons[i], 64); });
                 },
                 1, 3});
    t.push_back({"IMAGE_ICON_POSTCARD", "Game", "images/ui/iconpostcard", [] { return Icon(0x1F48C, 48); }});
    t.push_back({"IMAGE_ICON_MONEY", "Game", "images/ui/iconmoney", [] { return Icon(0x1FA99, 48); }});
    // The board's corner with the money and the board number.
    t.push_back({"", "", "images/board/infoplate", [] { return Panel(176, 104, kCaramel, kChocolate); }});
    t.push_back({"", "", "images/board/levelicon", [] { return Icon(0x1F3C1, 40); }});
    t.push_back({"IMAGE_LIGHTNING", "Game", "images/board/lightning", [] { return Icon(0x26A1, 64); }});
    t.push_back({"IMAGE_CHAIN", "Game", "images/board/chain", [] { return Icon(0x26D3, 50); }});
    t.push_back({"IMAGE_CHAIN1", "Game", "images/board/chain1", [] { return Icon(0x26D3, 40); }});
    t.push_back({"IMAGE_CHAIN2", "Game", "images/board/chain2", [] { return Icon(0x1F512, 40); }});
    // The idle hint between the two dishes of a move: an arrow with a head at each end, in a
    // steel blue that no dish and no cloth of the board wears.
    t.push_back({"IMAGE_HINT_VERT", "Game", "images/board/hintvert", [] { return HintArrow(30, 64, kSteel); }});
    t.push_back({"IMAGE_HINT_HORZ", "Game", "images/board/hinthorz", [] { return HintArrow(64, 30, kSteel); }});
    t.push_back({"IMAGE_MONEY_PLACE", "Game", "images/ui/moneyplace", [] {
                     Canvas place = Panel(150, 52, kCream, kGold);
                     place.Draw(Icon(0x1FA99, 30), 14, 8);
                     return place;
                 }});

    // The board frame's sheets, one rim colour per restaurant (cafe, pizzeria, diner).
    const struct {
        const char* id;
        const char* path;
        Rgba rim;
        bool notch;
    } bevels[] = {{"IMAGE_OUTBOX1", "images/meta/outbox1", kCaramel, false},
                  {"IMAGE_INBOX1", "images/meta/inbox1", kCaramel, true},
                  {"IMAGE_OUTBOX2", "images/meta/outbox2", kTeal, false},
                  {"IMAGE_INBOX2", "images/meta/inbox2", kTeal, true},
                  {"IMAGE_OUTBOX3", "images/meta/outbox3", kBerry, false},
                  {"IMAGE_INBOX3", "images/meta/inbox3", kBerry, true},
                  {"IMAGE_OUTBOX3", "images/meta/outbox3", kBerry, false},
                  {"IMAGE_INBOX3", "images/meta/inbox3", kBerry, true}};
    for (const auto& b : bevels) {
        Rgba rim = b.rim;
        bool notch = b.notch;
        t.push_back({b.id, "Game", b.path, [rim, notch] { return notch ? BevelNotchSheet(rim) : BevelSheet(rim); }});
    }
    t.push_back({"IMAGE_REWARD_BACK", "Game", "images/meta/rewardback", RewardBackdrop, 1, 1, true});

    const struct {
        const char* id;
        const char* path;
        const wchar_t* text;
        int w, h, size;
    } words[] = {{"IMAGE_NO_MORE_MOVES", "images/board/nomoremoves", L"No more moves", 620, 110, 64},
                 {"IMAGE_TIME_IS_OVER", "images/board/timeisover", L"Time is up!", 560, 110, 70},
                 {"IMAGE_LEVEL_COMPLETE", "images/board/levelcomplete", L"Level complete!", 660, 110, 66},
                 {"IMAGE_PAUSED", "images/board/paused", L"Paused", 400, 110, 76},
                 {"IMAGE_SECRETPART_TEXT", "images/meta/secretpart", L"A secret piece!", 480, 80, 44},
                 {"IMAGE_COMBO1_1", "images/board/combo11", L"Combo", 240, 80, 52},
                 {"IMAGE_COMBO1_2", "images/board/combo12", L"x2", 120, 80, 56},
                 {"IMAGE_COMBO2_1", "images/board/combo21", L"Super", 240, 80, 52},
                 {"IMAGE_COMBO2_2", "images/board/combo22", L"x3", 120, 80, 56}};
    t.push_back({"IMAGE_GO", "Game", "images/board/go", GoBanner});
    for (const auto& w : words) {
        auto word = w;
        t.push_back({word.id, "Game", word.path,
                     [word] { return Words(word.text, word.w, word.h, word.size, Hex(0xFFF6C8), kGold); }});
    }
}

} // namespace Mivo::ContentGen
