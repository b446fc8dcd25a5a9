// A new game's first board ended through the application's input on the build's stand-in
// content: the level-complete window with the two tips of a first completion, neither of
// which may hide a text of the window; and a board whose last run also finds a secret piece,
// whose window comes first and alone, the level-complete window after it.

#include "framework/common/Strings.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/board/BoardDialogs.h"
#include "game/meta/SecretDialog.h"
#include "game/shell/FlyWindow.h"
#include "tests/game/board/BoardBotFixture.h"

#include <string>
#include <vector>

namespace Mivo::test {
namespace {

// The secret window takes its id from its layout.
constexpr int kSecretDialogId = 5;

class BoardLevelEndTest : public BoardBotFixture {
protected:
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

    // The cell of `move` that its chip lines up in once the two are swapped, with that chip.
    static std::pair<Point, int> LandingCell(const ChipField& field, const PossibleMove& move)
    {
        auto itemAfter = [&](int col, int row) {
            if (col == move.Col1 && row == move.Row1)
                return field.Cell(move.Col2, move.Row2).ItemId;
            if (col == move.Col2 && row == move.Row2)
                return field.Cell(move.Col1, move.Row1).ItemId;
            return field.IsActiveCell(col, row) ? field.Cell(col, row).ItemId : -1;
        };
        auto lined = [&](int col, int row) {
            const int item = itemAfter(col, row);
            int across = 1, down = 1;
            for (int c = col - 1; c >= 0 && itemAfter(c, row) == item; --c) ++across;
            for (int c = col + 1; c < kBoardCols && itemAfter(c, row) == item; ++c) ++across;
            for (int r = row - 1; r >= 0 && itemAfter(col, r) == item; --r) ++down;
            for (int r = row + 1; r < kBoardRows && itemAfter(col, r) == item; ++r) ++down;
            return across >= 3 || down >= 3;
        };
        const Point first(move.Col1, move.Row1), second(move.Col2, move.Row2);
        const Point at = lined(first.mX, first.mY) ? first : second;
        return {at, itemAfter(at.mX, at.mY)};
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
    // Every cloth cleared already: the move's run clears the board, and finds the secret
    // put under the cell where the move lines its chip up.
    for (int row = 0; row < kBoardRows; ++row)
        for (int col = 0; col < kBoardCols; ++col)
            field.Cell(col, row).Layers = 0;
    const auto [at, item] = LandingCell(field, move);
    field.Cell(at.mX, at.mY).SecretItemId = item;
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

} // namespace
} // namespace Mivo::test
