// The room screen in the headless game on the real content: the strip's slide, buying,
// placing and removing furniture, the menu, the ratings, tips and the developer keys.
#include "RoomTestSupport.h"

#include "framework/widgets/Slider.h"
#include "game/shell/TipWindow.h"

namespace Mivo::test {
namespace {

class RoomDialogTest : public RoomFixture {
protected:
    RoomDialogTest() { Progress().tipsEnabled = false; }
};

TEST_F(RoomDialogTest, TheStripStaysOnTheFirstVisitAndSinksLaterUntilTheMouseComesBack)
{
    EnterRoom();
    RoomDialog& room = Room();
    const float rest = room.mRestLine;
    EXPECT_EQ(room.mStrip.mY, rest);
    mGame->RunUpdates(400);
    EXPECT_EQ(room.mStrip.mY, rest);
    EXPECT_TRUE(room.mStripBar->mVisible);

    Progress().boardsPlayed = 1;
    EnterRoom();
    mGame->RunUpdates(198);
    EXPECT_EQ(room.mStrip.mY, rest);
    mGame->RunUpdates(2);
    EXPECT_EQ(room.mSlideSpeed, 2.0f);
    EXPECT_FALSE(room.mStripBar->mVisible);
    // Frames move it too, so only its direction is sure between updates.
    mGame->RunUpdates(10);
    EXPECT_GT(room.mStrip.mY, rest);
    mGame->RunUpdates(200);
    EXPECT_EQ(room.mStrip.mY, 769.0f);
    EXPECT_EQ(room.mSlideSpeed, 0.0f);

    // The mouse comes down to the strip's band: it rises at 2 a step and the controls return.
    int now = mGame->mUpdateCount + 1;
    mGame->mScript.Move(now, 500, 700);
    mGame->RunUpdates(2);
    EXPECT_EQ(room.mSlideSpeed, -2.0f);
    mGame->RunUpdates(100);
    EXPECT_EQ(room.mStrip.mY, rest);
    EXPECT_TRUE(room.mStripBar->mVisible);
    // It leaves the band: 70 updates later the strip sinks again.
    now = mGame->mUpdateCount + 1;
    mGame->mScript.Move(now, 500, 100);
    mGame->RunUpdates(69);
    EXPECT_EQ(room.mSlideSpeed, 0.0f);
    mGame->RunUpdates(2);
    EXPECT_EQ(room.mSlideSpeed, 2.0f);
}

TEST_F(RoomDialogTest, BuyingPlacesRemovableItemsGoWithoutRefund)
{
    UserManager::Instance().AddMoney(1000);
    EnterRoom();
    RoomDialog& room = Room();
    // vase100 costs 50 and is removable; its effect is a rating star from the centre.
    Click(StripCell("vase100"));
    EXPECT_EQ(UserManager::Instance().GetMoney(), 950);
    EXPECT_EQ(Placed(LIST_FURNITURE, "vase100"), 1);
    EXPECT_GE(room.mRoomItems.IndexOfName("vase100"), 0);
    EXPECT_EQ(mEffects.mMade, (std::vector<std::string>{"star"}));
    EXPECT_EQ(PlayerFile(), WrittenPlayer());

    Click(StripCell("vase100"));
    EXPECT_EQ(UserManager::Instance().GetMoney(), 950);
    EXPECT_EQ(Placed(LIST_FURNITURE, "vase100"), 0);
    EXPECT_LT(room.mRoomItems.IndexOfName("vase100"), 0);
    EXPECT_EQ(PlayerFile(), WrittenPlayer());

    // A table (two placements: 2 x 60) makes a particle scene and a star per effect
    // rectangle; a second click on it changes nothing.
    mEffects.mMade.clear();
    Click(StripCell("table100"));
    EXPECT_EQ(UserManager::Instance().GetMoney(), 830);
    EXPECT_EQ(mEffects.mMade, (std::vector<std::string>{"scene particles/addinroom.ini", "star"}));
    Click(StripCell("table100"));
    EXPECT_EQ(UserManager::Instance().GetMoney(), 830);
    EXPECT_EQ(Placed(LIST_FURNITURE, "table100"), 1);
    // Replace: the next table drives it out.
    Click(StripCell("table101"));
    EXPECT_EQ(Placed(LIST_FURNITURE, "table100"), 0);
    EXPECT_EQ(Placed(LIST_FURNITURE, "table101"), 1);
}

TEST_F(RoomDialogTest, AnUnaffordableCellDoesNothingAndOtherButtonsAreIgnored)
{
    UserManager::Instance().AddMoney(40);
    EnterRoom();
    Click(StripCell("wall101"));
    EXPECT_EQ(UserManager::Instance().GetMoney(), 40);
    EXPECT_EQ(Placed(LIST_FURNITURE, "wall101"), -1);
    Room().MouseUp(StripCell("vase100").mX, StripCell("vase100").mY, -1);
    EXPECT_EQ(Placed(LIST_FURNITURE, "vase100"), -1);
}

TEST_F(RoomDialogTest, TheMenuBuysSwapsAndRatesWhenTheStarsArrive)
{
    UserManager::Instance().AddMoney(1000);
    EnterRoom();
    RoomDialog& room = Room();
    room.OnButtonClicked(2);
    ASSERT_EQ(room.mMode, RoomDialog::kMenuMode);
    EXPECT_FALSE(room.mStripBar->mVisible);

    // Salad00 and Salad01 start in columns 0 and 1 and score there (Values 3 and 24: bits
    // 0-1 and 3-4); bought, each sends a star.
    Click(MenuCell("Salad00"));
    Click(MenuCell("Salad01"));
    EXPECT_EQ(UserManager::Instance().GetMoney(), 1000 - 40 - 55);
    EXPECT_EQ(Placed(LIST_DISHES, "Salad01"), 1);
    EXPECT_EQ(PlayerFile(), WrittenPlayer());
    mGame->RunUpdates(200);
    EXPECT_FLOAT_EQ(UserManager::Instance().GetMenuValue(), 1.0f / 14);

    // Swapping them: two flights; the value stays until their stars arrive.
    mEffects.mMade.clear();
    Click(MenuCell("Salad00"));
    Click(MenuCell("Salad01"));
    EXPECT_EQ(mEffects.mMade, (std::vector<std::string>{"flight", "flight"}));
    EXPECT_EQ(UserManager::Instance().FindItem("Salad00", LIST_DISHES)->slot, 1);
    EXPECT_EQ(PlayerFile(), WrittenPlayer());
    EXPECT_FLOAT_EQ(UserManager::Instance().GetMenuValue(), 1.0f / 14);
    mGame->RunUpdates(300);
    EXPECT_EQ(mEffects.mMade, (std::vector<std::string>{"flight", "flight", "star", "star"}));
    // Salad01 (bits 3, 4) in column 0 and Salad00 (bits 0, 1) in column 1: one point.
    EXPECT_FLOAT_EQ(UserManager::Instance().GetMenuValue(), 1.0f / 14);

    // A release outside the menu goes back to the furniture.
    Click(Point(900, 300));
    EXPECT_EQ(room.mMode, RoomDialog::kFurnitureMode);
}

TEST_F(RoomDialogTest, SavedSlotsComeBackAndLeavingWritesPlacementBack)
{
    Own(LIST_DISHES, "Salad03");
    Own(LIST_DISHES, "Salad05");
    UserManager::Instance().FindItem("Salad03", LIST_DISHES)->slot = 0;
    UserManager::Instance().FindItem("Salad05", LIST_DISHES)->slot = 0;
    Own(LIST_FURNITURE, "wall101", 1);
    Own(LIST_FURNITURE, "wall200", 1);
    EnterRoom();
    std::vector<std::string> names;
    Room().mMenu.CollectNames(names);
    ASSERT_GE(names.size(), 3u);
    // Salad00 keeps its slot 0 and comes first; the two saved at 0 follow in name order.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"Salad00", "Salad03", "Salad05"}));
    EXPECT_GE(Room().mRoomItems.IndexOfName("wall101"), 0);
    EXPECT_LT(Room().mRoomItems.IndexOfName("wall200"), 0);

    Room().OnButtonClicked(1);
    EXPECT_EQ(mGame->mNewScreen, mGame->mBoardScreen);
    EXPECT_EQ(UserManager::Instance().FindItem("Salad05", LIST_DISHES)->slot, 2);
    // The other restaurant's wall keeps its flag.
    EXPECT_EQ(Placed(LIST_FURNITURE, "wall200"), 1);
}

TEST_F(RoomDialogTest, DeveloperKeysActOnlyWithTheDebugKeysOn)
{
    EnterRoom();
    Room().KeyUp('2');
    EXPECT_EQ(Progress().stageIndex, 0);
    EXPECT_EQ(Room().mRestaurant, 0);
    mGame->mDebugKeysEnabled = true;
    Room().KeyUp('2');
    EXPECT_EQ(Progress().stageIndex, 6);
    EXPECT_EQ(Progress().stageReached, 7);
    EXPECT_EQ(Room().mRestaurant, 1);
    EXPECT_EQ(Room().mStrip.mRows[0].mCells[0].mItem->rank, 1);
    Room().KeyUp('4');
    EXPECT_EQ(Progress().stageIndex, 6);
}

class RoomTipTest : public RoomFixture {
protected:
    void Answer()
    {
        Room().OnDialogButtonClicked(TipWindow::kDialogId, 1);
        mGame->RunUpdates(1);
    }
};

TEST_F(RoomTipTest, TheTipsFollowEachOtherAndTheSaladTipComesOnce)
{
    UserManager::Instance().AddMoney(1000);
    EnterRoom();
    EXPECT_EQ(mGame->GetOpenTipId(), TIP_ROOM1);
    Answer();
    EXPECT_EQ(mGame->GetOpenTipId(), TIP_ROOM2);
    EXPECT_TRUE(Progress().tipShown[TIP_ROOM1]);
    // TipRoom2 is not modal: buying closes it.
    Click(StripCell("wall100"));
    EXPECT_EQ(mGame->GetOpenTipId(), TIP_FLAG_COUNT);
    // When the room bar has arrived, TipRoom3, then TipRoom4 at the menu button.
    mGame->RunUpdates(400);
    EXPECT_EQ(mGame->GetOpenTipId(), TIP_ROOM3);
    Answer();
    EXPECT_EQ(mGame->GetOpenTipId(), TIP_ROOM4);
    Room().OnButtonClicked(2);
    EXPECT_EQ(mGame->GetOpenTipId(), TIP_ROOM5);
    Answer();

    Own(LIST_DISHES, "Salad01");
    Own(LIST_DISHES, "Salad02");
    Room().SetVisible(true);
    Click(MenuCell("Salad00"));
    EXPECT_EQ(mGame->GetOpenTipId(), TIP_ROOM6);
    Answer();
    EXPECT_EQ(mGame->GetOpenTipId(), TIP_ROOM7);
    Answer();
    EXPECT_EQ(mGame->GetOpenTipId(), TIP_ROOM8);
    Answer();
    EXPECT_EQ(mGame->GetOpenTipId(), TIP_FLAG_COUNT);
    Room().MouseUp(MenuCell("Salad01").mX, MenuCell("Salad01").mY, 1);
    EXPECT_EQ(mGame->GetOpenTipId(), TIP_FLAG_COUNT);
}

} // namespace
} // namespace Mivo::test
