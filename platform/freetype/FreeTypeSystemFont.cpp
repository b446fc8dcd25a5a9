// System fonts on FreeType with the DejaVu faces, found through fontconfig.
//
// [X] face names mapped to DejaVu Sans / Sans Mono, bold and oblique cuts, wherever
//     fontconfig finds them (a missing cut falls back to the nearest one installed)
// [X] ascent and height from the face's size metrics, advances from hinted glyphs
// [X] anti-aliased drawing into 32-bit pixels with a clip rectangle; underline
// [ ] kerning (the text the program measures is laid out without it)
// [ ] line breaks: a text is one line

#include "platform/SystemFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// Where a face lives: its file and its index within the file (collections hold several).
struct FaceLocation {
    std::string file;
    int index = 0;
};

// Asks fontconfig for the installed face closest to the family in the style; an empty file
// when fontconfig has no face at all.
FaceLocation FindFace(const char* family, SystemFontStyle style)
{
    // fontconfig keeps its configuration and caches for the whole process; they are handed
    // back at exit, after the last font was looked up.
    static const bool released = std::atexit(FcFini) == 0;
    (void)released;
    FaceLocation found;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return found;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, style.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, style.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            found.file = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
                found.index = index;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

bool NameHas(const std::string& lowerName, const char* part) { return lowerName.find(part) != std::string::npos; }

bool IsMonospacedName(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return NameHas(name, "courier") || NameHas(name, "console") || NameHas(name, "mono") ||
           NameHas(name, "fixed");
}

// Entries per character, made on first use: characters below 256 in a flat table, the rest in
// a map that is only looked up, so its order never matters.
template <typename Entry>
class CharTable {
public:
    // The character's entry, and whether it was made just now.
    std::pair<Entry&, bool> Find(wchar_t ch)
    {
        const auto code = static_cast<unsigned>(ch);
        if (code < kFlat) {
            const bool added = !mMade[code];
            mMade[code] = true;
            return {mFlat[code], added};
        }
        auto [it, added] = mOthers.try_emplace(ch);
        return {it->second, added};
    }

private:
    static constexpr unsigned kFlat = 256;
    std::array<Entry, kFlat> mFlat{};
    std::array<bool, kFlat> mMade{};
    std::unordered_map<wchar_t, Entry> mOthers;
};

// 26.6 fixed point to whole pixels, rounding up so that no ink is cut off.
int CeilPixels(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

class FreeTypeSystemFont final : public SystemFont {
public:
    FreeTypeSystemFont(FT_Library library, FT_Face face, std::string faceName, int pixelHeight, SystemFontStyle style)
        : mLibrary(library), mFace(face), mFaceName(std::move(faceName)), mPixelHeight(pixelHeight), mStyle(style)
    {
        mAscent = CeilPixels(face->size->metrics.ascender);
        mHeight = mAscent + CeilPixels(-face->size->metrics.descender);
    }
    ~FreeTypeSystemFont() override
    {
        FT_Done_Face(mFace);
        FT_Done_FreeType(mLibrary);
    }

    int GetAscent() const override { return mAscent; }
    int GetHeight() const override { return mHeight; }
    int GetPixelHeight() const override { return mPixelHeight; }
    const std::string& GetFaceName() const override { return mFaceName; }
    SystemFontStyle GetStyle() const override { return mStyle; }

    int MeasureText(const std::wstring& text) override
    {
        int width = 0;
        for (wchar_t ch : text)
            width += Advance(ch);
        return width;
    }

    void DrawText(const SystemFontTarget& target, const SystemFontClip& clip, int x, int top, const std::wstring& text,
                  uint8_t red, uint8_t green, uint8_t blue) override
    {
        SystemFontClip box = ClipToTarget(target, clip);
        if (box.left >= box.right || box.top >= box.bottom)
            return;
        uint32_t colour = uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
        int baseline = top + mAscent;
        int pen = x;
        for (wchar_t ch : text) {
            const RenderedGlyph& glyph = Rendered(ch);
            if (!glyph.loaded)
                continue;
            BlendCoverage(target, box, pen + glyph.left, baseline - glyph.top, glyph, colour);
            pen += glyph.advance;
        }
        if (mStyle.underline)
            DrawUnderline(target, box, x, pen, baseline, colour);
    }

private:
    // A glyph's coverage as FreeType rendered it (one byte a pixel, rows `width` apart, then
    // the zero bytes a row blend may read past the end), where it sits against the pen and
    // how far it moves the pen. Kept per font, so each glyph goes
    // through FreeType once; the colour is applied when the coverage is blended.
    struct RenderedGlyph {
        bool loaded = false;
        int left = 0, top = 0;
        int width = 0, rows = 0;
        int advance = 0;
        std::vector<unsigned char> coverage;
    };

    // The hinted advance of a character, 0 when its glyph does not load; asked of FreeType once.
    int Advance(wchar_t ch)
    {
        auto [advance, added] = mAdvances.Find(ch);
        if (added)
            advance = LoadGlyph(ch, FT_LOAD_DEFAULT) ? static_cast<int>(mFace->glyph->advance.x >> 6) : 0;
        return advance;
    }

    const RenderedGlyph& Rendered(wchar_t ch)
    {
        auto [glyph, added] = mRendered.Find(ch);
        if (!added || !LoadGlyph(ch, FT_LOAD_RENDER))
            return glyph;
        const FT_GlyphSlot slot = mFace->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.loaded = true;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        glyph.advance = static_cast<int>(slot->advance.x >> 6);
        glyph.coverage.resize(size_t(glyph.width) * size_t(glyph.rows) + kCoverageReadSlack);
        for (int y = 0; y < glyph.rows; ++y)
            std::copy_n(bitmap.buffer + y * bitmap.pitch, glyph.width, glyph.coverage.begin() + y * glyph.width);
        return glyph;
    }

    bool LoadGlyph(wchar_t ch, FT_Int32 flags)
    {
        FT_UInt index = FT_Get_Char_Index(mFace, static_cast<FT_ULong>(ch));
        return FT_Load_Glyph(mFace, index, flags) == 0;
    }

    static SystemFontClip ClipToTarget(const SystemFontTarget& target, const SystemFontClip& clip)
    {
        return {std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, target.width),
                std::min(clip.bottom, target.height)};
    }

    static void BlendPixel(uint32_t* pixel, uint32_t colour, unsigned coverage)
    {
        uint32_t dst = *pixel;
        uint32_t result = dst & 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
            int d = (dst >> shift) & 0xFF;
            int s = (colour >> shift) & 0xFF;
            result |= uint32_t(d + (s - d) * int(coverage) / 255) << shift;
        }
        *pixel = result;
    }

    static void BlendCoverage(const SystemFontTarget& target, const SystemFontClip& box, int left, int top,
                              const RenderedGlyph& glyph, uint32_t colour)
    {
        int y0 = std::max(top, box.top), y1 = std::min(top + glyph.rows, box.bottom);
        int x0 = std::max(left, box.left), x1 = std::min(left + glyph.width, box.right);
        if (target.blend) {
            if (x0 < x1 && y0 < y1)
                target.blend(target.pixels + ptrdiff_t(y0) * target.pitch + x0, target.pitch,
                             glyph.coverage.data() + ptrdiff_t(y0 - top) * glyph.width + (x0 - left), glyph.width,
                             x1 - x0, y1 - y0, colour);
            return;
        }
        for (int y = y0; y < y1; ++y) {
            const unsigned char* src = glyph.coverage.data() + size_t(y - top) * size_t(glyph.width);
            uint32_t* row = target.pixels + static_cast<size_t>(y) * target.pitch;
            for (int px = x0; px < x1; ++px)
                if (const unsigned char coverage = src[px - left]; coverage != 0)
                    BlendPixel(row + px, colour, coverage);
        }
    }

    void DrawUnderline(const SystemFontTarget& target, const SystemFontClip& box, int from, int to, int baseline,
                       uint32_t colour)
    {
        int thickness = std::max(1, CeilPixels(FT_MulFix(mFace->underline_thickness, mFace->size->metrics.y_scale)));
        int y = baseline - static_cast<int>(FT_MulFix(mFace->underline_position, mFace->size->metrics.y_scale) >> 6);
        for (int row = std::max(y, box.top); row < std::min(y + thickness, box.bottom); ++row)
            for (int px = std::max(from, box.left); px < std::min(to, box.right); ++px)
                BlendPixel(target.pixels + static_cast<size_t>(row) * target.pitch + px, colour, 255);
    }

    FT_Library mLibrary;
    FT_Face mFace;
    std::string mFaceName;
    int mPixelHeight;
    SystemFontStyle mStyle;
    int mAscent = 0;
    int mHeight = 0;
    // Filled as characters are first measured and drawn.
    CharTable<int> mAdvances;
    CharTable<RenderedGlyph> mRendered;
};

// Every face name maps to one of two DejaVu families, so text looks the same on every
// machine whatever fonts it has besides.
FaceLocation LocateFace(const std::string& faceName, SystemFontStyle style)
{
    return FindFace(IsMonospacedName(faceName) ? "DejaVu Sans Mono" : "DejaVu Sans", style);
}

} // namespace

std::string SystemFont::FaceFile(const std::string& faceName, SystemFontStyle style)
{
    return LocateFace(faceName, style).file;
}

std::unique_ptr<SystemFont> SystemFont::Create(const std::string& faceName, int pixelHeight, SystemFontStyle style)
{
    if (pixelHeight <= 0)
        return nullptr;
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0)
        return nullptr;
    const FaceLocation location = LocateFace(faceName, style);
    FT_Face face;
    if (location.file.empty() || FT_New_Face(library, location.file.c_str(), location.index, &face) != 0) {
        FT_Done_FreeType(library);
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return nullptr;
    }
    return std::make_unique<FreeTypeSystemFont>(library, face, faceName, pixelHeight, style);
}

} // namespace platform
