// The game from its start on the build's content: logos, title and loading, the main menu
// and the first player, the order in which the start-up opens its files, and a shut-down
// during loading.
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/EditWidget.h"
#include "game/effects/EffectField.h"
#include "game/effects/TrajectorySet.h"
#include "game/meta/ItemCatalog.h"
#include "game/meta/MapScreen.h"
#include "game/meta/RewardDialog.h"
#include "game/meta/UserManager.h"
#include "game/shell/ContentMisses.h"
#include "game/shell/EditDialog.h"
#include "game/shell/GameResourceManager.h"
#include "game/shell/LogosScreen.h"
#include "game/shell/MainMenuScreen.h"
#include "game/board/BoardScreen.h"
#include "game/shell/TitleScreen.h"
#include "game/shell/UILayout.h"
#include "library/Sound.h"
#include "framework/resources/ResourceManager.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Mivo::test {
namespace {

class StartUpTest : public GameFixture {
protected:
    TestGameApp& StartWithContent()
    {
        UseBuiltContent(MIVO_BUILT_CONTENT_DIR);
        TakeContentMisses();
        return StartGame([](TestGameApp& game) { game.mStartUp = true; });
    }

    static std::wstring Label(Widget* widget)
    {
        auto* button = dynamic_cast<ButtonWidget*>(widget);
        return button != nullptr ? button->mLabel : L"<none>";
    }
};

TEST_F(StartUpTest, FirstStartLeadsFromTheLogosToTheFirstPlayerAndPlay)
{
    TestGameApp& game = StartWithContent();
    ASSERT_NE(game.mLogosScreen, nullptr);
    ASSERT_TRUE(RunUntil(game, [&] { return game.mTitleScreen != nullptr; }));
    EXPECT_GE(game.mUpdateCount, 600) << "both logos run whole";
    auto* title = dynamic_cast<TitleScreen*>(game.mTitleScreen);
    ASSERT_NE(title, nullptr);

    double lastProgress = 0;
    bool grew = true;
    ASSERT_TRUE(RunUntil(game, [&] {
        const double progress = game.GetLoadingProgress();
        grew = grew && progress >= lastProgress;
        lastProgress = progress;
        return title->IsReady();
    }));
    EXPECT_TRUE(grew);
    EXPECT_DOUBLE_EQ(game.GetLoadingProgress(), 1.0);
    EXPECT_EQ(UserManager::Instance().GetUserCount(), 0);

    // Continue, at the centre of its button.
    const int at = game.mUpdateCount + 1;
    game.mScript.Move(at, 512, 668).Press(at + 1, 512, 668).Release(at + 2, 512, 668);
    game.RunUpdates(5);
    ASSERT_EQ(game.mNewScreen, game.mMainMenuScreen);

    // The new-player window flies in by itself; the name is trimmed.
    game.RunUpdates(60);
    auto* window = dynamic_cast<EditDialog*>(game.FindDialog(MainMenuScreen::kNewUserDialogId));
    ASSERT_NE(window, nullptr);
    const int typed = game.mUpdateCount + 1;
    game.mScript.Text(typed, L"  Ann ").Key(typed + 1, platform::VK_RETURN);
    ASSERT_TRUE(RunUntil(game, [&] { return game.FindDialog(MainMenuScreen::kNewUserDialogId) == nullptr; }));
    game.RunUpdates(60);
    EXPECT_EQ(game.FindDialog(MainMenuScreen::kNewUserDialogId), nullptr) << "it opens once";
    ASSERT_EQ(UserManager::Instance().GetUserCount(), 1);
    EXPECT_EQ(UserManager::Instance().GetUser(0)->name, L"Ann");
    auto* menu = dynamic_cast<MainMenuScreen*>(game.mMainMenuScreen);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Label(menu->GetLayout()->GetWidget("NameLbl")), L"Ann");
    ExpectFrameMatches("game/shell/main_menu.png");

    // Play without a started game: the first comic.
    const int play = game.mUpdateCount + 1;
    game.mScript.Move(play, 512, 204).Press(play + 1, 512, 204).Release(play + 2, 512, 204);
    game.RunUpdates(5);
    EXPECT_EQ(game.mNewScreen, game.mComixScreen);
    EXPECT_EQ(game.mOldScreen, game.mMainMenuScreen);

    EXPECT_EQ(TakeContentMisses(), std::vector<std::string>());
}

