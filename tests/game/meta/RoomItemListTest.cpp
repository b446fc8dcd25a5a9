// The furniture of a room: placement rules, order by ZOrder and drawing at every placement.
#include "MetaTestSupport.h"

#include "framework/graphics/Graphics.h"
#include "game/meta/RoomItemList.h"
#include "game/meta/ShopCatalogue.h"
#include "tests/game/effects/EffectTestSupport.h"

namespace Mivo::test {
namespace {

class RoomItemListTest : public ::testing::Test {
protected:
    RoomItemListTest()
    {
        IniFile ini;
        ParseIni(ini, CrLf({"[Main]", "A=wall", "B=table", "C=vase",
                            "[wallA]", "Category=wall", "ZOrder=0", "[wallB]", "Category=wall", "ZOrder=0",
                            "[tableA]", "Category=table", "ZOrder=3", "Replace=0", "[tableB]", "Category=table",
                            "ZOrder=3", "Replace=0", "[vase]", "Category=vase", "ZOrder=1", "Replace=0",
                            "[cleaner]", "Category=vase", "ZOrder=9", "Replace=0", "DeleteItems=tableA,ghost,tableA"}));
        mShop.Load(ini);
    }

    const ShopItem* Item(const char* name) const { return mShop.FindByName(name); }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names = {"stale"};
        mRoom.CollectNames(names);
        return names;
    }

    ShopCatalogue mShop;
    RoomItemList mRoom;
};

TEST_F(RoomItemListTest, AddKeepsZOrderAndRefusesNullAndRepeats)
{
    EXPECT_FALSE(mRoom.Add(nullptr));
    EXPECT_TRUE(mRoom.Add(Item("tableA")));
    EXPECT_TRUE(mRoom.Add(Item("vase")));
    EXPECT_TRUE(mRoom.Add(Item("tableB")));
    EXPECT_TRUE(mRoom.Add(Item("wallA")));
    EXPECT_FALSE(mRoom.Add(Item("tableA")));
    // Equal ZOrder keeps the order of adding: tableA before tableB.
    EXPECT_EQ(Names(), (std::vector<std::string>{"wallA", "vase", "tableA", "tableB"}));
}

TEST_F(RoomItemListTest, ReplaceDrivesOutItsCategoryOnly)
{
    mRoom.Add(Item("wallA"));
    mRoom.Add(Item("tableA"));
    mRoom.Add(Item("wallB"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"wallB", "tableA"}));
    // No Replace: the other table stays.
    mRoom.Add(Item("tableB"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"wallB", "tableA", "tableB"}));
}

TEST_F(RoomItemListTest, DeleteItemsRemovesOneFirstOccurrencePerName)
{
    // The catalogue's items are unique by identity, so a second "tableA" in the list can only
    // be another record of that name.
    ShopItem twin = *Item("tableA");
    mRoom.Add(Item("tableA"));
    mRoom.Add(&twin);
    mRoom.Add(Item("tableB"));
    ASSERT_EQ(mRoom.Count(), 3);
    // "tableA" is listed twice: both records of that name go; "ghost" is not there.
    mRoom.Add(Item("cleaner"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"tableB", "cleaner"}));
}

TEST_F(RoomItemListTest, RemoveKeepsTheOrderOfTheRest)
{
    mRoom.Add(Item("wallA"));
    mRoom.Add(Item("vase"));
    mRoom.Add(Item("tableA"));
    mRoom.Remove(Item("tableB"), true);
    EXPECT_EQ(mRoom.Count(), 3);
    mRoom.Remove(Item("vase"), false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"wallA", "tableA"}));
    EXPECT_EQ(mRoom.IndexOfName("tableA"), 1);
    EXPECT_EQ(mRoom.IndexOfName("vase"), -1);
    mRoom.Clear();
    EXPECT_EQ(mRoom.Count(), 0);
}

TEST_F(RoomItemListTest, EachPlacementDrawsItsPartOfTheRoomPicture)
{
    IniFile ini;
    ParseIni(ini, CrLf({"[Main]", "A=table", "[bench]", "DrawInfo=10,20,0,0,30,40;50,60,30,0,30,40;70,80,60,0,5,5",
                        "[shadow]", "ZOrder=-1", "Replace=0", "DrawInfo=1,2,3,4,5,6"}));
    ShopCatalogue shop;
    shop.Load(ini);
    PlainImage picture(100, 50);
    shop.FindByName("bench")->roomImage = &picture;
    // "shadow" has no picture: it is skipped.
    mRoom.Add(shop.FindByName("bench"));
    mRoom.Add(shop.FindByName("shadow"));
    RecordingImage screen;
    Graphics g(&screen);
    mRoom.Draw(g);
    ASSERT_EQ(screen.calls.size(), 3u);
    EXPECT_EQ(screen.calls[0].Shape(), "BlitAt 10,20 src 0,0,30,40");
    EXPECT_EQ(screen.calls[1].Shape(), "BlitAt 50,60 src 30,0,30,40");
    EXPECT_EQ(screen.calls[2].Shape(), "BlitAt 70,80 src 60,0,5,5");
}

} // namespace
} // namespace Mivo::test
