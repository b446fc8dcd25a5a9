// The ways between the board and the meta screens in the whole game, headless, on the build's
// content: a board is ended by the board's developer keys, and everything after that goes
// through the application's input and screen switches as a player's clicks would.
//   - a cleared board whose stage goes on: the reward dialog, then the level-complete
//     window's Shop into the room, and the room's Leave back to the next board;
//   - the last part of a secret map: the secret dialog, the puzzle solved by presses, the
//     stage passed into the map with its new star, the room through the restaurant's spot
//     and back, the new postcard opened there, and "Next" to the next stage's board.

#include "PuzzleSolver.h"

#include "framework/widgets/WidgetManager.h"
#include "game/board/BoardScreen.h"
#include "game/effects/ImageFlipper.h"
#include "game/meta/MapScreen.h"
#include "game/meta/PuzzleDialog.h"
#include "game/meta/RecipeListPanel.h"
#include "game/meta/RewardDialog.h"
#include "game/meta/RoomDialog.h"
#include "game/meta/SecretDialog.h"
#include "game/meta/SecretMapCatalogue.h"
#include "game/meta/StageList.h"
#include "game/meta/UserManager.h"
#include "game/shell/FlyWindow.h"
#include "game/shell/RewardCounter.h"
#include "game/shell/StageCompleteDialog.h"
#include "game/shell/UILayout.h"
#include "platform/CRandom.h"
#include "tests/support/BoardSession.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace Mivo::test {
namespace {

// The board's developer keys (on with `BoardScreen::kDeveloperToggleKey`): F6 clears the
// board, F1 finds the secret part.
constexpr int kClearBoard = 0x75;
constexpr int kFindSecret = 0x70;
constexpr int kFeaturedPerBoardCounter = 7;
constexpr int kBonusUnlockDialogId = 0;

class MetaFlowTest : public GameFixture {
protected:
    // The loaded game, past its title into the main menu, with a new player "Ann" whose new
    // game has begun, switched to her first board as the main menu's Continue does; it is played
    // once its slide-in and scale-in are over. Tips are off; the framework's debug keys and
    // the board's developer keys are on.
    void StartFirstBoard()
    {
        TestGameApp* game = StartLoadedGame(MIVO_BUILT_CONTENT_DIR);
        ASSERT_NE(game, nullptr) << "loading did not end";
        game->mRefreshRateMode = false;
        game->SwitchScreen(ScreenSwitch::kMainMenuFromTitle);
        UserManager& users = UserManager::Instance();
        auto ann = std::make_unique<UserRecord>();
        ann->name = L"Ann";
        users.AddUser(std::move(ann));
        ASSERT_TRUE(users.NewGame());
        Progress().tipsEnabled = false;
        platform::CSrand(11);
        game->SwitchScreen(ScreenSwitch::kBoardFromMainMenu);
        // The stage's bonus is introduced first; Enter closes its window.
        bool answered = false;
        ASSERT_TRUE(RunUntil(*game, [&] {
            auto* unlock = dynamic_cast<FlyWindow*>(game->FindDialog(kBonusUnlockDialogId));
            if (unlock != nullptr && unlock->mState == FlyWindow::kResting && !answered) {
                game->mScript.Key(game->mUpdateCount + 1, platform::VK_RETURN);
                answered = true;
            }
            return AwaitsMove();
        }));
        EXPECT_TRUE(answered);
        game->mDebugKeysEnabled = true;
        Key(BoardScreen::kDeveloperToggleKey);
    }

    TestGameApp& Game() { return *mGame; }
    BoardScreen& Board() { return *mGame->mBoardScreen; }
    static ProgressRecord& Progress() { return *UserManager::Instance().GetProgress(); }

    bool AwaitsMove() { return BoardSession(Game()).AwaitsMove(); }

    void Key(int virtualKey)
    {
        Game().mScript.Key(Game().mUpdateCount + 1, virtualKey);
        Game().RunUpdates(2);
    }
    void Click(int x, int y, int clicks = 1)
    {
        const int at = Game().mUpdateCount + 1;
        if (clicks < 0) {
            Game().mScript.At(at, [=](TestGameApp& app) {
                for (uint32_t message : {platform::WM_RBUTTONDOWN, platform::WM_RBUTTONUP})
                    MivoAppBase::WindowProc(app.mMainWindow, message, 0, int64_t(uint16_t(x)) | int64_t(uint16_t(y)) << 16);
                app.ProcessQueuedMessages(false);
            });
        } else {
            Game().mScript.Move(at, x, y).Press(at + 1, x, y).Release(at + 2, x, y);
        }
        Game().RunUpdates(4);
    }
    // A click on the centre of `child`, a widget of `parent`, which is placed on the screen.
    void ClickOn(const Widget& parent, const Widget* child)
    {
        ASSERT_NE(child, nullptr);
        ASSERT_TRUE(child->mVisible);
        Click(parent.mX + child->mX + child->mWidth / 2, parent.mY + child->mY + child->mHeight / 2);
    }

