/*
 * Reads furniture records from parsed files, keeps their room pictures loaded on demand and rates
 * a set of furniture. Categories and entries live in the base class; here each section is turned
 * into an item, with its strings scanned into rectangles and placements. Shop pictures are
 * resolved in a separate step after loading. Room pictures go through a store, either the one set
 * from outside or an adapter over the application's resource manager, and the items hold only
 * plain pointers to them. Loading and releasing both take a list of names to keep, so calling the
 * pair with the same list leaves just those items with pictures.
 */
#include "game/meta/ShopCatalogue.h"

#include "framework/app/MivoAppBase.h"
#include "framework/resources/ResourceManager.h"
#include "game/meta/MetaInternal.h"
#include "game/shell/ResourceId.h"

#include <algorithm>
#include <climits>

namespace Mivo {
namespace {

// The application's resource manager as the store of room pictures.
class ResourcePictures : public RoomPictureStore {
public:
    explicit ResourcePictures(ResourceManager& manager) : mManager(manager) {}

    bool HasImage(const std::string& path) override { return mManager.HasImage(path); }
    void RegisterImage(const std::string& path, const std::string& flags) override
    {
        mManager.RegisterImage(path, "", flags);
    }
    Image* FindImage(const std::string& path) override { return mManager.FindImage(path); }
    void DeleteImage(const std::string& path) override { mManager.DeleteImage(path); }

private:
    // A reference, so the adapter must not be used after its manager is gone; `Store` builds a new
    // adapter when the application's manager changes.
    ResourceManager& mManager;
};

Rect ScanRect(const std::string& text)
{
    // The indexing relies on `ScanInts` giving as many numbers as asked for, however short the
    // text is.
    std::vector<int> v = meta::ScanInts(text, 4);
    return Rect(v[0], v[1], v[2], v[3]);
}

std::vector<DrawPlacement> ScanPlacements(const std::string& text)
{
    std::vector<DrawPlacement> placements;
    for (const std::string& piece : meta::SplitPieces(text, ';')) {
        std::vector<int> v = meta::ScanInts(piece, 6);
        // The first two numbers are the screen position, the other four the part cut from the room
        // picture.
        placements.push_back({float(v[0]), float(v[1]), v[2], v[3], v[4], v[5]});
    }
    return placements;
}

// The effect rectangles as given, or the first placement's picture part for an item with an
// effect and none given; then moved from the first placement's position onto the screen.
// Without a placement there is nothing to take a rectangle from or to move by.
std::vector<Rect> ScanEffectRects(const std::string& text, const ShopItem& item)
{
    std::vector<Rect> rects;
    for (const std::string& piece : meta::SplitPieces(text, ';'))
        rects.push_back(ScanRect(piece));
    if (item.drawInfo.empty())
        return rects;
    const DrawPlacement& first = item.drawInfo.front();
    // A first placement of "100,50,0,0,64,32" with effect 1 and no rectangles gives (0,0,64,32),
    // which the loop below moves to (100,50,64,32).
    if (item.effect > 0 && rects.empty())
        rects.emplace_back(first.srcX, first.srcY, first.srcWidth, first.srcHeight);
    for (Rect& rect : rects) {
        // Only the position moves; width and height stay as read. The sum is formed in double
        // because the placement holds floats, then cut to an int.
        rect.mX = meta::TruncateToInt(double(rect.mX) + first.x);
        rect.mY = meta::TruncateToInt(double(rect.mY) + first.y);
    }
    return rects;
}

std::string PicturePath(const ShopItem& item)
{
    // Registering, finding and deleting must all use this same path, as the store knows a picture
    // by it alone.
    return ShopCatalogue::kRoomPictureFolder + item.imageRoom;
}

} // namespace

int ShopItem::GetTotalPrice() const
{
    // Widened before multiplying, so the product can't overflow an int: price 2000000000 with 2
    // placements makes 4000000000 and is held at 2147483647. An item without placements costs its
    // price once.
    long long total = (long long)price * std::max(placementCount, 1);
    return int(std::clamp<long long>(total, INT_MIN, INT_MAX));
}

ShopCatalogue& ShopCatalogue::Instance()
{
    static ShopCatalogue catalogue;
    return catalogue;
}

bool ShopCatalogue::Load(const std::string& path)
{
    IniFile ini;
    // The file is read into a local object first, so a failure leaves the furniture already loaded
    // untouched.
    if (!meta::ReadDataFile(ini, path, "Shop"))
        return false;
    Load(ini);
    return true;
}

void ShopCatalogue::Load(IniFile& ini)
{
    // Categories come first because the entry callback below turns each item's category name into
    // an index.
    ReadCategories(ini, false);
    ReadEntries(ini, [this](const std::string& name, const IniSection& section) {
        auto item = std::make_unique<ShopItem>();
        item->name = name;
        std::string text;
        section.GetString("Caption", "", item->caption);
        section.GetString("ImageShop", "", item->imageShop);
        section.GetString("ShopRect", "", text);
        item->shopRect = ScanRect(text);
        item->level = section.GetInt("Level", 0);
        item->price = section.GetInt("Price", 0);
        item->zOrder = section.GetInt("ZOrder", 0);
        // Only the value 1 switches these two flags on. A missing "Removable" reads as false and a
        // missing "Replace" as true.
        item->removable = section.GetInt("Removable", 0) == 1;
        item->replace = section.GetInt("Replace", 1) == 1;
        item->weight = section.GetFloat("Weight", 0);
        item->restIndex = section.GetInt("RestIndex", 0);
        section.GetString("DeleteItems", "", text);
        item->deleteItems = meta::SplitPieces(text, ',');
        item->effect = section.GetInt("Effect", 0);
        item->rank = section.GetInt("Rank", 0);
        item->scores = section.GetInt("Scores", 0);
        item->shopIndex = section.GetInt("ShopIndex", 0);
        section.GetString("Sound", "", item->sound);
        section.GetString("ImageRoom", "", item->imageRoom);
        section.GetString("Category", "", text);
        item->categoryIndex = CategoryOf(text);
        section.GetString("DrawInfo", "", text);
        item->drawInfo = ScanPlacements(text);
        item->placementCount = int32_t(item->drawInfo.size());
        section.GetString("EffectRects", "", text);
        // Has to follow "Effect" and "DrawInfo", since the rectangles are derived from the item's
        // effect and first placement.
        item->effectRects = ScanEffectRects(text, *item);
        return item;
    });
}

void ShopCatalogue::ResolveImageIds()
{
    // Runs over the entries present now, so items added by a later `Load` keep a null shop picture
    // until this is called again.
    for (const auto& item : Entries())
        item->shopImage = GetResourceById(GetResourceIdByName(item->imageShop)).image;
}

RoomPictureStore* ShopCatalogue::Store()
{
    // A store set from outside takes precedence over the application's manager.
    if (mStore)
        return mStore;
    if (!gMivoAppBase || !gMivoAppBase->mResourceManager)
        return nullptr;
    // The adapter is kept between calls and rebuilt only when the manager's address differs from
    // the one it was made for.
    if (!mDefaultStore || mDefaultManager != gMivoAppBase->mResourceManager) {
        mDefaultManager = gMivoAppBase->mResourceManager;
        mDefaultStore = std::make_unique<ResourcePictures>(*mDefaultManager);
    }
    return mDefaultStore.get();
}

void ShopCatalogue::LoadRoomImages(const std::vector<std::string>& names)
{
    RoomPictureStore* store = Store();
    if (!store)
        return;
    for (const CategoryMap& category : Categories()) {
        for (const auto& [name, item] : category) {
            // Items that already have a picture are passed over, so repeating the call with a
            // longer list loads only what was added.
            if (item->roomImage || !meta::ContainsName(names, name))
                continue;
            std::string path = PicturePath(*item);
            if (!store->HasImage(path))
                store->RegisterImage(path, item->zOrder == 0 ? "a8r8g8b8 noalpha" : "a8r8g8b8");
            // A failed load leaves the pointer null, so the next call with this name tries again.
            item->roomImage = store->FindImage(path);
            if (!item->roomImage)
                meta::Log("Shop: no room picture \"" + meta::Printable(path) + "\"");
        }
    }
}

void ShopCatalogue::ReleaseRoomImages(const std::vector<std::string>& names)
{
    RoomPictureStore* store = Store();
    for (const auto& item : Entries()) {
        if (!item->roomImage || meta::ContainsName(names, item->name))
            continue;
        if (store)
            store->DeleteImage(PicturePath(*item));
        // Cleared even without a store. The null also tells `LoadRoomImages` that the picture has
        // to be fetched again.
        item->roomImage = nullptr;
    }
}

float ShopCatalogue::ComputeRoomValue(const std::vector<std::string>& names, int restaurant) const
{
    std::vector<const ShopItem*> found;
    for (const std::string& name : names) {
        const ShopItem* item = FindByName(name);
        // Unknown names and furniture of other restaurants drop out here, so they can neither
        // choose the variant nor add weight.
        if (item && item->rank == restaurant)
            found.push_back(item);
    }
    // Without a "wall" category the first category takes its place.
    int wall = std::max(IndexOfCategory("wall"), 0);
    const CategoryMap* walls = size_t(wall) < Categories().size() ? &Categories()[size_t(wall)] : nullptr;
    int variant = 0;
    for (const ShopItem* item : found) {
        // The pointer is compared as well as the name, because the same name can stand in another
        // category as a different item.
        if (walls && walls->count(item->name) && walls->at(item->name) == item) {
            variant = item->restIndex;
            break;
        }
    }
    float value = 0;
    for (const ShopItem* item : found) {
        // With a wall of RestIndex 1 and weight 2, a table of RestIndex 1 and weight 3.5 and a
        // lamp of RestIndex 0 and weight 4, the value is 5.5. If no wall is found, variant 0 is
        // counted.
        if (item->restIndex == variant)
            value += item->weight;
    }
    return value;
}

} // namespace Mivo
