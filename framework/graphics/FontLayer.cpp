/*
 * Stores and copies glyph data in two sparse levels: a layer holds pages of characters, and a
 * character holds pages of kerning values. In both, the high byte of a 16-bit code picks the page
 * and the low byte the entry. Lookups never allocate; only GetOrCreateChar and SetKerning make
 * pages.
 */
#include "framework/graphics/FontLayer.h"

#include <algorithm>

namespace Mivo {

CharData::CharData(const CharData& other) { *this = other; }

CharData& CharData::operator=(const CharData& other)
{
    // Without this check the reset below would destroy the very kerning table that is to be
    // copied.
    if (this == &other)
        return *this;
    mImageRect = other.mImageRect;
    mOffsetX = other.mOffsetX;
    mOffsetY = other.mOffsetY;
    mWidth = other.mWidth;
    mOrder = other.mOrder;
    mKerning.reset();
    if (other.mKerning) {
        mKerning = std::make_unique<std::array<std::unique_ptr<KerningPage>, 256>>();
        for (size_t i = 0; i < 256; ++i)
            if ((*other.mKerning)[i])
                (*mKerning)[i] = std::make_unique<KerningPage>(*(*other.mKerning)[i]);
    }
    return *this;
}

int CharData::GetKerning(unsigned next) const
{
    if (!mKerning || next >= 65536)
        return 0;
    const auto& page = (*mKerning)[next >> 8];
    return page ? (*page)[next & 0xFF] : 0;
}

// Codes past 16 bits are ignored. Values outside -128..127 wrap: 200 is stored as 0xC8 and read
// back as -56.
void CharData::SetKerning(unsigned next, int value)
{
    if (next >= 65536)
        return;
    if (!mKerning)
        mKerning = std::make_unique<std::array<std::unique_ptr<KerningPage>, 256>>();
    auto& page = (*mKerning)[next >> 8];
    if (!page)
        page = std::make_unique<KerningPage>(KerningPage{});
    (*page)[next & 0xFF] = static_cast<int8_t>(static_cast<uint8_t>(value & 0xFF));
}

// The pages are duplicated, but the owner and picture pointers are shared with the source.
FontLayer::FontLayer(const FontLayer& other)
    : mFontData(other.mFontData), mRequiredTags(other.mRequiredTags), mExcludedTags(other.mExcludedTags),
      mImage(other.mImage), mDrawMode(other.mDrawMode), mOffsetX(other.mOffsetX), mOffsetY(other.mOffsetY),
      mSpacing(other.mSpacing), mMinPointSize(other.mMinPointSize), mMaxPointSize(other.mMaxPointSize),
      mPointSize(other.mPointSize), mAscent(other.mAscent), mAscentPadding(other.mAscentPadding),
      mHeight(other.mHeight), mLineSpacingOffset(other.mLineSpacingOffset), mBaseOrder(other.mBaseOrder)
{
    std::copy(std::begin(other.mColorMult), std::end(other.mColorMult), mColorMult);
    std::copy(std::begin(other.mColorAdd), std::end(other.mColorAdd), mColorAdd);
    for (unsigned page = 0; page < kPageCount; ++page)
        if (other.mPages[page])
            mPages[page] = std::make_unique<CharPage>(*other.mPages[page]);
}

// A non-null result does not prove the glyph was set: storing one code creates default entries for
// its whole block of 256.
CharData* FontLayer::FindChar(unsigned code) const
{
    CharPage* page = GetPage(code >> 8);
    return page ? &(*page)[code & 0xFF] : nullptr;
}

CharData* FontLayer::GetOrCreateChar(unsigned code)
{
    if (code >= 65536)
        return nullptr;
    auto& page = mPages[code >> 8];
    if (!page)
        page = std::make_unique<CharPage>();
    return &(*page)[code & 0xFF];
}

// Untouched entries count as 0, and a negative offset lowers a glyph's share: height 20 at offset
// -3 gives 17.
int FontLayer::ComputeHeight() const
{
    int height = 0;
    for (const auto& page : mPages)
        if (page)
            for (const CharData& ch : *page)
                height = std::max(height, ch.mImageRect.mHeight + ch.mOffsetY);
    return height;
}

} // namespace Mivo
