// A new game's first board ended through the application's input on the build's stand-in
// content: the level-complete window with the two tips of a first completion, neither of
// which may hide a text of the window; and a board whose last run also finds a secret piece,
// whose window comes first and alone, the level-complete window after it, which counts up the
// level's money that the win paid under the secret or the reward window.

#include "framework/common/Strings.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/board/BoardDialogs.h"
#include "game/meta/SecretDialog.h"
#include "game/shell/FlyWindow.h"
#include "game/shell/RewardCounter.h"
#include "game/shell/StageCompleteDialog.h"
#include "tests/game/board/BoardBotFixture.h"
#include "tests/game/board/BoardTestSupport.h"

#include <string>
#include <vector>

namespace Mivo::test {
namespace {

// The reward counter of a board's points.
constexpr int kScoresPerBoard = 5;
// The tip of a new game's first run of three.
constexpr int kFirstLineTip = 14;

class BoardLevelEndTest : public BoardBotFixture {
protected:
    // The windows that may hold up the end of a won level, for as long as the player likes.
    enum class HeldBy { Secret, SecretThenReward, Reward };

    // A new game's first board won by a run that also finds a secret piece, or reaches a
    // reward for the board's points, or both: the level's money is paid with the win, under
    // the first window. Once the windows are answered, the level-complete window counts that
    // money up from the money before the board, and pays nothing again.
    void ExpectTheLevelsMoneyPaidOnceWithTheWin(HeldBy heldBy)
    {
        TestGameApp& game = LoadGame({});
        ASSERT_FALSE(HasFatalFailure());
        EnterPlay(game);
        ASSERT_FALSE(HasFatalFailure());
        const bool secretFirst = heldBy != HeldBy::Reward;
        const bool reward = heldBy != HeldBy::Secret;
        UserManager& users = UserManager::Instance();
        if (reward) {
            game.GetRewardCounter(kScoresPerBoard)->mThresholds = {1, 1, 1}; // any board's points
            // The first run of three opens its tip, which the reward window would cover.
            users.GetProgress()->tipShown[kFirstLineTip] = true;
        }
        const int before = users.GetMoney();
        ChipField& field = Board().mField;
        ASSERT_FALSE(field.PossibleMoves.empty());
        const PossibleMove move = field.PossibleMoves.front();
        ClearEveryCloth(field);
        if (secretFirst)
            HideSecretUnderRun(field, move);
        Session().PlayMove(move);
        const int firstWindow = secretFirst ? kSecretDialogId : RewardDialog::kDialogId;
        ASSERT_TRUE(RunUntil(game, [&] {
            return game.FindDialog(firstWindow) != nullptr && field.State == FieldState::Cleared;
        })) << "the move's run did not clear the board under window " << firstWindow;
        const int paid = users.GetMoney() - before;
        EXPECT_GT(paid, 0) << "the level's money waits for window " << firstWindow;
        if (secretFirst) {
            auto* secret = dynamic_cast<SecretDialog*>(game.FindDialog(kSecretDialogId));
            ASSERT_TRUE(RunUntil(game, [&] { return secret->mState == FlyWindow::kResting; }));
            const Point ok = CentreOf(*secret, *secret->GetLayout()->RequireWidget<Widget>("Ok"));
            Click(game, ok.mX, ok.mY);
        }

        bool rewarded = false;
        StageCompleteDialog* complete = nullptr;
        ASSERT_TRUE(RunUntil(game, [&] {
            rewarded |= game.FindDialog(RewardDialog::kDialogId) != nullptr;
            AnswerDialogs(game);
            complete = dynamic_cast<StageCompleteDialog*>(game.FindDialog(kLevelCompleteDialogId));
            return complete != nullptr;
        })) << "no level-complete window";
        EXPECT_EQ(rewarded, reward);
        EXPECT_EQ(complete->mMoneyLabel->mLabel, GroupThousands(before)) << "counted from the money before";
        EXPECT_EQ(complete->mRatingMoney + complete->mTimeBonus, paid);
        ASSERT_TRUE(RunUntil(game, [&] { return complete->mPhase == StageCompleteDialog::kDone; }));
        EXPECT_EQ(complete->mMoneyLabel->mLabel, GroupThousands(before + paid));
        EXPECT_EQ(users.GetMoney(), before + paid) << "paid again";
    }

    // The texts that a window shows (its visible children with a label), as text and
    // rectangle on the screen.
    static std::vector<std::pair<std::wstring, Rect>> ShownTexts(const Dialog& window)
    {
        std::vector<std::pair<std::wstring, Rect>> texts;
        for (const Widget* widget : window.mWidgets) {
            const auto* label = dynamic_cast<const ButtonWidget*>(widget);
            if (widget->mVisible && label != nullptr && !label->mLabel.empty())
                texts.push_back({label->mLabel, Rect(window.mX + widget->mX, window.mY + widget->mY, widget->mWidth,
                                                     widget->mHeight)});
        }
        return texts;
    }

