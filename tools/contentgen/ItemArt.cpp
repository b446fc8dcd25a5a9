// The board's chips: one picture per item of "data/items.txt" and the three the board's
// effects read beside it. Each item is a colour emoji of 46 pixels centred on a 50 x 50
// picture, the size of a cell, so that neighbours never touch:
//   <item>        the chip
//   <item>dust    eight cells of the chip crumbling: fragments drift out, shrink and fade
//   <item>broke   the chip split by a dark crack with a light rim
//   <item>secret  the item on a warm glow, with badges of it and a key, drawn under a chip
//                 that hides a secret part

#include "tools/contentgen/ArtKit.h"
#include "tools/contentgen/Pictures.h"
#include "tools/contentgen/TextArt.h"

#include <algorithm>
#include <cmath>

namespace Mivo::ContentGen {

namespace {

using namespace Palette;

constexpr int kSize = 50;  // a cell; the dust sheet's cells are as large
constexpr int kEmoji = 46;
constexpr int kDustCells = 8;
constexpr int kFragment = 6; // side of a dust fragment, pixels

struct Item {
    const char* name;
    char32_t emoji;
};

// In the order of "data/items.txt": drinks, dishes, goods.
constexpr Item kItems[] = {
    {"tea", 0x1F375},     {"coffee", 0x2615},    {"juice", 0x1F9C3},     {"lemonade", 0x1F34B},
    {"milkshake", 0x1F964}, {"pizza", 0x1F355},  {"cake", 0x1F370},      {"burger", 0x1F354},
    {"croissant", 0x1F950}, {"cheese", 0x1F9C0}, {"candle", 0x1F56F},    {"teapot", 0x1FAD6},
    {"flowers", 0x1F490}, {"plate", 0x1F37D},    {"lamp", 0x1F4A1},
};

Canvas Chip(char32_t emoji)
{
    Canvas chip(kSize, kSize);
    chip.Draw(EmojiIcon(emoji, kEmoji), (kSize - kEmoji) / 2, (kSize - kEmoji) / 2);
    return chip;
}

// A hash of a fragment's grid position: its own drift direction and speed.
float Scatter(int gx, int gy, uint32_t salt)
{
    uint32_t h = uint32_t(gx) * 73856093u ^ uint32_t(gy) * 19349663u ^ salt * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xFFFF) / 65535.0f;
}

// Cell `step` of the crumbling: the chip cut into fragments, each pushed away from the
// centre (plus a little fall), shrunk about its own centre and faded.
Canvas DustCell(const Canvas& chip, int step)
{
    Canvas cell(kSize, kSize);
    const float t = float(step) / float(kDustCells - 1); // 0 .. 1
    const float centre = float(kSize) / 2;
    for (int gy = 0; gy < kSize; gy += kFragment) {
        for (int gx = 0; gx < kSize; gx += kFragment) {
            const float fx = float(gx) + kFragment / 2.0f - centre;
            const float fy = float(gy) + kFragment / 2.0f - centre;
            const float length = std::max(1.0f, std::hypot(fx, fy));
            const float push = t * (6.0f + 10.0f * Scatter(gx, gy, 1));
            const float dx = fx / length * push + (Scatter(gx, gy, 2) - 0.5f) * 4.0f * t;
            const float dy = fy / length * push + t * t * 8.0f;
            const float keep = 1.0f - t * (0.55f + 0.4f * Scatter(gx, gy, 3)); // fragment scale
            const float alpha = std::clamp(1.15f - t * (0.9f + 0.3f * Scatter(gx, gy, 4)), 0.0f, 1.0f);
            const float cx = float(gx) + kFragment / 2.0f;
            const float cy = float(gy) + kFragment / 2.0f;
            for (int y = gy; y < std::min(gy + kFragment, kSize); ++y) {
                for (int x = gx; x < std::min(gx + kFragment, kSize); ++x) {
                    Rgba c = chip.Get(x, y);
                    if (c.a <= 0)
                        continue;
                    const int tx = int(std::lround(cx + (float(x) - cx) * keep + dx));
                    const int ty = int(std::lround(cy + (float(y) - cy) * keep + dy));
                    if (tx < 0 || ty < 0 || tx >= kSize || ty >= kSize)
                        continue;
                    c.a *= alpha;
                    if (c.a > cell.Get(tx, ty).a)
                        cell.Set(tx, ty, c);
                }
            }
        }
    }
    return cell;
}

Canvas Dust(char32_t emoji)
{
    const Canvas chip = Chip(emoji);
    Canvas strip(kSize * kDustCells, kSize);
    for (int step = 0; step < kDustCells; ++step)
        strip.Draw(DustCell(chip, step), step * kSize, 0);
    return strip;
}

// The chip with a zigzag crack from top to bottom: the two halves part by two pixels, the
// gap dark, its edges lit.
Canvas Broke(char32_t emoji)
{
    const Canvas chip = Chip(emoji);
    const std::vector<float> zigzag = {26, 0, 22, 10, 29, 19, 21, 28, 28, 38, 23, float(kSize)};
    auto crackX = [&](float y) {
        for (size_t i = 2; i < zigzag.size(); i += 2) {
            if (y <= zigzag[i + 1]) {
                const float t = (y - zigzag[i - 1]) / (zigzag[i + 1] - zigzag[i - 1]);
                return zigzag[i - 2] + (zigzag[i] - zigzag[i - 2]) * t;
            }
        }
        return zigzag[zigzag.size() - 2];
    };
    Canvas broke(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        const float split = crackX(float(y) + 0.5f);
        for (int x = 0; x < kSize; ++x) {
            const bool left = float(x) + 0.5f < split;
            const int sx = left ? x + 1 : x - 1; // each half moves one pixel outward
            if (sx < 0 || sx >= kSize)
                continue;
            Rgba c = chip.Get(sx, y);
            const float edge = std::fabs(float(x) + 0.5f - split);
            if (edge < 1.2f)
                continue; // the gap
            if (edge < 2.4f && c.a > 0)
                c = Mix(c, kWhite, 0.45f);
            broke.Set(x, y, c);
        }
    }
    return broke;
}

// Only a line of the hidden item finds a secret part, and the secret lies under the cell's
// chip: the glow is strongest at the cell's rim, which shows round any chip; the item sits in
// the middle, seen whenever the chip over it moves; and a badge of it sits in two opposite
// corners: a chip leaves its corners freer than its middle, and no chip covers both of these
// much. The old key in a third corner says what the glow is.
Canvas Secret(char32_t emoji)
{
    Canvas secret(kSize, kSize);
    const float c = float(kSize) / 2;
    const Rgba rim = Hex(0xE08A00);
    const Shape tile = RoundRect(1, 1, kSize - 2, kSize - 2, 10);
    secret.Fill(tile, RadialGradient(c, c, c * 1.4f, Hex(0xFFF4C2, 0.55f), Hex(0xFFB300, 0.95f)));
    secret.Fill(Ring(tile, 2), Solid(rim));
    constexpr int kItem = 30;
    secret.Draw(EmojiIcon(emoji, kItem), (kSize - kItem) / 2, (kSize - kItem) / 2);
    constexpr float kBadge = 9; // radius
    for (const float at : {kBadge, kSize - kBadge}) {
        const Shape badge = Circle(at, at, kBadge);
        secret.Shadow(badge, 0, 1, 1, Rgba{0.3f, 0.15f, 0.0f, 0.5f});
        secret.Fill(badge, Solid(kCream));
        secret.Fill(Ring(badge, 1.5f), Solid(rim));
        constexpr int kBadgeItem = 13;
        secret.Draw(EmojiIcon(emoji, kBadgeItem), int(at) - kBadgeItem / 2, int(at) - kBadgeItem / 2);
    }
    secret.Draw(EmojiIcon(0x1F5DD, 14), kSize - 16, 2); // old key
    return secret;
}

} // namespace

void AddItemPictures(std::vector<PictureEntry>& t)
{
    for (const Item& item : kItems) {
        const std::string path = std::string("images/items/") + item.name;
        const char32_t emoji = item.emoji;
        t.push_back({"", "", path, [emoji] { return Chip(emoji); }});
        t.push_back({"", "", path + "dust", [emoji] { return Dust(emoji); }});
        t.push_back({"", "", path + "broke", [emoji] { return Broke(emoji); }});
        t.push_back({"", "", path + "secret", [emoji] { return Secret(emoji); }});
    }
}

} // namespace Mivo::ContentGen
