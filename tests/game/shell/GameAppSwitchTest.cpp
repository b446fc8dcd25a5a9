// The screen switch through the real widget manager, and the headless game running its
// main loop with stand-in screens from start to deletion.
#include "game/shell/GameApp.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "game/meta/MapScreen.h"
#include "game/meta/RewardDialog.h"
#include "game/board/BoardScreen.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mivo::test {
namespace {

using Log = std::vector<std::string>;

// A screen that writes what happens to it into a shared log.
template <typename Base>
class Recorded : public Base {
public:
    // The base's arguments are passed by value. The log is kept by reference and must outlive the
    // screen, whose destructor still writes to it.
    template <typename... BaseArgs>
    Recorded(std::string name, Log& log, BaseArgs... args) : Base(args...), mName(std::move(name)), mLog(log)
    {
    }
    ~Recorded() override { Write("deleted"); }

    // The hooks only log and don't call the base, so a real map, board or reward screen does none
    // of its own work on showing or hiding.
    void OnBeforeShowNotice(int value) override { Write("notice1 " + std::to_string(value)); }
    void OnShownNotice(int value) override { Write("notice3 " + std::to_string(value)); }
    void OnBeforeShow() override { Write("beforeShow" + State()); }
    void OnShow() override { Write("show" + State()); }
    void OnHide() override { Write("hide" + State()); }
    // Counting in place of the base's update shows which screen the main loop reaches, without
    // running any game logic.
    void Update() override { ++mUpdates; }
    void MouseDown(int x, int y, int button, int clickCount) override
    {
        (void)button;
        (void)clickCount;
        Write("press " + std::to_string(x) + "," + std::to_string(y));
    }
    void Draw(Graphics* g) override
    {
        // One flat colour over the whole screen keeps the golden picture independent of the real
        // screens' art. The "this->" is needed because the size comes from a base that depends on
        // the template parameter.
        g->SetColor(mColor);
        g->FillRect(0, 0, this->mWidth, this->mHeight);
    }

    // Attached to the widget manager, and visible.
    std::string State()
    {
        // Read inside a hook, this shows how far the switch has got: whether the screen is already
        // attached, and whether it is already visible. The first part is made a std::string so
        // that the two literals can be joined.
        return std::string(this->mWidgetManager ? " attached" : " detached") + (this->mVisible ? " shown" : " hidden");
    }
    void Write(const std::string& event) { mLog.push_back(mName + ": " + event); }

    std::string mName;
    Log& mLog;
    int mUpdates = 0;
    Color mColor = Color::Black;
};

class ScreenSwitchTest : public GameFixture {
protected:
    // The screens write into the log as they go.
    ~ScreenSwitchTest() override { mGame.reset(); }

    // Every slot holds a recorded stand-in.
    TestGameApp& StartWithScreens()
    {
        // The game deletes the screens in its slots when it is deleted itself; the fixture's own
        // pointers only look at them. A test that replaces a screen must delete the old one first.
        TestGameApp& game = StartGame();
        game.mTitleScreen = title = new Recorded<GameDialog>("title", log, 1, false);
        game.mComixScreen = new Recorded<GameDialog>("comic1", log, 1, false);
        game.mComix2Screen = new Recorded<GameDialog>("comic2", log, 1, false);
        game.mComix3Screen = new Recorded<GameDialog>("comic3", log, 1, false);
        game.mMainMenuScreen = menu = new Recorded<GameDialog>("menu", log, 1, false);
        game.mGameOverDialog = new Recorded<GameDialog>("gameover", log, 1, false);
        game.mRoomDialog = new Recorded<GameDialog>("room", log, 1, false);
        game.mLogosScreen = new Recorded<GameDialog>("logos", log, 1, false);
        game.mMapScreen = map = new Recorded<MapScreen>("map", log);
        game.mBoardScreen = board = new Recorded<BoardScreen>("board", log);
        game.mRewardDialog = reward = new Recorded<RewardDialog>("reward", log);
        // The start-up sequence shows the title before any switch.
        game.mWidgetManager->AddWidget(title);
        return game;
    }
    bool Attached(Widget* screen) { return mGame->mWidgetManager->ContainsChild(screen); }

