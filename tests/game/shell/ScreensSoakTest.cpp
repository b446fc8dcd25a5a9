// Ten thousand seeded random inputs over every screen of the game, through the application's
// input: clicks and drags anywhere, keys with Escape and Enter among them, the focus lost and
// regained, and the game's boxes answered by Cancel (by Ok where they only tell). The run
// goes in rounds of 500 inputs; each round starts on one screen (the main menu, the options,
// the players, the help, the rewards, the map, the room, the restaurant view, the picture
// puzzle, a comic, a board), reached from the main menu the way a player gets there, and
// ends with the game led back to the main menu through its own buttons and keys, which must
// take at most 2,000 updates. Run under the sanitizers as well, so crashes, leaks and
// undefined behaviour on any of these paths show.
//
// The run is kept cheap like the board soak: one update in `kDrawEvery` is drawn, the audio
// is mixed every `kAudioEvery` updates, a loop step costs the clock `kLoopStepMicros`.

#include "game/board/BoardDialogs.h"
#include "game/meta/MapScreen.h"
#include "game/meta/PuzzleDialog.h"
#include "game/meta/RewardDialog.h"
#include "game/meta/RoomDialog.h"
#include "game/meta/ShowRestDialog.h"
#include "game/shell/ChangeUserDialog.h"
#include "game/shell/GameMenuDialog.h"
#include "game/shell/HelpDialog.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/OptionsDialog.h"
#include "game/shell/ScreenSwitch.h"
#include "platform/CRandom.h"
#include "tests/game/shell/SoakFixture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <typeinfo>

namespace Mivo::test {
namespace {

constexpr int kInputs = 10000;
constexpr int kRound = 500;
constexpr int kHomeUpdates = 2000;
constexpr unsigned kSoakSeed = 21;
constexpr int kDrawEvery = 40;
constexpr int kLoopStepMicros = 2000;
constexpr int kGameMenuDialogId = 55;
constexpr int kRandomKeys[] = {platform::VK_ESCAPE, platform::VK_ESCAPE, platform::VK_RETURN, platform::VK_RETURN,
                               platform::VK_SPACE,  platform::VK_TAB,    platform::VK_LEFT,   platform::VK_UP,
                               'A',                 'M',                 'Z',                 '1',
                               platform::VK_F1};

enum class Start { MainMenu, Options, Players, Help, Rewards, Map, Room, RestaurantView, Puzzle, Comic, Board };
constexpr Start kStarts[] = {Start::MainMenu, Start::Options, Start::Players,        Start::Help,
                             Start::Rewards,  Start::Map,     Start::Room,           Start::RestaurantView,
                             Start::Puzzle,   Start::Comic,   Start::Board};

int Random(int below)
{
    return below <= 0 ? 0 : platform::CRand() % below;
}

class ScreensSoakTest : public SoakFixture {
protected:
    void Step(int updates = 1) override
    {
        for (int i = 0; i < updates && !Game().mShutdown; ++i) {
            Game().mDrawFrames = ++mSteps % kDrawEvery == 0;
            Game().RunUpdates(1);
            if (mSteps % kAudioEvery == 0)
                PlayAudio();
        }
    }

    Dialog* Top() { return Game().mDialogList.empty() ? nullptr : Game().mDialogList.back(); }
    MainMenuScreen& MainMenu() { return static_cast<MainMenuScreen&>(*Game().mMainMenuScreen); }
    bool OnMainMenu() { return Game().mNewScreen == Game().mMainMenuScreen && Game().mDialogList.empty(); }

    // A click on the widget `name` of `layout`, laid out in `owner` (a box it opens is
    // cancelled); false when there is no such widget showing.
    bool ClickIn(Widget& owner, UILayout* layout, const std::string& name)
    {
        Widget* widget = layout != nullptr ? layout->GetWidget(name) : nullptr;
        if (widget == nullptr || !widget->mVisible)
            return false;
        const Point at = CentreOf(owner, *widget);
        Press(at.mX, at.mY, at.mX, at.mY);
        return true;
    }

