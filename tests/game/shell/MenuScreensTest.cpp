// The title, the main menu and the game-over screen on the loaded game.
#include "framework/images/Image.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/effects/EffectScene_t.h"
#include "game/meta/StageList.h"
#include "game/meta/UserManager.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/shell/ChangeUserDialog.h"
#include "game/shell/EditDialog.h"
#include "game/shell/GameOverDialog.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/Termins.h"
#include "game/board/BoardScreen.h"
#include "game/meta/RewardDialog.h"
#include "game/shell/TitleScreen.h"
#include "game/shell/UILayout.h"
#include "platform/WindowMessages.h"
#include "tests/support/GameFixture.h"

#include <functional>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace Mivo::test {
namespace {

// Runs the menu-side screens on a game loaded once per test from the built content. ShowMenu
// creates a player and switches to the main menu; the tests then call the screens' handlers
// directly or script keys and pointer input for coming updates, and read the outcome mostly from
// mNewScreen. Input that must answer a modal box is scripted before the call that opens the box,
// because that call returns only after the answer.
class MenuScreensTest : public GameFixture {
protected:
    void SetUp() override
    {
        mLoaded = StartLoadedGame(MIVO_BUILT_CONTENT_DIR);
        ASSERT_NE(mLoaded, nullptr);
    }
    MainMenuScreen& ShowMenu()
    {
        EditDialog::AddUser(L"Ann");
        mLoaded->SwitchScreen(ScreenSwitch::kMainMenuFromTitle);
        return *dynamic_cast<MainMenuScreen*>(mLoaded->mMainMenuScreen);
    }

