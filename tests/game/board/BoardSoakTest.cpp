// Ten thousand seeded random inputs on the boards of a new game, through the application's
// input: legal and illegal swaps, clicks and drags anywhere, the bonus icons, key presses,
// focus lost and regained, the pause menu and its windows. Whenever the field comes to rest
// waiting for the player, it must hold no run of three, only chips of the board's item set,
// and exactly the possible moves an exhaustive search of all swaps finds (none between a dead
// end's reshuffle and the next search, which leaves the list empty until then). Run under the
// sanitizers as well, on as many inputs, so crashes, leaks and undefined behaviour on
// any of these paths show.
//
// The run is kept cheap: one update in `kDrawEvery` is drawn, the audio is mixed every
// `kAudioEvery` updates, a loop step costs the clock `kLoopStepMicros` (a few steps per
// update instead of hundreds of spins), and nothing is compared with pictures.
#include "game/board/Bonus.h"
#include "game/board/BonusList.h"
#include "game/meta/MapScreen.h"
#include "game/meta/PuzzleDialog.h"
#include "game/meta/StageList.h"
#include "game/meta/SecretDialog.h"
#include "game/shell/GameMenuDialog.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/OptionsDialog.h"
#include "game/shell/ScreenSwitch.h"
#include "platform/CRandom.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/shell/SoakFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>
#include <iostream>
#include <memory>
#include <set>

namespace Mivo::test {
namespace {

constexpr int kInputs = 10000;
constexpr unsigned kSoakSeed = 15;
constexpr int kDrawEvery = 40;
constexpr int kLoopStepMicros = 2000;
// Updates the soak waits for the board to take input again before it counts as a hang.
constexpr int kHangUpdates = 20000;
constexpr int kGameMenuDialogId = 55;
constexpr int kRandomKeys[] = {'A', 'B', 'H', 'M', 'P', 'S', 'T', 'Z', '1', '5', '9', platform::VK_SPACE,
                               platform::VK_RETURN, platform::VK_TAB, platform::VK_LEFT, platform::VK_UP,
                               platform::VK_F1, 0x74 /* F5 */, platform::VK_F11};

int Random(int below)
{
    return below <= 0 ? 0 : platform::CRand() % below;
}

class BoardSoakTest : public SoakFixture {
protected:
    ChipField& Field() { return Board().mField; }

    // One logic update as the main loop runs it; most without the draw.
    void Step(int updates = 1) override
    {
        for (int i = 0; i < updates && !Game().mShutdown; ++i) {
            if (++mSteps % kDrawEvery == 0) {
                Game().mDrawFrames = true;
                Game().RunUpdates(1);
                Game().mDrawFrames = false;
            } else {
                Game().Update();
                Game().UpdateFraction(1.0f);
            }
            if (mSteps % kAudioEvery == 0)
                PlayAudio();
            CheckWhenSettled();
        }
    }

    // The field at rest and waiting for the player, nothing of a move or a bonus pending.
    bool Settled()
    {
        const BoardScreen& board = Board();
        const ChipField& field = board.mField;
        return OnBoard() && board.mState == BOARD_PLAYING && field.State == FieldState::Idle && field.Visible &&
               field.InputEnabled && field.IsSettled() && field.GetSwaps().empty() && !board.mRemovalPending &&
               board.mAppearWave == nullptr;
    }

    // The checks, once each time the field comes to rest.
    void CheckWhenSettled()
    {
        const bool settled = Settled();
        if (settled && !mWasSettled) {
            ++mSettles;
            ExpectSoundField();
        }
        mWasSettled = settled;
    }

    // The items of every set the stage offers. The board takes its set by the stage's
    // progress whenever it starts, a resumed one too, so a board resumed after the progress
    // moved to another set holds chips of both.
    std::set<int32_t> StageItems()
    {
        const std::vector<int32_t>& list = Field().GetItemList();
        std::set<int32_t> items(list.begin(), list.end());
        if (const StageInfo* stage = Board().mStage) {
            for (const StageItemSet& set : stage->itemSets)
                items.insert(set.itemIds.begin(), set.itemIds.end());
        }
        return items;
    }

