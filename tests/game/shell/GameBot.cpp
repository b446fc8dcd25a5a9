/*
 * Plays the game as a person would, through scripted mouse and keyboard input, until the caller's
 * condition holds or a failure is recorded. PlayUntil repeats one pass: it names the current
 * scene, lets Act answer the open dialog or the screen, and runs a single update when there was
 * nothing to do. A handler returns true when it acted and false when it must wait, and long
 * waiting trips the watchdog. Beside this runs a money ledger: causes are logged through Expect
 * before CheckMoney compares the player's money with them, so an unexplained change stops the run.
 */
#include "tests/game/shell/GameBot.h"

#include "framework/graphics/Point.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/BoardScreen.h"
#include "game/board/Bonus.h"
#include "game/board/BonusList.h"
#include "game/board/BonusUnlockDialog.h"
#include "game/meta/MapScreen.h"
#include "game/meta/MenuCatalog.h"
#include "game/meta/PuzzleDialog.h"
#include "game/meta/RewardDialog.h"
#include "game/meta/RoomDialog.h"
#include "game/meta/SecretDialog.h"
#include "game/meta/ShopCatalogue.h"
#include "game/meta/ShowRestDialog.h"
#include "game/meta/StageList.h"
#include "game/meta/UserManager.h"
#include "game/shell/EditDialog.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/PenaltyDialog.h"
#include "game/shell/StageCompleteDialog.h"
#include "game/shell/TipWindow.h"
#include "game/shell/TitleScreen.h"
#include "game/shell/UILayout.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/support/BoardSession.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <thread>
#include <tuple>
#include <typeinfo>