    TestGameApp* mLoaded = nullptr;
};

TEST_F(MenuScreensTest, TheTitleBarFollowsTheProgressAndPressesWaitForLoading)
{
    // The bar's width is progress times width, cut to whole pixels: 0.0024 * 400 = 0.96 gives 0,
    // 0.5 * 401 = 200.5 gives 200, and 0.999 * 400 = 399.6 stays one pixel short of full.
    const std::tuple<double, int, int> bars[] = {{0.0, 400, 0}, {0.0024, 400, 0}, {0.0025, 400, 1},
                                                 {0.5, 401, 200}, {0.999, 400, 399}, {1.0, 400, 400}};
    for (auto [progress, width, bar] : bars)
        EXPECT_EQ(TitleScreen::BarWidth(progress, width), bar) << progress;

    TitleScreen title(mLoaded);
    title.MouseDown(10, 10, 1);
    EXPECT_EQ(mLoaded->mNewScreen, nullptr) << "ignored before loading has ended";
    title.EnableContinue();
    // The press is due in the next update, so two updates are enough to deliver it and let the
    // screen change.
    mLoaded->mScript.Press(mLoaded->mUpdateCount + 1, 100, 100);
    mLoaded->RunUpdates(2);
    EXPECT_EQ(mLoaded->mNewScreen, mLoaded->mMainMenuScreen);
}

TEST_F(MenuScreensTest, TheMenuStacksItsButtonsAndShinesOnSchedule)
{
    MainMenuScreen& menu = ShowMenu();
    UILayout& layout = *menu.GetLayout();
    const Rect& area = menu.mButtonArea;
    int heights = 0;
    for (const char* name : {"Map", "Reward", "Help", "Options", "Exit"})
        heights += layout.GetWidget(name)->mHeight;
    // Five buttons share five gaps, so one gap is left under Exit as well. The division drops the
    // remainder: 503 pixels of area with 400 of buttons would give gaps of 20 and leave 3 pixels
    // over.
    const int gap = (area.mHeight - heights) / 5;
    int top = area.mY;
    for (const char* name : {"Map", "Reward", "Help", "Options", "Exit"}) {
        Widget* button = layout.GetWidget(name);
        EXPECT_EQ(button->mX, area.mX) << name;
        EXPECT_EQ(button->mY, top) << name;
        top += button->mHeight + gap;
    }

    // The first shine in the 101st update after showing, then every 500.
    std::vector<int> shines;
    for (int update = 1; update <= 1101; ++update) {
        // The counter is read before Update because Update moves it on; the value the update
        // starts from is the one that decides whether it shines.
        const int before = menu.mShineCounter;
        menu.Update();
        if (before % MainMenuScreen::kShinePeriod == 0)
            shines.push_back(update);
    }
    EXPECT_EQ(shines, (std::vector<int>{101, 601, 1101}));
    // The loop stops on update 1101, which is itself a shining one, so the newest effect in the
    // list is the shine just started.
    auto* shine = dynamic_cast<EffectScene_t*>(menu.mEffects.GetEffect(menu.mEffects.GetCount() - 1));
    ASSERT_NE(shine, nullptr);
    ASSERT_FALSE(shine->mItems.empty()) << "particles/pieshine2.ini";
    Widget* play = layout.GetWidget("Play");
    for (const auto& item : shine->mItems) {
        // The halves are whole-number divisions made before the conversion to float, so a button
        // 101 pixels wide counts 50 here.
        EXPECT_EQ(item->mX, float(play->mX + play->mWidth / 2 - 20));
        EXPECT_EQ(item->mY, float(play->mY + play->mHeight / 2 - 20));
    }
}

TEST_F(MenuScreensTest, OnlyTheMapAndTheRewardsKeepTheMenuMusic)
{
    MainMenuScreen& menu = ShowMenu();
    menu.Update();
    EXPECT_TRUE(menu.GetLayout()->GetWidget("Map")->mDisabled) << "no game started";
    for (int id : {MainMenuScreen::kMap, MainMenuScreen::kReward}) {
        // Each round enters the menu afresh, so a choice made in the round before does not carry
        // over into the check of mFadeMusic.
        mLoaded->SwitchScreen(ScreenSwitch::kMainMenuFromMap);
        // The handler is called directly, which is why Map can be chosen here although its button
        // is disabled.
        menu.OnButtonClicked(id);
        EXPECT_FALSE(menu.mFadeMusic) << id;
    }
    mLoaded->SwitchScreen(ScreenSwitch::kMainMenuFromMap);
    menu.OnButtonClicked(MainMenuScreen::kPlay);
    EXPECT_TRUE(menu.mFadeMusic);
    EXPECT_EQ(mLoaded->mNewScreen, mLoaded->mComixScreen);
}

// A new game refused says why: the game's data cannot carry one, or no player is current
// (the player list deletes the current player and Cancel leaves none chosen).
TEST_F(MenuScreensTest, ARefusedNewGameSaysWhyAndTheMenuStays)
{
    MainMenuScreen& menu = ShowMenu();
    // The cases run in order on one loaded game, and the loop does not put back what a case
    // spoiled: the stage list is cleared before the second case deletes its player, and the
    // message expected there is still the one about the player.
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* messageKey;
    };
    const Case cases[] = {
        {"data incomplete", [] { StageList::Instance().Clear(); }, "NoNewGame"},
        {"current player deleted",
         [&] {
             EditDialog::AddUser(L"Bea"); // the current player, on the list's second line
             auto* list = new ChangeUserDialog("UI/ChangeUser.txt", mLoaded);
             mLoaded->AddDialog(list);
             list->OnListLineClicked(0, 2, 1);
             // Queued before the delete click, since the question is answered while that click is
             // still being handled.
             mLoaded->mScript.Key(mLoaded->mUpdateCount + 20, platform::VK_RETURN); // "delete?" Ok
             list->OnButtonClicked(ChangeUserDialog::kDelete);
             const int listId = list->mId; // the list is gone once closed
             list->OnButtonClicked(ChangeUserDialog::kCancel);
             // The window does not vanish within the Cancel click, so updates run until its id is
             // no longer found.
             ASSERT_TRUE(RunUntil(*mLoaded, [&] { return mLoaded->FindDialog(listId) == nullptr; }));
             // Ann is still stored, so the refusal that follows comes from having no current
             // player, not from an empty player list.
             ASSERT_EQ(UserManager::Instance().GetUserCount(), 1);
         },
         "NoPlayer"},
    };
    for (const Case& c : cases) {
        c.spoil();
        // Play without a started game, then "new game" of the game-selection window.
        for (auto click : {std::function<void()>([&] { menu.OnButtonClicked(MainMenuScreen::kPlay); }),
                           std::function<void()>([&] { menu.OnDialogButtonClicked(MainMenuScreen::kSelectGameDialogId, 2); })}) {
            const int start = mLoaded->mUpdateCount;
            std::wstring message;
            // Runs while click() below is still waiting on the box, ten updates before Return
            // closes it. The text is copied out because the box is gone when click() returns. "(no
            // box)" marks a topmost dialog of another kind.
            mLoaded->mScript.At(start + 10, [&](TestGameApp& game) {
                auto* box = dynamic_cast<MessageDialog*>(game.mDialogList.back());
                message = box != nullptr ? dynamic_cast<ButtonWidget&>(*box->mMessage).mLabel : L"(no box)";
            });
            mLoaded->mScript.Key(start + 20, platform::VK_RETURN);
            click();
            // The updates are counted across the click alone: a box that did not hold the game
            // would return before the Return key at update 20.
            EXPECT_GE(mLoaded->mUpdateCount - start, 20) << c.what << ": the box waits for the player";
            EXPECT_EQ(message, Termins::Instance().Lookup(c.messageKey)) << c.what;
            EXPECT_EQ(mLoaded->mNewScreen, mLoaded->mMainMenuScreen) << c.what;
        }
    }
}

