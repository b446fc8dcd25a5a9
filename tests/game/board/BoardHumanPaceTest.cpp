// A new player's first boards played at a human pace through the application's input: a
// swap every three to five seconds of game time (drawn from the deal's random stream), never
// before the cascades of the last one have settled; the move is the one a person picks at a
// glance, not the best an oracle finds (see `PersonsMove`). The bot answers windows by their
// Ok and uses no bonus. Each board must be cleared before its clock runs out, for several
// deals, and show one reward screen at most, none during play. What it measures is the
// stand-in stage data, layouts and reward thresholds, so a change there that makes the first
// boards too long for a player, or breaks into them with rewards, shows here; each board's
// report line gives the peaks of the reward counters, the figures the thresholds are set by.
//
// Kept cheap like the board soak: nothing is drawn, a loop step costs the clock 2 ms, and
// the audio is mixed every ten updates.

#include "game/board/BoardDialogs.h"
#include "game/meta/ItemCatalog.h"
#include "game/meta/MapScreen.h"
#include "game/meta/RewardDialog.h"
#include "game/meta/StageList.h"
#include "game/shell/ComicCutScene.h"
#include "game/shell/RewardCounter.h"
#include "game/shell/ScreenSwitch.h"
#include "library/Sound.h"
#include "library/SoundDevice_t.h"
#include "platform/CRandom.h"
#include "tests/game/shell/BoardSessionFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <tuple>
#include <vector>

namespace Mivo::test {
namespace {

// A swap comes three to five seconds after the one before.
constexpr int kFewestUpdatesASwap = 300;
constexpr int kMostUpdatesASwap = 500;
constexpr int kBoards = 3;
// The first stage must be passed within this many boards.
constexpr int kFirstStageBoardLimit = 6;
// A lost board shows the layers it had left after this many moves.
constexpr int kReportAtMove = 40;
constexpr int kLoopStepMicros = 2000;
constexpr int kAudioEvery = 10;
constexpr uint32_t kUpdateMs = 10;
// The reward counters a board feeds: all but the puzzle's, the last.
constexpr int kBoardCounters = int(kRewardCounterSpecs.size()) - 1;
// Far more than a board's clock and the windows between boards need.
constexpr int kBoardUpdateLimit = 60000;

// What a person sees in a move at a glance: whether one of its lines clears a checked cell
// (the board is won when none is left), the longest line it makes, and whether one holds
// what the person is after. In that order of weight.
struct MoveView {
    bool clearsChecked = false;
    int longest = 0;
    bool wanted = false;

    auto Weight() const { return std::tuple{clearsChecked, longest, wanted}; }
};

// The items of the field's cells, row by row; kNoItem where no chip can take part in a line.
using ItemGrid = std::array<int32_t, size_t(kBoardCols) * kBoardRows>;

// The cells of the line of the item at `cell` along the axis `step`, that cell included.
std::vector<Point> LineThrough(const ItemGrid& items, Point cell, Point step)
{
    auto at = [&](Point p) {
        return p.mX >= 0 && p.mX < kBoardCols && p.mY >= 0 && p.mY < kBoardRows
                   ? items[size_t(p.mY * kBoardCols + p.mX)]
                   : kNoItem;
    };
    const int32_t item = at(cell);
    std::vector<Point> line = {cell};
    for (int sign : {-1, 1})
        for (Point p{cell.mX + sign * step.mX, cell.mY + sign * step.mY}; item >= 0 && at(p) == item;
             p = {p.mX + sign * step.mX, p.mY + sign * step.mY})
            line.push_back(p);
    return line;
}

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

    // The pause before the next swap, from the deal's random stream.
    static int DrawPause()
    {
        return kFewestUpdatesASwap + platform::CRand() % (kMostUpdatesASwap - kFewestUpdatesASwap + 1);
    }

    // Whether a person goes for a line of `itemId`: the dish of the day, or a kind whose
    // stage goal the goal labels show as not yet met.
    bool Wanted(int32_t itemId)
    {
        if (itemId == Board().mFeaturedItemId)
            return true;
        const ItemInfo* item = ItemCatalog::Instance().FindById(itemId);
        const StageInfo* stage = Board().mStage;
        if (item == nullptr || stage == nullptr || item->type < CATEGORY_DRINK || item->type > CATEGORY_STUFF)
            return false;
        const std::array<int32_t, 3> goals = {stage->drinkCount, stage->eatCount, stage->stuffCount};
        return UserManager::Instance().GetStageTotal(item->type) < float(goals[size_t(item->type)]);
    }

    ItemGrid FieldItems()
    {
        ItemGrid items;
        for (int row = 0; row < kBoardRows; ++row)
            for (int col = 0; col < kBoardCols; ++col) {
                const ChipCell& cell = Board().mField.Cell(col, row);
                items[size_t(row * kBoardCols + col)] = cell.Active ? cell.ItemId : kNoItem;
            }
        return items;
    }

