/*
 * Keeps plain pointers in one vector that Add leaves sorted for drawing. Lookups compare pointers
 * or names in a linear search, and their -1 result is what the other methods test before erasing.
 */
#include "game/meta/RoomItemList.h"

#include "game/effects/Sprite.h"
#include "game/meta/ShopCatalogue.h"

#include <algorithm>

namespace Mivo {

bool RoomItemList::Add(const ShopItem* item)
{
    if (!item || IndexOf(item) >= 0)
        return false;
    // Clears the category before the new item goes in, so it can't drive itself out.
    if (item->replace) {
        std::erase_if(mItems, [item](const ShopItem* other) { return other->categoryIndex == item->categoryIndex; });
    }
    for (const std::string& name : item->deleteItems) {
        // Looked up afresh for each name, because an erase shifts the indexes behind it.
        int index = IndexOfName(name);
        if (index >= 0)
            mItems.erase(mItems.begin() + index);
    }
    mItems.push_back(item);
    SortByZOrder();
    return true;
}

void RoomItemList::Remove(const ShopItem* item, bool resort)
{
    int index = IndexOf(item);
    if (index < 0)
        return;
    mItems.erase(mItems.begin() + index);
    if (resort)
        SortByZOrder();
}

int RoomItemList::IndexOf(const ShopItem* item) const
{
    auto found = std::find(mItems.begin(), mItems.end(), item);
    return found == mItems.end() ? -1 : int(found - mItems.begin());
}

int RoomItemList::IndexOfName(const std::string& name) const
{
    auto found = std::find_if(mItems.begin(), mItems.end(), [&name](const ShopItem* item) { return item->name == name; });
    return found == mItems.end() ? -1 : int(found - mItems.begin());
}

void RoomItemList::Clear()
{
    // Swapping with an empty vector also gives back the memory, which clear() would keep.
    std::vector<const ShopItem*>().swap(mItems);
}

void RoomItemList::SortByZOrder()
{
    // Among items of equal ZOrder, the one added last is drawn on top.
    std::stable_sort(mItems.begin(), mItems.end(),
                     [](const ShopItem* a, const ShopItem* b) { return a->zOrder < b->zOrder; });
}

void RoomItemList::CollectNames(std::vector<std::string>& names) const
{
    names.clear();
    for (const ShopItem* item : mItems)
        names.push_back(item->name);
}

void RoomItemList::Draw(Graphics& g) const
{
    Sprite sprite;
    for (const ShopItem* item : mItems) {
        // Items whose picture is not loaded are skipped but stay in the list.
        if (!item->roomImage)
            continue;
        sprite.SetImagePtr(item->roomImage);
        for (const DrawPlacement& p : item->drawInfo) {
            sprite.mX = p.x;
            sprite.mY = p.y;
            sprite.mSourceRect = Rect(p.srcX, p.srcY, p.srcWidth, p.srcHeight);
            sprite.Draw(g, 255);
        }
    }
}

} // namespace Mivo