    // Declared in this class, it would be destroyed before the base's game, whose screens log
    // their deletion; hence the reset in the destructor.
    Log log;
    Recorded<GameDialog>* title = nullptr;
    Recorded<GameDialog>* menu = nullptr;
    Recorded<MapScreen>* map = nullptr;
    Recorded<BoardScreen>* board = nullptr;
    Recorded<RewardDialog>* reward = nullptr;
};

TEST_F(ScreenSwitchTest, OneSwitchRunsTheHooksInOrder)
{
    TestGameApp& game = StartWithScreens();
    game.SwitchScreen(13);
    // The old screen gets its hide hook already invisible but still attached. The new one is still
    // detached in the before-show hook, attached in the show hook, and becomes visible only after
    // that.
    EXPECT_EQ(log, (Log{"menu: notice1 0", "title: hide attached hidden", "menu: beforeShow detached hidden",
                        "menu: show attached hidden", "menu: notice3 0"}));
    EXPECT_TRUE(Attached(menu));
    EXPECT_TRUE(menu->mVisible);
    EXPECT_FALSE(Attached(title));
    EXPECT_FALSE(title->mVisible);
    EXPECT_EQ(menu->GetRect(), Rect(0, 0, 1024, 768));
    EXPECT_EQ(game.mWidgetManager->mFocusWidget, menu);
    EXPECT_EQ(game.mNewScreen, menu);
    EXPECT_EQ(game.mOldScreen, title);
}

TEST_F(ScreenSwitchTest, SequencesLeaveTheRightScreenAttached)
{
    // Id 42 reverses the last pair, so {13, 17, 42} goes title, menu, map and back to the menu,
    // while a second 42 returns to the map.
    struct Case {
        std::vector<int> ids;
        const char* shown;
    } cases[] = {
        {{13, 17, 42}, "menu"},
        {{13, 17, 42, 42}, "map"},
        {{13, 7, 8}, "menu"},
        {{13, 29, 42}, "menu"},
        {{13, 7, 31, 42}, "board"},
        {{2, 37, 15}, "board"}, // comic 1 was never shown: leaving it changes nothing
    };
    for (const Case& c : cases) {
        // Reset before the clear: deleting the previous case's screens writes into the log.
        mGame.reset();
        log.clear();
        TestGameApp& game = StartWithScreens();
        std::string ids;
        for (int id : c.ids) {
            game.SwitchScreen(id);
            ids += std::to_string(id) + " ";
        }
        // Each switch must take the old screen off, so exactly one widget may be left. The
        // assertion also guards the calls to front() below, which need a non-empty list.
        ASSERT_EQ(game.mWidgetManager->mWidgets.size(), 1u) << ids;
        auto* shown = dynamic_cast<Recorded<GameDialog>*>(game.mWidgetManager->mWidgets.front());
        std::string name = shown ? shown->mName : game.mWidgetManager->mWidgets.front() == map      ? "map"
                                              : game.mWidgetManager->mWidgets.front() == board    ? "board"
                                              : game.mWidgetManager->mWidgets.front() == reward   ? "reward"
                                                                                                  : "?";
        EXPECT_EQ(name, c.shown) << ids;
        EXPECT_TRUE(game.mWidgetManager->mWidgets.front()->mVisible) << ids;
    }
}

TEST_F(ScreenSwitchTest, ArrivalFlagsAreSetBeforeTheScreenShows)
{
    TestGameApp& game = StartWithScreens();
    game.SwitchScreen(13);
    game.SwitchScreen(7);
    // Neither mode value, so the check also fails if OnShow never runs.
    int modeAtShow = -1;
    struct MapWatch : Recorded<MapScreen> {
        using Recorded<MapScreen>::Recorded;
        // Takes the mode at the moment of showing; looking after the switch couldn't tell whether
        // it was set in time. The pointer must be set before the first show.
        void OnShow() override { *seen = mMode; }
        int* seen = nullptr;
    };
    auto* watch = new MapWatch("map", log);
    watch->seen = &modeAtShow;
    delete game.mMapScreen;
    game.mMapScreen = map = watch;
    game.SwitchScreen(14);
    EXPECT_EQ(modeAtShow, 1);

    EXPECT_EQ(reward->mScreenMode, 0);
    game.SwitchScreen(16);
    game.SwitchScreen(29);
    // Id 29 sets the reward screen's flag, just as 14 sets the map's.
    EXPECT_EQ(reward->mScreenMode, 1);
    // Other ways in leave the flags alone.
    map->mMode = 0;
    // Back from the reward screen, then to the map by 17, which unlike 14 must leave the cleared
    // mode at 0.
    game.SwitchScreen(42);
    game.SwitchScreen(17);
    EXPECT_EQ(map->mMode, 0);
}

TEST_F(ScreenSwitchTest, TheSameIdTwiceRunsTheHooksAgain)
{
    TestGameApp& game = StartWithScreens();
    game.SwitchScreen(13);
    game.SwitchScreen(17);
    log.clear();
    game.SwitchScreen(17);
    // The menu was detached by the first 17 and still gets its hide hook again. The map is already
    // attached this time, but is hidden before its hooks run and shown again at the end.
    EXPECT_EQ(log, (Log{"map: notice1 0", "menu: hide detached hidden", "map: beforeShow attached hidden",
                        "map: show attached hidden", "map: notice3 0"}));
    // An id outside the table repeats the last pair.
    log.clear();
    game.SwitchScreen(99);
    EXPECT_EQ(log.size(), 5u);
    EXPECT_TRUE(Attached(map));
    EXPECT_TRUE(map->mVisible);
}

TEST_F(ScreenSwitchTest, NothingHappensWithoutAScreenToShow)
{
    TestGameApp& game = StartWithScreens();
    // Before any switch there is no pair to repeat or reverse.
    for (int id : {99, 42}) {
        // The title, put up without a switch, must stay attached, and no hook may run.
        game.SwitchScreen(id);
        EXPECT_EQ(game.mNewScreen, nullptr) << id;
        EXPECT_TRUE(log.empty()) << id;
        EXPECT_TRUE(Attached(title)) << id;
    }
    // A screen not created yet is not switched to.
    delete game.mRoomDialog;
    // Clearing the slot marks the screen as not created and keeps the game from deleting it a
    // second time.
    game.mRoomDialog = nullptr;
    game.SwitchScreen(13);
    // Drops the room's deletion and the hooks of 13, so that the empty log below speaks for 28
    // alone.
    log.clear();
    game.SwitchScreen(28);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(game.mNewScreen, menu);
    EXPECT_TRUE(Attached(menu));
}

TEST_F(ScreenSwitchTest, APlainGameDialogCanBeShownAndTakesEveryEdit)
{
    TestGameApp& game = StartWithScreens();
    auto* plain = new GameDialog(1, false);
    delete game.mMainMenuScreen;
    game.mMainMenuScreen = plain;
    game.SwitchScreen(13);
    EXPECT_TRUE(Attached(plain));
    EXPECT_TRUE(plain->mVisible);
    EXPECT_TRUE(plain->FilterKey(1, 'A'));
    EXPECT_TRUE(plain->FilterChar(1, L'\x00e9'));
    EXPECT_TRUE(plain->AcceptEditedText(1, L"anything"));
}

// The real main loop runs while the screens switch between updates; input reaches the
// screen shown; shut-down detaches everything and deletion follows the game's order.
TEST_F(ScreenSwitchTest, TheGameRunsItsMainLoopWithStandInScreens)
{
    TestGameApp& game = StartWithScreens();
    menu->mColor = Color(40, 90, 160);
    map->mColor = Color(30, 140, 70);
    int menuUpdatesAtSwitch = 0;
    // The whole script is laid down before Start, which runs the main loop and returns after the
    // shutdown at update 81.
    game.mScript.At(5, [](TestGameApp& g) { g.SwitchScreen(13); })
        .At(30, [&](TestGameApp& g) {
            // Read just before the switch, to prove later that the menu gets no more updates once
            // it is left.
            menuUpdatesAtSwitch = menu->mUpdates;
            g.SwitchScreen(17);
        })
        .Move(40, 200, 300)
        .Press(41, 200, 300)
        .Release(42, 200, 300)
        .At(50, [](TestGameApp& g) { g.OpenDialog(3, false, L"Orvelle", L"A dialog over the map.", L"", 0); })
        .At(80, [this](TestGameApp&) { ExpectFrameMatches("game/shell/map_with_dialog.png"); })
        .At(81, [](TestGameApp& g) { g.Shutdown(); });
    game.Start();

    EXPECT_GE(game.mUpdateCount, 81);
    EXPECT_EQ(title->mUpdates, 5);
    // The menu comes up at update 5 and is left at 30, so it gets updates 6 to 30.
    EXPECT_EQ(menuUpdatesAtSwitch, 25);
    EXPECT_EQ(menu->mUpdates, menuUpdatesAtSwitch);
    // The map has had only about 20 updates when the dialog opens at 50, so passing 40 shows that
    // it goes on updating beneath the dialog.
    EXPECT_GT(map->mUpdates, 40);
    EXPECT_NE(std::find(log.begin(), log.end(), "map: press 200,300"), log.end());

    // Shut down: nothing is attached, nothing deleted.
    EXPECT_TRUE(game.mWidgetManager->mWidgets.empty());
    // Shutting down only detaches the screens; they live until the game object is deleted.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.ends_with("deleted"); }), 0);

    log.clear();
    mGame.reset();
    // The order is the game's own, not that in which the slots were filled: the menu goes first,
    // though the title was created before it.
    EXPECT_EQ(log, (Log{"menu: deleted", "comic1: deleted", "comic2: deleted", "comic3: deleted", "title: deleted",
                        "board: deleted", "room: deleted", "reward: deleted", "gameover: deleted", "map: deleted",
                        "logos: deleted"}));
}

} // namespace
} // namespace Mivo::test
