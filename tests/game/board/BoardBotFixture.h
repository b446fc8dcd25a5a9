#pragma once
// A new game's first board driven headless through the application's input on the build's
// packed content: the game loaded to its title, a first player named, the comic skipped into
// the board, and a bot that presses the cells of the field's next hint whenever the field
// waits, answering tips and rewards as a player would.

#include "game/board/BoardScreen.h"

#include "framework/widgets/WidgetManager.h"
#include "game/board/BonusUnlockDialog.h"
#include "game/meta/RewardDialog.h"
#include "game/meta/UserManager.h"
#include "game/shell/ComicCutScene.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/PenaltyDialog.h"
#include "game/shell/TipWindow.h"
#include "game/shell/UILayout.h"
#include "platform/CRandom.h"
#include "tests/support/BoardSession.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace Mivo::test {

// How long a board may take at most.
constexpr int kBoardUpdateLimit = 40000;
constexpr unsigned kBoardSeed = 11;
// The secret window takes its id from its layout.
constexpr int kSecretDialogId = 5;

class BoardBotFixture : public GameFixture {
protected:
    // The loaded game with these command-line switches, up to its title.
    TestGameApp& LoadGame(const std::vector<std::string>& switches)
    {
        std::vector<std::string> arguments = {"mivo_test"};
        arguments.insert(arguments.end(), switches.begin(), switches.end());
        platform::SetProcessArguments(arguments);
        UseBuiltContent(MIVO_BUILT_CONTENT_DIR);
        TestGameApp& game = StartGame([&](TestGameApp& app) {
            app.mStartUp = true;
            app.mAutoEnable3D = mAsTheProgram;
        });
        game.mScript.Press(0, 1, 1).Release(1, 1, 1);
        EXPECT_TRUE(RunUntil(game, [&] { return game.mLoadingCompletionHandled; })) << "loading did not end";
        mSession.emplace(game);
        // One smooth step per update, whatever the loop's timing: the pictures repeat.
        if (!mAsTheProgram)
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
        if (!mAsTheProgram)
            platform::CSrand(kBoardSeed);
        const Point skip = CentreOf(comic, *comic.mSkip);
        Click(game, skip.mX, skip.mY);
        ASSERT_TRUE(RunUntil(game, [&] { return game.mNewScreen == game.mBoardScreen; }));
    }

    // A new game's first board, its opening windows answered, waiting for a move.
    void EnterPlay(TestGameApp& game)
    {
        EnterNewGame(game);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(RunUntil(game, [&] {
            AnswerDialogs(game);
            return Session().AwaitsMove() && !game.IsTipWindowOpen() && game.mDialogList.empty();
        }));
    }

    // Alt+Enter pressed: the display mode changes, in the next update.
    static void PressAltEnter(TestGameApp& game)
    {
        game.mScript.At(game.mUpdateCount + 1, [](TestGameApp& app) {
            MivoAppBase::WindowProc(app.mMainWindow, platform::WM_SYSKEYDOWN, platform::VK_RETURN,
                                    platform::KF_ALTDOWN_BIT | 1);
            app.ProcessQueuedMessages(false);
        });
        game.RunUpdates(2);
    }

    // Whether the last frame shows the board's "Paused" picture in the middle of the screen:
    // every opaque pixel of the picture there as the picture has it.
    bool PausedPictureShown(const TestGameApp& game)
    {
        auto* picture = dynamic_cast<MemoryImage*>(Res::IMAGE_PAUSED);
        if (picture == nullptr)
            return false;
        const int width = picture->GetWidth();
        const int height = picture->GetHeight();
        const int left = game.mWidth / 2 - width / 2;
        const int top = game.mHeight / 2 - height / 2;
        const std::unique_ptr<MemoryImage> frame = PresentedFrame();
        const uint32_t* shown = frame->GetPixels();
        const uint32_t* pixels = picture->GetPixels();
        int opaque = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t pixel = pixels[size_t(y) * size_t(width) + size_t(x)];
                if (pixel >> 24 != 0xFF)
                    continue;
                ++opaque;
                const uint32_t there = shown[size_t(top + y) * size_t(frame->GetWidth()) + size_t(left + x)];
                if (((pixel ^ there) & 0xFFFFFFu) != 0)
                    return false;
            }
        }
        return opaque > 0;
    }

    BoardScreen& Board() { return *mGame->mBoardScreen; }

    BoardSession& Session() { return *mSession; }

    // Answers what opens over the board the way a player would: the Ok of the window that
    // introduces a bonus and of a tip, Escape for the rewards. False when nothing was open.
    bool AnswerDialogs(TestGameApp& game)
    {
        if (auto* bonus = dynamic_cast<BonusUnlockDialog*>(game.FindDialog(BonusUnlockDialog::kDialogId))) {
            if (bonus->mState == FlyWindow::kResting) {
                const Point ok = CentreOf(*bonus, *bonus->GetLayout()->RequireWidget<Widget>("Ok"));
                Click(game, ok.mX, ok.mY);
            } else {
                game.RunUpdates(1);
            }
            return true;
        }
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

    // The bot: plays the field's hints and answers tips and rewards until `done` holds. The
    // moves made (-1 when `done` never held).
    template <typename Done>
    int PlayUntil(TestGameApp& game, Done done)
    {
        return Session().PlayHints([&] { return AnswerDialogs(game); }, done, kBoardUpdateLimit);
    }

    std::optional<BoardSession> mSession;
    // Whether the game runs as the program does, so that its recorded demo replays there: it
    // decides on 3D at start, keeps its refresh-rate mode and deals the board from the
    // run's own seed. Otherwise the pictures repeat from run to run. Set before `LoadGame`.
    bool mAsTheProgram = false;
};

} // namespace Mivo::test
