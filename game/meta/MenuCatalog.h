#pragma once
// The menu catalogue: the dishes a restaurant can put on its menu, read from "data/menu.1"
// to "data/menu.3" (the category and entry rules are `EntryCatalogue`'s; ids from 1000).
//
// Keys of a dish section (names ignore case): "Caption" (dictionary key of the shown name),
// "ImageShop", "ShopRect" ("x,y,w,h"), "Level", "Price", "Effect" (0 or missing: true),
// "Rank" (the restaurant), "Value" (bit mask of the menu columns the dish scores in),
// "Sound" and "Category" (a category name, case counts).
//
// One process-wide catalogue, filled on the loading thread; afterwards only the room screen
// changes a dish's slot, on the main thread.

#include "framework/graphics/Rect.h"
#include "game/meta/EntryCatalogue.h"

#include <cstdint>
#include <string>

namespace Mivo {

class Image;

struct MenuEntry {
    int32_t price = 0;
    int32_t level = 0;
    std::string name;
    std::string caption;
    int32_t categoryIndex = 0;
    std::string imageShop;
    Image* image = nullptr; // the menu picture, not owned; set by `SetCellImages`
    Rect shopRect;          // the part of `image` the menu cell shows
    bool effect = true;
    std::string sound;
    int32_t rank = 0;
    int32_t value = 0;
    int32_t slot = 0; // the dish's place in its menu row; set by the room
    int32_t id = 0;
};

class MenuCatalog : public EntryCatalogue<MenuEntry> {
public:
    static constexpr int32_t kFirstId = 1000;

    MenuCatalog() : EntryCatalogue(kFirstId) {}

    static MenuCatalog& Instance();

    // Adds the dishes of one file; false, with nothing changed, when it cannot be read.
    bool Load(const std::string& path);
    void Load(IniFile& ini);
    // Every dish's picture becomes the loaded `IMAGE_MENU` (null before its group loaded).
    void SetCellImages();
};

} // namespace Mivo
