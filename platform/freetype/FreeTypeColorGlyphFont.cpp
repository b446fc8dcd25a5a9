// Colour glyphs on FreeType: the face's embedded BGRA bitmaps loaded with FT_LOAD_COLOR.
//
// [X] faces with colour bitmap strikes (CBDT/sbix); the first strike is used
// [X] premultiplied BGRA turned into straight 0xAARRGGBB
// [ ] outline colour glyphs (COLR layers) and grey bitmaps: such a glyph is refused

#include "platform/ColorGlyphFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform {

namespace {

// A premultiplied channel back to straight colour, rounded.
uint32_t Unpremultiply(uint32_t channel, uint32_t alpha)
{
    uint32_t value = (channel * 255 + alpha / 2) / alpha;
    return value > 255 ? 255 : value;
}

class FreeTypeColorGlyphFont final : public ColorGlyphFont {
public:
    FreeTypeColorGlyphFont(FT_Library library, FT_Face face) : mLibrary(library), mFace(face) {}
    ~FreeTypeColorGlyphFont() override
    {
        FT_Done_Face(mFace);
        FT_Done_FreeType(mLibrary);
    }

    bool Render(char32_t codePoint, ColorGlyph* out) override
    {
        *out = ColorGlyph();
        FT_UInt index = FT_Get_Char_Index(mFace, static_cast<FT_ULong>(codePoint));
        if (index == 0 || FT_Load_Glyph(mFace, index, FT_LOAD_COLOR | FT_LOAD_RENDER) != 0)
            return false;
        const FT_Bitmap& bitmap = mFace->glyph->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA)
            return false;
        out->width = static_cast<int>(bitmap.width);
        out->height = static_cast<int>(bitmap.rows);
        out->pixels.resize(size_t(out->width) * size_t(out->height));
        for (int y = 0; y < out->height; ++y) {
            const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
            for (int x = 0; x < out->width; ++x) {
                const unsigned char* bgra = row + 4 * x;
                uint32_t alpha = bgra[3];
                uint32_t pixel = 0;
                if (alpha != 0)
                    pixel = alpha << 24 | Unpremultiply(bgra[2], alpha) << 16 | Unpremultiply(bgra[1], alpha) << 8 |
                            Unpremultiply(bgra[0], alpha);
                out->pixels[size_t(y) * size_t(out->width) + size_t(x)] = pixel;
            }
        }
        return true;
    }

private:
    FT_Library mLibrary;
    FT_Face mFace;
};

} // namespace

std::string ColorGlyphFont::EmojiFontFile() { return "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"; }

std::unique_ptr<ColorGlyphFont> ColorGlyphFont::Open(const std::string& fontFile)
{
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0)
        return nullptr;
    FT_Face face;
    if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        return nullptr;
    }
    if (!FT_HAS_COLOR(face) || face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0) {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return nullptr;
    }
    return std::make_unique<FreeTypeColorGlyphFont>(library, face);
}

} // namespace platform
