#pragma once
// The game's fixed set of 121 resource ids: the fonts and images of the resource manifest
// ("properties\resources.xml") that the code and the layout and data files name.
//
// Each id has a name, which is also its id in the manifest, and one program-wide pointer
// (in namespace `Res`, under the id's own name) that looks at the loaded object once the
// id's manifest group has been extracted: `Res::IMAGE_GO` is the picture of `IMAGE_GO`. The
// ids fall into the manifest's four groups "Init" (fonts and custom cursors), "TitleScreen",
// "Bonuses" and "Game"; one `Extract...Resources` call per group copies the loaded objects
// out of the resource manager. The manager keeps owning them; the pointers stay valid while
// it holds them and are never cleared.
//
// Threads: "Init" and "TitleScreen" are extracted on the main thread, "Bonuses" and "Game"
// on the loading thread before any screen reads them; the name lookup may be called from
// either once the first call has returned.

#include <string>

namespace Mivo {

class Font;
class Image;
class ResourceManager;

// The ids by group, in id order. X(name) for each. The group "Init" holds the six fonts
// and the four cursor pictures.
#define MIVO_RESOURCE_IDS_FONTS(X)                                                                                     \
    X(FONT_DEFAULT) X(FONT_DEFAULT_SMALL) X(FONT_DEFAULT_BIG) X(FONT_NUMBERS) X(FONT_SCORES) X(FONT_SCORES_DONE)
#define MIVO_RESOURCE_IDS_CURSORS(X)                                                                                   \
    X(IMAGE_CUSTOM_POINTER) X(IMAGE_CUSTOM_HAND) X(IMAGE_CUSTOM_DRAGGING) X(IMAGE_CUSTOM_TEXT)
#define MIVO_RESOURCE_IDS_TITLESCREEN(X) X(IMAGE_TITLE_BACK) X(IMAGE_TITLE_PROGRESS)
#define MIVO_RESOURCE_IDS_BONUSES(X)                                                                                   \
    X(IMAGE_BONUS_RECOLOR) X(IMAGE_BONUS_HINT) X(IMAGE_BONUS_X2) X(IMAGE_BONUS_TIMER) X(IMAGE_BONUS_PEPPER)            \
    X(IMAGE_BONUS_KNIFE) X(IMAGE_BONUS_KNIFE_CURSOR) X(IMAGE_BONUS_SHUFFLE) X(IMAGE_BONUS_BREAKLINE)                   \
    X(IMAGE_BONUS_BREAKLINECURV) X(IMAGE_BONUS_BREAKLINECURH) X(IMAGE_BUBBLE) X(IMAGE_SHUFFLE_RINGS)                   \
    X(IMAGE_BONUSLINE) X(IMAGE_MENUTEXT) X(IMAGE_BREAD) X(IMAGE_BONUS_BREAKLINE2) X(IMAGE_RECOLORARROWS)               \
    X(IMAGE_BONUS_PEPPER_GOLD)
#define MIVO_RESOURCE_IDS_GAME(X)                                                                                      \
    X(IMAGE_CHECKBOX) X(IMAGE_DIALOG_BOX) X(IMAGE_DIALOG_BUTTON) X(IMAGE_SLIDER_TRACK) X(IMAGE_SLIDER_THUMB)           \
    X(IMAGE_DIALOG_USER) X(IMAGE_HELP) X(IMAGE_DEEP0) X(IMAGE_DEEP1) X(IMAGE_DEEP2) X(IMAGE_WHITECELL) X(IMAGE_TIP)    \
    X(IMAGE_TIP_ARROW) X(IMAGE_LINE) X(IMAGE_GLOW) X(IMAGE_RANK) X(IMAGE_BUY) X(IMAGE_INROOM) X(IMAGE_SPARKLE)         \
    X(IMAGE_RANK_DUST) X(IMAGE_PROGRESSBARSTUFF) X(IMAGE_PROGRESSBARFOOD) X(IMAGE_PROGRESSBARDRINK)                    \
    X(IMAGE_PROGRESSBARBACK) X(IMAGE_PROGRESSBARRATING) X(IMAGE_PROGRESSBARRATINGBACK) X(IMAGE_SMALLRANK)              \
    X(IMAGE_SHOPBUTTON) X(IMAGE_POSTTUMB) X(IMAGE_POSTTUMBDISABLED) X(IMAGE_POSTBACK) X(IMAGE_PUZZLE_BACK)             \
    X(IMAGE_MAIN_BACK) X(IMAGE_BUTTON_PLAY) X(IMAGE_TIMER) X(IMAGE_TIMER_ARROW) X(IMAGE_TIMER_CIRCLE)                  \
    X(IMAGE_BUTTON_EXIT) X(IMAGE_BUTTON_MENU) X(IMAGE_MAIN_PLASHKA) X(IMAGE_MAIN_PLASHKATOP) X(IMAGE_ICON_ITEMS)       \
    X(IMAGE_ICON_ITEMSBIG) X(IMAGE_ICON_POSTCARD) X(IMAGE_ICON_MONEY) X(IMAGE_LIGHTNING) X(IMAGE_OUTBOX1)              \
    X(IMAGE_INBOX1) X(IMAGE_OUTBOX2) X(IMAGE_INBOX2) X(IMAGE_OUTBOX3) X(IMAGE_INBOX3) X(IMAGE_MENUBACK)                \
    X(IMAGE_POSTCARD_SHADOW) X(IMAGE_MENU) X(IMAGE_SHOP1) X(IMAGE_SHOP2) X(IMAGE_SHOP3) X(IMAGE_MENU_BUTTON)           \
    X(IMAGE_RATING_BLICK) X(IMAGE_CHAIN) X(IMAGE_CHAIN1) X(IMAGE_CHAIN2) X(IMAGE_CELLBLINK) X(IMAGE_PARTICLES)         \
    X(IMAGE_FIREWORK) X(IMAGE_MAP_BACK) X(IMAGE_RESTGLOW1) X(IMAGE_RESTGLOW2) X(IMAGE_RESTGLOW3)                       \
    X(IMAGE_MAP_RANK_STARS) X(IMAGE_HINT_VERT) X(IMAGE_HINT_HORZ) X(IMAGE_SHOPPREV_BUTTON) X(IMAGE_SHOPNEXT_BUTTON)    \
    X(IMAGE_COMBO1_1) X(IMAGE_COMBO1_2) X(IMAGE_COMBO2_1) X(IMAGE_COMBO2_2) X(IMAGE_REWARD_BACK)                       \
    X(IMAGE_SECRETPART_TEXT) X(IMAGE_GO) X(IMAGE_NO_MORE_MOVES) X(IMAGE_TIME_IS_OVER) X(IMAGE_LEVEL_COMPLETE)          \
    X(IMAGE_PAUSED) X(IMAGE_PLAY_SHINE) X(IMAGE_MONEY_PLACE) X(IMAGE_LEVEL_COMPLETE_DIALOG)                            \
    X(IMAGE_REWARD_HINT_WINDOW)

// Every id in id order: FONT(name) for the fonts, IMAGE(name) for the pictures.
#define MIVO_RESOURCE_IDS_BY_KIND(FONT, IMAGE)                                                                         \
    MIVO_RESOURCE_IDS_FONTS(FONT) MIVO_RESOURCE_IDS_CURSORS(IMAGE) MIVO_RESOURCE_IDS_TITLESCREEN(IMAGE)                \
        MIVO_RESOURCE_IDS_BONUSES(IMAGE) MIVO_RESOURCE_IDS_GAME(IMAGE)
#define MIVO_RESOURCE_IDS(X) MIVO_RESOURCE_IDS_BY_KIND(X, X)

#define MIVO_RESOURCE_ENUMERATOR(name) name,
enum ResourceId {
    MIVO_RESOURCE_IDS(MIVO_RESOURCE_ENUMERATOR) RESOURCE_ID_MAX // 121: no such id
};
#undef MIVO_RESOURCE_ENUMERATOR

// The loaded objects, null until their group was extracted.
namespace Res {
#define MIVO_RESOURCE_FONT_POINTER(name) extern Font* name;
#define MIVO_RESOURCE_IMAGE_POINTER(name) extern Image* name;
MIVO_RESOURCE_IDS_BY_KIND(MIVO_RESOURCE_FONT_POINTER, MIVO_RESOURCE_IMAGE_POINTER)
#undef MIVO_RESOURCE_FONT_POINTER
#undef MIVO_RESOURCE_IMAGE_POINTER
} // namespace Res

// The object of an id: `font` for a font id, `image` for an image id; both null before the
// id's group was extracted and for a value outside 0..120.
struct ResourceObject {
    Font* font = nullptr;
    Image* image = nullptr;
};

// The name of an id 0..120; "" for any other value.
std::string GetResourceName(int id);
// The id of exactly this name (case counts), or RESOURCE_ID_MAX.
int GetResourceIdByName(const std::string& name);
// The loaded object of an id.
ResourceObject GetResourceById(int id);

// Sets every pointer back to null, for a process that makes the application more than
// once (tests): the objects go with each application's resource manager.
void ClearResourcePointers();

// Fill the pointers of one group from the loaded resources of `manager`, in byte order of
// the names. The first resource the manager cannot give ends the call with false (its error
// text names it); pointers set before it keep their objects, the rest stay as they were.
bool ExtractInitResources(ResourceManager* manager);
bool ExtractTitleScreenResources(ResourceManager* manager);
bool ExtractBonusesResources(ResourceManager* manager);
bool ExtractGameResources(ResourceManager* manager);

} // namespace Mivo