    void ExpectSoundField()
    {
        const ChipField& field = Field();
        const std::set<int32_t> items = StageItems();
        for (int row = 0; row < kBoardRows; ++row) {
            for (int col = 0; col < kBoardCols; ++col) {
                const ChipCell& cell = field.Cell(col, row);
                if (!cell.Active || cell.ItemId < 0)
                    continue;
                EXPECT_EQ(items.count(cell.ItemId), 1u)
                    << "item " << cell.ItemId << " at " << col << "," << row << ", input " << mInput;
                for (const auto& [dc, dr] : {std::pair(1, 0), std::pair(0, 1)}) {
                    bool run = col + 2 * dc < kBoardCols && row + 2 * dr < kBoardRows;
                    for (int k = 1; k < 3 && run; ++k) {
                        const ChipCell& next = field.Cell(col + k * dc, row + k * dr);
                        run = next.Active && next.ItemId == cell.ItemId;
                    }
                    EXPECT_FALSE(run) << "a run at rest from " << col << "," << row << ", input " << mInput;
                }
            }
        }
        EXPECT_EQ(ListedSwaps(field), mMoveList->ExpectedSwaps())
            << "input " << mInput << " (" << mInputKind << "), reshuffled " << mMoveList->Reshuffled();
        if (HasFailure()) {
            std::cout << "input " << mInput << " (" << mInputKind << "), item set";
            for (int32_t item : items)
                std::cout << " " << item;
            std::cout << "\n";
            for (const std::string& row : ItemsOf(field))
                std::cout << row << "\n";
            for (size_t kind = 0; kind < GetBonusList().size(); ++kind)
                std::cout << "bonus " << kind << " state " << GetBonusList()[kind]->mState << "\n";
        }
    }

    // Steps until the board waits for a move, answering what opens on the way and coming
    // back to the board from wherever play led. False when it never did.
    bool BackToPlay()
    {
        return StepUntil([&] { return OnBoard() && Session().AwaitsMove(); });
    }

    // Back on the board from the main menu, the map or a comic, whatever it shows. Random
    // input lands only on boards: the main menu's own buttons lead off them (its Exit asks in
    // a box with a loop of its own).
    bool BackToBoard()
    {
        return StepUntil([&] { return OnBoard(); });
    }

    bool OnBoard() { return Game().mNewScreen == Game().mBoardScreen; }

    template <typename Goal>
    bool StepUntil(Goal goal)
    {
        for (int waited = 0; waited < kHangUpdates && !Game().mShutdown;) {
            if (goal())
                return true;
            if (CloseByButton() || LeavePuzzle() || AnswerDialogs(Game()) || LeaveOtherScreen() || Unpause() ||
                Disarm()) {
                waited += 60;
                continue;
            }
            Step(10);
            waited += 10;
        }
        ReportHang();
        return false;
    }

    // Every term of the board's wait for a move, so that a hang names the one that stuck.
    void ReportHang()
    {
        const BoardScreen& board = Board();
        const ChipField& field = board.mField;
        const Widget* focus = Game().mWidgetManager->mFocusWidget;
        std::string dialogs;
        for (const Dialog* dialog : Game().mDialogList)
            dialogs += " " + std::to_string(dialog->mId) + " " + typeid(*dialog).name();
        std::string bonuses;
        for (const Bonus* bonus : GetBonusList())
            bonuses += " " + std::to_string(bonus->mState);
        ADD_FAILURE() << "no move taken for " << kHangUpdates << " updates at input " << mInput << " (" << mInputKind
                      << "): on the board " << OnBoard() << ", board state " << board.mState << ", shade "
                      << board.mShadeCount << ", field state " << int(field.State) << ", visible " << field.Visible
                      << ", input " << field.InputEnabled << ", removal pending " << board.mRemovalPending
                      << ", timer counting down " << board.mTimer.CountDown << ", appear wave "
                      << (board.mAppearWave != nullptr) << ", focus on the board " << (focus == &board) << " ("
                      << (focus ? typeid(*focus).name() : "none") << "), active " << Game().mActive << ", bonus states"
                      << bonuses << ", dialogs" << dialogs;
    }

    // A bonus armed and waiting for its target, pressed again on its icon: the player's way
    // of putting it back.
    bool Disarm()
    {
        if (!OnBoard() || Board().mState != BOARD_PLAYING || Board().mShadeCount > 0)
            return false;
        for (const Bonus* bonus : GetBonusList()) {
            if (!bonus->mLocked && bonus->mState == BONUS_ARMED) {
                const int x = int(bonus->mX + bonus->mWidth / 2), y = int(bonus->mY + bonus->mHeight / 2);
                Press(x, y, x, y);
                return true;
            }
        }
        return false;
    }

    // The windows that take no keys close by a button only: the secret map shown over the
    // board for a found part and the options by their Ok, the pause menu's quit window (its
    // buttons opened by a random click) by its Cancel.
    bool CloseByButton()
    {
        auto* top = Game().mDialogList.empty() ? nullptr : dynamic_cast<FlyWindow*>(Game().mDialogList.back());
        const char* button = nullptr;
        if (dynamic_cast<SecretDialog*>(top) != nullptr || dynamic_cast<OptionsDialog*>(top) != nullptr)
            button = "Ok";
        else if (top != nullptr && top->mId == GameMenuDialog::kQuitDialogId)
            button = "Cancel";
        if (button == nullptr)
            return false;
        ClickWidget(Game(), *top, button);
        Step(30);
        return true;
    }

