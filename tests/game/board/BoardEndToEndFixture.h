#pragma once
// The loaded game played headless through the application's input up to a new game's first
// board, for the board's end-to-end tests: the title, a first player named, the comic
// skipped under a fixed seed; clicks as queued mouse messages, a bot that presses the next
// hint's cells, and the tips and rewards answered as a player would.

#include "game/board/BoardScreen.h"

#include "framework/widgets/WidgetManager.h"
#include "game/meta/RewardDialog.h"
#include "game/meta/UserManager.h"
#include "game/shell/ComicCutScene.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/TipWindow.h"
#include "platform/CRandom.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace Mivo::test {

// How long a board may take at most.
constexpr int kBoardUpdateLimit = 40000;
constexpr unsigned kBoardSeed = 11;

class BoardEndToEndFixture : public GameFixture {
protected:
    // The loaded game with these command-line switches, up to its title.
    TestGameApp& LoadGame(const std::vector<std::string>& switches)
    {
        std::vector<std::string> arguments = {"mivo_test"};
        arguments.insert(arguments.end(), switches.begin(), switches.end());
        platform::SetProcessArguments(arguments);
        TestGameApp* game = StartLoadedGame(MIVO_BUILT_CONTENT_DIR);
        EXPECT_NE(game, nullptr) << "loading did not end";
        // One smooth step per update, whatever the loop's timing: the pictures repeat.
        mGame->mRefreshRateMode = false;
        return *mGame;
    }

    // From the title: Continue, a first player "Ann" named, Play; the new game's comic is
    // skipped into the board, whose slide-in has begun.
    void EnterNewGame(TestGameApp& game)
    {
        Click(game, 512, 668);
        ASSERT_TRUE(RunUntil(game, [&] { return game.FindDialog(MainMenuScreen::kNewUserDialogId) != nullptr; }));
        game.RunUpdates(60); // the window flies in
        const int typed = game.mUpdateCount + 1;
        game.mScript.Text(typed, L"Ann").Key(typed + 1, platform::VK_RETURN);
        ASSERT_TRUE(RunUntil(game, [&] { return game.FindDialog(MainMenuScreen::kNewUserDialogId) == nullptr; }));
        game.RunUpdates(30);
        Click(game, 512, 204);
        SkipComicIntoBoard(game);
        ASSERT_EQ(Board().mState, BOARD_APPEARING);
        EXPECT_EQ(UserManager::Instance().GetProgress()->boardsPlayed, 0) << "the new game's first board";
    }

    // Waits for the first comic, skips it once its Skip button shows, and waits for the board.
    void SkipComicIntoBoard(TestGameApp& game)
    {
        ASSERT_TRUE(RunUntil(game, [&] { return game.mComixScreen != nullptr && game.mNewScreen == game.mComixScreen; }));
        auto& comic = dynamic_cast<ComicCutScene&>(*game.mComixScreen);
        ASSERT_TRUE(RunUntil(game, [&] { return comic.mSkip != nullptr && comic.mSkip->mVisible; }));
        // The board's deal does not depend on how long loading took.
        platform::CSrand(kBoardSeed);
        const Point skip = CentreOf(comic, *comic.mSkip);
        Click(game, skip.mX, skip.mY);
        ASSERT_TRUE(RunUntil(game, [&] { return game.mNewScreen == game.mBoardScreen; }));
    }

    BoardScreen& Board() { return *mGame->mBoardScreen; }

    // A move to (x, y), a press and a release there, in three updates.
    static void Click(TestGameApp& game, int x, int y)
    {
        const int at = game.mUpdateCount + 1;
        game.mScript.Move(at, x, y).Press(at + 1, x, y).Release(at + 2, x, y);
        game.RunUpdates(4);
    }

    // The centre of `child`, a widget placed directly in `parent`, on the screen.
    static Point CentreOf(const Widget& parent, const Widget& child)
    {
        return Point(parent.mX + child.mX + child.mWidth / 2, parent.mY + child.mY + child.mHeight / 2);
    }

    // Whether the field waits for the player's move.
    bool AwaitsMove()
    {
        BoardScreen& board = Board();
        return board.mState == BOARD_PLAYING && board.mShadeCount == 0 && board.mField.State == FieldState::Idle &&
               board.mField.Visible && board.mField.InputEnabled && !board.mRemovalPending && !board.mTimer.CountDown &&
               board.mAppearWave == nullptr && mGame->mWidgetManager->mFocusWidget == &board;
    }

    // Answers what opens over the board the way a player would: a tip's Ok, Escape for the
    // rewards. False when nothing was open.
    bool AnswerDialogs(TestGameApp& game)
    {
        if (auto* tip = dynamic_cast<TipWindow*>(game.FindDialog(TipWindow::kDialogId))) {
            const Point ok = CentreOf(*tip, *tip->mOkButton);
            Click(game, ok.mX, ok.mY);
            return true;
        }
        if (game.FindDialog(RewardDialog::kDialogId) != nullptr) {
            game.mScript.Key(game.mUpdateCount + 1, platform::VK_ESCAPE);
            game.RunUpdates(3);
            return true;
        }
        return false;
    }

    // The bot: while the board is played, presses the two cells of the next hint whenever
    // the field waits, and answers tips and rewards. Returns the moves made once `done` holds
    // (-1 when it never did).
    template <typename Done>
    int PlayUntil(TestGameApp& game, Done done)
    {
        int& moves = mMoves;
        moves = 0;
        const int limit = game.mUpdateCount + kBoardUpdateLimit;
        while (!done()) {
            if (game.mUpdateCount > limit || game.mShutdown)
                return -1;
            if (AnswerDialogs(game))
                continue;
            if (!AwaitsMove()) {
                game.RunUpdates(1);
                continue;
            }
            const PossibleMove* move = Board().mField.NextHint();
            if (move == nullptr) {
                game.RunUpdates(1);
                continue;
            }
            const PossibleMove pressed = *move;
            Click(game, pressed.X1, pressed.Y1);
            Click(game, pressed.X2, pressed.Y2);
            ++moves;
        }
        return moves;
    }

    int mMoves = 0;
};

} // namespace Mivo::test
