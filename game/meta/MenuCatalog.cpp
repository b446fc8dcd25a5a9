/*
 * Turns the sections of a menu data file into dishes held in one shared catalogue. The categories
 * are read before the entries, because each dish looks up its category by name while it is being
 * built. The pictures come in a separate step.
 */
#include "game/meta/MenuCatalog.h"

#include "game/meta/MetaInternal.h"
#include "game/shell/ResourceId.h"

namespace Mivo {

MenuCatalog& MenuCatalog::Instance()
{
    static MenuCatalog catalog;
    return catalog;
}

bool MenuCatalog::Load(const std::string& path)
{
    IniFile ini;
    if (!meta::ReadDataFile(ini, path, "Menu"))
        return false;
    Load(ini);
    return true;
}

void MenuCatalog::Load(IniFile& ini)
{
    ReadCategories(ini, true);
    ReadEntries(ini, [this](const std::string& name, const IniSection& section) {
        auto dish = std::make_unique<MenuEntry>();
        dish->name = name;
        section.GetString("Caption", "", dish->caption);
        section.GetString("ImageShop", "", dish->imageShop);
        section.GetString("Sound", "", dish->sound);
        std::string text;
        section.GetString("ShopRect", "", text);
        // `ScanInts` gives four numbers even for short text, so "10,20,64" makes a rectangle of
        // height 0.
        std::vector<int> rect = meta::ScanInts(text, 4);
        dish->shopRect = Rect(rect[0], rect[1], rect[2], rect[3]);
        dish->level = section.GetInt("Level", 0);
        dish->price = section.GetInt("Price", 0);
        dish->effect = section.GetInt("Effect", 0) == 0;
        dish->rank = section.GetInt("Rank", 0);
        dish->value = section.GetInt("Value", 0);
        section.GetString("Category", "", text);
        dish->categoryIndex = CategoryOf(text);
        return dish;
    });
}

void MenuCatalog::SetCellImages()
{
    // The pointer is copied into each dish, so a later change of `IMAGE_MENU` reaches the dishes
    // only through another call.
    for (const auto& dish : Entries())
        dish->image = Res::IMAGE_MENU;
}

} // namespace Mivo
