// The eight bonuses used on a new game's first board through the application's input: each
// is charged, its icon on the bonus plate pressed and, for the targeted kinds, a field cell
// pressed, all as queued mouse messages; the field, the scores, the timer and the stored
// blocks change, and the bot still clears the board afterwards. Before that, the window
// that introduces the stage's bonus holds the whole board still while it is up.

#include "framework/common/Buffer.h"
#include "game/board/BonusList.h"
#include "game/board/BonusUnlockDialog.h"
#include "game/meta/MetaScreenSupport.h"
#include "game/shell/GameMenuDialog.h"
#include "library/Sound.h"
#include "tests/game/board/BoardBotFixture.h"

#include <array>

namespace Mivo::test {
namespace {

class BonusEndToEndTest : public BoardBotFixture {
protected:
    // A new game's first board in play, its bonus introduction closed with Enter.
    void PlayNewGame(TestGameApp& game)
    {
        EnterNewGame(game);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(RunUntil(game, [&] { return Board().mState == BOARD_PLAYING && !Board().mTimer.CountDown; }));
        ASSERT_TRUE(RunUntil(game, [&] { return game.FindDialog(0) != nullptr; })) << "the Hint is introduced";
        game.RunUpdates(60); // flown in
        game.mScript.Key(game.mUpdateCount + 1, platform::VK_RETURN);
        ASSERT_TRUE(RunUntil(game, [&] { return game.FindDialog(0) == nullptr; }));
        WaitForMove(game);
    }

    void WaitForMove(TestGameApp& game)
    {
        const int limit = game.mUpdateCount + 3000;
        while (!Session().AwaitsMove() && game.mUpdateCount < limit) {
            if (!AnswerDialogs(game))
                game.RunUpdates(1);
        }
        ASSERT_TRUE(Session().AwaitsMove());
    }

    // Offered, unlocked and filled as scoring fills it: Ready, with its charged animation,
    // after the next update.
    static Bonus& Charge(int kind)
    {
        Bonus& bonus = *GetBonusList()[size_t(kind)];
        bonus.mAvailable = true;
        bonus.mLocked = false;
        bonus.AddCharge(bonus.mRequiredCharge);
        return bonus;
    }

    // Charged, then its icon pressed and released through the input queue.
    Bonus& PressIcon(TestGameApp& game, int kind)
    {
        Bonus& bonus = Charge(kind);
        game.RunUpdates(2);
        EXPECT_EQ(bonus.mState, BONUS_READY) << bonus.mName;
        Click(game, int(bonus.mX) + int(bonus.mWidth) / 2, int(bonus.mY) + int(bonus.mHeight) / 2);
        return bonus;
    }

    // The first free chip's cell centre.
    Point FreeChipCentre()
    {
        const ChipField& field = Board().mField;
        for (int row = field.FirstRow; row < field.FirstRow + field.Height; ++row)
            for (int col = field.FirstCol; col < field.FirstCol + field.Width; ++col)
                if (field.Cell(col, row).IsFree())
                    return Point(field.CellX(col, true), field.CellY(row, true));
        ADD_FAILURE() << "no free chip";
        return Point(0, 0);
    }

    // The use counts of the eight stored blocks.
    std::vector<int> StoredUses()
    {
        Buffer stored;
        Board().SaveBonuses(stored);
        std::vector<int> uses;
        for (int i = 0; i < kBonusCount; ++i) {
            stored.ReadBool();
            stored.ReadBool();
            stored.ReadInt32();
            uses.push_back(int(stored.ReadInt32()));
        }
        return uses;
    }

    float Scored() { return UserManager::Instance().GetStageTotalSum(); }

