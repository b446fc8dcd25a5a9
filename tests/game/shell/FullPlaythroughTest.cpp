// The game played as a player meets it, on the build's packed content, headless: a bot
// (GameBot.h) at the mouse and keys from the logos on. First the opening (a new player, the
// first comic, the first boards), then the whole game to the end of the last stage and out
// through the main menu, with the profile read back from its files.

#include "game/board/BoardScreen.h"
#include "game/meta/StageList.h"
#include "game/meta/UserManager.h"
#include "game/shell/ContentMisses.h"
#include "platform/CRandom.h"
#include "tests/game/shell/GameBot.h"
#include "tests/support/GameFixture.h"
#include "tests/support/RecordedDemo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace Mivo::test {
namespace {

constexpr unsigned kSeed = 15;

class FullPlaythroughTest : public GameFixture {
protected:
    // The game from its very start with these command-line switches. Unless it runs as the
    // program does (for a demo the program replays: 3D decided at start, the run's own seed),
    // it deals from a fixed seed.
    TestGameApp& Launch(const std::vector<std::string>& switches, bool asTheProgram)
    {
        std::vector<std::string> arguments = {"mivo_test"};
        arguments.insert(arguments.end(), switches.begin(), switches.end());
        platform::SetProcessArguments(arguments);
        UseBuiltContent(MIVO_BUILT_CONTENT_DIR);
        TestGameApp& game = StartGame([&](TestGameApp& app) {
            app.mStartUp = true;
            app.mAutoEnable3D = asTheProgram;
            // A player who chose software drawing: the program's replay then draws as the
            // recording did, and cheaply enough to play the whole game in a few minutes.
            if (asTheProgram)
                app.WriteRegistryDword("Is3D", 0);
        });
        if (!asTheProgram)
            platform::CSrand(kSeed);
        return game;
    }

    // Once loading has ended nothing is drawn: the bot reads the game's state, never its
    // pictures.
    void StopDrawingAfterLoading(TestGameApp& game)
    {
        EXPECT_TRUE(RunUntil(game, [&] { return game.mLoadingCompletionHandled; })) << "loading did not end";
        game.mDrawFrames = false;
    }

    // The launched game with the bot at its input, once loading has ended; unless it runs as
    // the program does, one smooth step per update from then on.
    GameBot& Start(const std::vector<std::string>& switches = {}, bool asTheProgram = false)
    {
        TestGameApp& game = Launch(switches, asTheProgram);
        mBot = std::make_unique<GameBot>(game, L"Ann");
        EXPECT_TRUE(mBot->PlayUntil([&] { return game.mLoadingCompletionHandled; })) << mBot->mFailure;
        game.mDrawFrames = false;
        if (!asTheProgram)
            game.mRefreshRateMode = false;
        return *mBot;
    }

    // The first stage played as it comes; then one board of the second stage is left alone
    // until its time runs out; then on to the end of the game and out through the menu.
    void PlayTheWholeGame(GameBot& bot)
    {
        ASSERT_TRUE(bot.PlayUntil([&] { return UserManager::Instance().GetProgress() != nullptr &&
                                               UserManager::Instance().GetProgress()->stageIndex == 1; }))
            << bot.mFailure << "\n" << Journey();
        bot.mTimeOutOnce = true;
        ASSERT_TRUE(bot.PlayUntil([&] { return mGame->mShutdown.load(); })) << bot.mFailure << "\n" << Journey();
    }

    // What the bot went through, for a failure's message.
    std::string Journey() const
    {
        std::ostringstream text;
        text << "boards cleared " << mBot->mBoardsCleared << ", moves " << mBot->mMoves << ", stage "
             << (UserManager::Instance().GetProgress() ? UserManager::Instance().GetProgress()->stageIndex : -1)
             << "; last scenes:";
        const auto& seen = mBot->mSeen;
        for (size_t i = seen.size() > 12 ? seen.size() - 12 : 0; i < seen.size(); ++i)
            text << " [" << seen[i] << "]";
        text << "; money log:";
        for (const GameBot::MoneyEntry& entry : mBot->mMoneyLog)
            text << " " << entry.cause << " " << entry.amount << ";";
        return text.str();
    }