    // The open tip, which must cover none of the window's texts.
    void ExpectTipCoversNoText(TestGameApp& game, const Dialog& window)
    {
        const Dialog* tip = game.FindDialog(TipWindow::kDialogId);
        ASSERT_NE(tip, nullptr);
        const Rect tipRect(tip->mX, tip->mY, tip->mWidth, tip->mHeight);
        const auto texts = ShownTexts(window);
        EXPECT_GE(texts.size(), 8u) << "title, goals, money, postcards and a button";
        for (const auto& [text, rect] : texts) {
            const Rect both = tipRect.Intersection(rect);
            EXPECT_TRUE(both.mWidth <= 0 || both.mHeight <= 0)
                << "tip " << game.GetOpenTipId() << " covers \"" << WStringToString(text) << "\" at " << rect.mX << ","
                << rect.mY;
        }
    }
};

// The first level won: the window counts up, then tip 17 points at the food bar and, once
// closed, tip 18 at the shop; neither hides a text of the window.
TEST_F(BoardLevelEndTest, TheFirstCompletionsTipsHideNoTextOfTheWindow)
{
    TestGameApp& game = LoadGame({});
    ASSERT_FALSE(HasFatalFailure());
    EnterPlay(game);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(PlayUntil(game, [&] { return game.FindDialog(kLevelCompleteDialogId) != nullptr; }), 0);
    const Dialog* complete = game.FindDialog(kLevelCompleteDialogId);
    ASSERT_NE(complete, nullptr);

    ASSERT_TRUE(RunUntil(game, [&] { return game.GetOpenTipId() == TIP_LEVEL_COMPLETE1; }));
    game.RunUpdates(20);
    ExpectTipCoversNoText(game, *complete);
    ExpectFrameMatches("game/board/level_complete_tip.png");

    auto* tip = dynamic_cast<TipWindow*>(game.FindDialog(TipWindow::kDialogId));
    const Point ok = CentreOf(*tip, *tip->mOkButton);
    Click(game, ok.mX, ok.mY);
    ASSERT_TRUE(RunUntil(game, [&] { return game.GetOpenTipId() == TIP_LEVEL_COMPLETE2; }));
    game.RunUpdates(20);
    ExpectTipCoversNoText(game, *complete);
}

// The run that clears the board finds the board's secret piece: the piece's window shows
// alone over the cleared board, and the level-complete window opens once it has closed.
TEST_F(BoardLevelEndTest, ASecretFoundByTheLastRunShowsAloneBeforeTheLevelComplete)
{
    TestGameApp& game = LoadGame({});
    ASSERT_FALSE(HasFatalFailure());
    EnterPlay(game);
    ASSERT_FALSE(HasFatalFailure());
    ChipField& field = Board().mField;
    ASSERT_FALSE(field.PossibleMoves.empty());
    const PossibleMove move = field.PossibleMoves.front();
    HideSecretUnderLastRun(field, move);
    Session().PlayMove(move);

    auto* secret = static_cast<SecretDialog*>(nullptr);
    ASSERT_TRUE(RunUntil(game, [&] {
        secret = dynamic_cast<SecretDialog*>(game.FindDialog(kSecretDialogId));
        return secret != nullptr && secret->mPhase == SecretDialog::kPlaced && field.State == FieldState::Cleared;
    })) << "the move's run did not find the secret and clear the board";
    // Long past the chips' vanishing, after which a level's end opens its window.
    game.RunUpdates(1000);
    EXPECT_EQ(game.FindDialog(kLevelCompleteDialogId), nullptr);
    ASSERT_EQ(game.mDialogList.back(), secret) << "the secret window is on top";
    ExpectFrameMatches("game/board/secret_after_level.png");

    const Point ok = CentreOf(*secret, *secret->GetLayout()->RequireWidget<Widget>("Ok"));
    Click(game, ok.mX, ok.mY);
    ASSERT_TRUE(RunUntil(game, [&] { return game.FindDialog(kLevelCompleteDialogId) != nullptr; }));
    EXPECT_EQ(game.FindDialog(kSecretDialogId), nullptr);
    EXPECT_EQ(game.mDialogList.back()->mId, kLevelCompleteDialogId);
}

TEST_F(BoardLevelEndTest, TheLevelsMoneyOfAWinUnderTheSecretWindowIsPaidOnceWithTheWin)
{
    ExpectTheLevelsMoneyPaidOnceWithTheWin(HeldBy::Secret);
}

TEST_F(BoardLevelEndTest, TheLevelsMoneyOfAWinUnderTheSecretWindowIsPaidOnceAlsoAfterAReward)
{
    ExpectTheLevelsMoneyPaidOnceWithTheWin(HeldBy::SecretThenReward);
}

TEST_F(BoardLevelEndTest, TheLevelsMoneyOfAWinUnderTheRewardWindowIsPaidOnceWithTheWin)
{
    ExpectTheLevelsMoneyPaidOnceWithTheWin(HeldBy::Reward);
}

} // namespace
} // namespace Mivo::test
