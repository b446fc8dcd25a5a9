// The shop and menu catalogues read from data-file text: categories, per-key rules, ids
// across files, placement effects, room value and the loading of room pictures.
#include "MetaTestSupport.h"

#include "framework/images/MemoryImage.h"
#include "game/meta/MenuCatalog.h"
#include "game/meta/ShopCatalogue.h"

#include <map>

namespace Mivo::test {
namespace {

void Parse(ShopCatalogue& shop, std::initializer_list<const char*> lines)
{
    IniFile ini;
    ParseIni(ini, CrLf(lines));
    shop.Load(ini);
}

void Parse(MenuCatalog& menu, std::initializer_list<const char*> lines)
{
    IniFile ini;
    ParseIni(ini, CrLf(lines));
    menu.Load(ini);
}

TEST(MenuCatalogTest, CategoriesComeInKeyOrderAndDishesTakeTheirKeys)
{
    MenuCatalog menu;
    Parse(menu, {"[Main]", "B=Soups", "A=Salads", "[Borscht]", "Category=Soups", "Price=40", "Rank=2", "Value=5",
                 "ShopRect=1,2", "Caption=DishBorscht", "Effect=1", "[Greek]", "Category=Salads", "[Odd]",
                 "Category=soups"});
    EXPECT_EQ(menu.IndexOfCategory("Salads"), 0);
    EXPECT_EQ(menu.IndexOfCategory("Soups"), 1);
    ASSERT_EQ(menu.CategoryCount(), 2);

    const MenuEntry* borscht = menu.FindByName("Borscht");
    ASSERT_NE(borscht, nullptr);
    EXPECT_EQ(borscht->categoryIndex, 1);
    EXPECT_EQ(borscht->price, 40);
    EXPECT_EQ(borscht->rank, 2);
    EXPECT_EQ(borscht->value, 5);
    EXPECT_EQ(borscht->caption, "DishBorscht");
    EXPECT_EQ(borscht->shopRect, Rect(1, 2, 0, 0));
    EXPECT_FALSE(borscht->effect);
    EXPECT_TRUE(menu.FindByName("Greek")->effect);
    // Category names are matched with their case: "soups" is no category.
    EXPECT_EQ(menu.FindByName("Odd")->categoryIndex, 0);
    // Sections go Borscht, Greek, Odd: ids in that order from 1000.
    EXPECT_EQ(borscht->id, 1000);
    EXPECT_EQ(menu.FindByName("Odd")->id, 1002);
}

TEST(MenuCatalogTest, DishEffectIsOnUnlessTheKeySaysOtherwise)
{
    MenuCatalog menu;
    Parse(menu, {"[Main]", "A=Soups", "[Missing]", "[Zero]", "Effect=0", "[One]", "Effect=1", "[Two]", "Effect=2"});
    const std::map<std::string, bool> expected = {{"Missing", true}, {"Zero", true}, {"One", false}, {"Two", false}};
    for (const auto& [name, effect] : expected)
        EXPECT_EQ(menu.FindByName(name)->effect, effect) << name;
}

TEST(ShopCatalogueTest, FlagsFollowTheirOwnDefaults)
{
    ShopCatalogue shop;
    Parse(shop, {"[Main]", "A=wall", "[Plain]", "[R0]", "Replace=0", "[R1]", "Replace=1", "[R2]", "Replace=2",
                 "[Rm1]", "Removable=1", "[Rm2]", "Removable=2"});
    struct Case {
        const char* name;
        bool replace;
        bool removable;
    };
    const Case cases[] = {{"Plain", true, false}, {"R0", false, false}, {"R1", true, false},
                          {"R2", false, false},   {"Rm1", true, true},  {"Rm2", true, false}};
    for (const Case& c : cases) {
        const ShopItem* item = shop.FindByName(c.name);
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->replace, c.replace) << c.name;
        EXPECT_EQ(item->removable, c.removable) << c.name;
    }
}

TEST(ShopCatalogueTest, PlacementsPricesAndEffectRectangles)
{
    ShopCatalogue shop;
    Parse(shop, {"[Main]", "A=wall", "B=table",
                 // effect 1 without rectangles: the first placement's picture part, on the screen
                 "[Lamp]", "Price=30", "Effect=1", "DrawInfo=100,200,0,0,64,32", "Category=table",
                 // rectangles given are moved by the first placement
                 "[Sofa]", "Price=25", "Effect=1", "DrawInfo=10, 20,0,0,5,5 ; 300,400,5,0,5,5;;",
                 "EffectRects=1,2,3,4;5,6,7,8", "DeleteItems= Lamp , ,Vase", "Category=table",
                 // effect 0 adds nothing; no placement: the price once, no rectangle to take
                 "[Star]", "Price=12", "Effect=0", "DrawInfo=1,1,0,0,9,9", "[Ghost]", "Price=7", "Effect=1"});

    const ShopItem* lamp = shop.FindByName("Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->placementCount, 1);
    EXPECT_EQ(lamp->GetTotalPrice(), 30);
    ASSERT_EQ(lamp->effectRects.size(), 1u);
    EXPECT_EQ(lamp->effectRects[0], Rect(100, 200, 64, 32));
    EXPECT_EQ(lamp->categoryIndex, 1);

    const ShopItem* sofa = shop.FindByName("Sofa");
    ASSERT_EQ(sofa->placementCount, 2);
    EXPECT_EQ(sofa->GetTotalPrice(), 50);
    EXPECT_EQ(sofa->drawInfo[1].x, 300.0f);
    EXPECT_EQ(sofa->drawInfo[1].srcX, 5);
    ASSERT_EQ(sofa->effectRects.size(), 2u);
    EXPECT_EQ(sofa->effectRects[0], Rect(11, 22, 3, 4));
    EXPECT_EQ(sofa->effectRects[1], Rect(15, 26, 7, 8));
    EXPECT_EQ(sofa->deleteItems, (std::vector<std::string>{"Lamp", "Vase"}));

    EXPECT_TRUE(shop.FindByName("Star")->effectRects.empty());
    const ShopItem* ghost = shop.FindByName("Ghost");
    EXPECT_EQ(ghost->GetTotalPrice(), 7);
    EXPECT_TRUE(ghost->effectRects.empty());
}

TEST(ShopCatalogueTest, IdsRunOnAcrossFilesAndSameNamesReplaceOnlyInTheMap)
{
    ShopCatalogue shop;
    Parse(shop, {"[Main]", "A=wall", "B=table", "[W]", "Category=wall", "Price=1", "[T]", "Category=table"});
    // A later file with one category: its table goes to category 0 with the walls, and the
    // second "W" takes the first one's place in the map; both stay owned.
    Parse(shop, {"[Main]", "A=wall", "[W]", "Category=wall", "Price=2", "[T2]", "Category=table"});
    ASSERT_EQ(shop.CategoryCount(), 1);
    ASSERT_EQ(shop.Entries().size(), 4u);
    EXPECT_EQ(shop.FindByName("W")->price, 2);
    EXPECT_EQ(shop.FindByName("W")->id, 3);
    EXPECT_EQ(shop.FindByName("T2")->categoryIndex, 0);
    EXPECT_EQ(shop.FindByName("T2")->id, 2);
    // T lost its map with the second file.
    EXPECT_EQ(shop.FindByName("T"), nullptr);
    EXPECT_EQ(shop.NextId(), 4);

    // An empty "Main" drops every category; what follows still finds category 0.
    Parse(shop, {"[Main]", "[Late]"});
    ASSERT_EQ(shop.CategoryCount(), 1);
    EXPECT_EQ(shop.FindByName("Late")->id, 4);
    // A shop file without "Main" keeps the categories; a menu file without one as well.
    Parse(shop, {"[Later]"});
    EXPECT_EQ(shop.CategoryCount(), 1);

    MenuCatalog menu;
    Parse(menu, {"[Main]", "A=Soups", "B=Salads", "[D]"});
    Parse(menu, {"[E]"});
    EXPECT_EQ(menu.CategoryCount(), 2);
    EXPECT_EQ(menu.FindByName("E")->id, 1001);
}

class ShopFileTest : public MetaTest {};

TEST_F(ShopFileTest, AnUnreadableFileChangesNothing)
{
    WriteFile("shop.1", CrLf({"[Main]", "A=wall", "[W]"}));
    ShopCatalogue shop;
    ASSERT_TRUE(shop.Load(PathOf("shop.1")));
    EXPECT_FALSE(shop.Load(PathOf("shop.9")));
    EXPECT_EQ(shop.Entries().size(), 1u);
    EXPECT_EQ(shop.NextId(), 1);
    MenuCatalog menu;
    EXPECT_FALSE(menu.Load(PathOf("menu.9")));
    EXPECT_EQ(menu.NextId(), 1000);
}

TEST(ShopCatalogueTest, RoomValueCountsTheFirstWallsVariant)
{
    ShopCatalogue shop;
    Parse(shop, {"[Main]", "A=table", "B=wall",
                 "[w1]", "Category=wall", "RestIndex=2", "Weight=0.5", "[w2]", "Category=wall", "RestIndex=3",
                 "Weight=0.25", "[t2]", "Category=table", "RestIndex=2", "Weight=0.125", "[t3]", "Category=table",
                 "RestIndex=3", "Weight=1", "[far]", "Category=wall", "RestIndex=2", "Weight=4", "Rank=1"});
    EXPECT_FLOAT_EQ(shop.ComputeRoomValue({"t3", "w1", "w2", "t2"}, 0), 0.625f);
    EXPECT_FLOAT_EQ(shop.ComputeRoomValue({"w2", "w1", "t3"}, 0), 1.25f);
    // A name given twice counts twice; unknown names and other restaurants count nothing.
    EXPECT_FLOAT_EQ(shop.ComputeRoomValue({"far", "w1", "t2", "t2", "nothing"}, 0), 0.75f);
    // Without a wall the variant is 0.
    EXPECT_FLOAT_EQ(shop.ComputeRoomValue({"t2", "t3"}, 0), 0.0f);
    EXPECT_FLOAT_EQ(shop.ComputeRoomValue({"far"}, 1), 4.0f);
}

// Records what the catalogue asks of the room pictures.
class RecordingStore : public RoomPictureStore {
public:
    bool HasImage(const std::string& path) override { return mFlags.count(path) > 0; }
    void RegisterImage(const std::string& path, const std::string& flags) override { mFlags[path] = flags; }
    Image* FindImage(const std::string& path) override
    {
        ++mLoads[path];
        return mMissing == path ? nullptr : &mPicture;
    }
    void DeleteImage(const std::string& path) override { ++mDeletes[path]; }

    std::map<std::string, std::string> mFlags;
    std::map<std::string, int> mLoads;
    std::map<std::string, int> mDeletes;
    std::string mMissing;
    MemoryImage mPicture;
};

TEST(ShopCatalogueTest, RoomPicturesLoadForTheNamedItemsOnly)
{
    ShopCatalogue shop;
    Parse(shop, {"[Main]", "A=wall", "[Back]", "ImageRoom=back.png", "ZOrder=0", "[Chair]", "ImageRoom=chair.png",
                 "ZOrder=5", "[Lost]", "ImageRoom=lost.png", "ZOrder=5"});
    RecordingStore store;
    store.mMissing = "images/shop/lost.png";
    shop.SetPictureStore(&store);

    shop.LoadRoomImages({"Back", "Chair", "Lost"});
    EXPECT_EQ(store.mFlags["images/shop/back.png"], "a8r8g8b8 noalpha");
    EXPECT_EQ(store.mFlags["images/shop/chair.png"], "a8r8g8b8");
    EXPECT_EQ(shop.FindByName("Chair")->roomImage, &store.mPicture);
    EXPECT_EQ(shop.FindByName("Lost")->roomImage, nullptr);

    // Loaded pictures are not asked for again; the missing one is.
    shop.LoadRoomImages({"Back", "Chair", "Lost"});
    EXPECT_EQ(store.mLoads["images/shop/chair.png"], 1);
    EXPECT_EQ(store.mLoads["images/shop/lost.png"], 2);

    shop.ReleaseRoomImages({"Back"});
    EXPECT_EQ(store.mDeletes["images/shop/chair.png"], 1);
    EXPECT_EQ(store.mDeletes.count("images/shop/back.png"), 0u);
    EXPECT_EQ(store.mDeletes.count("images/shop/lost.png"), 0u);
    EXPECT_EQ(shop.FindByName("Chair")->roomImage, nullptr);
    EXPECT_EQ(shop.FindByName("Back")->roomImage, &store.mPicture);
    // Registered once: a second load finds the path known.
    shop.LoadRoomImages({"Chair"});
    EXPECT_EQ(store.mLoads["images/shop/chair.png"], 2);
}

} // namespace
} // namespace Mivo::test
