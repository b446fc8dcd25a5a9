/*
 * Expands one list of resource ids into three things that must agree: a global pointer, a name and
 * a table slot for each id. The Extract functions fill the pointers of one id range from the
 * resource manager, and ClearResourcePointers sets them back to null. Lookups by id read the
 * pointer at the time of the call, so the result is null until its group has been extracted.
 */
#include "game/shell/ResourceId.h"

#include "framework/resources/ResourceManager.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace Mivo {

namespace Res {
#define MIVO_RESOURCE_FONT_POINTER(name) Font* name = nullptr;
#define MIVO_RESOURCE_IMAGE_POINTER(name) Image* name = nullptr;
MIVO_RESOURCE_IDS_BY_KIND(MIVO_RESOURCE_FONT_POINTER, MIVO_RESOURCE_IMAGE_POINTER)
#undef MIVO_RESOURCE_FONT_POINTER
#undef MIVO_RESOURCE_IMAGE_POINTER
} // namespace Res

namespace {

// Where each id's object goes: exactly one of the two is set.
struct PointerSlot {
    Font** font;
    Image** image;
};

#define MIVO_RESOURCE_NAME(name) #name,
const char* const kNames[RESOURCE_ID_MAX] = {MIVO_RESOURCE_IDS(MIVO_RESOURCE_NAME)};
#undef MIVO_RESOURCE_NAME

#define MIVO_RESOURCE_FONT_SLOT(name) {&Res::name, nullptr},
#define MIVO_RESOURCE_IMAGE_SLOT(name) {nullptr, &Res::name},
// Indexed by id like kNames, so both lists must run in the same order; otherwise an object would
// be stored under another's pointer.
const PointerSlot kSlots[RESOURCE_ID_MAX] = {
    MIVO_RESOURCE_IDS_BY_KIND(MIVO_RESOURCE_FONT_SLOT, MIVO_RESOURCE_IMAGE_SLOT)};
#undef MIVO_RESOURCE_FONT_SLOT
#undef MIVO_RESOURCE_IMAGE_SLOT

bool IsValidId(int id) { return id >= 0 && id < RESOURCE_ID_MAX; }

// Copies the objects of ids first..last out of `manager`, visiting them in byte order of
// their names, as the manifest's tools listed them.
bool ExtractGroup(ResourceManager* manager, int first, int last)
{
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    // IMAGE_BONUS_PEPPER_GOLD, for example, is fetched before IMAGE_BONUS_RECOLOR although its id
    // is higher.
    std::sort(ids.begin(), ids.end(), [](int a, int b) { return std::strcmp(kNames[a], kNames[b]) < 0; });
    // The first resource that throws ends the group: pointers set before it keep their new
    // objects, the others are left as they were.
    try {
        for (int id : ids) {
            const PointerSlot& slot = kSlots[id];
            if (slot.font)
                *slot.font = manager->RequireFont(kNames[id]);
            else
                *slot.image = manager->RequireImage(kNames[id]).GetImage();
        }
    } catch (const ResourceManagerException&) {
        return false;
    }
    return true;
}

} // namespace

// Only forgets the objects; nothing is freed here, and copies of a pointer held elsewhere keep
// their value.
void ClearResourcePointers()
{
#define MIVO_RESOURCE_CLEAR(name) Res::name = nullptr;
    MIVO_RESOURCE_IDS(MIVO_RESOURCE_CLEAR)
#undef MIVO_RESOURCE_CLEAR
}

std::string GetResourceName(int id) { return IsValidId(id) ? kNames[id] : ""; }

int GetResourceIdByName(const std::string& name)
{
    static const std::map<std::string, int> byName = [] {
        std::map<std::string, int> map;
        for (int id = 0; id < RESOURCE_ID_MAX; ++id)
            map.emplace(kNames[id], id);
        return map;
    }();
    auto found = byName.find(name);
    // RESOURCE_ID_MAX fails IsValidId, so passing it on to GetResourceById gives an empty object.
    return found == byName.end() ? RESOURCE_ID_MAX : found->second;
}

ResourceObject GetResourceById(int id)
{
    if (!IsValidId(id))
        return {};
    const PointerSlot& slot = kSlots[id];
    return slot.font ? ResourceObject{*slot.font, nullptr} : ResourceObject{nullptr, *slot.image};
}

// Groups are named by their first and last id, both included; an id added between them joins the
// group.
bool ExtractInitResources(ResourceManager* manager) { return ExtractGroup(manager, FONT_DEFAULT, IMAGE_CUSTOM_TEXT); }

bool ExtractTitleScreenResources(ResourceManager* manager)
{
    return ExtractGroup(manager, IMAGE_TITLE_BACK, IMAGE_TITLE_PROGRESS);
}

bool ExtractBonusesResources(ResourceManager* manager)
{
    return ExtractGroup(manager, IMAGE_BONUS_RECOLOR, IMAGE_BONUS_PEPPER_GOLD);
}

bool ExtractGameResources(ResourceManager* manager)
{
    return ExtractGroup(manager, IMAGE_CHECKBOX, IMAGE_REWARD_HINT_WINDOW);
}

} // namespace Mivo
