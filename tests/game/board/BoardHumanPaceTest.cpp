// A new player's first boards played at a human pace through the application's input:
// whenever the field waits for a move the bot thinks for three seconds (300 updates), then
// plays the first move of the field's own possible-move list with the mouse; it answers
// windows by their Ok and uses no bonus. Each board must be cleared before its clock runs
// out, for several deals, and show one reward screen at most, none during play. What it
// measures is the stand-in stage data, layouts and reward thresholds, so a change there that
// makes the first boards too long for a player, or breaks into them with rewards, shows here.
//
// Kept cheap like the board soak: nothing is drawn, a loop step costs the clock 2 ms, and
// the audio is mixed every ten updates.

#include "game/board/BoardDialogs.h"
#include "game/meta/MapScreen.h"
#include "game/meta/RewardDialog.h"
#include "game/shell/ComicCutScene.h"
#include "game/shell/ScreenSwitch.h"
#include "library/Sound.h"
#include "library/SoundDevice_t.h"
#include "platform/CRandom.h"
#include "tests/game/shell/BoardSessionFixture.h"

#include <gtest/gtest.h>

#include <iostream>

namespace Mivo::test {
namespace {

constexpr int kThinkUpdates = 300;
constexpr int kBoards = 3;
// The first stage must be passed within this many boards.
constexpr int kFirstStageBoardLimit = 6;
// A lost board shows the layers it had left after this many moves.
constexpr int kReportAtMove = 40;
constexpr int kLoopStepMicros = 2000;
constexpr int kAudioEvery = 10;
constexpr uint32_t kUpdateMs = 10;
// Far more than a board's clock and the windows between boards need.
constexpr int kBoardUpdateLimit = 60000;

class BoardHumanPaceTest : public BoardSessionFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    TestGameApp& Game() { return *mGame; }

    void Step(int updates)
    {
        for (int i = 0; i < updates && !Game().mShutdown; ++i) {
            Game().RunUpdates(1);
            if (Game().mUpdateCount % kAudioEvery == 0) {
                mAudio.Advance(kAudioEvery * kUpdateMs);
                if (Sound::SoundDevice_t* device = Sound::GetDevice())
                    device->Pump(true);
            }
        }
    }

    Dialog* Top() { return Game().mDialogList.empty() ? nullptr : Game().mDialogList.back(); }

    // The topmost window answered by its Ok when it has one, else as a player answers it.
    bool AnswerByOk()
    {
        if (auto* window = dynamic_cast<FlyWindow*>(Top())) {
            Widget* ok = window->GetLayout() != nullptr ? window->GetLayout()->GetWidget("Ok") : nullptr;
            if (ok != nullptr && ok->mVisible && dynamic_cast<TipWindow*>(window) == nullptr) {
                ClickWidget(Game(), *window, "Ok");
                Step(30);
                return true;
            }
        }
        return AnswerDialogs(Game());
    }

    // Back on a board that is played, from the map or a comic the last board led to.
    bool BackOnBoard()
    {
        for (int waited = 0; waited < kBoardUpdateLimit; waited += 10) {
            TestGameApp& game = Game();
            if (game.mNewScreen == game.mBoardScreen && Board().mState == BOARD_PLAYING)
                return true;
            if (AnswerByOk())
                continue;
            if (game.mNewScreen == static_cast<GameDialog*>(game.mMapScreen)) {
                game.SwitchScreen(ScreenSwitch::kBoardFromMap);
            } else if (auto* comic = dynamic_cast<ComicCutScene*>(game.mNewScreen);
                       comic != nullptr && comic->mSkip != nullptr && comic->mSkip->mVisible) {
                const Point skip = CentreOf(*comic, *comic->mSkip);
                Click(game, skip.mX, skip.mY);
            }
            Step(10);
        }
        return false;
    }

    // The field's layers left, one text row per board row ('.' no cell, '0' cleared).
    std::string LayerMap()
    {
        std::string map;
        for (int row = 0; row < kBoardRows; ++row) {
            for (int col = 0; col < kBoardCols; ++col) {
                const ChipCell& cell = Board().mField.Cell(col, row);
                map += cell.Active ? char('0' + cell.Layers) : '.';
            }
            map += '\n';
        }
        return map;
    }

    int LayersLeft()
    {
        int layers = 0;
        for (int row = 0; row < kBoardRows; ++row)
            for (int col = 0; col < kBoardCols; ++col)
                layers += Board().mField.Cell(col, row).Active ? Board().mField.Cell(col, row).Layers : 0;
        return layers;
    }

    struct Outcome {
        bool won = false;
        int moves = 0;
        int layersLeft = 0;
        int seconds = 0; // from the start of play to the end, windows included
        std::string layerMap;
        int rewardScreensInPlay = 0; // reward screens that broke into the play
        int rewardScreensAtEnd = 0;  // reward screens once the board was cleared
        std::string rewards;         // " index:level" of each reward shown, in order
    };