TEST_F(MenuScreensTest, AMenuNewPlayerNeedsANameTheProfileStoreCanWrite)
{
    MainMenuScreen& menu = ShowMenu();
    // The tag 1 given here has to survive the refused name; it is compared on the second window at
    // the end.
    EditDialog* window = mLoaded->ShowNewUserDialog(&menu, 1);
    window->mEdit->SetText(L"Users");
    mLoaded->mScript.Key(mLoaded->mUpdateCount + 20, platform::VK_RETURN);
    window->OnButtonClicked(EditDialog::kOkButton);
    // The refused window is replaced by a new one under the same id, so the wait is for a
    // different pointer that is not null. The old pointer is only compared, as its window may
    // already be gone.
    ASSERT_TRUE(RunUntil(*mLoaded, [&] {
        return mLoaded->FindDialog(MainMenuScreen::kNewUserDialogId) != window &&
               mLoaded->FindDialog(MainMenuScreen::kNewUserDialogId) != nullptr;
    }));
    // Only Ann, added by ShowMenu, is stored; the refused name left no player behind.
    EXPECT_EQ(UserManager::Instance().GetUserCount(), 1);
    auto* again = dynamic_cast<EditDialog*>(mLoaded->FindDialog(MainMenuScreen::kNewUserDialogId));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->mTag, 1) << "Play still follows a good name";
}

TEST_F(MenuScreensTest, GameOverGoesBackOnAnyPressAndHoldsItsPictureOnlyWhileShown)
{
    auto* gameOver = dynamic_cast<GameOverDialog*>(mLoaded->mGameOverDialog);
    ASSERT_NE(gameOver, nullptr);
    EXPECT_EQ(gameOver->mPicture, nullptr);
    for (int button : {0, 1, 2}) {
        // OnShow is called by hand, without a screen switch, so the current screen is set by hand
        // too. Going round three times also shows that the picture is loaded again after it was
        // freed.
        mLoaded->mNewScreen = mLoaded->mGameOverDialog;
        gameOver->OnShow();
        ASSERT_NE(gameOver->mPicture, nullptr);
        EXPECT_NE(gameOver->mPicture->mImage, nullptr);
        gameOver->MouseDown(5, 5, button, 1);
        EXPECT_EQ(mLoaded->mNewScreen, mLoaded->mMainMenuScreen) << button;
        EXPECT_EQ(mLoaded->mOldScreen, mLoaded->mGameOverDialog) << button;
        EXPECT_EQ(gameOver->mPicture, nullptr) << "freed when hidden";
    }
}

// The rewards screen from the menu: the pointer over a medal shows its plate, and a click on
// the medal changes nothing; Escape or its Ok then lead back to the menu, also when the
// window's focus went away and the system never said it came back: the press itself says so.
TEST_F(MenuScreensTest, TheRewardsScreenIsLeftAfterAClickOnAMedal)
{
    MainMenuScreen& menu = ShowMenu();
    // Each entry queues its way of leaving for the update number it is given; a click takes that
    // update for the press and the next for the release.
    const std::pair<const char*, std::function<void(int)>> leaves[] = {
        {"Escape", [&](int at) { mLoaded->mScript.Key(at, platform::VK_ESCAPE); }},
        {"its Ok", [&](int at) { mLoaded->mScript.Press(at, 512, 703).Release(at + 1, 512, 703); }},
        {"its Ok after the focus went", [&](int at) {
             // Takes the focus away before the press is delivered, with no call that gives it
             // back, so Ok can work only if the press restores it.
             mLoaded->mWidgetManager->LostFocus();
             mLoaded->mScript.Press(at, 512, 703).Release(at + 1, 512, 703);
         }},
    };
    for (const auto& [name, leave] : leaves) {
        SCOPED_TRACE(name);
        menu.OnButtonClicked(MainMenuScreen::kReward);
        ASSERT_EQ(mLoaded->mNewScreen, mLoaded->mRewardDialog);
        const int at = mLoaded->mUpdateCount + 1;
        // The four inputs fall on four updates in a row, and the six updates run below leave two
        // more in which a wrong screen change would show.
        mLoaded->mScript.Move(at, 192, 260).Move(at + 1, 160, 222).Press(at + 2, 160, 222).Release(at + 3, 160, 222);
        mLoaded->RunUpdates(6);
        EXPECT_FALSE(mLoaded->mRewardDialog->HintText().empty()) << "the medal's plate shows";
        ASSERT_EQ(mLoaded->mNewScreen, mLoaded->mRewardDialog) << "a click on a medal stays";
        leave(mLoaded->mUpdateCount + 1);
        mLoaded->RunUpdates(4);
        EXPECT_EQ(mLoaded->mNewScreen, mLoaded->mMainMenuScreen);
    }
}

// A medal's plate holds its one line of text with a margin around it, not a box four lines
// high: the dialog draws the plate 100 pixels taller than its text, and the picture leaves
// as much of that empty as its nine parts allow.
TEST_F(MenuScreensTest, AMedalsPlateOfOneLineEndsAMarginBelowIt)
{
    ShowMenu().OnButtonClicked(MainMenuScreen::kReward);
    ASSERT_EQ(mLoaded->mNewScreen, mLoaded->mRewardDialog);
    mLoaded->mScript.Move(mLoaded->mUpdateCount + 1, 192, 260);
    mLoaded->RunUpdates(10);
    ASSERT_FALSE(mLoaded->mRewardDialog->HintText().empty());
    // With the second text empty, the frame compared below is the one-line case; a medal with two
    // texts would not test this margin.
    ASSERT_TRUE(mLoaded->mRewardDialog->Hint2Text().empty());
    ExpectFrameMatches("game/shell/reward_hint.png");
}

} // namespace
} // namespace Mivo::test
