// Parses the input as a data file and reads it as the stage list and as every catalogue of
// text the meta game loads, then asks each for what the game asks of it.

#include "game/meta/CommentCatalog.h"
#include "game/meta/ItemCatalog.h"
#include "game/meta/MenuCatalog.h"
#include "game/meta/PuzzleSetList.h"
#include "game/meta/RecipeCatalog.h"
#include "game/meta/SecretMapCatalogue.h"
#include "game/meta/ShopCatalogue.h"
#include "game/meta/StageList.h"
#include "game/shell/IniFile.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Mivo::IniFile ini;
    ini.Parse(reinterpret_cast<const char*>(data), size);

    Mivo::StageList stages;
    stages.Load(ini);
    for (int i = 0; i < stages.Count(); ++i) {
        const Mivo::StageInfo& stage = *stages.At(i);
        for (int board : {0, 1, 7, INT_MAX})
            stage.GetBoardNumber(board);
        for (float progress : {0.0f, 50.0f, 149.0f, 1e30f, -1e30f}) {
            stage.PickItemSet(progress);
            std::vector<std::string> names;
            stage.PickBonusSet(progress, names);
        }
    }
    stages.FindStageWithoutItems();

    Mivo::SecretMapCatalogue maps;
    maps.Load(ini);
    for (int index : {0, -1, INT_MAX})
        maps.Get(index);
    Mivo::PuzzleSetList puzzles;
    puzzles.Load(ini);
    puzzles.Get(-1);
    Mivo::CommentCatalog comments;
    comments.Load(ini);
    Mivo::RecipeCatalog recipes;
    recipes.Load(ini);
    // Without an application object the items read no pictures.
    Mivo::ItemCatalog items;
    for (int i = 0, count = items.Load(ini); i < count; ++i)
        items.FindById(i);

    // The shop and menu files add up: the same text read twice files its entries again.
    Mivo::ShopCatalogue shop;
    shop.Load(ini);
    shop.Load(ini);
    std::vector<std::string> names;
    for (const auto& item : shop.Entries()) {
        item->GetTotalPrice();
        names.push_back(item->name);
    }
    for (int restaurant : {0, 1, 2})
        shop.ComputeRoomValue(names, restaurant);
    Mivo::MenuCatalog menu;
    menu.Load(ini);
    menu.Load(ini);
    for (const auto& dish : menu.Entries())
        menu.FindByName(dish->name);
    return 0;
}