    // A reward screen that has just come up is counted into `outcome`.
    void CountRewardScreen(const Dialog* top, bool& showing, Outcome& outcome)
    {
        const auto* screen = dynamic_cast<const RewardDialog*>(top);
        if (screen != nullptr && !showing) {
            ++(Board().mState == BOARD_CLEARED ? outcome.rewardScreensAtEnd : outcome.rewardScreensInPlay);
            for (const NewReward& reward : screen->mNewRewards)
                outcome.rewards += " " + std::to_string(reward.index) + ":" + std::to_string(reward.level);
        }
        showing = screen != nullptr;
    }

    // One board from its start of play to its level-complete window (won) or its clock's end.
    Outcome PlayBoard()
    {
        Outcome outcome;
        int thought = 0;
        bool rewardShowing = false;
        const int start = Game().mUpdateCount;
        for (int update = 0; update < kBoardUpdateLimit && !Game().mShutdown; ++update) {
            const Dialog* top = Top();
            CountRewardScreen(top, rewardShowing, outcome);
            if (top != nullptr && top->mId == kLevelCompleteDialogId) {
                outcome.won = true;
                break;
            }
            if (Board().mState == BOARD_TIME_UP || (top != nullptr && top->mId == kPenaltyDialogId))
                break;
            outcome.layersLeft = LayersLeft();
            if (outcome.moves == kReportAtMove)
                outcome.layerMap = LayerMap();
            if (AnswerByOk()) {
                thought = 0;
                continue;
            }
            if (!Session().AwaitsMove() || Board().mField.PossibleMoves.empty()) {
                thought = 0;
            } else if (++thought >= kThinkUpdates) {
                Session().PlayMove(Board().mField.PossibleMoves.front());
                ++outcome.moves;
                thought = 0;
                continue;
            }
            Step(1);
        }
        outcome.seconds = (Game().mUpdateCount - start) / 100;
        return outcome;
    }

    void Report(int board, const Outcome& outcome)
    {
        std::cout << "deal " << GetParam() << ", board " << board + 1 << ": " << (outcome.won ? "won" : "lost")
                  << " after " << outcome.moves << " moves, " << outcome.seconds << " s, " << outcome.layersLeft
                  << " field layers left; reward screens " << outcome.rewardScreensInPlay << " in play, "
                  << outcome.rewardScreensAtEnd << " at the end;" << outcome.rewards << std::endl;
    }

    // A first board's rewards come as a reward, not as an interruption: none breaks into the
    // play, and the board shows one reward screen at most.
    void ExpectRewardsComeAsAReward(int board, const Outcome& outcome)
    {
        EXPECT_EQ(outcome.rewardScreensInPlay, 0)
            << "a reward broke into board " << board + 1 << " of deal " << GetParam() << ":" << outcome.rewards;
        EXPECT_LE(outcome.rewardScreensInPlay + outcome.rewardScreensAtEnd, 1)
            << "board " << board + 1 << " of deal " << GetParam() << ":" << outcome.rewards;
    }

    void StartGame()
    {
        TestGameApp* game = LoadGame(MIVO_BUILT_CONTENT_DIR);
        ASSERT_NE(game, nullptr) << "loading did not end";
        ASSERT_TRUE(EnterBoard(*game, L"Ann", [] { platform::CSrand(GetParam()); }));
        game->mLoopStepMicros = kLoopStepMicros;
        game->mDrawFrames = false;
    }
};

TEST_P(BoardHumanPaceTest, TheFirstThreeBoardsAreWonThinkingThreeSecondsAMove)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    for (int board = 0; board < kBoards; ++board) {
        ASSERT_TRUE(BackOnBoard()) << "board " << board + 1 << " never started";
        const Outcome outcome = PlayBoard();
        Report(board, outcome);
        ASSERT_TRUE(outcome.won) << "board " << board + 1 << " of deal " << GetParam() << ": "
                                 << outcome.layersLeft << " field layers left when the clock ran out; after "
                                 << kReportAtMove << " moves:\n" << outcome.layerMap;
        ExpectRewardsComeAsAReward(board, outcome);
        ASSERT_TRUE(AnswerByOk());
    }
}

// The same for every board of the first stage, however many it takes.
TEST_P(BoardHumanPaceTest, TheFirstStageShowsAtMostOneRewardScreenABoard)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    bool stagePassed = false;
    for (int board = 0; !stagePassed; ++board) {
        ASSERT_LT(board, kFirstStageBoardLimit) << "the first stage was not passed";
        ASSERT_TRUE(BackOnBoard()) << "board " << board + 1 << " never started";
        const Outcome outcome = PlayBoard();
        Report(board, outcome);
        ASSERT_TRUE(outcome.won) << "board " << board + 1 << " of deal " << GetParam();
        ExpectRewardsComeAsAReward(board, outcome);
        stagePassed = Board().mStageResult == 0;
        ASSERT_TRUE(AnswerByOk());
    }
}

INSTANTIATE_TEST_SUITE_P(Deals, BoardHumanPaceTest, ::testing::Values(11u, 13u, 17u, 23u, 47u, 58u, 90u));

} // namespace
} // namespace Mivo::test
