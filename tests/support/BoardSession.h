#pragma once
// The board of a running game as the tests' players meet it: whether its field waits for
// the player's move, and a bot that plays the field's hints through the application's input.
// Single-threaded like the fixture.

#include "framework/widgets/WidgetManager.h"
#include "game/board/BoardScreen.h"
#include "tests/support/TestGameApp.h"

#include <limits>

namespace Mivo::test {

class BoardSession {
public:
    explicit BoardSession(TestGameApp& game) : mGame(game) {}

    BoardScreen& Board() const { return *mGame.mBoardScreen; }

    // Whether the board is played and its field waits for the player's move: no move, fall,
    // removal or bonus under way, no shade or window over it, and the board holds the focus.
    bool AwaitsMove() const
    {
        const BoardScreen& board = Board();
        const ChipField& field = board.mField;
        return board.mState == BOARD_PLAYING && board.mShadeCount == 0 && field.State == FieldState::Idle &&
               field.Visible && field.InputEnabled && !board.mRemovalPending && !board.mTimer.CountDown &&
               board.mAppearWave == nullptr && !board.AnyBonusRunning() &&
               mGame.mWidgetManager->mFocusWidget == &board;
    }

    // The two cells of `move` clicked, one after the other.
    void PlayMove(const PossibleMove& move)
    {
        const PossibleMove pressed = move; // the clicks may rebuild the list `move` lies in
        mGame.Click(pressed.X1, pressed.Y1);
        mGame.Click(pressed.X2, pressed.Y2);
    }

    // The bot: until `done` holds, answers what opens over the board (`answer` says whether
    // it did) and plays the field's next hint whenever the field waits, counting its moves in
    // `mMoves` (which `done` may read). The moves made; -1 when the game shut down or
    // `updateLimit` updates went by first.
    template <typename Answer, typename Done>
    int PlayHints(Answer answer, Done done, int updateLimit = std::numeric_limits<int>::max())
    {
        const long long limit = static_cast<long long>(mGame.mUpdateCount) + updateLimit;
        mMoves = 0;
        while (!done()) {
            if (mGame.mUpdateCount > limit || mGame.mShutdown)
                return -1;
            if (answer())
                continue;
            const PossibleMove* move = AwaitsMove() ? Board().mField.NextHint() : nullptr;
            if (move == nullptr) {
                mGame.RunUpdates(1);
                continue;
            }
            PlayMove(*move);
            ++mMoves;
        }
        return mMoves;
    }

    int mMoves = 0;

private:
    TestGameApp& mGame;
};

} // namespace Mivo::test