    // What a person sees in `move` played on the field's `items`.
    MoveView Look(ItemGrid items, const PossibleMove& move)
    {
        std::swap(items[size_t(move.Row1 * kBoardCols + move.Col1)], items[size_t(move.Row2 * kBoardCols + move.Col2)]);
        MoveView view;
        for (Point cell : {Point{move.Col1, move.Row1}, Point{move.Col2, move.Row2}}) {
            for (Point step : {Point{1, 0}, Point{0, 1}}) {
                const std::vector<Point> line = LineThrough(items, cell, step);
                if (line.size() < 3)
                    continue;
                view.longest = std::max(view.longest, int(line.size()));
                view.clearsChecked = view.clearsChecked || std::any_of(line.begin(), line.end(), [&](Point p) {
                                         return Board().mField.Cell(p.mX, p.mY).Layers > 0;
                                     });
                view.wanted = view.wanted || Wanted(items[size_t(cell.mY * kBoardCols + cell.mX)]);
            }
        }
        return view;
    }

    // The move a person picks: reading the field from the top left, the first of the moves
    // that weigh most (`MoveView`). It knows nothing of the cascades a move sets off, nor of
    // the hint's order.
    PossibleMove PersonsMove()
    {
        std::vector<PossibleMove> moves = Board().mField.PossibleMoves;
        std::stable_sort(moves.begin(), moves.end(), [](const PossibleMove& a, const PossibleMove& b) {
            return std::pair{std::min(a.Row1, a.Row2), std::min(a.Col1, a.Col2)} <
                   std::pair{std::min(b.Row1, b.Row2), std::min(b.Col1, b.Col2)};
        });
        const ItemGrid items = FieldItems();
        const PossibleMove* picked = &moves.front();
        MoveView best = Look(items, *picked);
        for (const PossibleMove& move : moves) {
            if (const MoveView view = Look(items, move); view.Weight() > best.Weight()) {
                best = view;
                picked = &move;
            }
        }
        return *picked;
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
        std::string rewards;         // each reward shown, in order, as its text key's tail
        std::array<int, kBoardCounters> peaks{}; // the highest value of each reward counter
    };

    // A reward screen that has just come up is counted into `outcome`.
    void CountRewardScreen(const Dialog* top, bool& showing, Outcome& outcome)
    {
        const auto* screen = dynamic_cast<const RewardDialog*>(top);
        if (screen != nullptr && !showing) {
            ++(Board().mState == BOARD_CLEARED ? outcome.rewardScreensAtEnd : outcome.rewardScreensInPlay);
            const char* when = Board().mState == BOARD_CLEARED ? "won" : "in play";
            for (const NewReward& reward : screen->mNewRewards)
                outcome.rewards += std::string(" ") + RewardCriterionNames[size_t(reward.index)] +
                                   std::to_string(reward.level + 1) + " (" + when + ")";
        }
        showing = screen != nullptr;
    }

    // One board from its start of play to its level-complete window (won) or its clock's end.
    Outcome PlayBoard()
    {
        Outcome outcome;
        int nextSwap = Game().mUpdateCount + DrawPause();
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
            // After a window the player looks at the board afresh.
            if (AnswerByOk()) {
                nextSwap = Game().mUpdateCount + DrawPause();
                continue;
            }
            if (Game().mUpdateCount >= nextSwap && Session().AwaitsMove() && !Board().mField.PossibleMoves.empty()) {
                Session().PlayMove(PersonsMove());
                ++outcome.moves;
                nextSwap = Game().mUpdateCount + DrawPause();
                continue;
            }
            Step(1);
        }
        outcome.seconds = (Game().mUpdateCount - start) / 100;
        for (int i = 0; i < kBoardCounters; ++i)
            if (const RewardCounter* counter = Game().GetRewardCounter(i))
                outcome.peaks[size_t(i)] = counter->mBest;
        return outcome;
    }

    void Report(int board, const Outcome& outcome)
    {
        std::cout << "deal " << GetParam() << ", board " << board + 1 << ": " << (outcome.won ? "won" : "lost")
                  << " after " << outcome.moves << " moves, " << outcome.seconds << " s, " << outcome.layersLeft
                  << " field layers left; reward screens " << outcome.rewardScreensInPlay << " in play, "
                  << outcome.rewardScreensAtEnd << " at the end;" << outcome.rewards << "; peaks:";
        for (size_t i = 0; i < outcome.peaks.size(); ++i)
            std::cout << " " << kRewardCounterSpecs[i].key << " " << outcome.peaks[i];
        std::cout << std::endl;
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

TEST_P(BoardHumanPaceTest, TheFirstThreeBoardsAreWonAtAHumanPace)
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

INSTANTIATE_TEST_SUITE_P(Deals, BoardHumanPaceTest, ::testing::Values(5u, 11u, 13u, 17u, 23u, 31u, 47u, 58u, 71u, 90u));

} // namespace
} // namespace Mivo::test