    // The picture puzzle of a completed secret map, left by its Done once solved, else by
    // its Skip.
    bool LeavePuzzle()
    {
        auto* puzzle = Game().mDialogList.empty() ? nullptr : dynamic_cast<PuzzleDialog*>(Game().mDialogList.back());
        if (puzzle == nullptr || Game().mWidgetManager->mFocusWidget != puzzle)
            return false;
        const Widget* done = puzzle->mLayout->GetWidget("Done");
        const Widget* button = done != nullptr && done->mVisible ? done : puzzle->mLayout->GetWidget("Skip");
        if (button == nullptr || !button->mVisible)
            return false;
        const Point at = CentreOf(*puzzle, *button);
        Click(Game(), at.mX, at.mY);
        Step(30);
        return true;
    }

    // The board dimmed by Space or by the lost focus (in play, with its time up and the penalty
    // still to come, or holding a won level on its way to the next board or the map), or
    // peeking at the restaurant, back to play; a click on the floor first gives the board the
    // keyboard again.
    bool Unpause()
    {
        BoardScreen& board = Board();
        const Widget* focus = Game().mWidgetManager->mFocusWidget;
        if (!OnBoard() || (focus != nullptr && focus != &board))
            return false;
        if (board.mState == BOARD_PEEK) {
            Click(Game(), 848, 734);
            return true;
        }
        if (board.mShadeCount > 0) {
            if (focus != &board)
                Click(Game(), 300, 740);
            Key(platform::VK_SPACE);
            Step(30);
            return true;
        }
        return false;
    }

    // From the main menu, the map or a comic back to the board, the way each leads there.
    bool LeaveOtherScreen()
    {
        TestGameApp& game = Game();
        if (game.mNewScreen == game.mBoardScreen)
            return false;
        if (game.mNewScreen == game.mMainMenuScreen) {
            Click(game, 512, 204);
            Step(60);
            if (auto* select = dynamic_cast<FlyWindow*>(game.FindDialog(kSelectGameDialogId)))
                ClickWidget(game, *select, "Continue");
        } else if (game.mNewScreen == static_cast<GameDialog*>(game.mMapScreen)) {
            game.SwitchScreen(ScreenSwitch::kBoardFromMap);
        } else if (auto* comic = dynamic_cast<ComicCutScene*>(game.mNewScreen);
                   comic != nullptr && comic->mSkip != nullptr && comic->mSkip->mVisible) {
            const Point skip = CentreOf(*comic, *comic->mSkip);
            Click(game, skip.mX, skip.mY);
        } else {
            Step(30);
        }
        Step(30);
        return true;
    }

    // The boxes an input opens here ask (the options' display mode, a quit off the board):
    // each is answered by its Cancel.
    void CancelBoxAfter(int update) override
    {
        Game().mScript.At(update + 60, [](TestGameApp& app) {
            if (!app.mDialogList.empty() && dynamic_cast<MessageDialog*>(app.mDialogList.back()) != nullptr)
                app.mScript.Key(app.mUpdateCount + 1, platform::VK_ESCAPE);
        });
    }
    void ClickCell(int col, int row) { Press(Field().CellX(col, true), Field().CellY(row, true), Field().CellX(col, true), Field().CellY(row, true)); }