namespace Mivo::test {
namespace {

constexpr int kBonusUnlockId = 0;
constexpr int kSecretId = 5;
// A player reads a window for a moment before answering it.
constexpr int kReadingUpdates = 120;
// How often a press completes the comic's typed line (less often than its pauses last).
constexpr int kComicPressPeriod = 100;

Point CentreOnScreen(const Widget& widget)
{
    int x = widget.mX + widget.mWidth / 2;
    int y = widget.mY + widget.mHeight / 2;
    // A widget's position is relative to its parent, so the offset of each container up to the
    // root is added: a button at x 20, 100 wide, in a window at 300 gives 20 + 50 + 300 = 370.
    for (const WidgetContainer* parent = widget.mParent; parent != nullptr; parent = parent->mParent) {
        x += parent->mX;
        y += parent->mY;
    }
    return Point(x, y);
}

bool Resting(const FlyWindow& window) { return window.mState == FlyWindow::kResting; }

} // namespace

GameBot::GameBot(TestGameApp& game, std::wstring playerName) : mGame(game), mPlayerName(std::move(playerName)) {}

int GameBot::LoggedMoney() const
{
    return std::accumulate(mMoneyLog.begin(), mMoneyLog.end(), 0,
                           [](int sum, const MoneyEntry& entry) { return sum + entry.amount; });
}

// The condition is tested before each pass, so nothing runs if it already holds. A recorded
// failure stays: it ends this call with false and makes a later one return false at once.
bool GameBot::PlayUntil(const std::function<bool()>& done)
{
    while (mFailure.empty() && !done()) {
        if (mGame.mShutdown) {
            mFailure = "the game shut down in " + mScene;
            break;
        }
        const std::string scene = SceneName();
        if (scene != mScene)
            Enter(scene);
        // A handler that acted has usually run updates itself, so time is advanced here only for a
        // pass that waited. mWaited thus counts waiting updates in a row and goes back to 0 at
        // each action and each new scene.
        if (Act()) {
            mWaited = 0;
        } else {
            ++mWaited;
            mGame.RunUpdates(1);
            // The loading thread works in real time.
            if (!mGame.mLoadingCompletionHandled)
                std::this_thread::yield();
        }
        // Causes are logged before the money is compared, since a credit and the window that
        // explains it can turn up in the same pass.
        NoteMoneyCauses();
        CheckMoney();
        if (mWaited > kWatchdogUpdates)
            mFailure = "watchdog: " + mScene + " kept the bot waiting " + std::to_string(mWaited) +
                       " updates for " + mWaitingFor;
    }
    return mFailure.empty();
}

void GameBot::Enter(const std::string& scene)
{
    mScene = scene;
    mWaited = 0;
    // Scenes are compared by name, so comic screens shown straight after one another count as one
    // comic, while a scene that comes back later is listed again.
    mSeen.push_back(scene);
    if (std::getenv("MIVO_BOT_TRACE") != nullptr) {
        const ProgressRecord* progress = UserManager::Instance().GetProgress();
        std::fprintf(stderr, "bot %d: %s (stage %d, boards %d, money %d)\n", mGame.mUpdateCount, scene.c_str(),
                     progress ? progress->stageIndex : -1, mBoardsCleared, progress ? progress->money : 0);
    }
    if (scene == "comic")
        ++mComicsWatched;
}

std::string GameBot::SceneName() const
{
    // The topmost dialog hides the screen beneath it. Its id and its type both go into the name,
    // so two windows that share an id still count as different scenes.
    if (!mGame.mDialogList.empty()) {
        const Dialog& top = *mGame.mDialogList.back();
        return "dialog " + std::to_string(top.mId) + " " + typeid(top).name();
    }
    const GameDialog* screen = mGame.mNewScreen;
    if (screen == nullptr)
        return mGame.mLoadingCompletionHandled ? "title" : "start-up";
    if (screen == mGame.mBoardScreen)
        return "board";
    if (screen == mGame.mMapScreen)
        return "map";
    if (screen == mGame.mRoomDialog)
        return "room";
    if (screen == mGame.mMainMenuScreen)
        return "main menu";
    if (screen == mGame.mComixScreen || screen == mGame.mComix2Screen || screen == mGame.mComix3Screen)
        return "comic";
    return typeid(*screen).name();
}

// -- Input --

void GameBot::Click(int x, int y) { mGame.Click(x, y); }

void GameBot::RightClick(int x, int y)
{
    // From update 100 the move falls on 101, the button goes down on 102 and up on 103, and the
    // four updates run below end at 104, one after the release.
    const int at = mGame.mUpdateCount + 1;
    // Windows mouse messages carry x in the low 16 bits and y in the next 16: (512, 40) packs to
    // 40 * 65536 + 512 = 2621952. The casts to uint16_t keep a negative x from filling the bits of
    // y with its sign.
    const int64_t point = int64_t(uint16_t(x)) | int64_t(uint16_t(y)) << 16;
    mGame.mScript.Move(at, x, y);
    for (auto [offset, message, keys] : {std::tuple{1, platform::WM_RBUTTONDOWN, uint64_t(platform::MK_RBUTTON)},
                                         std::tuple{2, platform::WM_RBUTTONUP, uint64_t(0)}})
        mGame.mScript.At(at + offset, [message = message, keys = keys, point](TestGameApp& app) {
            MivoAppBase::WindowProc(app.mMainWindow, message, keys, point);
            app.ProcessQueuedMessages(false);
        });
    mGame.RunUpdates(4);
}

void GameBot::ClickWidget(const Widget& widget)
{
    const Point centre = CentreOnScreen(widget);
    Click(centre.mX, centre.mY);
}

void GameBot::PressKey(int virtualKey)
{
    mGame.mScript.Key(mGame.mUpdateCount + 1, virtualKey);
    mGame.RunUpdates(2);
}

// Nothing waits here: the text is just kept for the watchdog's message, so a handler sets it
// before it returns false.
void GameBot::Wait(const std::string& what) { mWaitingFor = what; }

void GameBot::Idle(int updates) { mGame.RunUpdates(updates); }

// -- Money --

void GameBot::Expect(const std::string& cause, int amount)
{
    // The log keeps each entry for the record, while mExpectedChange holds the part not yet seen
    // in the player's money. Amounts are signed, negative for spending.
    mMoneyLog.push_back({cause, amount});
    mExpectedChange += amount;
}

void GameBot::NoteMoneyCauses()
{
    ProgressRecord* progress = UserManager::Instance().GetProgress();
    if (!mLoggedIn || progress == nullptr)
        return;
    // The window credits the board's money as soon as it is built; a board won under the
    // secret window credits it with the win, and the window shows the same figures later.
    std::optional<LevelEarnings> earnings;
    if (auto* complete = dynamic_cast<StageCompleteDialog*>(mGame.FindDialog(kLevelCompleteDialogId)))
        earnings = LevelEarnings{complete->mRatingMoney, complete->mTimeBonus};
    else if (mGame.mBoardScreen != nullptr)
        earnings = mGame.mBoardScreen->mCreditedEarnings;
    // insert reports true just the first time a boardsPlayed number is met, so a board is logged
    // once although its figures stay visible over many passes and may come from the window or from
    // the board screen.
    if (earnings && mBoardsCredited.insert(progress->boardsPlayed).second)
        Expect("board " + std::to_string(progress->boardsPlayed) + " rating and time bonus",
               earnings->ratingMoney + earnings->timeBonus);
    // A new restaurant starts from nothing.
    const int restaurant = StageToRestaurant(progress->stageIndex);
    if (restaurant > mRestaurant) {
        mRestaurant = restaurant;
        // The entry cancels both the money last seen and what is logged but unseen. With 300 seen
        // and 50 pending it is -350, which leaves -300 expected, the very drop from 300 to 0.
        Expect("restaurant " + std::to_string(restaurant) + " opened", -(mLastMoney + mExpectedChange));
    }
}

void GameBot::CheckMoney()
{
    UserManager& users = UserManager::Instance();
    if (!mLoggedIn || users.GetProgress() == nullptr)
        return;
    const int money = users.GetMoney();
    if (money == mLastMoney)
        return;
    // The change must have the sign of the expected one and not exceed it. With 100 expected, a
    // rise of 30 leaves 70 to come; a further rise of 80 would then fail. With 0 expected any
    // change fails.
    const int change = money - mLastMoney;
    // Counted in steps by some screens: what was logged covers it as long as it is not
    // overrun.
    if ((mExpectedChange >= 0 && change > 0 && change <= mExpectedChange) ||
        (mExpectedChange <= 0 && change < 0 && change >= mExpectedChange)) {
        mExpectedChange -= change;
        mLastMoney = money;
        return;
    }
    mFailure = "money changed by " + std::to_string(change) + " in " + mScene + " with " +
               std::to_string(mExpectedChange) + " logged and not yet seen";
}

// -- One pass --

bool GameBot::Act()
{
    // When no dialog acted, whether none is open or one is not ready, the screen gets its turn.
    // The screen handlers therefore check for themselves that they may take input: the menu, the
    // map and the room do so by the focus widget.
    return ActOnDialog() || ActOnScreen();
}

bool GameBot::ActOnDialog()
{
    if (auto* tip = dynamic_cast<TipWindow*>(mGame.FindDialog(TipWindow::kDialogId))) {
        Wait("the tip's Ok");
        if (tip->mOkButton == nullptr || !tip->mOkButton->mVisible)
            return false;
        ClickWidget(*tip->mOkButton);
        return true;
    }
    if (auto* name = dynamic_cast<EditDialog*>(mGame.FindDialog(MainMenuScreen::kNewUserDialogId))) {
        Wait("the new-player window to rest");
        if (!Resting(*name))
            return false;
        const int at = mGame.mUpdateCount + 1;
        mGame.mScript.Text(at, mPlayerName).Key(at + 1, platform::VK_RETURN);
        mGame.RunUpdates(3);
        return true;
    }
    if (auto* reward = dynamic_cast<RewardDialog*>(mGame.FindDialog(RewardDialog::kDialogId))) {
        Wait("the rewards to arrive");
        if (mGame.mWidgetManager->mFocusWidget != reward || reward->mDoneButton == nullptr)
            return false;
        Idle(kReadingUpdates * 4);
        ++mRewardDialogs;
        ClickWidget(*reward->mDoneButton);
        return true;
    }
    if (auto* puzzle = dynamic_cast<PuzzleDialog*>(mGame.FindDialog(PuzzleDialog::kDialogId)))
        return ActOnPuzzle(*puzzle);
    if (auto* complete = dynamic_cast<StageCompleteDialog*>(mGame.FindDialog(kLevelCompleteDialogId))) {
        Wait("the level-complete window to finish counting");
        if (complete->mPhase != StageCompleteDialog::kDone || !Resting(*complete))
            return false;
        ++mBoardsCleared;
        const bool shop = mVisitRoom && !mRoomShopped && complete->mShopButton != nullptr &&
                          complete->mShopButton->mVisible;
        Widget* button = shop ? complete->mShopButton : complete->mOkButton;
        if (button == nullptr || !button->mVisible)
            button = complete->mShopButton;
        ClickWidget(*button);
        return true;
    }
    if (auto* penalty = dynamic_cast<PenaltyDialog*>(mGame.FindDialog(kPenaltyDialogId))) {
        Wait("the penalty window to rest");
        if (!Resting(*penalty))
            return false;
        Idle(kReadingUpdates);
        ++mPenalties;
        // A penalty takes no more than the player has: with 30 in hand and an amount of 50 the
        // change is -30. The money is read here, before Enter can change it.
        const int money = UserManager::Instance().GetMoney();
        Expect("penalty", -std::min(money, penalty->mAmount));
        PressKey(platform::VK_RETURN);
        return true;
    }
    if (auto* secret = dynamic_cast<SecretDialog*>(mGame.FindDialog(kSecretId))) {
        Wait("the secret part to land");
        if (!Resting(*secret))
            return false;
        Idle(kReadingUpdates * 3);
        ++mSecretsSeen;
        ClickWidget(*secret->GetLayout()->GetWidget("Ok"));
        return true;
    }
    if (auto* unlock = dynamic_cast<BonusUnlockDialog*>(mGame.FindDialog(kBonusUnlockId))) {
        Wait("the bonus introduction to rest");
        if (!Resting(*unlock))
            return false;
        Idle(kReadingUpdates);
        ClickWidget(*unlock->GetLayout()->GetWidget("Ok"));
        return true;
    }
    if (auto* view = dynamic_cast<ShowRestDialog*>(mGame.FindDialog(ShowRestDialog::kDialogId))) {
        Idle(kReadingUpdates);
        ++mRestaurantViews;
        ClickWidget(*view->mCloseButton);
        return true;
    }
    return false;
}

bool GameBot::ActOnScreen()
{
    GameDialog* screen = mGame.mNewScreen;
    if (!mGame.mLoadingCompletionHandled) {
        // The logos end at a press; the title then fills its bar.
        Wait("loading to end");
        if (mGame.mUpdateCount == 0 || mLogosPressed)
            return false;
        mLogosPressed = true;
        Click(1, 1);
        return true;
    }
    if (screen == nullptr) {
        auto* title = dynamic_cast<TitleScreen*>(mGame.mTitleScreen);
        Wait("the title's Continue");
        if (title == nullptr || !title->IsReady())
            return false;
        // Once ready, any press is Continue: the player presses the button.
        Click(512, 668);
        return true;
    }
    if (screen == mGame.mBoardScreen)
        return ActOnBoard(*mGame.mBoardScreen);
    if (screen == mGame.mMapScreen)
        return ActOnMap();
    if (screen == mGame.mRoomDialog)
        return ActOnRoom(*dynamic_cast<RoomDialog*>(mGame.mRoomDialog));
    if (screen == mGame.mMainMenuScreen)
        return ActOnMainMenu();
    if (screen == mGame.mComixScreen || screen == mGame.mComix2Screen || screen == mGame.mComix3Screen)
        return ActOnComic();
    Wait("a screen it knows");
    return false;
}

bool GameBot::ActOnMainMenu()
{
    auto& menu = dynamic_cast<MainMenuScreen&>(*mGame.mMainMenuScreen);
    Wait("the main menu's buttons");
    UserManager& users = UserManager::Instance();
    if (mGame.mWidgetManager->mFocusWidget != &menu || users.GetProgress() == nullptr)
        return false;
    // The money found at the first usable menu becomes the starting point, so what a saved player
    // already owns is not taken for an unexplained change.
    if (!mLoggedIn) {
        mLoggedIn = true;
        mLastMoney = users.GetMoney();
    }
    // The last stage done: the game is over and Play would start a new one.
    const bool finished = mBoardsCleared > 0 && !users.IsGameStarted() &&
                          users.GetProgress()->stageIndex == StageList::Instance().Count() - 1;
    Idle(30);
    if (finished) {
        // Unless quitting was asked for, the bot stays at the menu after the last stage, and the
        // caller's condition has to end the run before the watchdog does.
        if (!mQuitAtEnd)
            return false;
        // The quit box runs its own loop until answered: its Ok (Enter) is given ahead.
        mGame.mScript.Key(mGame.mUpdateCount + 100, platform::VK_RETURN);
        ClickWidget(*menu.GetLayout()->GetWidget("Exit"));
    } else {
        ClickWidget(*menu.GetLayout()->GetWidget("Play"));
    }
    return true;
}

bool GameBot::ActOnComic()
{
    Wait("the comic to end");
    // A press now and then away from the widgets completes the line being typed.
    if (++mComicPresses % kComicPressPeriod != 0)
        return false;
    // mComicPresses counts passes, not presses: passes 1 to 99 return false and let one update run
    // each, and pass 100 gets here and clicks.
    Click(512, 40);
    return true;
}

// -- The board --

bool GameBot::ActOnBoard(BoardScreen& board)
{
    if (board.mState == BOARD_TIME_UP)
        mTimingOut = false;
    // The request is spent as soon as the timeout begins, so it lets the clock run out once. The
    // idling ends in the BOARD_TIME_UP state, tested above.
    if (mTimeOutOnce && board.mState == BOARD_PLAYING && !board.mTimer.CountDown) {
        // Hands off until the clock runs out.
        mTimeOutOnce = false;
        mTimingOut = true;
    }
    if (mTimingOut) {
        // Returning true keeps mWaited at 0, so the watchdog does not take this long idling for a
        // hang.
        Idle(1);
        return true;
    }
    Wait("the field to wait for a move");
    if (!BoardSession(mGame).AwaitsMove())
        return false;
    if (UseBonus(board))
        return true;
    const ChipField& field = board.mField;
    const PossibleMove* move = board.mField.NextHint();
    if (move == nullptr) {
        // After a reshuffle the field's own list of moves stays empty until the next fall,
        // while the chips do allow one: the bot finds it by looking, as a player would.
        const std::set<Swap> swaps = OracleSwaps(field);
        if (swaps.empty())
            return false;
        const auto& [first, second] = *swaps.begin();
        Click(field.CellX(first.first, true), field.CellY(first.second, true));
        Click(field.CellX(second.first, true), field.CellY(second.second, true));
        ++mMoves;
        return true;
    }
    const PossibleMove pressed = BestMove(field, *move);
    Click(pressed.X1, pressed.Y1);
    Click(pressed.X2, pressed.Y2);
    ++mMoves;
    return true;
}

// Tries the move on a copy of the chips and adds up the field layers under the runs of three or
// more that it would form. Falls and the runs they might cause are not followed.
int GameBot::LayersHit(const ChipField& field, const PossibleMove& move)
{
    std::array<int32_t, kBoardCells> items{};
    for (int i = 0; i < kBoardCells; ++i) {
        const ChipCell& cell = field.Cell(i % kBoardCols, i / kBoardCols);
        items[size_t(i)] = cell.Active ? cell.ItemId : kNoItem;
    }
    const auto at = [](int col, int row) { return size_t(row * kBoardCols + col); };
    std::swap(items[at(move.Col1, move.Row1)], items[at(move.Col2, move.Row2)]);
    const auto same = [&](int col, int row, int32_t item) {
        return col >= 0 && col < kBoardCols && row >= 0 && row < kBoardRows && items[at(col, row)] == item;
    };
    // This is a set because a chip where a row run and a column run cross must count once.
    std::set<size_t> hit;
    for (auto [col, row] : {std::pair{move.Col1, move.Row1}, std::pair{move.Col2, move.Row2}}) {
        const int32_t item = items[at(col, row)];
        for (auto [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
            // first and last are offsets from the moved chip. With equal chips at -2, -1 and 1
            // they end as -2 and 1, so the run is 1 + 2 + 1 = 4 long and all four cells count.
            int first = 0, last = 0;
            while (same(col + (first - 1) * dc, row + (first - 1) * dr, item))
                --first;
            while (same(col + (last + 1) * dc, row + (last + 1) * dr, item))
                ++last;
            if (last - first + 1 >= 3)
                for (int k = first; k <= last; ++k)
                    hit.insert(at(col + k * dc, row + k * dr));
        }
    }
    // A run opens a lock instead of taking a layer: a step towards the layer under it too.
    int layers = 0;
    for (size_t i : hit) {
        const ChipCell& cell = field.Cell(int(i) % kBoardCols, int(i) / kBoardCols);
        // A locked cell adds 1 whatever lies under it: a run over a cell with two layers, one with
        // none and a locked one gives 2 + 0 + 1 = 3.
        layers += cell.LockKind != 0 ? 1 : cell.Layers;
    }
    return layers;
}

PossibleMove GameBot::BestMove(const ChipField& field, const PossibleMove& hint)
{
    // A board is cleared when no field layer is left: the move whose runs take the most
    // layers goes first; among equals, the one that lands nearest to the most layers (the
    // two cells and two cells along each axis), whose falls stir the chips there.
    auto layersNear = [&](int col, int row) {
        int layers = 0;
        // At d = 0 both pairs name the landing cell itself, each with weight 2, so its layers
        // count four times and those of the other cells once: 1 layer there and 2 on a neighbour
        // give 4 + 2 = 6.
        for (int d = -2; d <= 2; ++d) {
            for (auto [c, r] : {std::pair{col + d, row}, std::pair{col, row + d}}) {
                if (c >= field.FirstCol && c < field.FirstCol + field.Width && r >= field.FirstRow &&
                    r < field.FirstRow + field.Height && field.Cell(c, r).Active)
                    layers += field.Cell(c, r).Layers * (d == 0 ? 2 : 1);
            }
        }
        return layers;
    };
    auto worth = [&](const PossibleMove& move) {
        return std::pair(LayersHit(field, move), layersNear(move.Col1, move.Row1) + layersNear(move.Col2, move.Row2));
    };
    // Starting from the hint gives a move even when the list is empty. Pairs compare by their
    // first member first, so (3, 0) beats (2, 40), and a tie keeps the earlier move.
    PossibleMove best = hint;
    auto bestWorth = worth(hint);
    for (const PossibleMove& move : field.PossibleMoves) {
        if (const auto moveWorth = worth(move); moveWorth > bestWorth) {
            best = move;
            bestWorth = moveWorth;
        }
    }
    return best;
}

// Tries one bonus per pass and reports true if it clicked one, which ends the board's turn before
// a move is made. mBonusesUsed holds the kinds already spent, so that a kind is not used twice.
bool GameBot::UseBonus(BoardScreen& board)
{
    for (Bonus* bonus : GetBonusList()) {
        if (bonus == nullptr || !bonus->mAvailable || bonus->mLocked || bonus->mState != BONUS_READY ||
            mBonusesUsed.count(bonus->mKind) != 0)
            continue;
        Click(int(bonus->mX) + 20, int(bonus->mY) + 20);
        if (bonus->mState == BONUS_ARMED) {
            // Aimed at the first free chip from the field's middle on.
            const ChipField& field = board.mField;
            // In a field 8 rows high the search starts at the fifth row and goes down. It stops
            // clicking once the state is no longer BONUS_ARMED.
            for (int row = field.FirstRow + field.Height / 2; row < field.FirstRow + field.Height; ++row)
                for (int col = field.FirstCol; col < field.FirstCol + field.Width && bonus->mState == BONUS_ARMED; ++col)
                    if (field.Cell(col, row).IsFree())
                        Click(field.CellX(col, true), field.CellY(row, true));
        }
        // A kind is marked as used just when its state has moved past the waiting ones, so a click
        // without effect can be tried again in a later pass.
        if (bonus->mState != BONUS_ARMED && bonus->mState != BONUS_READY && bonus->mState != BONUS_HOVER &&
            bonus->mState != BONUS_PRESSED)
            mBonusesUsed.insert(bonus->mKind);
        return true;
    }
    return false;
}

// -- The map --

bool GameBot::ActOnMap()
{
    MapScreen& map = *mGame.mMapScreen;
    Wait("the map to take clicks");
    if (mGame.mWidgetManager->mFocusWidget != &map || map.mStarEffect != nullptr || map.mNext == nullptr ||
        !map.mNext->mVisible)
        return false;
    Idle(kReadingUpdates);
    // A collected postcard looked at, once.
    if (mPostcardsOpened == 0) {
        for (auto& card : map.mPanel.mCards) {
            if (card->IsGreyed() || card->mState != PostcardItem::kAtRest)
                continue;
            Click(card->mHomeX, card->mHomeY);
            Idle(200);
            Click(card->mHomeX, card->mHomeY); // the card turns
            ++mPostcardsOpened;
            // The card closes once the pointer has left it.
            mGame.mScript.Move(mGame.mUpdateCount + 1, 1000, 10);
            Idle(100);
            return true;
        }
        // An uncollected one opens its puzzle.
        for (auto& card : map.mPanel.mCards) {
            if (!card->mLocked || card->mInert || mPuzzleFromMap)
                continue;
            // The flag is set before the click so that the map opens a puzzle this way once, even
            // if no postcard has been looked at by the next visit.
            mPuzzleFromMap = true;
            Click(card->mHomeX, card->mHomeY);
            return true;
        }
    }
    UserManager& users = UserManager::Instance();
    if (mOpenRestaurantView && mRestaurantViews == 0 && map.mSpotsShown > 1) {
        const RestaurantSpot& spot = map.mSpots[0];
        mGame.mScript.Move(mGame.mUpdateCount + 1, spot.hit.mX + spot.hit.mWidth / 2, spot.hit.mY + spot.hit.mHeight / 2);
        Idle(40);
        Click(spot.hit.mX + spot.hit.mWidth / 2, spot.hit.mY + spot.hit.mHeight / 2);
        return true;
    }
    // mRoomVisitedAt keeps the board count of the last visit, so after leaving the room the bot
    // plays on and comes back at the earliest when another board is cleared.
    if (mVisitRoom && !mRoomShopped && users.IsGameStarted() && mRoomVisitedAt != mBoardsCleared) {
        const RestaurantSpot& spot = map.mSpots[size_t(map.mCurrentRestaurant)];
        const int x = spot.hit.mX + spot.hit.mWidth / 2;
        const int y = spot.hit.mY + spot.hit.mHeight / 2;
        mGame.mScript.Move(mGame.mUpdateCount + 1, x, y);
        Idle(40);
        Click(x, y);
        return true;
    }
    ClickWidget(*map.mNext);
    return true;
}

// -- The room --

bool GameBot::ActOnRoom(RoomDialog& room)
{
    Wait("the room to take clicks");
    if (mGame.mWidgetManager->mFocusWidget != &room)
        return false;
    // A new arrival is counted and stamped, then the plan is picked: straight out again once the
    // shopping is complete, otherwise from furniture to dishes. Later passes resume at mRoomStep,
    // since a pass does at most one step.
    if (mRoomStep == kRoomArrived) {
        ++mRoomVisits;
        mRoomVisitedAt = mBoardsCleared;
        mRoomStep = mRoomShopped ? kRoomLeave : kRoomBuyFurniture;
    }
    UserManager& users = UserManager::Instance();
    switch (mRoomStep) {
    case kRoomBuyFurniture:
    case kRoomRemoveFurniture:
    case kRoomPlaceAgain: {
        // The cheapest affordable piece in view, a removable one first: bought and placed,
        // taken out, put back.
        ItemGrid& strip = room.mStrip;
        if (mRoomStep == kRoomBuyFurniture) {
            mRoomItem = nullptr;
            for (size_t k = 0; k < strip.mRows[0].mCells.size(); ++k) {
                const GridCell& cell = strip.mRows[0].mCells[k];
                const ShopItem* item = cell.mItem;
                if (cell.mOwned || !cell.mEnabled || item->GetTotalPrice() > users.GetMoney())
                    continue;
                // A removable piece beats one that is not, and between equals the cheaper wins: of
                // a fixed one at 50 and removable ones at 200 and 150, the last is taken.
                if (mRoomItem == nullptr || (item->removable && !mRoomItem->removable) ||
                    (item->removable == mRoomItem->removable && item->GetTotalPrice() < mRoomItem->GetTotalPrice()))
                    mRoomItem = item;
            }
            if (mRoomItem == nullptr) {
                mRoomStep = kRoomMenu;
                return true;
            }
        }
        Point at(-1, -1);
        for (size_t k = 0; k < strip.mRows[0].mCells.size(); ++k) {
            if (strip.mRows[0].mCells[k].mItem != mRoomItem)
                continue;
            // Cells are 110 wide and mScrollX is the scrolled share of the hidden width: with 1100
            // of content, 880 in view and 0.5 scrolled, cell 3 starts at 330 - 110 = 220 from the
            // strip's edge. The 55 added below is half a cell.
            const int x = int(strip.mX + float(k * 110) - (strip.mContentWidth - strip.mViewWidth) * strip.mScrollX);
            at = Point(x + 55, int(room.mRestLine) + 55);
            if (x + 110 > int(strip.mX + strip.mViewWidth)) {
                ClickWidget(*room.mNextButton); // scrolled one column on
                return true;
            }
        }
        // The strip comes up under the pointer.
        mGame.mScript.Move(mGame.mUpdateCount + 1, at.mX, at.mY);
        Idle(2);
        Wait("the shop strip to come up");
        // The step is unchanged on this return, so the next pass repeats it. The purchase is
        // logged below this point for that reason: it would otherwise be entered once per waiting
        // pass.
        if (strip.mY != room.mRestLine)
            return false;
        if (mRoomStep == kRoomBuyFurniture) {
            Expect("bought " + mRoomItem->name, -mRoomItem->GetTotalPrice());
            ++mPurchases;
        }
        Click(at.mX, at.mY);
        if (mRoomStep == kRoomRemoveFurniture)
            ++mRemovals;
        mRoomStep = mRoomStep == kRoomBuyFurniture && mRoomItem->removable ? kRoomRemoveFurniture
                    : mRoomStep == kRoomRemoveFurniture                    ? kRoomPlaceAgain
                                                                           : kRoomMenu;
        Idle(60);
        return true;
    }
    case kRoomMenu:
        ClickWidget(*room.mMenuButton);
        mRoomStep = kRoomBuyDish;
        Idle(60);
        return true;
    case kRoomBuyDish:
    case kRoomSwapFirst:
    case kRoomSwapSecond: {
        // Dishes: two of one row bought, then swapped.
        MenuGrid& menu = room.mMenu;
        for (size_t j = 0; j < menu.mRows.size(); ++j) {
            std::vector<Point> owned;
            Point affordable(-1, -1);
            const MenuEntry* dish = nullptr;
            for (size_t k = 0; k < menu.mRows[j].mCells.size(); ++k) {
                const RoomCell& cell = menu.mRows[j].mCells[k];
                const Point at(int(menu.mX) + int(k) * 110 + 55, int(menu.mY) + int(j) * 110 + 55);
                if (cell.mOwned)
                    owned.push_back(at);
                else if (dish == nullptr && cell.mEnabled && cell.mDish->price <= users.GetMoney()) {
                    affordable = at;
                    dish = cell.mDish;
                }
            }
            if (owned.size() >= 2 && mRoomStep != kRoomBuyDish) {
                const Point at = owned[mRoomStep == kRoomSwapFirst ? 0 : 1];
                Click(at.mX, at.mY);
                if (mRoomStep == kRoomSwapSecond)
                    ++mDishSwaps;
                mRoomStep = mRoomStep == kRoomSwapFirst ? kRoomSwapSecond : kRoomLeave;
                // mRoomStep has already moved on here, so kRoomLeave means the second dish was
                // just clicked, and the swap gets 300 updates instead of 30.
                Idle(mRoomStep == kRoomLeave ? 300 : 30);
                return true;
            }
            if (mRoomStep == kRoomBuyDish && dish != nullptr && owned.size() < 2) {
                Expect("bought " + dish->name, -dish->price);
                ++mPurchases;
                Click(affordable.mX, affordable.mY);
                // owned was counted before this purchase, so 1 means the row now has the two
                // dishes a swap needs.
                if (owned.size() == 1)
                    mRoomStep = kRoomSwapFirst;
                Idle(30);
                return true;
            }
        }
        mRoomStep = kRoomLeave; // nothing more to buy
        return true;
    }
    default:
        // Purchases, removals and swaps are totals over all visits, so shopping cut short by lack
        // of money can be completed on a later visit.
        mRoomShopped = mRoomShopped || (mPurchases > 0 && mRemovals > 0 && mDishSwaps > 0);
        mRoomStep = kRoomArrived;
        ClickWidget(*room.mLayout->GetWidget("Leave"));
        return true;
    }
}

// -- The picture puzzle --

bool GameBot::ActOnPuzzle(PuzzleDialog& puzzle)
{
    Wait("the puzzle to take clicks");
    if (mGame.mWidgetManager->mFocusWidget != &puzzle)
        return false;
    PuzzleBoard& board = puzzle.mBoard;
    if (puzzle.mState == PuzzleDialog::kPostcard || board.mState == PuzzleBoard::kSolved ||
        board.mTiles.empty()) {
        Widget* done = puzzle.mLayout->GetWidget("Done");
        Widget* skip = puzzle.mLayout->GetWidget("Skip");
        Widget* button = done != nullptr && done->mVisible ? done : skip;
        Wait("the puzzle's Done");
        if (button == nullptr || !button->mVisible)
            return false;
        Idle(kReadingUpdates);
        if (board.mState == PuzzleBoard::kSolved)
            ++mPuzzlesSolved;
        ClickWidget(*button);
        return true;
    }
    if (board.mState != PuzzleBoard::kPlaying)
        return false;
    auto centre = [&](int slot) {
        return Point(int(board.HomeX(slot)) + board.mTileW / 2, int(board.HomeY(slot)) + board.mTileH / 2);
    };
    // Turns first, one quarter a click, each tile upright before the next.
    for (int slot = 0; slot < int(board.mTiles.size()); ++slot) {
        const PuzzleTile& tile = board.mTiles[size_t(slot)];
        if (tile.IsTurning())
            return false;
        // turns is taken modulo 4, so four quarter turns count as upright. One tile gets one click
        // per pass, and the next pass waits while it is turning.
        if (board.mRotate && tile.turns % 4 != 0) {
            const Point at = centre(slot);
            RightClick(at.mX, at.mY);
            return true;
        }
    }
    // Then the first slot in reading order that lacks its tile: the tile is walked to it,
    // along its row and then up its column, through slots not yet settled.
    for (int slot = 0; slot < int(board.mTiles.size()); ++slot) {
        if (board.mTiles[size_t(slot)].index == slot)
            continue;
        int from = slot;
        while (board.mTiles[size_t(from)].index != slot)
            ++from;
        const int col = from % board.mCols;
        const int row = from / board.mCols;
        const int targetCol = slot % board.mCols;
        // In a grid 4 wide, the tile for slot 1 lying in slot 11 goes through 10, 9 and 5 to 1.
        // Each stop before the last comes after slot 1 in reading order, so the tiles already
        // settled are not disturbed.
        int next = from;
        if (col != targetCol)
            next = row * board.mCols + col + (targetCol < col ? -1 : 1);
        else
            next = (row - 1) * board.mCols + col;
        const Point a = centre(from);
        const Point b = centre(next);
        Click(a.mX, a.mY);
        Click(b.mX, b.mY);
        return true;
    }
    return false;
}

} // namespace Mivo::test
