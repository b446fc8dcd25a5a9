#pragma once
// A player for the headless game: it plays the real `GameApp` (GameFixture.h) from the logos
// to the last stage through the application's input alone, the mouse and keys handed to the
// main window's procedure as a player's would be, and never calls a screen's handlers. Each
// pass looks at what the game shows (the top dialog, else the screen) and does what a
// player would do there: a swap from the board's own move search, a charged bonus, a
// dialog's button, a purchase, a puzzle tile. The test says where to stop with `PlayUntil`.
//
// Watchdog: whenever the bot finds nothing to do it waits one update for the game; more than
// `kWatchdogUpdates` such updates in a row on the same screen fail the run, naming the
// screen and what the bot waited for. Updates the bot lets pass on purpose (a deliberate
// time-out) are not the game's waiting and are not counted.
//
// The bot keeps a log of every change of the player's money with its cause, the figures
// taken from what the game shows (the level-complete window's money, or what the board paid
// with a win under the secret window, the penalty's amount, a shop item's price); money that
// changes with no logged cause fails the run.
//
// Ownership: the bot borrows the game, which must outlive it. Main thread only (the test's).

#include "game/board/PossibleMove.h"
#include "tests/support/GameFixture.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Mivo {
class BoardScreen;
class ChipField;
class PuzzleDialog;
class RoomDialog;
struct ShopItem;
class Widget;
} // namespace Mivo

namespace Mivo::test {

class GameBot {
public:
    static constexpr int kWatchdogUpdates = 20000;

    struct MoneyEntry {
        std::string cause;
        int amount;
    };

    GameBot(TestGameApp& game, std::wstring playerName);

    // Plays until `done` holds; false, with `mFailure` set, when the watchdog fired, the game
    // shut down first or a money change went unexplained.
    bool PlayUntil(const std::function<bool()>& done);

    // -- What the bot does where it has a choice; the test sets these --
    // Lets the next board it plays run out of time once, without a move.
    bool mTimeOutOnce = false;
    // Enters the room from the level-complete window ("Shop") or the map while a visit is
    // still due there.
    bool mVisitRoom = true;
    // Opens the restaurant view of another lit spot on the map once.
    bool mOpenRestaurantView = true;
    // At the main menu after the last stage: quits through its Exit button.
    bool mQuitAtEnd = true;

    // -- What happened, for the test --
    std::string mFailure;
    std::vector<MoneyEntry> mMoneyLog;
    std::set<int> mBonusesUsed;    // kinds
    std::vector<std::string> mSeen; // one entry per scene entered, in order ("board", "map", ...)
    int mBoardsCleared = 0;
    int mPenalties = 0;
    int mPuzzlesSolved = 0;
    int mSecretsSeen = 0;
    int mRewardDialogs = 0;
    int mComicsWatched = 0;
    int mRoomVisits = 0;
    int mPurchases = 0;
    int mRemovals = 0;
    int mDishSwaps = 0;
    int mPostcardsOpened = 0;
    int mRestaurantViews = 0;
    int mMoves = 0;

    int LoggedMoney() const;

private:
    // One pass: acts on what is shown. True when it did something.
    bool Act();
    bool ActOnDialog();
    bool ActOnScreen();
    bool ActOnBoard(BoardScreen& board);
    bool UseBonus(BoardScreen& board);
    // Of the field's possible moves, the one that works on the most field layers left; the
    // hint when none does better.
    static PossibleMove BestMove(const ChipField& field, const PossibleMove& hint);
    // The field layers (and locks) in the runs that `move` makes at once, cascades unknown.
    static int LayersHit(const ChipField& field, const PossibleMove& move);
    bool ActOnMap();
    bool ActOnRoom(RoomDialog& room);
    bool ActOnPuzzle(PuzzleDialog& puzzle);
    bool ActOnComic();
    bool ActOnMainMenu();

    // Input, each through the window procedure, one step an update.
    void Click(int x, int y);
    void RightClick(int x, int y);
    void ClickWidget(const Widget& widget);
    void PressKey(int virtualKey);
    void Wait(const std::string& what);
    void Idle(int updates);

    // A short name of what is shown, for the log and the watchdog.
    std::string SceneName() const;
    void Enter(const std::string& scene);
    // Logs what the game shows of money about to change or just changed: a level-complete
    // window's credit, a new restaurant's start from nothing.
    void NoteMoneyCauses();
    void CheckMoney();
    void Expect(const std::string& cause, int amount);

    TestGameApp& mGame;
    std::wstring mPlayerName;
    std::string mScene;
    std::string mWaitingFor;
    int mWaited = 0;
    int mLastMoney = 0;
    int mExpectedChange = 0;   // logged but not yet seen in the profile
    bool mLoggedIn = false;
    bool mTimingOut = false;
    // A visit to the room, one step a pass.
    enum RoomStep { kRoomArrived, kRoomBuyFurniture, kRoomRemoveFurniture, kRoomPlaceAgain, kRoomMenu,
                    kRoomBuyDish, kRoomSwapFirst, kRoomSwapSecond, kRoomLeave };
    RoomStep mRoomStep = kRoomArrived;
    const ShopItem* mRoomItem = nullptr;
    bool mRoomShopped = false; // every room action made once
    int mComicPresses = 0;
    bool mLogosPressed = false;
    std::set<int> mBoardsCredited; // by the board counter of the level's money
    int mRestaurant = 0;
    int mRoomVisitedAt = -1; // boards cleared at the last visit
    bool mPuzzleFromMap = false;
};

} // namespace Mivo::test
