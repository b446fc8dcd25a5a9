#pragma once
// The shop catalogue: the furniture the restaurants' rooms can be fitted with, read from
// "data/shop.1" to "data/shop.3" (the category and entry rules are `EntryCatalogue`'s; ids
// from 0), with the rating a set of furniture gives its room.
//
// Keys of a furniture section (names ignore case): "Caption", "ImageShop" (an `IMAGE_` name
// of the resource ids), "ShopRect" ("x,y,w,h"), "Level", "Price" (per placement), "ZOrder"
// (drawing order, lowest first), "Removable" (1: can be taken out again), "Replace" (1 or
// missing: drives the other items of its category out of the room), "Weight" and
// "RestIndex" (its share of the room value, for which room variant), "DeleteItems" (names
// put out of the room by this one, ','-separated), "Effect" (placement effect: 0 a rating
// star, 1 particles per effect rectangle), "EffectRects" ("x,y,w,h;..." relative to the
// first placement), "Rank" (the restaurant), "Scores", "ShopIndex" (order in the shop
// strip), "Sound", "ImageRoom" (room picture below "images/shop/"), "Category" and
// "DrawInfo" ("x,y,srcX,srcY,srcW,srcH;...": where the room picture is drawn).
//
// Room pictures are loaded only for the furniture in view (`LoadRoomImages`,
// `ReleaseRoomImages`) through a `RoomPictureStore`, by default the application's resource
// manager. One process-wide catalogue, filled on the loading thread; afterwards only the
// room pictures change, on the main thread.

#include "framework/graphics/Rect.h"
#include "game/meta/EntryCatalogue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class Image;
class ResourceManager;

// One place where a piece of furniture is drawn: its top-left on the screen and the part of
// the room picture drawn there.
struct DrawPlacement {
    float x = 0;
    float y = 0;
    int32_t srcX = 0;
    int32_t srcY = 0;
    int32_t srcWidth = 0;
    int32_t srcHeight = 0;
};

struct ShopItem {
    int32_t price = 0;
    int32_t placementCount = 0;
    int32_t level = 0;
    bool removable = false;
    int32_t zOrder = 0;
    std::string name;
    std::string caption;
    bool replace = true;
    std::vector<std::string> deleteItems;
    int32_t shopIndex = 0;
    int32_t categoryIndex = 0;
    std::string imageShop;
    Image* shopImage = nullptr; // not owned; set by `ResolveImageIds`
    Rect shopRect;
    Image* roomImage = nullptr; // not owned; while the item is in view
    std::string imageRoom;
    std::vector<DrawPlacement> drawInfo;
    int32_t effect = 0;
    std::vector<Rect> effectRects; // on the screen
    std::string sound;
    int32_t rank = 0;
    int32_t scores = 0;
    int32_t id = 0;
    float weight = 0;
    int32_t restIndex = 0;

    // What buying the item costs: its price for each placement, at least once. Held at
    // int's maximum.
    int GetTotalPrice() const;
};

// Where the room pictures come from: pictures registered by path and loaded on request.
class RoomPictureStore {
public:
    virtual ~RoomPictureStore() = default;
    virtual bool HasImage(const std::string& path) = 0;
    // Makes the path known, with resource flags ("a8r8g8b8", "noalpha"); loads nothing.
    virtual void RegisterImage(const std::string& path, const std::string& flags) = 0;
    // The picture, loaded on first request; null when it cannot be read.
    virtual Image* FindImage(const std::string& path) = 0;
    // Frees the loaded picture; the path stays known.
    virtual void DeleteImage(const std::string& path) = 0;
};

class ShopCatalogue : public EntryCatalogue<ShopItem> {
public:
    static constexpr const char* kRoomPictureFolder = "images/shop/";

    ShopCatalogue() : EntryCatalogue(0) {}

    static ShopCatalogue& Instance();

    // Adds the furniture of one file; false, with nothing changed, when it cannot be read.
    bool Load(const std::string& path);
    void Load(IniFile& ini);
    // Every item's shop picture becomes the loaded resource its imageShop names; a name
    // that is no resource id leaves it null.
    void ResolveImageIds();

    // The store of the room pictures (not owned; null: the application's resource manager).
    void SetPictureStore(RoomPictureStore* store) { mStore = store; }
    // Loads the room pictures of the items named (each name found in any category) that
    // have none yet. A picture is registered first when the store does not know it, with
    // "a8r8g8b8", plus " noalpha" for an item of ZOrder 0 (a back wall).
    void LoadRoomImages(const std::vector<std::string>& names);
    // Frees the room pictures of every item not named.
    void ReleaseRoomImages(const std::vector<std::string>& names);

    // The room value of the named furniture in `restaurant`: of the items found there, those
    // of the same room variant (RestIndex) as the first "wall" among them count with their
    // Weight; a name given twice counts twice.
    float ComputeRoomValue(const std::vector<std::string>& names, int restaurant) const;

private:
    RoomPictureStore* Store();

    RoomPictureStore* mStore = nullptr;
    // The store over the application's resource manager, remade when that manager changes.
    std::unique_ptr<RoomPictureStore> mDefaultStore;
    ResourceManager* mDefaultManager = nullptr;
};

} // namespace Mivo
