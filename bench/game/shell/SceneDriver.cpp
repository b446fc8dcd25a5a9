#include "bench/game/shell/SceneDriver.h"

#include "framework/widgets/WidgetManager.h"
#include "game/board/BoardScreen.h"
#include "game/meta/MapScreen.h"
#include "game/meta/RewardDialog.h"
#include "game/meta/UserManager.h"
#include "game/shell/FlyWindow.h"
#include "platform/CRandom.h"
#include "platform/CommandLine.h"
#include "platform/WindowSystem.h"

#include <chrono>
#include <thread>

namespace Mivo::bench {

namespace {

using namespace ScreenSwitch;

constexpr int kBonusUnlockDialogId = 0;
// The board's developer keys (on with `BoardScreen::kDeveloperToggleKey`): 'B' offers every
// bonus, 'N' charges each to one point short.
constexpr int kOfferAllBonuses = 'B';
constexpr int kChargeBonuses = 'N';

// The deal of the board, so that every run times the same board.
constexpr unsigned kBoardSeed = 11;
// Updates a scene may take to come, or to settle before its frames are timed.
constexpr int kSceneLimit = 5000;
constexpr int kSettleUpdates = 100;
// Moves tried for a cascade, and the updates a swap may take to start its runs.
constexpr int kMovesTried = 5;
constexpr int kSwapLimit = 200;

} // namespace

SceneDriver::SceneDriver()
{
    // The game reads the program's arguments; those of the benchmark are not its own.
    platform::SetProcessArguments({"mivo"});
    mGame = std::make_unique<test::TestGameApp>(mUnusedClock);
    test::TestGameApp& game = *mGame;
    game.mStartUp = true;
    // The software display: the program would switch to the 3D renderer once its test
    // passes.
    game.mAutoEnable3D = false;
    game.Init();
    platform::ActiveWindowSystem().ShowWindow(game.mMainWindow, platform::SW_SHOW);
    game.mScript.Press(0, 1, 1).Release(1, 1, 1); // skips the logos
    // The loading thread works in real time: the steps leave it the time the loop's pacing
    // would.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!game.mLoadingCompletionHandled && !game.mShutdown && std::chrono::steady_clock::now() < limit) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!game.mLoadingCompletionHandled)
        Fail("loading did not end");
}

SceneDriver::~SceneDriver() = default;

bool SceneDriver::Enter(Scene scene)
{
    if (!mFailure.empty() || !ToMainMenu())
        return false;
    switch (scene) {
    case Scene::kBoard:
        return EnterBoard();
    case Scene::kRoom:
        mGame->SwitchScreen(kRoomFromMainMenu);
        break;
    case Scene::kMap:
        mGame->SwitchScreen(kMapFromMainMenu);
        break;
    }
    for (int i = 0; i < kSettleUpdates; ++i)
        Step();
    return true;
}

bool SceneDriver::ToMainMenu()
{
    test::TestGameApp& game = *mGame;
    if (!mPlayerMade) {
        UserManager& users = UserManager::Instance();
        auto player = std::make_unique<UserRecord>();
        player->name = L"Bench";
        users.AddUser(std::move(player));
        if (!users.NewGame())
            return Fail("no new game for the player");
        users.GetProgress()->tipsEnabled = false;
        mPlayerMade = true;
    }
    if (game.mNewScreen == game.mMainMenuScreen)
        return true;
    if (game.mNewScreen == game.mBoardScreen)
        game.SwitchScreen(kMainMenuFromBoard);
    else if (game.mNewScreen == game.mMapScreen)
        game.SwitchScreen(kMainMenuFromMap);
    else if (game.mNewScreen == game.mRoomDialog)
        game.SwitchScreen(kBack); // entered from the main menu
    else
        game.SwitchScreen(kMainMenuFromTitle);
    return game.mNewScreen == game.mMainMenuScreen || Fail("no main menu");
}

bool SceneDriver::EnterBoard()
{
    test::TestGameApp& game = *mGame;
    BoardScreen& board = *game.mBoardScreen;
    platform::CSrand(kBoardSeed);
    game.SwitchScreen(kBoardFromMainMenu);
    // A new board introduces its stage's bonus first; Enter closes the window.
    const bool playing = StepUntil(
        [&] {
            auto* unlock = dynamic_cast<FlyWindow*>(game.FindDialog(kBonusUnlockDialogId));
            if (unlock != nullptr && unlock->mState == FlyWindow::kResting)
                Key(platform::VK_RETURN);
            return board.mState == BOARD_PLAYING && AwaitsMove(board);
        },
        kSceneLimit);
    if (!playing)
        return Fail("the board did not come into play");
    game.mDebugKeysEnabled = true;
    if (!board.mDeveloperKeys)
        Key(BoardScreen::kDeveloperToggleKey);
    Key(kOfferAllBonuses);
    Key(kChargeBonuses);
    return true;
}

bool SceneDriver::KeepBoardBusy()
{
    test::TestGameApp& game = *mGame;
    BoardScreen& board = *game.mBoardScreen;
    for (int moves = 0;; ++moves) {
        const bool ready = StepUntil(
            [&] {
                // A reward earned by a cascade takes the screen; it is put away as a player
                // would, and the board comes back.
                if (game.FindDialog(RewardDialog::kDialogId) != nullptr)
                    Key(platform::VK_ESCAPE);
                return board.mState != BOARD_PLAYING || Cascading(board) || AwaitsMove(board);
            },
            kSceneLimit);
        if (Cascading(board))
            return true;
        if (game.mNewScreen != game.mBoardScreen || board.mState != BOARD_PLAYING)
            return Fail("the board left play");
        if (!ready)
            return Fail("the field did not wait for a move");
        const PossibleMove* hint = board.mField.NextHint();
        if (hint == nullptr || moves == kMovesTried)
            return Fail("no move started a cascade");
        const PossibleMove move = *hint;
        Click(move.X1, move.Y1);
        Click(move.X2, move.Y2);
        StepUntil([&] { return Cascading(board); }, kSwapLimit);
    }
}

bool SceneDriver::Frame()
{
    const int draws = mGame->mDrawCount;
    Step();
    return mGame->mDrawCount != draws;
}

void SceneDriver::Step()
{
    mGame->Update();
    mGame->UpdateFraction(1.0f);
    mGame->Draw();
    mGame->ProcessDeferredDeletes();
}

template <typename Done>
bool SceneDriver::StepUntil(Done done, int limit)
{
    for (int i = 0;; ++i) {
        if (done())
            return true;
        if (i == limit)
            return false;
        Step();
    }
}

bool SceneDriver::Fail(const std::string& what)
{
    if (mFailure.empty())
        mFailure = what;
    return false;
}

// A key pressed and released, seen by the widgets in the second update.
void SceneDriver::Key(int virtualKey)
{
    mGame->mScript.Key(mGame->mUpdateCount + 1, virtualKey);
    Step();
    Step();
}

// A move to (x, y), a press and a release there, one an update.
void SceneDriver::Click(int x, int y)
{
    const int at = mGame->mUpdateCount + 1;
    mGame->mScript.Move(at, x, y).Press(at + 1, x, y).Release(at + 2, x, y);
    for (int i = 0; i < 4; ++i)
        Step();
}

// The runs of a move vanishing or the chips falling after them, on the board in front.
bool SceneDriver::Cascading(const BoardScreen& board) const
{
    return (board.mRemovalPending || board.mField.State == FieldState::Settling) &&
           mGame->mWidgetManager->mFocusWidget == &board;
}

bool SceneDriver::AwaitsMove(const BoardScreen& board) const
{
    return board.mState == BOARD_PLAYING && board.mShadeCount == 0 && board.mField.State == FieldState::Idle &&
           board.mField.Visible && board.mField.InputEnabled && !board.mRemovalPending && !board.mTimer.CountDown &&
           board.mAppearWave == nullptr && mGame->mWidgetManager->mFocusWidget == &board;
}

} // namespace Mivo::bench
