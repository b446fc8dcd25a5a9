// Lettering from the system faces and icons from the colour emoji face.

#include "tools/contentgen/TextArt.h"

#include "platform/ColorGlyphFont.h"
#include "platform/SystemFont.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Mivo::ContentGen {

// The text is drawn white on opaque black, so a pixel's brightness is its coverage. The program
// ends with status 1 when no face can be created.
Mask TextMask(const std::wstring& text, int pixelHeight, bool bold, int pad)
{
    platform::SystemFontStyle style;
    style.bold = bold;
    auto font = platform::SystemFont::Create("SansSerif", pixelHeight, style);
    if (!font) {
        std::fprintf(stderr, "contentgen: no DejaVu face\n");
        std::exit(1);
    }
    int width = font->MeasureText(text) + 2 * pad, height = font->GetHeight() + 2 * pad;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0xFF000000u);
    platform::SystemFontTarget target{pixels.data(), width, height, width};
    font->DrawText(target, {0, 0, width, height}, pad, pad, text, 255, 255, 255);
    Mask mask(width, height);
    // Red stands for all three channels, which are equal for white on black; a byte of 51 becomes
    // a coverage of 0.2.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask.Ref(x, y) = float((pixels[size_t(y) * width + x] >> 16) & 0xFF) / 255.0f;
    return mask;
}

Canvas Banner(const std::wstring& text, int pixelHeight, const BannerStyle& style)
{
    // The margin leaves room for the rim to grow and for the shadow to be shifted and blurred
    // without being cut off at the picture's edge. An outline of 4 gives 12 pixels a side.
    const int pad = style.outlineWidth + 8;
    Mask letters = TextMask(text, pixelHeight, true, pad);
    Canvas canvas(letters.Width(), letters.Height());
    Mask rim = letters;
    if (style.outlineWidth > 0)
        rim.Grow(style.outlineWidth);
    // The layers go from back to front: shadow, rim, letters, highlight. The shadow is made from
    // the grown rim, so it follows the outline's width even when the outline's alpha is 0 and no
    // rim is painted.
    if (style.shadow > 0) {
        Mask shadow = rim.Shifted(2, 3);
        shadow.Blur(3);
        canvas.Fill(shadow, Solid(Rgba{0.15f, 0.07f, 0.03f, 1}), style.shadow);
    }
    if (style.outlineWidth > 0 && style.outline.a > 0)
        canvas.Fill(rim, Solid(style.outline));
    // The gradient starts a fifth of the pixel height below the padding. With a pad of 12 and a
    // height of 40 it runs from row 20 to row 52.
    float top = float(pad + pixelHeight / 5), bottom = float(pad + pixelHeight);
    canvas.Fill(letters, VerticalGradient(top, style.top, bottom, style.bottom));
    // A thin light line along the upper half of the letters.
    Mask highlight = letters;
    // Subtracting the letters moved down by 2 leaves only coverage that has less coverage two rows
    // above it, which is a line of up to two pixels along upper edges. The row test then drops
    // such edges in the lower half.
    Mask below = letters.Shifted(0, 2);
    for (int y = 0; y < highlight.Height(); ++y)
        for (int x = 0; x < highlight.Width(); ++x)
            highlight.Ref(x, y) = std::max(0.0f, highlight.At(x, y) - below.At(x, y)) *
                                  (y < pad + pixelHeight / 2 ? 1.0f : 0.0f);
    canvas.Fill(highlight, Solid(Rgba{1, 1, 1, 1}), 0.55f);
    return canvas;
}

Canvas EmojiIcon(char32_t codePoint, int size)
{
    // The face is opened on the first call and kept for all later ones.
    static std::unique_ptr<platform::ColorGlyphFont> face =
        platform::ColorGlyphFont::Open(platform::ColorGlyphFont::EmojiFontFile());
    if (!face) {
        std::fprintf(stderr, "contentgen: cannot open %s (fonts-noto-color-emoji)\n",
                     platform::ColorGlyphFont::EmojiFontFile().c_str());
        std::exit(1);
    }
    Canvas icon(size, size);
    platform::ColorGlyph glyph;
    if (!face->Render(codePoint, &glyph)) {
        std::fprintf(stderr, "contentgen: no emoji U+%X\n", unsigned(codePoint));
        std::exit(1);
    }
    // Each target pixel averages the premultiplied source pixels under it.
    const float scale = float(std::max(glyph.width, glyph.height)) / float(size);
    // The scale counts source pixels per target pixel and comes from the longer side, so the
    // shorter side is centred. A 128 x 64 glyph in a 32 pixel icon has scale 4, no offset across
    // and 8 rows free above and below.
    const float offsetX = (float(size) - float(glyph.width) / scale) / 2;
    const float offsetY = (float(size) - float(glyph.height) / scale) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float sx0 = (float(x) - offsetX) * scale, sy0 = (float(y) - offsetY) * scale;
            float r = 0, g = 0, b = 0, a = 0, area = 0;
            // Floor and ceil take in source pixels that are only partly covered, and the weights
            // measure the overlap. With scale 2.5 and no offset, target column 1 spans 2.5 to 5,
            // so source columns 2, 3 and 4 weigh 0.5, 1 and 1.
            for (int sy = int(std::floor(sy0)); sy < int(std::ceil(sy0 + scale)); ++sy) {
                for (int sx = int(std::floor(sx0)); sx < int(std::ceil(sx0 + scale)); ++sx) {
                    float wx = std::min(float(sx + 1), sx0 + scale) - std::max(float(sx), sx0);
                    float wy = std::min(float(sy + 1), sy0 + scale) - std::max(float(sy), sy0);
                    if (wx <= 0 || wy <= 0)
                        continue;
                    // The area is added before the bounds test, so parts outside the glyph count
                    // as transparent and its border fades instead of staying fully opaque.
                    area += wx * wy;
                    if (sx < 0 || sy < 0 || sx >= glyph.width || sy >= glyph.height)
                        continue;
                    uint32_t p = glyph.pixels[size_t(sy) * glyph.width + sx];
                    float pa = float(p >> 24) / 255.0f * wx * wy;
                    r += float((p >> 16) & 0xFF) / 255.0f * pa;
                    g += float((p >> 8) & 0xFF) / 255.0f * pa;
                    b += float(p & 0xFF) / 255.0f * pa;
                    a += pa;
                }
            }
            // Colour is divided by the summed alpha, but alpha by the whole area. A box half
            // opaque red and half clear gives full red at alpha 0.5, not dark red. The test also
            // avoids dividing by zero where nothing was covered.
            if (a > 0)
                icon.Set(x, y, Rgba{r / a, g / a, b / a, a / area});
        }
    }
    return icon;
}

} // namespace Mivo::ContentGen
