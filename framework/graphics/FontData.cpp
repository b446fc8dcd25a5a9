#include "framework/graphics/FontData.h"

#include "framework/common/Paths.h"
#include "framework/common/Strings.h"
#include "framework/graphics/FontHost.h"
#include "framework/images/Image.h"
#include "platform/Debug.h"
#include "platform/File.h"
#include "platform/FileSystem.h"

#include <climits>
#include <cstdio>

namespace Mivo {

FontData::FontData()
{
    for (int i = 0; i < 256; ++i)
        mCharMap[i] = static_cast<uint8_t>(i);
}

FontData::~FontData() = default;

bool FontData::Load(FontHost* host, const std::string& fontDescFileName)
{
    if (mInitialized)
        return false;
    mApp = host ? host : FontHost::GetDefault();
    mCurrentLine.clear();
    mFontErrorHeader = "Font Descriptor Error in " + fontDescFileName + "\r\n";
    mSourceFile = fontDescFileName;
    mInitialized = LoadDescriptionFile(fontDescFileName);
    return true;
}

bool FontData::Error(const std::wstring& message)
{
    DescParserW::Error(message);
    if (!mApp)
        return false;
    // The report grows with its parts: a long command is shown whole, never cut off.
    std::string report = mFontErrorHeader + WStringToString(message);
    if (!mCurrentLine.empty())
        report += " on Line " + std::to_string(mCurrentLineNum) + ":\r\n\r\n" + WStringToString(mCurrentLine);
    mApp->FatalErrorPopup(report);
    return false;
}

bool FontData::GetLayerParam(const DataElement& param, FontLayer** layer)
{
    *layer = nullptr;
    if (param.mIsList)
        return false;
    auto found = mFontLayerMap.find(StringToUpper(static_cast<const SingleDataElementW&>(param).mString));
    if (found == mFontLayerMap.end())
        return Error(L"Undefined Layer");
    *layer = found->second;
    return true;
}

// ---------------------------------------------------------------------------------------
// Legacy width files: "spaceWidth ascent" then pairs "character width", the glyphs lying
// side by side from the left edge of the picture in file order.

namespace {

void FoldLetterCase(FontData& data, const FontLayer::CharPage& page)
{
    for (int upper = 'A'; upper <= 'Z'; ++upper) {
        int lower = upper - 'A' + 'a';
        if (page[upper].mWidth == 0 && page[lower].mWidth != 0)
            data.mCharMap[upper] = static_cast<uint8_t>(lower);
    }
    for (int lower = 'a'; lower <= 'z'; ++lower) {
        int upper = lower - 'a' + 'A';
        if (page[lower].mWidth == 0 && page[upper].mWidth != 0)
            data.mCharMap[lower] = static_cast<uint8_t>(upper);
    }
}

// Reads the character entries into page 0. False on a negative width, which would make
// glyph rectangles run backwards through the picture, and on widths whose sum leaves the
// range of int.
bool ReadLegacyEntries(std::FILE* file, FontLayer::CharPage& page, int pictureHeight)
{
    int left = 0;
    while (!std::feof(file)) {
        char glyph[2] = {};
        int width = 0;
        int got = std::fscanf(file, "%1s%d", glyph, &width);
        if (got < 1)
            break;
        if (got < 2)
            width = 0;
        if (width < 0 || left > INT_MAX - width)
            return false;
        // The byte is read unsigned so that codes 128..255 index the page, not before it.
        CharData& ch = page[static_cast<unsigned char>(glyph[0])];
        ch.mImageRect = Rect(left, 0, width, pictureHeight);
        ch.mWidth = width;
        left += width;
    }
    return true;
}

} // namespace

bool FontData::LoadLegacyWidths(Image* image, const std::string& widthsFileName)
{
    if (mInitialized)
        return false;
    auto owned = std::make_unique<FontLayer>(this);
    FontLayer* layer = owned.get();
    mFontLayerList.push_back(std::move(owned));
    mFontLayerMap[L""] = layer;
    layer->mImage = image;
    layer->mHeight = image ? image->GetHeight() : 0;
    layer->mAscent = layer->mHeight;

    std::FILE* file = platform::OpenReadStream(widthsFileName, "r");
    if (!file)
        return false;
    mSourceFile = widthsFileName;

    layer->GetOrCreateChar(' ');
    FontLayer::CharPage& page = *layer->GetPage(0);
    int spaceWidth = 0;
    int ascent = layer->mAscent;
    int got = std::fscanf(file, "%d%d", &spaceWidth, &ascent);
    if (got >= 1)
        page[' '].mWidth = spaceWidth;
    if (got >= 2)
        layer->mAscent = ascent;
    bool ok = spaceWidth >= 0 && ReadLegacyEntries(file, page, layer->mHeight);
    std::fclose(file);
    if (!ok) {
        platform::DebugOutput("Font width file " + widthsFileName + " holds a negative or too large width\n");
        return false;
    }
    FoldLetterCase(*this, page);
    mInitialized = true;
    return true;
}

} // namespace Mivo