    // A box may also open later than an input (a window's delayed answer): every 50 updates
    // one showing is cancelled, from inside its loop.
    void CancelBoxesFromNowOn()
    {
        Game().mScript.At(Game().mUpdateCount + 50, [this](TestGameApp& app) {
            CancelBox(app);
            CancelBoxesFromNowOn();
        });
    }
    void CancelBoxAfter(int update) override
    {
        Game().mScript.At(update + 60, [](TestGameApp& app) { CancelBox(app); });
    }
    // The box on top, if one shows, answered by its Cancel (Escape); a box that only tells
    // has none and ignores Escape, and is answered by its Ok (Enter).
    static void CancelBox(TestGameApp& app)
    {
        auto* box = app.mDialogList.empty() ? nullptr : dynamic_cast<MessageDialog*>(app.mDialogList.back());
        if (box == nullptr)
            return;
        const bool asks = box->GetLayout() != nullptr && box->GetLayout()->GetWidget("Cancel") != nullptr;
        app.mScript.Key(app.mUpdateCount + 1, asks ? platform::VK_ESCAPE : platform::VK_RETURN);
    }

    // The main menu's Exit, its question answered by Cancel.
    void AskToQuit()
    {
        mInputKind = "AskToQuit";
        if (OnMainMenu())
            ClickIn(MainMenu(), MainMenu().GetLayout(), "Exit");
        else
            Key(platform::VK_ESCAPE);
    }

    void RandomInput()
    {
        const Widget* screen = Game().mNewScreen;
        const Dialog* top = Top();
        mScene = std::string(screen != nullptr ? typeid(*screen).name() : "none") + " under " +
                 (top != nullptr ? typeid(*top).name() + (" " + std::to_string(top->mId)) : "nothing");
        // The board's quit window ends the program by one of its buttons, without asking: the
        // soak answers it by its Cancel, as it does the main menu's quit question.
        if (auto* quit = dynamic_cast<FlyWindow*>(const_cast<Dialog*>(top)); quit != nullptr && quit->mId == GameMenuDialog::kQuitDialogId) {
            mInputKind = "CancelQuit";
            ClickIn(*quit, quit->GetLayout(), "Cancel");
            return;
        }
        const int kind = Random(100);
        if (kind < 45) {
            mInputKind = "Click";
            const int x = Random(1024), y = Random(768);
            const bool drag = Random(4) == 0;
            Press(x, y, drag ? Random(1024) : x, drag ? Random(768) : y);
        } else if (kind < 85) {
            mInputKind = "Key";
            Key(kRandomKeys[Random(int(std::size(kRandomKeys)))]);
        } else if (kind < 92) {
            mInputKind = "Focus";
            Activate(false);
            Step(Random(60));
            Activate(true);
        } else if (kind < 95) {
            AskToQuit();
        } else {
            mInputKind = "Wait";
            Step(20 + Random(150));
        }
        Step(Random(20));
    }

    // -- From the main menu to the round's first screen, as a player goes there --

    void ClickMenu(const std::string& button)
    {
        ClickIn(MainMenu(), MainMenu().GetLayout(), button);
        Step(60);
    }

    // Play, continuing the started game, into the board.
    void PlayOn()
    {
        ClickMenu("Play");
        if (auto* select = dynamic_cast<FlyWindow*>(Game().FindDialog(kSelectGameDialogId)))
            ClickWidget(Game(), *select, "Continue");
        for (int waited = 0; waited < 600 && Game().mNewScreen != Game().mBoardScreen; waited += 10)
            Step(10);
    }

    void EnterMap()
    {
        ClickMenu("Map");
        for (int waited = 0; waited < 600 && Game().mNewScreen != static_cast<GameDialog*>(Game().mMapScreen); waited += 10)
            Step(10);
    }

    // The map and the rewards open only for a started game, which the players' window or a
    // new game may have ended: Play starts one, and the way home leads back.
    void EnsureStarted(Start start)
    {
        if (start == Start::MainMenu || start == Start::Options || start == Start::Players || start == Start::Help ||
            UserManager::Instance().IsGameStarted())
            return;
        PlayOn();
        GoHome();
    }

    void Enter(Start start)
    {
        EnsureStarted(start);
        switch (start) {
        case Start::MainMenu: break;
        case Start::Options: ClickMenu("Options"); break;
        case Start::Players: ClickMenu("ChangeUser"); break;
        case Start::Help: ClickMenu("Help"); break;
        case Start::Rewards: ClickMenu("Reward"); break;
        case Start::Map: EnterMap(); break;
        case Start::Room:
            Game().SwitchScreen(ScreenSwitch::kRoomFromMainMenu);
            Step(120);
            break;
        case Start::RestaurantView:
            EnterMap();
            if (Game().mNewScreen == static_cast<GameDialog*>(Game().mMapScreen))
                Game().mMapScreen->OpenRestaurantView(1);
            Step(30);
            break;
        case Start::Puzzle: {
            // The secret map's puzzle, opened by the board's developer key for it.
            PlayOn();
            BoardScreen& board = *Game().mBoardScreen;
            for (int waited = 0; waited < 2000 && board.mState != BOARD_PLAYING; waited += 10)
                Step(10);
            board.mDeveloperKeys = true;
            Game().mScript.Key(Game().mUpdateCount + 1, 0x78 /* F9 */);
            Step(30);
            board.mDeveloperKeys = false;
            break;
        }
        case Start::Comic:
            Game().SwitchScreen(ScreenSwitch::kComixFromMainMenu);
            Step(60);
            break;
        case Start::Board: PlayOn(); break;
        }
    }

