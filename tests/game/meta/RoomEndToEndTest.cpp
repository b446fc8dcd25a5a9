// A visit to the room played with the mouse in the headless game: furniture bought, placed
// and taken out again, two dishes bought and swapped, the room left; the player file checked
// after every purchase, and the restaurant view showing the same room afterwards.
#include "RoomTestSupport.h"

#include "game/meta/ShowRestDialog.h"

namespace Mivo::test {
namespace {

class RoomEndToEndTest : public RoomFixture {
protected:
    RoomEndToEndTest()
    {
        Progress().tipsEnabled = false;
        Progress().boardsPlayed = 3;
        // What a new game places in the first restaurant.
        for (const char* name : {"wall100", "table102", "stoika100"})
            Own(LIST_FURNITURE, name);
        UserManager::Instance().AddMoney(750);
    }

    // The profile's list as "name:placed" entries.
    static std::vector<std::string> ListOf(int list)
    {
        std::vector<std::string> entries;
        for (int i = 0; i < UserManager::Instance().GetItemCount(list); ++i) {
            const ProfileItem* item = UserManager::Instance().GetItem(i, list);
            entries.push_back(item->name + ":" + std::to_string(item->placed));
        }
        return entries;
    }

    void ExpectSaved(const std::vector<std::string>& furniture, const std::vector<std::string>& dishes, int money)
    {
        EXPECT_EQ(ListOf(LIST_FURNITURE), furniture);
        EXPECT_EQ(ListOf(LIST_DISHES), dishes);
        EXPECT_EQ(UserManager::Instance().GetMoney(), money);
        EXPECT_EQ(PlayerFile(), WrittenPlayer());
    }
};

TEST_F(RoomEndToEndTest, AVisitIsSavedPurchaseByPurchaseAndTheViewShowsTheSameRoom)
{
    EnterRoom();
    RoomDialog& room = Room();
    ASSERT_EQ(mGame->mNewScreen, &room);
    const std::vector<std::string> base = {"wall100:1", "table102:1", "stoika100:1"};

    Click(StripCell("wall102")); // 340: replaces the wall
    ExpectSaved({"wall100:0", "table102:1", "stoika100:1", "wall102:1"}, {}, 410);
    Click(StripCell("lamp100")); // 2 x 70
    ExpectSaved({"wall100:0", "table102:1", "stoika100:1", "wall102:1", "lamp100:1"}, {}, 270);
    Click(StripCell("lamp100")); // removed, no refund
    ExpectSaved({"wall100:0", "table102:1", "stoika100:1", "wall102:1", "lamp100:0"}, {}, 270);
    Click(StripCell("plant100")); // 60
    ExpectSaved({"wall100:0", "table102:1", "stoika100:1", "wall102:1", "lamp100:0", "plant100:1"}, {}, 210);
    Click(StripCell("vase100")); // 50: stands on the counter
    const std::vector<std::string> furnished = {"wall100:0", "table102:1", "stoika100:1", "wall102:1",
                                                "lamp100:0",  "plant100:1", "vase100:1"};
    ExpectSaved(furnished, {}, 160);
    mGame->RunUpdates(150);
    EXPECT_FLOAT_EQ(UserManager::Instance().GetRoomValue(), 0.40f + 0.30f + 0.20f + 0.05f + 0.05f);
    ExpectFrameMatches("game/meta/room_furnished.png");

    room.OnButtonClicked(2);
    Click(MenuCell("Salad00")); // 40
    ExpectSaved(furnished, {"Salad00:1"}, 120);
    Click(MenuCell("Salad03")); // 85
    EXPECT_EQ(UserManager::Instance().GetMoney(), 35);
    Click(MenuCell("Salad00"));
    Click(MenuCell("Salad03"));
    EXPECT_EQ(PlayerFile(), WrittenPlayer());
    EXPECT_EQ(UserManager::Instance().FindItem("Salad00", LIST_DISHES)->slot, 3);
    EXPECT_EQ(UserManager::Instance().FindItem("Salad03", LIST_DISHES)->slot, 0);
    mGame->RunUpdates(300);
    // Salad03 (Value 12: columns 2 and 3) now stands in column 0, Salad00 (columns 0 and 1)
    // in column 3: neither scores.
    EXPECT_FLOAT_EQ(UserManager::Instance().GetMenuValue(), 0.0f);

    mGame->SwitchScreen(ScreenSwitch::kBack);
    EXPECT_EQ(mGame->mNewScreen, mGame->mBoardScreen);
    std::vector<std::string> shown;
    room.mRoomItems.CollectNames(shown);

    ShowRestDialog view;
    view.SetRestaurant(0);
    std::vector<std::string> inView;
    view.mRoom.CollectNames(inView);
    EXPECT_EQ(inView, shown);
    EXPECT_EQ(inView, (std::vector<std::string>{"wall102", "stoika100", "table102", "plant100", "vase100"}));
}

} // namespace
} // namespace Mivo::test
