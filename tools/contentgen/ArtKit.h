#pragma once
// The look shared by every picture: one warm restaurant palette and the few styled parts
// (panels, glossy buttons, badges, bars, sparkles) that frames, icons and scenes are built
// from.

#include "tools/contentgen/Canvas.h"

#include <string>

namespace Mivo::ContentGen {

namespace Palette {
inline const Rgba kCream = Hex(0xFFF3DC);
inline const Rgba kButter = Hex(0xFFD77A);
inline const Rgba kTomato = Hex(0xE4573D);
inline const Rgba kCherry = Hex(0xB5323C);
inline const Rgba kCaramel = Hex(0xD98C3F);
inline const Rgba kChocolate = Hex(0x5B3424);
inline const Rgba kMint = Hex(0x7CCBA2);
inline const Rgba kTeal = Hex(0x2E8B83);
inline const Rgba kSky = Hex(0x9AD6EA);
inline const Rgba kGold = Hex(0xF6BE3B);
inline const Rgba kInk = Hex(0x4A2818);
inline const Rgba kLeaf = Hex(0x6AAE4B);
inline const Rgba kBerry = Hex(0x8E3B7A);
inline const Rgba kWhite = Hex(0xFFFFFF);
} // namespace Palette

// A rounded panel with a soft shadow below it, a border and a flat fill, covering
// (x, y, w, h). Flat insides keep it usable as a nine-part frame.
void Panel(Canvas& canvas, float x, float y, float w, float h, float radius, const Rgba& fill, const Rgba& border,
           float borderWidth);

// A glossy candy-like face over `shape` in `base`: darker rim, vertical shading and a light
// sheen on the upper half. `pressed` shades it as pushed in.
void GlossyFace(Canvas& canvas, const Shape& shape, const Rgba& base, bool pressed = false);

// A round badge of `size` in `base` with an emoji in the middle.
Canvas Badge(int size, const Rgba& base, char32_t emoji);

// A pill-shaped bar of w x h in `base` (the filling of a progress bar).
Canvas BarFill(int w, int h, const Rgba& base);
// The empty trough a bar runs in.
Canvas BarTrough(int w, int h);

// A soft four-pointed sparkle of `size` in `color` on transparency.
Canvas Sparkle(int size, const Rgba& color);
// A round soft glow of `size` in `color` on transparency.
Canvas Glow(int size, const Rgba& color);

// A double-headed arrow of w x h pointing along its longer side, in `fill` with an ink rim.
Canvas HintArrow(int w, int h, const Rgba& fill = Palette::kButter);

// Styled lettering on a transparent picture of exactly w x h, centred.
Canvas Lettering(const std::wstring& text, int w, int h, int pixelHeight, const Rgba& top, const Rgba& bottom);

} // namespace Mivo::ContentGen
