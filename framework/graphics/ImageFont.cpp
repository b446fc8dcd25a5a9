/*
 * Builds the list of layers a bitmap font uses at its current size, scale and tags, and measures
 * text with them. The setters just clear `mActiveListValid`; the next measuring call goes through
 * `EnsureActiveLayers`, which picks the fitting layers again, computes the metrics and makes
 * rescaled pictures where needed. Widths come from the base layers' own numbers, scaled on the
 * fly, and not from the rescaled pictures. Where layers overlap, the widest one decides a
 * character's advance. The active layers point into the shared `FontData`, so the font holds a
 * reference to it for as long as it lives.
 */
#include "framework/graphics/ImageFont.h"

#include "framework/common/Strings.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/FontHost.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/MemoryImage.h"

#include <algorithm>

namespace Mivo {

// ---------------------------------------------------------------------------------------
// Active layers

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : mBaseFontLayer(other.mBaseFontLayer), mImage(other.mImage), mOwnImage(other.mOwnImage),
      mSizeFactor(other.mSizeFactor)
{
    for (size_t page = 0; page < mGlyphRects.size(); ++page)
        if (other.mGlyphRects[page])
            mGlyphRects[page] = std::make_unique<RectPage>(*other.mGlyphRects[page]);
    // Until here `mImage` still points at the other layer's own picture, which dies with that
    // layer, so an owned picture is copied and the pointer moved to the copy. A picture borrowed
    // from the base layer simply stays shared.
    if (other.mOwnImage && other.mOwnedImage) {
        FontHost* host = mBaseFontLayer->mFontData->GetHost();
        mOwnedImage = (host ? host : FontHost::GetDefault())->CopyImage(other.mOwnedImage.get());
        mImage = mOwnedImage.get();
    }
    // A copy that shares the picture shares its ink too: a font copied for every widget
    // of a window would otherwise scan the glyphs again for each.
    if (other.mInkKnown && other.mInkImage == mImage) {
        for (size_t page = 0; page < mInkRects.size(); ++page)
            if (other.mInkRects[page])
                mInkRects[page] = std::make_unique<RectPage>(*other.mInkRects[page]);
        mInkKnown = true;
        mInkImage = other.mInkImage;
        mInkChangeCount = other.mInkChangeCount;
    }
}

const Rect* ActiveFontLayer::FindRect(unsigned code) const
{
    // The high bits choose the page and the low 8 bits the entry: 0x0141 is entry 0x41 of page 1.
    unsigned page = code >> 8;
    if (page >= mGlyphRects.size() || !mGlyphRects[page])
        return nullptr;
    return &(*mGlyphRects[page])[code & 0xFF];
}

void ActiveFontLayer::UpdateInk()
{
    auto* picture = dynamic_cast<MemoryImage*>(mImage);
    // The ink is kept while both the picture and its change count match. For a picture that is not
    // a `MemoryImage` there is no count to compare, so the pointer alone decides.
    if (mInkKnown && mInkImage == mImage && (!picture || picture->mChangeCount == mInkChangeCount))
        return;
    mInkKnown = true;
    mInkImage = mImage;
    mInkChangeCount = picture ? picture->mChangeCount : 0;
    for (size_t page = 0; page < mGlyphRects.size(); ++page) {
        // Ink pages exist exactly where glyph pages do, which lets `FindInk` index them without a
        // check of its own.
        if (!mGlyphRects[page]) {
            mInkRects[page].reset();
            continue;
        }
        if (!mInkRects[page])
            mInkRects[page] = std::make_unique<RectPage>();
        const RectPage& glyphs = *mGlyphRects[page];
        RectPage& ink = *mInkRects[page];
        for (size_t i = 0; i < glyphs.size(); ++i)
            ink[i] = picture ? picture->CoveredBounds(glyphs[i]) : glyphs[i];
    }
}

const Rect& ActiveFontLayer::FindInk(unsigned code) const { return (*mInkRects[code >> 8])[code & 0xFF]; }

// ---------------------------------------------------------------------------------------
// Construction

ImageFont::ImageFont(FontHost* host, const std::string& fontDescFileName) : mFontData(new FontData)
{
    // This reference is the one the destructor gives back.
    mFontData->AddRef();
    mFontData->Load(host, fontDescFileName);
    mPointSize = mFontData->mDefaultPointSize;
    // During construction this virtual call runs `ImageFont`'s own version, never an override in a
    // derived class. If loading failed it returns at once and the list stays empty.
    PrepareActiveLayers();
    mActiveListValid = true;
}

ImageFont::ImageFont(Image* image, const std::string& widthsFileName) : mFontData(new FontData)
{
    mFontData->AddRef();
    mFontData->LoadLegacyWidths(image, widthsFileName);
    mPointSize = mFontData->mDefaultPointSize;
    PrepareActiveLayers();
    mActiveListValid = true;
}

// A stale layer list is not worth copying: the copy then starts with an empty one and, since the
// cleared flag is copied too, builds its own at first use.
ImageFont::ImageFont(const ImageFont& other)
    : Font(other), mFontData(other.mFontData), mPointSize(other.mPointSize), mTagVector(other.mTagVector),
      mActiveListValid(other.mActiveListValid),
      mActiveLayerList(other.mActiveListValid ? other.mActiveLayerList : std::vector<ActiveFontLayer>()),
      mScale(other.mScale)
{
    mFontData->AddRef();
}

ImageFont::~ImageFont()
{
    mActiveLayerList.clear();
    // A true result from `Release` leaves the deletion to this font; otherwise other fonts still
    // share the data.
    if (mFontData->Release())
        delete mFontData;
}

// The caller owns the returned font.
Font* ImageFont::Duplicate() { return new ImageFont(*this); }

bool ImageFont::IsLoaded() const { return mFontData && mFontData->IsLoaded(); }

// ---------------------------------------------------------------------------------------
// Size, scale and tags

void ImageFont::SetPointSize(int pointSize)
{
    mPointSize = pointSize;
    mActiveListValid = false;
}

int ImageFont::GetPointSize() { return mPointSize; }

void ImageFont::SetScale(double scale)
{
    mScale = scale;
    mActiveListValid = false;
}

int ImageFont::GetDefaultPointSize() { return mFontData->mDefaultPointSize; }

bool ImageFont::AddTag(const std::string& tag)
{
    if (HasTag(tag))
        return false;
    // `LayerWanted` compares tags exactly, so they are stored upper-cased. The check above keeps
    // each tag in the list once, which is why `RemoveTag` can stop after erasing one entry.
    mTagVector.push_back(StringToUpper(StringToWString(tag)));
    mActiveListValid = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag)
{
    auto found = std::find(mTagVector.begin(), mTagVector.end(), StringToUpper(StringToWString(tag)));
    if (found == mTagVector.end())
        return false;
    mTagVector.erase(found);
    mActiveListValid = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag)
{
    return std::find(mTagVector.begin(), mTagVector.end(), StringToUpper(StringToWString(tag))) != mTagVector.end();
}

std::wstring ImageFont::LookupDefine(const std::string& name)
{
    DataElement* value = mFontData->LookupDefine(StringToWString(name));
    return value ? DescParserW::FormatValue(*value) : std::wstring();
}

void ImageFont::EnsureActiveLayers()
{
    if (mActiveListValid)
        return;
    // `PrepareActiveLayers` does not set the flag itself, so whoever calls it directly, as the
    // constructors do, has to set it afterwards.
    PrepareActiveLayers();
    mActiveListValid = true;
}

// ---------------------------------------------------------------------------------------
// Choosing and preparing the active layers

bool ImageFont::LayerWanted(const FontLayer& layer) const
{
    // Both ends of the range count as inside, and a maximum of -1 means no upper limit: a layer
    // for 10 to 20 is used at 10 and at 20 but not at 21.
    if (mPointSize < layer.mMinPointSize)
        return false;
    if (layer.mMaxPointSize != -1 && mPointSize > layer.mMaxPointSize)
        return false;
    auto has = [this](const std::wstring& tag) {
        return std::find(mTagVector.begin(), mTagVector.end(), tag) != mTagVector.end();
    };
    // A layer with no required and no excluded tags passes both tests whatever tags the font has.
    if (!std::all_of(layer.mRequiredTags.begin(), layer.mRequiredTags.end(), has))
        return false;
    return std::none_of(layer.mExcludedTags.begin(), layer.mExcludedTags.end(), has);
}

void ImageFont::PrepareActiveLayers()
{
    if (!mFontData->IsLoaded())
        return;
    // Clearing also frees the rescaled pictures. The metrics restart from zero because
    // `ActivateLayer` merges each layer's values into them.
    mActiveLayerList.clear();
    mAscent = mAscentPadding = mHeight = mLineSpacingOffset = 0;
    for (const auto& layer : mFontData->mFontLayerList)
        if (LayerWanted(*layer))
            ActivateLayer(layer.get());
}

void ImageFont::ActivateLayer(FontLayer* layer)
{
    mActiveLayerList.emplace_back();
    ActiveFontLayer& active = mActiveLayerList.back();
    active.mBaseFontLayer = layer;
    active.mSizeFactor = layer->mPointSize != 0 ? mScale * mPointSize / layer->mPointSize : mScale;

    double f = layer->mPointSize != 0 ? mPointSize * mScale : mScale;
    double d = layer->mPointSize != 0 ? layer->mPointSize : 1.0;
    // Equality is tested on the sizes, not on the product below, which rounding can leave just
    // under 1, as with 49 * (1.0 / 49); truncation would then cost a pixel. An exact match also
    // lets the layer borrow the original picture.
    bool unscaled = mScale == 1.0 && (layer->mPointSize == 0 || layer->mPointSize == mPointSize);
    double factor = unscaled ? 1.0 : f * (1.0 / d);
    if (unscaled) {
        active.mImage = layer->mImage;
        for (unsigned page = 0; page < FontLayer::kPageCount; ++page) {
            if (!layer->mPages[page])
                continue;
            active.mGlyphRects[page] = std::make_unique<ActiveFontLayer::RectPage>();
            for (int i = 0; i < 256; ++i)
                (*active.mGlyphRects[page])[i] = (*layer->mPages[page])[i].mImageRect;
        }
    } else {
        RescaleLayer(active, factor);
    }

    auto scaled = [factor](int value) { return static_cast<int>(value * factor); };
    // The first layer sets padding and line spacing outright. Merged with the initial 0 instead,
    // paddings of 3 and 5 would give 0 rather than 3, and a negative line spacing would be lost.
    bool first = mActiveLayerList.size() == 1;
    mAscent = std::max(mAscent, scaled(layer->mAscent));
    mHeight = std::max(mHeight, scaled(layer->mHeight));
    int padding = scaled(layer->mAscentPadding);
    int lineSpacing = scaled(layer->mLineSpacingOffset);
    mAscentPadding = first ? padding : std::min(mAscentPadding, padding);
    mLineSpacingOffset = first ? lineSpacing : std::max(mLineSpacingOffset, lineSpacing);
}

// Packs the layer's glyphs, stretched by `factor`, side by side in one row of a new picture.
void ImageFont::RescaleLayer(ActiveFontLayer& active, double factor)
{
    FontLayer* layer = active.mBaseFontLayer;
    int totalWidth = 0, tallest = 0;
    for (unsigned page = 0; page < FontLayer::kPageCount; ++page) {
        if (!layer->mPages[page])
            continue;
        active.mGlyphRects[page] = std::make_unique<ActiveFontLayer::RectPage>();
        for (int i = 0; i < 256; ++i) {
            const Rect& source = (*layer->mPages[page])[i].mImageRect;
            // Sizes are truncated and the next glyph starts where this one ends: widths 7 and 9 at
            // factor 1.5 become 10 and 13, placed at x 0 and 10, for a total of 23. Glyphs without
            // width take no room.
            Rect packed(totalWidth, 0, static_cast<int>(source.mWidth * factor),
                        static_cast<int>(source.mHeight * factor));
            (*active.mGlyphRects[page])[i] = packed;
            totalWidth += packed.mWidth;
            tallest = std::max(tallest, packed.mHeight);
        }
    }

    FontHost* host = mFontData->GetHost() ? mFontData->GetHost() : FontHost::GetDefault();
    auto image = std::make_unique<MemoryImage>(host->GetImageRegistry());
    // The picture's size is known only after all glyphs are placed, hence the second pass for
    // drawing. A layer without a picture keeps its rectangles and gets a blank one.
    image->CreateBlank(totalWidth, tallest);
    if (layer->mImage) {
        Graphics g(image.get());
        for (unsigned page = 0; page < FontLayer::kPageCount; ++page) {
            if (!layer->mPages[page])
                continue;
            for (int i = 0; i < 256; ++i) {
                const Rect& packed = (*active.mGlyphRects[page])[i];
                if (packed.mWidth > 0 && packed.mHeight > 0)
                    g.DrawImage(layer->mImage, packed, (*layer->mPages[page])[i].mImageRect);
            }
        }
    }
    image->ConvertToPalette();
    active.mOwnImage = true;
    // Moving the `unique_ptr` does not move the image, so this raw pointer stays valid.
    active.mImage = image.get();
    active.mOwnedImage = std::move(image);
}

// ---------------------------------------------------------------------------------------
// Measuring

// A character's advance plus, after another character, the layer's spacing and the pair's
// kerning; each part is scaled and truncated on its own.
int ImageFont::ScaledAdvance(const FontLayer& layer, int width, int kerning, bool hasPrevious) const
{
    int extra = hasPrevious ? layer.mSpacing + kerning : 0;
    // With point size 12 drawn at 18, width 7 and spacing 1 give 10 + 1 = 11, not the 12 that
    // scaling their sum would give. A layer of point size 0 ignores the font's point size and
    // follows the scale alone.
    if (layer.mPointSize == 0)
        return static_cast<int>(width * mScale) + (hasPrevious ? static_cast<int>(extra * mScale) : 0);
    double m = mPointSize * mScale;
    return static_cast<int>(width * m / layer.mPointSize) +
           (hasPrevious ? static_cast<int>(extra * m / layer.mPointSize) : 0);
}

int ImageFont::ByteCharWidth(unsigned char ch) { return ByteCharWidthWithKerning(ch, 0); }

int ImageFont::ByteCharWidthWithKerning(unsigned char ch, unsigned char previous)
{
    EnsureActiveLayers();
    unsigned c = mFontData->mCharMap[ch];
    // Code 0 stands for "no previous character", also when the character map yields it, and then
    // neither spacing nor kerning is added.
    unsigned p = previous ? mFontData->mCharMap[previous] : 0;
    bool any = false;
    int widest = 0;
    for (const ActiveFontLayer& active : mActiveLayerList) {
        const FontLayer* layer = active.mBaseFontLayer;
        const FontLayer::CharPage* page = layer->GetPage(0);
        if (!page)
            continue;
        int kerning = p ? (*page)[p].GetKerning(c) : 0;
        int total = ScaledAdvance(*layer, (*page)[c].mWidth, kerning, p != 0);
        // The first total is taken as it is, since strong negative kerning can make it less than 0
        // and a comparison with the initial 0 would hide that.
        widest = any ? std::max(widest, total) : total;
        any = true;
    }
    return widest;
}

int ImageFont::CharWidthWithKerningUnicode(wchar_t ch, wchar_t previous)
{
    EnsureActiveLayers();
    auto map = [this](wchar_t code) {
        unsigned value = static_cast<unsigned>(code);
        // Codes below 256 go through the character map; higher ones are used unchanged.
        return value < 256 ? mFontData->mCharMap[value] : value;
    };
    unsigned c = map(ch);
    unsigned p = previous ? map(previous) : 0;
    bool any = false;
    int widest = 0;
    for (const ActiveFontLayer& active : mActiveLayerList) {
        const FontLayer* layer = active.mBaseFontLayer;
        const CharData* data = layer->FindChar(c);
        if (!data)
            continue;
        int kerning = 0;
        if (p) {
            const CharData* prev = layer->FindChar(p);
            // A layer that lacks the previous character has no say in this advance. If no layer is
            // left, the result is 0.
            if (!prev)
                continue;
            kerning = prev->GetKerning(c);
        }
        int total = ScaledAdvance(*layer, data->mWidth, kerning, p != 0);
        widest = any ? std::max(widest, total) : total;
        any = true;
    }
    return widest;
}

int ImageFont::CharWidthUnicode(wchar_t ch) { return CharWidthWithKerningUnicode(ch, 0); }

int ImageFont::StringWidth(const std::wstring& text)
{
    int width = 0;
    unsigned char previous = 0;
    for (wchar_t ch : text) {
        // Keeps the low 8 bits, as byte drawing does: 0x0141 is measured as 0x41.
        unsigned char byte = static_cast<unsigned char>(ch & 0xFF);
        width += ByteCharWidthWithKerning(byte, previous);
        previous = byte;
    }
    return width;
}

int ImageFont::StringWidthUnicode(const std::wstring& text)
{
    int width = 0;
    wchar_t previous = 0;
    for (wchar_t ch : text) {
        // Spacing and kerning are charged to the later character of a pair here, while drawing
        // adds them to the earlier one; either way the last character is followed by none.
        width += CharWidthWithKerningUnicode(ch, previous);
        previous = ch;
    }
    return width;
}

} // namespace Mivo
