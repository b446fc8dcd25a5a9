#pragma once
// The furniture standing in a restaurant room, in drawing order (lowest ZOrder first), with
// the shop's placement rules: an item with Replace set drives the other items of its shop
// category out, and each name in an item's DeleteItems puts one item of that name out.
//
// The room screen and the restaurant view each own one and fill it from the profile's
// furniture of their restaurant. The items belong to the shop catalogue; the list only
// looks at them. It draws each item's room picture at every placement, and loads none: the
// owner has the catalogue load the pictures of the items in view. Main thread only.

#include <string>
#include <vector>

namespace Mivo {

class Graphics;
struct ShopItem;

class RoomItemList {
public:
    // Applies the placement rules, adds the item and sorts; false for null or an item
    // already in the list (nothing changes then).
    bool Add(const ShopItem* item);
    // Takes the item out when it is there, the others keeping their order; with `resort`
    // the list is sorted by ZOrder again.
    void Remove(const ShopItem* item, bool resort);
    // The item's index (by identity), or -1.
    int IndexOf(const ShopItem* item) const;
    // The index of the first item of exactly that name, or -1.
    int IndexOfName(const std::string& name) const;
    void Clear();
    // Stable sort by ZOrder, ascending: items of equal ZOrder keep their order.
    void SortByZOrder();
    // Replaces `names` by the items' names, in list order.
    void CollectNames(std::vector<std::string>& names) const;
    // Each item with a room picture, at each of its placements, in list order.
    void Draw(Graphics& g) const;

    int Count() const { return int(mItems.size()); }
    const ShopItem* At(int index) const { return mItems[size_t(index)]; }

private:
    std::vector<const ShopItem*> mItems;
};

} // namespace Mivo