    template <typename Done>
    bool RunUntil(Done done)
    {
        return GameFixture::RunUntil(Game(), done);
    }
    using GameFixture::RunUntil;

    // The level-complete window once it rests over the board; null when it never came.
    StageCompleteDialog* RestingLevelComplete()
    {
        StageCompleteDialog* window = nullptr;
        RunUntil([&] {
            window = dynamic_cast<StageCompleteDialog*>(Game().FindDialog(StageCompleteDialog::kDialogId));
            return window != nullptr && window->mState == FlyWindow::kResting;
        });
        return window;
    }
};

TEST_F(MetaFlowTest, AClearedBoardGoesThroughItsRewardAndTheShopToTheNextBoard)
{
    StartFirstBoard();
    ASSERT_FALSE(HasFatalFailure());
    const int boardsPlayed = Progress().boardsPlayed;
    // As if enough waves with the featured item had been scored on this board for a reward.
    Board().mFeaturedCount = Game().GetRewardCounter(kFeaturedPerBoardCounter)->mThresholds[0];
    Key(kClearBoard);

    // The board's goals are far from met: a reward first, then the window with its Shop.
    ASSERT_TRUE(RunUntil([&] { return Game().FindDialog(RewardDialog::kDialogId) != nullptr; }));
    EXPECT_FALSE(Game().mWidgetManager->ContainsChild(&Board())) << "the board steps out under the reward";
    EXPECT_EQ(Progress().rewardLevels[kFeaturedPerBoardCounter], 0);
    Key(platform::VK_ESCAPE);
    EXPECT_EQ(Game().FindDialog(RewardDialog::kDialogId), nullptr);
    StageCompleteDialog* complete = RestingLevelComplete();
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(Board().mStageResult, UserManager::STAGE_SAME);
    ClickOn(*complete, complete->mShopButton);

    ASSERT_TRUE(RunUntil([&] { return Game().mNewScreen == Game().mRoomDialog; }));
    EXPECT_EQ(Game().FindDialog(StageCompleteDialog::kDialogId), nullptr);
    EXPECT_EQ(Board().mState, BOARD_CLEARED);
    auto& room = dynamic_cast<RoomDialog&>(*Game().mRoomDialog);
    Game().RunUpdates(30);
    ClickOn(room, room.mLayout->GetWidget("Leave"));

    ASSERT_EQ(Game().mNewScreen, Game().mBoardScreen);
    EXPECT_EQ(Game().mOldScreen, Game().mRoomDialog);
    EXPECT_EQ(Board().mState, BOARD_APPEARING) << "the next board slides in";
    EXPECT_EQ(Progress().boardsPlayed, boardsPlayed + 1);
    EXPECT_EQ(Progress().stageIndex, 0);
    ASSERT_TRUE(RunUntil([&] { return AwaitsMove(); }));
}

TEST_F(MetaFlowTest, TheLastSecretPartLeadsThroughThePuzzleToThePostcardOnTheMap)
{
    StartFirstBoard();
    ASSERT_FALSE(HasFatalFailure());
    const SecretMapInfo& map = SecretMapCatalogue::Instance().Get(Progress().secretMapIndex);
    Progress().secretPartsFound = int(map.parts.size()) - 1;
    Key(kFindSecret);

    auto* secret = dynamic_cast<SecretDialog*>(Game().FindDialog(5));
    ASSERT_NE(secret, nullptr);
    EXPECT_TRUE(secret->mComplete);
    ASSERT_TRUE(RunUntil([&] { return secret->mPhase == SecretDialog::kComplete; }));
    ClickOn(*secret, secret->GetLayout()->GetWidget("Ok"));

    // The map is whole: its puzzle, solved by presses from the tiles' home slots.
    auto* puzzle = dynamic_cast<PuzzleDialog*>(Game().FindDialog(PuzzleDialog::kDialogId));
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(Game().FindDialog(5), nullptr);
    EXPECT_FALSE(Game().mWidgetManager->ContainsChild(&Board()));
    PuzzleBoard& tiles = puzzle->mBoard;
    SolvePuzzle(
        tiles,
        [&](int col, int row, int clicks) {
            Click(tiles.mX + col * tiles.mTileW + tiles.mTileW / 2, tiles.mY + row * tiles.mTileH + tiles.mTileH / 2,
                  clicks);
        },
        [&] { RunUntil([&] { return tiles.mState != PuzzleBoard::kSwapping; }); });
    ASSERT_EQ(tiles.mState, PuzzleBoard::kSolved);
    ASSERT_TRUE(RunUntil([&] { return puzzle->mState == PuzzleDialog::kPostcard; }));
    // A solution within a minute earns the puzzle reward's top level over the postcard: the
    // lower the time, the higher the level.
    ASSERT_TRUE(RunUntil([&] { return Game().FindDialog(RewardDialog::kDialogId) != nullptr; }));
    EXPECT_LT(puzzle->mUpdates, 6000);
    EXPECT_EQ(Progress().rewardLevels[9], 2);
    Key(platform::VK_ESCAPE);
    EXPECT_EQ(Game().FindDialog(RewardDialog::kDialogId), nullptr);
    ClickOn(*puzzle, puzzle->mDoneButton);

    EXPECT_EQ(Game().FindDialog(PuzzleDialog::kDialogId), nullptr);
    ASSERT_NE(UserManager::Instance().FindItem(map.recipe, LIST_RECIPES), nullptr);
    EXPECT_EQ(UserManager::Instance().FindItem(map.recipe, LIST_RECIPES)->placed, 1);
    EXPECT_EQ(Game().mWidgetManager->mFocusWidget, &Board());
    ASSERT_TRUE(RunUntil([&] { return AwaitsMove(); }));

    // The stage's goals met: the window without its Shop, then the map after 100 updates.
    const StageInfo& stage = *StageList::Instance().At(0);
    Progress().stageTotals = {float(stage.drinkCount), float(stage.eatCount), float(stage.stuffCount)};
    Key(kClearBoard);
    StageCompleteDialog* complete = RestingLevelComplete();
    ASSERT_NE(complete, nullptr);
    EXPECT_FALSE(complete->mShopButton->mVisible);
    ClickOn(*complete, complete->mOkButton);
    ASSERT_TRUE(RunUntil([&] { return Board().mState == BOARD_STAGE_PASSED; })) << "the window flies out first";
    ASSERT_TRUE(RunUntil([&] { return Game().mNewScreen == Game().mMapScreen; }));

    auto& mapScreen = dynamic_cast<MapScreen&>(*Game().mMapScreen);
    EXPECT_NE(mapScreen.mStarEffect, nullptr) << "the first star flies in";
    EXPECT_FALSE(mapScreen.mBack->mVisible);
    ASSERT_TRUE(RunUntil([&] { return mapScreen.mStarCount == 1; }));

    // The current restaurant's spot leads into the room, whose Leave comes back to the map.
    const Rect& spot = mapScreen.mSpots[0].hit;
    Click(spot.mX + spot.mWidth / 2, spot.mY + spot.mHeight / 2);
    ASSERT_EQ(Game().mNewScreen, Game().mRoomDialog);
    auto& room = dynamic_cast<RoomDialog&>(*Game().mRoomDialog);
    Game().RunUpdates(30);
    ClickOn(room, room.mLayout->GetWidget("Leave"));
    ASSERT_EQ(Game().mNewScreen, Game().mMapScreen);
    EXPECT_EQ(mapScreen.mStarCount, 1) << "no second star";
    EXPECT_EQ(mapScreen.mStarEffect, nullptr);

    ASSERT_EQ(mapScreen.mPanel.mCards.size(), 1u);
    PostcardItem& card = *mapScreen.mPanel.mCards[0];
    EXPECT_FALSE(card.mLocked);
    Click(card.mHomeX, card.mHomeY);
    ASSERT_TRUE(RunUntil([&] { return mapScreen.mPanel.mCardView != nullptr; }));
    Game().RunUpdates(60);

    ClickOn(mapScreen, mapScreen.mNext);
    ASSERT_EQ(Game().mNewScreen, Game().mBoardScreen);
    EXPECT_EQ(Progress().stageIndex, 1) << "the next stage begins";
    EXPECT_EQ(Board().mState, BOARD_APPEARING);
}

} // namespace
} // namespace Mivo::test