    // The random inputs. Swaps and bonus uses wait for the board to take input; the rest
    // land on whatever is showing.
    void LegalSwap()
    {
        mInputKind = "LegalSwap";
        if (!BackToPlay() || Field().PossibleMoves.empty())
            return;
        const PossibleMove move = Field().PossibleMoves[size_t(Random(int(Field().PossibleMoves.size())))];
        ClickCell(move.Col1, move.Row1);
        ClickCell(move.Col2, move.Row2);
        ++mLegalSwaps;
    }
    void IllegalSwap()
    {
        mInputKind = "IllegalSwap";
        if (!BackToPlay())
            return;
        const int col = Random(kBoardCols), row = Random(kBoardRows);
        const bool across = Random(2) == 0;
        ClickCell(col, row);
        ClickCell(std::min(col + across, kBoardCols - 1), std::min(row + !across, kBoardRows - 1));
    }
    void ClickAnywhere()
    {
        mInputKind = "ClickAnywhere";
        const int x = Random(1024), y = Random(768);
        const bool drag = Random(4) == 0;
        Press(x, y, drag ? Random(1024) : x, drag ? Random(768) : y);
    }
    // A bonus icon pressed, charged first now and then, and a cell of the field after it.
    void UseBonus()
    {
        mInputKind = "UseBonus";
        if (!BackToPlay())
            return;
        std::vector<Bonus*> unlocked;
        for (Bonus* bonus : GetBonusList())
            if (!bonus->mLocked && bonus->mWidth > 0)
                unlocked.push_back(bonus);
        if (unlocked.empty())
            return;
        Bonus& bonus = *unlocked[size_t(Random(int(unlocked.size())))];
        if (Random(3) == 0)
            bonus.SetCharge(bonus.mRequiredCharge);
        Press(int(bonus.mX + bonus.mWidth / 2), int(bonus.mY + bonus.mHeight / 2), int(bonus.mX + bonus.mWidth / 2),
              int(bonus.mY + bonus.mHeight / 2));
        ClickCell(Random(kBoardCols), Random(kBoardRows));
        ++mBonusPresses;
    }
    void PressKey()
    {
        mInputKind = "PressKey";
        Key(kRandomKeys[Random(int(std::size(kRandomKeys)))]);
    }
    void PauseMenu()
    {
        mInputKind = "PauseMenu";
        Key(platform::VK_ESCAPE);
        Step(60);
        auto* menu = dynamic_cast<FlyWindow*>(Game().FindDialog(kGameMenuDialogId));
        if (menu == nullptr)
            return;
        ++mMenus;
        static constexpr const char* kChoices[] = {"Resume", "Options", "Help", "Quit"};
        const std::string choice = kChoices[Random(4)];
        ClickWidget(Game(), *menu, choice);
        Step(60);
        if (choice == "Options") {
            CloseByButton();
        } else if (choice == "Help") {
            for (int page = 0; page < 12; ++page)
                Key(platform::VK_ESCAPE);
        } else if (auto* quit = dynamic_cast<FlyWindow*>(Game().FindDialog(GameMenuDialog::kQuitDialogId))) {
            const bool toMenu = Random(2) == 0;
            ClickWidget(Game(), *quit, toMenu ? "ToMenu" : "Cancel");
            Step(60);
            // The menu flies out before the main menu shows.
            for (int waited = 0; toMenu && OnBoard() && waited < 600; waited += 10)
                Step(10);
        }
    }

    void RandomInput()
    {
        if (!BackToBoard())
            return;
        const int kind = Random(100);
        if (kind < 30)
            LegalSwap();
        else if (kind < 45)
            IllegalSwap();
        else if (kind < 65)
            ClickAnywhere();
        else if (kind < 73)
            UseBonus();
        else if (kind < 85)
            PressKey();
        else if (kind < 90) {
            mInputKind = "Focus";
            Activate(false);
            Step(Random(100));
            Activate(true);
        } else if (kind < 95)
            PauseMenu();
        else
            Step(50 + Random(250));
        Step(Random(40));
    }

    std::unique_ptr<MoveListWatch> mMoveList;
    int mInput = 0;
    const char* mInputKind = "";
    int mSteps = 0;
    bool mWasSettled = false;
    int mSettles = 0;
    int mLegalSwaps = 0;
    int mBonusPresses = 0;
    int mMenus = 0;
};

TEST_F(BoardSoakTest, TenThousandRandomInputsLeaveTheBoardSound)
{
    TestGameApp* game = LoadGame(MIVO_BUILT_CONTENT_DIR);
    ASSERT_NE(game, nullptr) << "loading did not end";
    mMoveList = std::make_unique<MoveListWatch>(Field());
    ASSERT_TRUE(EnterBoard(*game, L"Ann", [] { platform::CSrand(kSoakSeed); }));
    game->mLoopStepMicros = kLoopStepMicros;
    game->mDrawFrames = false;
    ASSERT_TRUE(BackToPlay()) << "the first board never took input";
    for (mInput = 0; mInput < kInputs && !HasFatalFailure(); ++mInput) {
        RandomInput();
        if (mInput % 1000 == 999)
            std::cout << "input " << mInput + 1 << ": update " << game->mUpdateCount << ", " << mSettles << " rests, "
                      << mLegalSwaps << " legal swaps, " << mBonusPresses << " bonus presses, " << mMenus
                      << " menus, board " << UserManager::Instance().GetProgress()->boardsPlayed << std::endl;
        ASSERT_FALSE(game->mShutdown) << "the game ended at input " << mInput;
        if (HasFailure())
            break; // the first broken state is the one worth reading
    }
    ASSERT_TRUE(BackToPlay()) << "the board hangs after the soak";
    // The run reached what it meant to.
    EXPECT_GT(mSettles, 1000);
    EXPECT_GT(mLegalSwaps, 1000);
    EXPECT_GT(mBonusPresses, 100);
    EXPECT_GT(mMenus, 100);
    EXPECT_GT(UserManager::Instance().GetProgress()->boardsPlayed, 0) << "no board was cleared";
}

} // namespace
} // namespace Mivo::test