    // What moves on a board in play from update to update: the clock and its hand, the
    // state and its ticks, the time left, each bonus's charging, the effects.
    struct Motion {
        float clock = 0;
        float hand = 0;
        BoardState state = BOARD_AWAY;
        int32_t tick = 0;
        int32_t remaining = 0;
        std::vector<std::array<int32_t, 3>> bonuses; // state, charging updates, percent
        int effects = 0;
    };
    Motion MotionOf(const BoardScreen& board)
    {
        Motion motion{board.mTimer.Current, board.mTimer.HandAngle, board.mState, board.mTick, board.mRemainingTicks,
                      {}, int(board.mOverHud.GetCount() + board.mUnderChips.GetCount())};
        for (const Bonus* bonus : GetBonusList())
            motion.bonuses.push_back({int32_t(bonus->mState), bonus->mChargeTicks, bonus->mPercent});
        return motion;
    }
};

// "A new bonus!" is a modal window: under it the board stands still, clock and all, for as
// long as it is up (here a minute), and plays on once its Ok has closed it, again also
// under the windows it opens over play itself (here the menu, whose veil fades in).
TEST_F(BonusEndToEndTest, TheBoardStandsStillUnderTheNewBonusWindowAndPlaysOnAfterItsOk)
{
    TestGameApp& game = LoadGame({});
    ASSERT_FALSE(HasFatalFailure());
    EnterNewGame(game);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(RunUntil(game, [&] { return game.FindDialog(BonusUnlockDialog::kDialogId) != nullptr; }));
    auto& window = dynamic_cast<BonusUnlockDialog&>(*game.FindDialog(BonusUnlockDialog::kDialogId));
    ASSERT_TRUE(window.IsModal());
    BoardScreen& board = Board();
    ASSERT_EQ(board.mState, BOARD_PLAYING);
    ASSERT_FALSE(board.mTimer.Stopped) << "play has started: nothing else holds the clock";
    const Motion before = MotionOf(board);
    ASSERT_GT(before.effects, 0) << "the start banner shows";

    game.mDrawFrames = false;
    game.RunUpdates(6000);
    game.mDrawFrames = true;
    ASSERT_EQ(game.FindDialog(BonusUnlockDialog::kDialogId), &window);
    EXPECT_EQ(window.mState, FlyWindow::kResting);
    EXPECT_GT(window.mDemoStarted, 0) << "the window itself plays on";
    const Motion still = MotionOf(board);
    EXPECT_EQ(still.clock, before.clock);
    EXPECT_EQ(still.hand, before.hand);
    EXPECT_EQ(still.state, before.state);
    EXPECT_EQ(still.tick, before.tick);
    EXPECT_EQ(still.remaining, before.remaining);
    EXPECT_EQ(still.bonuses, before.bonuses);
    EXPECT_EQ(still.effects, before.effects);

    game.mScript.Key(game.mUpdateCount + 1, platform::VK_RETURN);
    ASSERT_TRUE(RunUntil(game, [&] { return game.FindDialog(BonusUnlockDialog::kDialogId) == nullptr; }));
    game.RunUpdates(100);
    const Motion after = MotionOf(board);
    EXPECT_GT(after.clock, before.clock) << "the clock runs again";
    EXPECT_NE(after.hand, before.hand);
    EXPECT_GT(after.tick, before.tick);
    EXPECT_LT(after.remaining, before.remaining);
    EXPECT_NE(after.bonuses, before.bonuses);

    game.mScript.Key(game.mUpdateCount + 1, platform::VK_ESCAPE);
    game.RunUpdates(60);
    ASSERT_NE(dynamic_cast<GameMenuDialog*>(game.mDialogList.back()), nullptr) << "the menu is on top";
    ASSERT_NE(board.mShade, nullptr);
    EXPECT_GE(board.mShade->mAlpha, board.mShade->mMaximum) << "the veil under the menu";
}

TEST_F(BonusEndToEndTest, EveryKindIsArmedAndUsedByTheMouseAndTheBoardStillClears)
{
    TestGameApp& game = LoadGame({});
    ASSERT_FALSE(HasFatalFailure());
    PlayNewGame(game);
    ASSERT_FALSE(HasFatalFailure());
    BoardScreen& board = Board();
    const std::vector<int> usesBefore = StoredUses();

    // The targeted kinds: the icon arms, the cell uses.
    for (int kind : {BONUS_KNIFE, BONUS_LINEBREAK, BONUS_REPLACE}) {
        Bonus& bonus = PressIcon(game, kind);
        EXPECT_EQ(bonus.mState, BONUS_ARMED) << bonus.mName;
        EXPECT_FALSE(board.mField.InputEnabled);
        const float before = Scored();
        const Point cell = FreeChipCentre();
        Click(game, cell.mX, cell.mY);
        EXPECT_EQ(bonus.mState, BONUS_CHARGING) << bonus.mName;
        EXPECT_TRUE(board.mField.InputEnabled);
        if (kind != BONUS_REPLACE) {
            EXPECT_GT(Scored(), before) << bonus.mName << " removes and scores";
        }
        WaitForMove(game);
        ASSERT_FALSE(HasFatalFailure());
    }

    // The instant kinds: the icon uses.
    Bonus& timer = PressIcon(game, BONUS_TIMER);
    EXPECT_EQ(timer.mState, BONUS_CHARGING);
    ASSERT_NE(board.mFreezeEffect, nullptr);
    ASSERT_TRUE(RunUntil(game, [&] { return board.mTimer.Stopped; }));
    const float held = board.mTimer.Current;
    game.RunUpdates(100);
    EXPECT_EQ(board.mTimer.Current, held) << "the freeze holds the clock";

    PressIcon(game, BONUS_X2);
    EXPECT_GT(board.mX2Ticks, 2990);
    ASSERT_NE(board.mX2Effect, nullptr);

    PressIcon(game, BONUS_HINT);
    ASSERT_TRUE(RunUntil(game, [&] { return board.mHintArrows != nullptr; }));

    Bonus& shuffle = PressIcon(game, BONUS_SHUFFLE);
    ASSERT_TRUE(RunUntil(game, [&] { return shuffle.mState == BONUS_CHARGING; }));
    WaitForMove(game);
    ASSERT_FALSE(HasFatalFailure());

    const float beforePepper = Scored();
    Bonus& pepper = PressIcon(game, BONUS_LIGHTNING);
    EXPECT_EQ(pepper.mState, BONUS_RUNNING);
    game.RunUpdates(80); // the box back up from its first shake, its sparks falling
    ExpectFrameMatches("game/board/e2e_pepper.png");
    ASSERT_TRUE(RunUntil(game, [&] { return pepper.mState == BONUS_CHARGING; }));
    EXPECT_GT(Scored(), beforePepper);
    WaitForMove(game);
    ASSERT_FALSE(HasFatalFailure());

    // Knife, Hint, Timer and Replace count their uses; the others do not.
    std::vector<int> expected = usesBefore;
    for (int kind : {BONUS_KNIFE, BONUS_HINT, BONUS_TIMER, BONUS_REPLACE})
        ++expected[size_t(kind)];
    EXPECT_EQ(StoredUses(), expected);

    const int moves = PlayUntil(game, [&] { return game.FindDialog(kLevelCompleteDialogId) != nullptr; });
    EXPECT_GT(moves, 0) << "the board was not cleared in time";
}

// Two bonuses that fill in the same update sound "bonuses/bonuscomplete" once: the second
// finds the first still playing.
TEST_F(BonusEndToEndTest, TwoBonusesFillingAtOnceSoundOnce)
{
    TestGameApp& game = LoadGame({});
    ASSERT_FALSE(HasFatalFailure());
    PlayNewGame(game);
    ASSERT_FALSE(HasFatalFailure());
    BoardScreen& board = Board();
    std::vector<std::string> heard;
    SetSoundObserver([&](const std::string& name) { heard.push_back(name); });
    Charge(BONUS_KNIFE);
    Charge(BONUS_TIMER);
    game.RunUpdates(2);
    SetSoundObserver(nullptr);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "bonuses/bonuscomplete"), 1);
    EXPECT_TRUE(Sound::IsPlaying(board.mBonusSound));
}

} // namespace
} // namespace Mivo::test
