// The styled parts every picture is built from.

#include "tools/contentgen/ArtKit.h"

#include "tools/contentgen/TextArt.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Mivo::ContentGen {

// Builds pictures by stacking fills from back to front: a shadow, the whole shape in a rim colour,
// then the same shape shrunk on top, so that the rim is the strip left uncovered. Changing the
// order of the fills would hide the lower layers. Panel and GlossyFace paint on the caller's
// canvas, while the other functions return a new one of the size asked for. No state is kept
// between calls.
void Panel(Canvas& canvas, float x, float y, float w, float h, float radius, const Rgba& fill, const Rgba& border,
           float borderWidth)
{
    Shape outer = RoundRect(x, y, w, h, radius);
    canvas.Shadow(outer, 0, 3, 5, Rgba{0.25f, 0.12f, 0.05f, 0.45f});
    canvas.Fill(outer, Solid(border));
    canvas.Fill(Grow(outer, -borderWidth), Solid(fill));
}

void GlossyFace(Canvas& canvas, const Shape& shape, const Rgba& base, bool pressed)
{
    float top = shape.top, bottom = shape.bottom;
    Rgba light = Lighter(base, pressed ? 0.05f : 0.25f), dark = Darker(base, pressed ? 0.1f : 0.2f);
    canvas.Fill(shape, Solid(Darker(base, 0.45f)));
    // Pressing swaps the ends of the gradient, dark above and light below, and leaves out the
    // gloss, so the face looks sunken.
    canvas.Fill(Grow(shape, -2), pressed ? VerticalGradient(top, dark, bottom, light)
                                         : VerticalGradient(top, light, bottom, dark));
    if (!pressed)
        canvas.Gloss(Grow(shape, -2), 0.45f);
}

Canvas Badge(int size, const Rgba& base, char32_t emoji)
{
    Canvas badge(size, size);
    float r = float(size) / 2 - 3;
    Shape disc = Circle(float(size) / 2, float(size) / 2 - 1, r);
    badge.Shadow(disc, 0, 2, 2, Rgba{0.2f, 0.1f, 0.05f, 0.5f});
    GlossyFace(badge, disc, base);
    // The emoji's square must fit inside the disc, whose inscribed square has a side of about 1.41
    // r. For size 64, r is 29 and the emoji 37 pixels, drawn at (13, 12); the extra -1 follows the
    // disc's raised centre.
    int inner = int(r * 1.3f);
    badge.Draw(EmojiIcon(emoji, inner), (size - inner) / 2, (size - inner) / 2 - 1);
    return badge;
}

Canvas BarFill(int w, int h, const Rgba& base)
{
    Canvas bar(w, h);
    Shape pill = RoundRect(0, 0, float(w), float(h), float(h) / 2);
    bar.Fill(pill, VerticalGradient(0, Lighter(base, 0.3f), float(h), Darker(base, 0.15f)));
    // The sheen is inset by a third of the height at each end to stay within the rounded caps: an
    // 88 x 12 bar gets one 80 x 4 at (4, 2).
    bar.Fill(RoundRect(float(h) / 3, 2, float(w) - float(h) * 2 / 3, float(h) / 3, float(h) / 6),
             Solid(Rgba{1, 1, 1, 0.45f}));
    return bar;
}

Canvas BarTrough(int w, int h)
{
    Canvas trough(w, h);
    Shape pill = RoundRect(0, 0, float(w), float(h), float(h) / 2);
    trough.Fill(pill, Solid(Darker(Palette::kCaramel, 0.35f)));
    trough.Fill(Grow(pill, -2), VerticalGradient(0, Darker(Palette::kCream, 0.35f), float(h), Palette::kCream));
    return trough;
}

Canvas Sparkle(int size, const Rgba& color)
{
    Canvas sparkle(size, size);
    float c = float(size) / 2;
    Mask glow = Mask::Of(Circle(c, c, c * 0.35f), size, size);
    glow.Blur(c * 0.3f);
    sparkle.Fill(glow, Solid(color), 0.8f);
    // The gradient reaches zero alpha at radius c, just past the star's tips at 0.95 c, so the
    // points fade out instead of ending hard.
    sparkle.Fill(Star(c, c, c * 0.95f, c * 0.12f, 4, 0), RadialGradient(c, c, c, Palette::kWhite, WithAlpha(color, 0)));
    return sparkle;
}

Canvas Glow(int size, const Rgba& color)
{
    Canvas glow(size, size);
    float c = float(size) / 2;
    glow.Fill(Circle(c, c, c), RadialGradient(c, c, c, color, WithAlpha(color, 0)));
    return glow;
}

Canvas Lettering(const std::wstring& text, int w, int h, int pixelHeight, const Rgba& top, const Rgba& bottom)
{
    // The rim grows with the letters but is at least 2 pixels wide: height 64 gives 5, height 20
    // gives 2.
    BannerStyle style{top, bottom, Darker(bottom, 0.6f), std::max(2, pixelHeight / 12), 0.6f};
    Canvas banner = Banner(text, pixelHeight, style);
    Canvas picture(w, h);
    picture.Draw(banner, (w - banner.Width()) / 2, (h - banner.Height()) / 2);
    return picture;
}

// A double-headed arrow of w x h pointing along its longer side.
Canvas HintArrow(int w, int h, const Rgba& fill)
{
    Canvas arrow(w, h);
    const bool across = w >= h;
    const float len = float(across ? w : h), thick = float(across ? h : w);
    // Two heads together are as long as the arrow is thick, which is at most its length, so they
    // cannot overlap.
    const float head = thick * 0.5f, half = thick / 2;
    auto point = [&](float along, float side) { return across ? std::array{along, side} : std::array{side, along}; };
    std::vector<float> outline;
    // For 64 x 30 the heads spread from 2 to 28 across and the shaft from 9.6 to 20.4. The 2
    // pixels kept free at the sides take the grown ink rim.
    for (const auto& p : {point(0, half), point(head, 2), point(head, half - thick * 0.18f),
                          point(len - head, half - thick * 0.18f), point(len - head, 2), point(len, half),
                          point(len - head, thick - 2), point(len - head, half + thick * 0.18f),
                          point(head, half + thick * 0.18f), point(head, thick - 2)}) {
        outline.push_back(p[0]);
        outline.push_back(p[1]);
    }
    arrow.Fill(Grow(Polygon(outline), 2), Solid(Palette::kInk));
    arrow.Fill(Polygon(outline), Solid(fill));
    return arrow;
}

} // namespace Mivo::ContentGen
