#pragma once
// The game on the build's content, played into a board through the application's input as
// a player gets there: the title's Continue, a first player named when the game asks for
// one, Play (continuing a started game), the first comic skipped. For the tests that run
// long sessions on boards (the soak, the file safety run); single-threaded like the fixture.

#include "game/board/BoardDialogs.h"
#include "game/board/BoardScreen.h"
#include "game/meta/RewardDialog.h"
#include "game/meta/UserManager.h"
#include "game/shell/ComicCutScene.h"
#include "game/shell/FlyWindow.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/TipWindow.h"
#include "game/shell/UILayout.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/support/BoardSession.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace Mivo::test {

class BoardSessionFixture : public GameFixture {
protected:
    static constexpr int kSelectGameDialogId = 303;

    // The loaded game with these command-line switches, up to its title; null when loading
    // did not end.
    TestGameApp* LoadGame(const std::filesystem::path& builtContent, const std::vector<std::string>& switches = {})
    {
        std::vector<std::string> arguments = {"mivo_test"};
        arguments.insert(arguments.end(), switches.begin(), switches.end());
        platform::SetProcessArguments(arguments);
        TestGameApp* game = StartLoadedGame(builtContent);
        if (game != nullptr) {
            mSession.emplace(*game);
            // One smooth step per update, whatever display mode the options choose: runs repeat.
            game->mRefreshRateMode = false;
            game->mOneSmoothStepPerUpdate = true;
        }
        return game;
    }

    // From the title into a board: Continue; `name` typed when the game asks for a first
    // player; Play, continuing a started game; the first comic skipped. `beforeBoard` runs
    // just before the board is entered (a test seeds the deal there). False, with a
    // failure, when a step did not come.
    template <typename BeforeBoard>
    bool EnterBoard(TestGameApp& game, const std::wstring& name, BeforeBoard beforeBoard)
    {
        Click(game, 512, 668);
        if (!Expect(RunUntil(game, [&] { return game.mNewScreen == game.mMainMenuScreen; }), "no main menu"))
            return false;
        game.RunUpdates(60); // a new-player window flies in
        if (game.FindDialog(MainMenuScreen::kNewUserDialogId) != nullptr) {
            const int typed = game.mUpdateCount + 1;
            game.mScript.Text(typed, name).Key(typed + 1, platform::VK_RETURN);
            if (!Expect(RunUntil(game, [&] { return game.FindDialog(MainMenuScreen::kNewUserDialogId) == nullptr; }),
                        "the player was not named"))
                return false;
            game.RunUpdates(30);
        }
        Click(game, 512, 204);
        game.RunUpdates(60);
        if (auto* select = dynamic_cast<FlyWindow*>(game.FindDialog(kSelectGameDialogId))) {
            beforeBoard();
            ClickWidget(game, *select, "Continue");
        }
        if (!Expect(RunUntil(game, [&] { return game.mNewScreen == game.mBoardScreen || game.mNewScreen == game.mComixScreen; }),
                    "Play led nowhere"))
            return false;
        if (game.mNewScreen == game.mComixScreen) {
            auto& comic = dynamic_cast<ComicCutScene&>(*game.mComixScreen);
            if (!Expect(RunUntil(game, [&] { return comic.mSkip != nullptr && comic.mSkip->mVisible; }), "no Skip"))
                return false;
            beforeBoard();
            const Point skip = CentreOf(comic, *comic.mSkip);
            Click(game, skip.mX, skip.mY);
        }
        return Expect(RunUntil(game, [&] { return game.mNewScreen == game.mBoardScreen; }), "no board");
    }

    BoardScreen& Board() { return *mGame->mBoardScreen; }
    BoardSession& Session() { return *mSession; }

    // A click on the widget of a flying window's layout named `name`.
    static void ClickWidget(TestGameApp& game, FlyWindow& window, const std::string& name)
    {
        Widget* widget = window.GetLayout()->GetWidget(name);
        ASSERT_NE(widget, nullptr) << name;
        const Point at = CentreOf(window, *widget);
        Click(game, at.mX, at.mY);
    }

    // Answers the topmost window the way a player would: a tip's Ok, Escape for the
    // rewards, Enter for the level-complete and penalty dialogs; any other window holding the
    // focus gets Escape, and Enter the next time. Only the topmost: a modal window over a tip
    // takes every click. False when nothing was open.
    bool AnswerDialogs(TestGameApp& game)
    {
        Dialog* top = game.mDialogList.empty() ? nullptr : game.mDialogList.back();
        if (auto* tip = dynamic_cast<TipWindow*>(top)) {
            const Point ok = CentreOf(*tip, *tip->mOkButton);
            Click(game, ok.mX, ok.mY);
            return true;
        }
        for (auto [id, key] : {std::pair{RewardDialog::kDialogId, platform::VK_ESCAPE},
                               {kLevelCompleteDialogId, platform::VK_RETURN}, {kPenaltyDialogId, platform::VK_RETURN}}) {
            if (top != nullptr && top->mId == id) {
                game.mScript.Key(game.mUpdateCount + 1, key);
                game.RunUpdates(3);
                return true;
            }
        }
        const Widget* focus = game.mWidgetManager->mFocusWidget;
        if (focus == nullptr || focus == game.mNewScreen)
            return false;
        mEnterNext = !mEnterNext;
        game.mScript.Key(game.mUpdateCount + 1, mEnterNext ? platform::VK_RETURN : platform::VK_ESCAPE);
        game.RunUpdates(30);
        return true;
    }

private:
    std::optional<BoardSession> mSession;
    bool mEnterNext = false;

    static bool Expect(bool holds, const char* what)
    {
        EXPECT_TRUE(holds) << what;
        return holds;
    }
};

} // namespace Mivo::test