    // Whether the round's first screen shows, so that the run is known to have been there.
    bool Showing(Start start)
    {
        TestGameApp& game = Game();
        const Dialog* top = Top();
        switch (start) {
        case Start::MainMenu: return OnMainMenu();
        case Start::Options: return dynamic_cast<const OptionsDialog*>(top) != nullptr;
        case Start::Players: return dynamic_cast<const ChangeUserDialog*>(top) != nullptr;
        case Start::Help: return dynamic_cast<const HelpDialog*>(top) != nullptr;
        case Start::Rewards:
            return dynamic_cast<const RewardDialog*>(game.mNewScreen) != nullptr ||
                   game.FindDialog(RewardDialog::kDialogId) != nullptr;
        case Start::Map: return game.mNewScreen == static_cast<GameDialog*>(game.mMapScreen);
        case Start::Room: return dynamic_cast<const RoomDialog*>(game.mNewScreen) != nullptr;
        case Start::RestaurantView: return game.FindDialog(ShowRestDialog::kDialogId) != nullptr;
        case Start::Puzzle: return game.FindDialog(PuzzleDialog::kDialogId) != nullptr;
        case Start::Comic: return dynamic_cast<const ComicCutScene*>(game.mNewScreen) != nullptr;
        case Start::Board: return game.mNewScreen == game.mBoardScreen;
        }
        return false;
    }

    // -- Back to the main menu through the game's own buttons and keys --

    // One step of the way home from whatever shows; false when it found nothing to do.
    bool StepHome()
    {
        TestGameApp& game = Game();
        Dialog* top = Top();
        if (dynamic_cast<MessageDialog*>(top) != nullptr) {
            CancelBox(game);
            Step(3);
            return true;
        }
        if (auto* tip = dynamic_cast<TipWindow*>(top)) {
            const Point ok = CentreOf(*tip, *tip->mOkButton);
            Press(ok.mX, ok.mY, ok.mX, ok.mY);
            return true;
        }
        if (auto* puzzle = dynamic_cast<PuzzleDialog*>(top))
            return ClickIn(*puzzle, puzzle->mLayout.get(), "Done") || ClickIn(*puzzle, puzzle->mLayout.get(), "Skip");
        if (auto* view = dynamic_cast<ShowRestDialog*>(top))
            return ClickIn(*view, view->mLayout.get(), "Close");
        if (auto* rewards = dynamic_cast<RewardDialog*>(top != nullptr ? top : game.mNewScreen))
            return ClickIn(*rewards, rewards->mLayout.get(), "Done") || (Key(platform::VK_ESCAPE), true);
        if (auto* window = dynamic_cast<FlyWindow*>(top)) {
            UILayout* layout = window->GetLayout();
            if (window->mId == GameMenuDialog::kQuitDialogId)
                return ClickIn(*window, layout, "ToMenu");
            if (window->mId == kGameMenuDialogId)
                return ClickIn(*window, layout, "Quit");
            if (window->mId == kLevelCompleteDialogId || window->mId == kPenaltyDialogId) {
                Key(platform::VK_RETURN);
                return true;
            }
            // The window that asks whether to continue the game or begin a new one has
            // neither: Continue leads to the board, whose menu leads home.
            for (const char* button : {"Cancel", "Ok", "Close", "Continue"})
                if (ClickIn(*window, layout, button))
                    return true;
            Key(platform::VK_ESCAPE);
            return true;
        }
        if (top != nullptr) {
            Key(platform::VK_ESCAPE);
            return true;
        }
        if (game.mNewScreen == game.mBoardScreen) {
            if (game.mBoardScreen->mState != BOARD_PLAYING)
                return false;
            Key(platform::VK_ESCAPE);
            return true;
        }
        // The map hides its Back when the room hands it back: then only its Next leads on.
        if (game.mNewScreen == static_cast<GameDialog*>(game.mMapScreen))
            return ClickIn(*game.mMapScreen, game.mMapScreen->mLayout.get(), "Back") ||
                   ClickIn(*game.mMapScreen, game.mMapScreen->mLayout.get(), "Next");
        if (auto* room = dynamic_cast<RoomDialog*>(game.mNewScreen))
            return ClickIn(*room, room->mLayout.get(), "Leave");
        if (auto* comic = dynamic_cast<ComicCutScene*>(game.mNewScreen);
            comic != nullptr && comic->mSkip != nullptr && comic->mSkip->mVisible) {
            const Point skip = CentreOf(*comic, *comic->mSkip);
            Press(skip.mX, skip.mY, skip.mX, skip.mY);
            return true;
        }
        return false;
    }

