#pragma once
// One layer of a font description: a picture, the glyph of each character code in it, and
// the layer's metrics, colours, tags and drawing order. A layer keeps its characters in
// pages of 256 codes (page c / 256, index c % 256) that exist only once something was
// stored for one of their codes. Layers belong to their `FontData`; plain data, used by
// one thread at a time.

#include "framework/graphics/Rect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class FontData;
class Image;

// The data of one character code in one layer.
class CharData {
public:
    using KerningPage = std::array<int8_t, 256>;

    CharData() = default;
    CharData(const CharData& other);
    CharData& operator=(const CharData& other);
    virtual ~CharData() = default;

    // Kerning toward the following character `next`; 0 when none was set.
    int GetKerning(unsigned next) const;
    // Stores the low 8 bits of `value` as a signed offset toward `next` (below 65536).
    void SetKerning(unsigned next, int value);

    Rect mImageRect;   // where the glyph lies in the layer's picture
    int mOffsetX = 0;  // glyph corner relative to the pen ...
    int mOffsetY = 0;  // ... and to the baseline minus the layer's ascent
    int mWidth = 0;    // advance
    int mOrder = 0;    // drawing order relative to other glyphs

private:
    // Pages of following characters, made on the first pair that needs one. The table
    // itself is made lazily too: most characters have no kerning at all.
    std::unique_ptr<std::array<std::unique_ptr<KerningPage>, 256>> mKerning;
};

class FontLayer {
public:
    using CharPage = std::array<CharData, 256>;
    static constexpr unsigned kPageCount = 256;

    explicit FontLayer(FontData* owner) : mFontData(owner) {}
    // Deep copy of tags, scalars and every page with its kerning.
    FontLayer(const FontLayer& other);
    FontLayer& operator=(const FontLayer&) = delete;
    virtual ~FontLayer() = default;

    // The page of `code`'s block, or null when it does not exist.
    CharPage* GetPage(unsigned page) const { return page < kPageCount ? mPages[page].get() : nullptr; }
    // The character's data, or null when its page does not exist (or the code is past 16 bits).
    CharData* FindChar(unsigned code) const;
    // The character's data, creating its page when absent; null past 16 bits.
    CharData* GetOrCreateChar(unsigned code);
    // Largest (image rectangle height + offset y) over every character, at least 0.
    int ComputeHeight() const;

    FontData* mFontData;
    std::vector<std::wstring> mRequiredTags;
    std::vector<std::wstring> mExcludedTags;
    std::array<std::unique_ptr<CharPage>, kPageCount> mPages;
    int mColorMult[4] = {255, 255, 255, 255};
    int mColorAdd[4] = {0, 0, 0, 0};
    Image* mImage = nullptr;   // owned by the font data's picture table, or by its creator
    int mDrawMode = -1;        // -1 keeps the context's mode
    int mOffsetX = 0;
    int mOffsetY = 0;
    int mSpacing = 0;
    int mMinPointSize = -1;    // -1: no limit
    int mMaxPointSize = -1;
    int mPointSize = 0;        // 0: the glyphs do not scale with the point size
    int mAscent = 0;
    int mAscentPadding = 0;
    int mHeight = 0;
    int mLineSpacingOffset = 0;
    int mBaseOrder = 0;
};

} // namespace Mivo
