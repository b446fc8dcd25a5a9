#pragma once
// The item catalogue, read from "data/items.txt": the kinds of chip on the board, dishes,
// drinks and goods, each with its id, category, points per chip and pictures.
//
// One section per item, in the order of the section names compared without regard to case.
// Keys: "ID", "Type" (the `ItemCategory` its points go to), "Price" (points per chip in a
// run, default 3), "Cursor" (picture name), "Secret" (overlay picture of a chip hiding a
// secret part) and "AnimObj" (kept). Besides "Cursor" the pictures "Cursor" + "dust" (the
// pieces strip) and "Cursor" + "broke" are read. A picture that cannot be read stays empty.
//
// One process-wide catalogue, filled once on the loading thread before any screen shows
// chips, read-only afterwards. Pictures come from the application object's display and are
// owned here: the application clears the catalogue before it deletes its display.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class IniFile;
class Image;

struct ItemInfo {
    int32_t type = 0;
    std::string animObj;
    std::string cursor;
    std::unique_ptr<Image> picture;     // the chip; null when unreadable
    std::unique_ptr<Image> secretImage; // overlay of a chip hiding a secret part
    std::unique_ptr<Image> brokeImage;
    std::unique_ptr<Image> dustImage;
    int32_t price = 3;
    int32_t id = 0;

    ItemInfo();
    ~ItemInfo();
};

class ItemCatalog {
public:
    static ItemCatalog& Instance();

    // Replaces the catalogue with the file's items and returns their number; an unreadable
    // file returns 0 and leaves the catalogue as it was. Pictures load through the
    // application object; without one the records have no pictures.
    int Load(const std::string& path);
    int Load(IniFile& ini);
    // Frees every record and its pictures.
    void Clear();

    int Count() const { return int(mItems.size()); }
    const ItemInfo& At(int index) const { return *mItems[size_t(index)]; }
    // The first item in catalogue order with that id, or null.
    const ItemInfo* FindById(int id) const;

private:
    std::vector<std::unique_ptr<ItemInfo>> mItems;
};

} // namespace Mivo