    std::unique_ptr<GameBot> mBot;
};

TEST_F(FullPlaythroughTest, FromTheLogosThroughANewPlayerAndTheFirstComicToTheSecondBoard)
{
    GameBot& bot = Start();
    ASSERT_TRUE(bot.mFailure.empty());
    TestGameApp& game = *mGame;
    ASSERT_TRUE(bot.PlayUntil([&] {
        const ProgressRecord* progress = UserManager::Instance().GetProgress();
        return progress != nullptr && bot.mBoardsCleared == 1 && progress->boardsPlayed == 1 && game.mNewScreen == game.mBoardScreen &&
               game.mBoardScreen->mState == BOARD_PLAYING;
    }))
        << bot.mFailure << "\n" << Journey();

    UserManager& users = UserManager::Instance();
    ASSERT_EQ(users.GetUserCount(), 1);
    EXPECT_EQ(users.GetUser(0)->name, L"Ann");
    EXPECT_EQ(bot.mComicsWatched, 1);
    // The screens in the order they came, each dialog over them left out.
    std::vector<std::string> screens;
    for (const std::string& scene : bot.mSeen)
        if (scene.rfind("dialog", 0) != 0 && (screens.empty() || screens.back() != scene))
            screens.push_back(scene);
    screens.resize(std::min<size_t>(screens.size(), 5));
    EXPECT_EQ(screens, (std::vector<std::string>{"start-up", "title", "main menu", "comic", "board"})) << Journey();
    EXPECT_EQ(bot.mBoardsCleared, 1) << Journey();
    EXPECT_EQ(users.GetMoney(), bot.LoggedMoney()) << Journey();
    EXPECT_EQ(TakeContentMisses(), std::vector<std::string>());
}


TEST_F(FullPlaythroughTest, EveryStageToTheEndOfTheGameAndOutThroughTheMenu)
{
    GameBot& bot = Start();
    ASSERT_TRUE(bot.mFailure.empty());
    ASSERT_NO_FATAL_FAILURE(PlayTheWholeGame(bot));

    EXPECT_GE(bot.mPenalties, 1);
    EXPECT_EQ(bot.mBonusesUsed, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(bot.mComicsWatched, 3);
    EXPECT_GE(bot.mSecretsSeen, 1);
    EXPECT_GE(bot.mPuzzlesSolved, 1);
    EXPECT_GE(bot.mRewardDialogs, 1);
    EXPECT_GE(bot.mPurchases, 1);
    EXPECT_GE(bot.mRemovals, 1);
    EXPECT_GE(bot.mDishSwaps, 1);
    EXPECT_GE(bot.mPostcardsOpened, 1);
    EXPECT_GE(bot.mRestaurantViews, 1);
    EXPECT_EQ(TakeContentMisses(), std::vector<std::string>());

    // The player's files, read back by a fresh manager.
    UserManager reloaded;
    ASSERT_TRUE(reloaded.Load(GetUserDataFolder() + "Users/users.dat"));
    ASSERT_EQ(reloaded.GetUserCount(), 1);
    EXPECT_EQ(reloaded.GetProgress()->stageReached, StageList::Instance().Count() - 1);
    EXPECT_FALSE(reloaded.IsGameStarted());
    EXPECT_EQ(reloaded.GetMoney(), bot.LoggedMoney());
}

// The same game, as the program runs it, recorded as a demo and played back by a second game
// in this process. With MIVO_DEMO_OUT set the demo is also kept there for the program to
// play back. Disabled in this program's own run: CTest runs it once, as the recording half
// of the program's replay (game_playthrough_demo in CMakeLists.txt), since each run plays
// the whole game twice.
TEST_F(FullPlaythroughTest, DISABLED_TheWholeGameRecordedAsADemoReplaysToItsLastUpdateAndTheSamePlayerFiles)
{
    RecordedDemo demo(mFolder / "game.dmo");
    {
        GameBot& bot = Start(demo.RecordSwitches(), true);
        ASSERT_TRUE(bot.mFailure.empty());
        ASSERT_NO_FATAL_FAILURE(PlayTheWholeGame(bot));
        ASSERT_NO_FATAL_FAILURE(demo.NoteEnd(*mGame));
        mBot.reset();
        EndGame();
    }
    ASSERT_NO_FATAL_FAILURE(demo.ReadWrittenFiles());

    TestGameApp& game = Launch(demo.PlaySwitches(), true);
    StopDrawingAfterLoading(game);
    demo.ExpectReplayMatches(game);
}

} // namespace
} // namespace Mivo::test