    // Whether the main menu came back within `kHomeUpdates` updates.
    bool GoHome()
    {
        const int start = Game().mUpdateCount;
        while (Game().mUpdateCount - start < kHomeUpdates && !Game().mShutdown) {
            if (OnMainMenu())
                return true;
            if (!StepHome())
                Step(10);
            else
                Step(20);
        }
        if (OnMainMenu())
            return true;
        std::string dialogs;
        for (const Dialog* dialog : Game().mDialogList) {
            dialogs += " " + std::to_string(dialog->mId) + " " + typeid(*dialog).name();
            if (const auto* tip = dynamic_cast<const TipWindow*>(dialog)) {
                const DialogListener* listener = tip->mDialogListener;
                dialogs += " (tip " + std::to_string(tip->mTipId) + " for " +
                           (listener != nullptr ? typeid(*listener).name() : "nobody") + ")";
            }
        }
        const Widget* focus = Game().mWidgetManager->mFocusWidget;
        const Widget* screen = Game().mNewScreen;
        ADD_FAILURE() << "no way back to the main menu within " << kHomeUpdates << " updates after input " << mInput
                      << " (" << mInputKind << "): screen "
                      << (screen != nullptr ? typeid(*screen).name() : "none") << ", focus "
                      << (focus != nullptr ? typeid(*focus).name() : "none") << ", dialogs" << dialogs;
        return false;
    }

    int mInput = 0;
    const char* mInputKind = "";
    std::string mScene;
    int mSteps = 0;
};

TEST_F(ScreensSoakTest, TenThousandRandomInputsOverEveryScreenAlwaysFindTheMainMenuAgain)
{
    TestGameApp* game = LoadGame(MIVO_BUILT_CONTENT_DIR);
    ASSERT_NE(game, nullptr) << "loading did not end";
    // A started game, so that Play, the map and the room lead somewhere.
    ASSERT_TRUE(EnterBoard(*game, L"Ann", [] { platform::CSrand(kSoakSeed); }));
    game->mLoopStepMicros = kLoopStepMicros;
    CancelBoxesFromNowOn();
    ASSERT_TRUE(GoHome()) << "the first board does not lead back to the main menu";
    for (mInput = 0; mInput < kInputs && !HasFailure();) {
        const Start start = kStarts[(mInput / kRound) % std::size(kStarts)];
        Enter(start);
        for (int waited = 0; waited < 300 && !Showing(start); waited += 10)
            Step(10); // a screen switch fades over a few updates
        const Widget* screen = game->mNewScreen;
        const Dialog* top = Top();
        // Without a started game (a new game begun and left at once) the map and the rewards
        // stay closed: the round then starts on the main menu.
        const bool closed = start != Start::MainMenu && start != Start::Options && start != Start::Players &&
                            start != Start::Help && !UserManager::Instance().IsGameStarted();
        EXPECT_TRUE(Showing(start) || closed) << "round from start " << int(start) << " did not get there: screen "
                                    << (screen != nullptr ? typeid(*screen).name() : "none") << ", top "
                                    << (top != nullptr ? typeid(*top).name() : "none") << ", a game started "
                                    << UserManager::Instance().IsGameStarted() << ", players "
                                    << UserManager::Instance().GetUserCount();
        for (int i = 0; i < kRound && !game->mShutdown; ++i, ++mInput)
            RandomInput();
        ASSERT_FALSE(game->mShutdown) << "the game ended at input " << mInput << " (" << mInputKind << " on "
                                      << mScene << ")";
        ASSERT_TRUE(GoHome()) << "round from start " << int(start);
        std::cout << "input " << mInput << ": update " << game->mUpdateCount << ", round from start " << int(start)
                  << " home again" << std::endl;
    }
}

} // namespace
} // namespace Mivo::test
