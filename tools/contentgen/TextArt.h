#pragma once
// Lettering and icons for pictures: text rendered from the DejaVu faces into coverage masks
// and styled as game banners, and colour emoji scaled into icons.

#include "tools/contentgen/Canvas.h"

#include <string>

namespace Mivo::ContentGen {

// The coverage of `text` in DejaVu Sans (bold when asked) at `pixelHeight`, with `pad`
// empty pixels on every side.
Mask TextMask(const std::wstring& text, int pixelHeight, bool bold, int pad);

// How a banner's letters look.
struct BannerStyle {
    Rgba top;             // fill at the top of the letters
    Rgba bottom;          // fill at the bottom
    Rgba outline;         // rim colour; no rim when its alpha is 0
    int outlineWidth = 0; // pixels
    float shadow = 0.5f;  // opacity of the soft drop shadow, 0 for none
};

// Styled lettering on a transparent picture just large enough for it.
Canvas Banner(const std::wstring& text, int pixelHeight, const BannerStyle& style);

// A colour emoji scaled to fit a `size` x `size` picture (area average), centred; a
// transparent picture when the face has no glyph for it.
Canvas EmojiIcon(char32_t codePoint, int size);

} // namespace Mivo::ContentGen
