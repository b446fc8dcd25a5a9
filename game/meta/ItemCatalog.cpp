/*
 * Reads item records and their pictures from an ini file into one process-wide list, in section
 * order. The path overload parses the file and hands over to the ini overload, which empties the
 * list before filling it, so pointers from FindById do not outlive a reload.
 */
#include "game/meta/ItemCatalog.h"

#include "framework/app/MivoAppBase.h"
#include "framework/images/Image.h"
#include "game/meta/MetaInternal.h"
#include "game/shell/IniFile.h"

#include <algorithm>

namespace Mivo {
namespace {

std::unique_ptr<Image> LoadPicture(const std::string& name)
{
    // An empty name means the item has no such picture and is not logged; a name that fails to
    // load is.
    if (name.empty() || !gMivoAppBase)
        return nullptr;
    std::unique_ptr<Image> picture(gMivoAppBase->GetImage(name));
    if (!picture)
        meta::Log("Items: no picture \"" + name + "\"");
    return picture;
}

std::unique_ptr<ItemInfo> ReadItem(const IniSection& section)
{
    auto item = std::make_unique<ItemInfo>();
    std::string secret;
    section.GetString("AnimObj", "", item->animObj);
    section.GetString("Cursor", "", item->cursor);
    section.GetString("Secret", "", secret);
    item->type = section.GetInt("Type", 0);
    item->id = section.GetInt("ID", 0);
    item->picture = LoadPicture(item->cursor);
    // Without this check an item with no cursor would ask for pictures called "dust" and "broke".
    if (!item->cursor.empty()) {
        item->dustImage = LoadPicture(item->cursor + "dust");
        item->brokeImage = LoadPicture(item->cursor + "broke");
    }
    item->secretImage = LoadPicture(secret);
    item->price = section.GetInt("Price", 3);
    return item;
}

} // namespace

// Defined here, where Image is a complete type, as the unique_ptr members need to delete their
// pictures.
ItemInfo::ItemInfo() = default;
ItemInfo::~ItemInfo() = default;

ItemCatalog& ItemCatalog::Instance()
{
    static ItemCatalog catalog;
    return catalog;
}

int ItemCatalog::Load(const std::string& path)
{
    IniFile ini;
    if (!meta::ReadDataFile(ini, path, "Items"))
        return 0;
    return Load(ini);
}

int ItemCatalog::Load(IniFile& ini)
{
    Clear();
    for (auto it = ini.FirstSection(); it != ini.EndSection(); it = IniFile::NextSection(it))
        mItems.push_back(ReadItem(IniFile::SectionOf(it)));
    return Count();
}

void ItemCatalog::Clear()
{
    mItems.clear();
}

const ItemInfo* ItemCatalog::FindById(int id) const
{
    auto found = std::find_if(mItems.begin(), mItems.end(), [id](const auto& item) { return item->id == id; });
    return found == mItems.end() ? nullptr : found->get();
}

} // namespace Mivo