TEST_F(StartUpTest, FilesOpenInTheirOrderAndTheTotalCountsThreeParts)
{
    TestGameApp& game = StartWithContent();
    // The total is taken before the item sheet registers its picture with the game's manager.
    int countedBeforeItemSheet = -1;
    game.mOnLoadingStep = [&](const std::string& step) {
        if (step == "data/item.anim")
            countedBeforeItemSheet = game.GetGameResourceManager()->CountGroupResources("") +
                                     game.mResourceManager->CountGroupResources("Bonuses") +
                                     game.mResourceManager->CountGroupResources("Game");
    };
    // An existing players' folder is asked for once.
    std::filesystem::create_directories(GetUserDataFolder() + "Users");
    // The logos are skipped by a press before the first update.
    game.mScript.Press(0, 10, 10);
    ASSERT_TRUE(RunUntil(game, [&] {
        auto* title = dynamic_cast<TitleScreen*>(game.mTitleScreen);
        return title != nullptr && title->IsReady();
    }));

    const std::string users = GetUserDataFolder() + "Users/";
    const std::vector<std::string> expected = {
        "data/termins.txt", "properties/resources.xml", "group Init", "group TitleScreen", "data/stages.txt",
        "data/Trajectories.dat", "sounds/music/music.txt", "data/backs.spr", "data/boards.dat",
        "data/settings.txt", "ui/interf.txt", "mkdir " + users, "data/item.anim", "group Game", "group Bonuses",
        "group ", "data/bevels.txt", "data/items.txt", "data/shop.1", "data/shop.2", "data/shop.3",
        "data/menu.1", "data/menu.2", "data/menu.3", "data/recipies.txt", "data/secretmaps.txt",
        "data/comments.txt", "data/puzzles.txt", users + "users.dat"};
    EXPECT_EQ(game.mLoadingSteps, expected);
    EXPECT_EQ(game.mLoadingTotal, countedBeforeItemSheet);
    for (GameDialog* screen : {game.mMainMenuScreen, game.mGameOverDialog, game.mComixScreen})
        EXPECT_NE(screen, nullptr);
    EXPECT_NE(game.GetRewardCounter(0), nullptr);
    // The effects reach the flight paths and the item pictures.
    ASSERT_NE(TrajectorySet::GetShared(), nullptr);
    EXPECT_NE(TrajectorySet::GetShared()->FindPath("Rank_3_4"), nullptr);
    ASSERT_GT(ItemCatalog::Instance().Count(), 0);
    EXPECT_EQ(FindItemPictures(ItemCatalog::Instance().At(0).id).picture, ItemCatalog::Instance().At(0).picture.get());
}

TEST_F(StartUpTest, AShutDownWhileTheGameGroupLoadsCreatesNoScreen)
{
    TestGameApp& game = StartWithContent();
    game.mOnLoadingStep = [&](const std::string& step) {
        if (step == "group Game")
            game.mShutdownRequested = true;
    };
    game.mScript.Press(0, 10, 10);
    RunUntil(game, [&] { return game.mShutdown.load(); });
    game.JoinLoadingThread();
    EXPECT_TRUE(game.mShutdown);
    for (GameDialog* screen : {game.mMainMenuScreen, static_cast<GameDialog*>(game.mBoardScreen), game.mGameOverDialog,
                               static_cast<GameDialog*>(game.mRewardDialog)})
        EXPECT_EQ(screen, nullptr);
    EXPECT_EQ(std::count(game.mLoadingSteps.begin(), game.mLoadingSteps.end(), "data/items.txt"), 0);
    EXPECT_FALSE(Sound::IsEnabled()) << "the sound library never starts after the shut-down";
}

} // namespace
} // namespace Mivo::test

namespace Mivo::test {
namespace {

// A first session recorded as a demo: the logos, Continue, a player named, then
// Escape and Enter on the quit box. With MIVO_DEMO_OUT set the demo is written there, for
// the program to play back (the replay test of this folder).
TEST_F(StartUpTest, ASessionRecordedAsADemoEndsThroughTheQuitBox)
{
    const char* out = std::getenv("MIVO_DEMO_OUT");
    const std::string demo = out != nullptr ? std::string(out) : (mFolder / "session.dmo").string();
    std::filesystem::remove(demo);
    platform::SetProcessArguments({"mivo_test", "-record", "-demofile=" + demo});
    TestGameApp& game = StartWithContent();
    ASSERT_TRUE(RunUntil(game, [&] { return game.mLoadingCompletionHandled; }));
    const int at = game.mUpdateCount + 1;
    game.mScript.Move(at, 512, 668).Press(at + 1, 512, 668).Release(at + 2, 512, 668);
    game.mScript.Text(at + 80, L"Ann").Key(at + 81, platform::VK_RETURN);
    game.mScript.Key(at + 200, platform::VK_ESCAPE).Key(at + 260, platform::VK_RETURN);
    ASSERT_TRUE(RunUntil(game, [&] { return game.mShutdown.load(); }));
    EXPECT_EQ(UserManager::Instance().GetUserCount(), 1);
    mGame.reset();
    EXPECT_TRUE(std::filesystem::exists(demo));
}

} // namespace
} // namespace Mivo::test
