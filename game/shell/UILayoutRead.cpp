// Reading layout sections, and the image and font rules shared by layouts, styles and
// flying windows.
#include "framework/app/MivoAppBase.h"
#include "framework/common/Paths.h"
#include "framework/common/Strings.h"
#include "framework/graphics/ImageFont.h"
#include "framework/images/Image.h"
#include "game/shell/ContentMisses.h"
#include "game/shell/IniFile.h"
#include "game/shell/ResourceId.h"
#include "game/shell/UILayout.h"

#include <cstdio>

namespace Mivo {

namespace {

// The font of a style or list box whose "Font" names no resource.
const char* const kDefaultFontFile = "fonts\\_DefaultBold12";

// The picture of a resource name; null for any other name.
Image* ResourceImage(const std::string& name) { return GetResourceById(GetResourceIdByName(name)).image; }

} // namespace

std::string ReadString(const IniSection& section, const std::string& key)
{
    std::string value;
    section.GetString(key, "", value);
    return value;
}

int ReadIntStrict(const IniSection& section, const std::string& key, int def)
{
    int value = 0;
    if (!section.HasKey(key) || !StringToInt(ReadString(section, key), &value))
        return def;
    return value;
}

Rect ReadRect(const IniSection& section, const std::string& key)
{
    Rect rect;
    const std::string value = ReadString(section, key);
    if (!value.empty())
        std::sscanf(value.c_str(), "%d,%d,%d,%d", &rect.mX, &rect.mY, &rect.mWidth, &rect.mHeight);
    return rect;
}

void WriteRect(IniSection& section, const std::string& key, int x, int y, int width, int height)
{
    section.Set(key, FormatString("%d,%d,%d,%d", x, y, width, height));
}

bool LoadImageRef(LayoutImage& holder, const std::string& name, const std::string& fallback)
{
    holder.mImage = nullptr;
    holder.mOwned.reset();
    if (name.empty()) {
        if (!fallback.empty())
            holder.mImage = ResourceImage(fallback);
        return false;
    }
    // Data names pictures as the manifest does, often without extension; the image loader
    // finds the file by trying the picture extensions.
    const bool withoutExtension = GetFileName(name, true) == GetFileName(name);
    if (gMivoAppBase != nullptr && (withoutExtension || gMivoAppBase->FileExists(name))) {
        holder.mOwned.reset(gMivoAppBase->GetImage(name));
        if (holder.mOwned != nullptr) {
            holder.mImage = holder.mOwned.get();
            return true;
        }
    }
    holder.mImage = ResourceImage(name);
    if (holder.mImage == nullptr)
        NoteContentMiss("picture", name);
    return false;
}

LayoutFont GetLayoutFont(int fontId, const std::string& fileName)
{
    LayoutFont font;
    if (fontId >= 0 && fontId < RESOURCE_ID_MAX) {
        font.mFont = GetResourceById(fontId).font;
        return font;
    }
    font.mOwned = std::make_unique<ImageFont>(static_cast<FontHost*>(nullptr), fileName.empty() ? kDefaultFontFile : fileName);
    font.mFont = font.mOwned.get();
    return font;
}

} // namespace Mivo
