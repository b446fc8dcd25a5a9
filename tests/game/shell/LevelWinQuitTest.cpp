// A board won by the run that finds a secret piece, with the program ended while the piece's
// window is still up over the cleared board: closed as a player closes its window, and
// killed with SIGKILL. Started again on what each left, Play goes on to the next board, with
// the money, totals and stage of a session that closed the secret window first, saw the
// level-complete window count the level's money up, and ended the program then.
//
// The killed session runs the real game in a process of its own: this test program started
// again on the session's test, with its user-data folder and a mark file in the environment.
// The other sessions, and every start after one, run here.
#include "game/board/BoardScreen.h"
#include "game/meta/UserManager.h"
#include "game/shell/StageCompleteDialog.h"
#include "platform/CRandom.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/shell/BoardSessionFixture.h"
#include "tests/game/shell/ChildSession.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <ostream>

namespace Mivo::test {
namespace {

constexpr const char* kWinSessionTest = "LevelWinQuitTest.KilledSessionOnTheGivenFolder";
constexpr const char* kWinFolderVariable = "MIVO_QUIT_FOLDER";
constexpr const char* kWinMarkVariable = "MIVO_QUIT_MARK";
constexpr unsigned kWinDealSeed = 11;
// The secret window takes its id from its layout.
constexpr int kSecretDialogId = 5;

// What a start makes of the player's files once Play has led into a board: the next board
// (slid in) or the stored one again (in play), and the progress it starts from.
struct Continued {
    BoardState state = BOARD_AWAY;
    int boardsPlayed = 0;
    int boardIndex = 0;
    int stageIndex = 0;
    int money = 0;
    int secretMapIndex = 0;
    int secretPartsFound = 0;
    std::array<float, NUM_CATEGORIES> stageTotals{};
    std::array<float, NUM_CATEGORIES> lifetimeTotals{};

    bool operator==(const Continued&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Continued& c)
{
    out << "board state " << int(c.state) << ", boards played " << c.boardsPlayed << ", board " << c.boardIndex
        << ", stage " << c.stageIndex << ", money " << c.money << ", secret map " << c.secretMapIndex << " with "
        << c.secretPartsFound << " pieces, stage totals";
    for (float total : c.stageTotals)
        out << " " << total;
    out << ", lifetime totals";
    for (float total : c.lifetimeTotals)
        out << " " << total;
    return out;
}

class LevelWinQuitTest : public BoardSessionFixture {
protected:
    // The game on the user data in `folder`, loaded to its title; with `fresh`, on a folder
    // and settings no session has used.
    TestGameApp& StartOn(const std::filesystem::path& folder, bool fresh)
    {
        EndGame();
        if (fresh) {
            std::filesystem::remove_all(folder);
            std::filesystem::remove_all(mFolder / "settings");
            std::filesystem::create_directories(mFolder / "settings");
        }
        std::filesystem::create_directories(folder);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        TestGameApp* game = LoadGame(MIVO_BUILT_CONTENT_DIR);
        EXPECT_NE(game, nullptr) << "loading did not end";
        return *mGame;
    }

    // A new player's first board, its opening windows answered, won by a move whose run also
    // finds a secret piece: the piece's window is up over the cleared field.
    void WinUnderTheSecretWindow(TestGameApp& game)
    {
        ASSERT_TRUE(EnterBoard(game, L"Ann", [] { platform::CSrand(kWinDealSeed); }));
        ASSERT_TRUE(RunUntil(game, [&] { return !AnswerDialogs(game) && Session().AwaitsMove(); }));
        ChipField& field = Board().mField;
        ASSERT_FALSE(field.PossibleMoves.empty());
        const PossibleMove move = field.PossibleMoves.front();
        HideSecretUnderLastRun(field, move);
        mMoneyBefore = UserManager::Instance().GetMoney();
        Session().PlayMove(move);
        ASSERT_TRUE(RunUntil(game, [&] {
            return game.FindDialog(kSecretDialogId) != nullptr && field.State == FieldState::Cleared;
        })) << "the move's run did not find the secret and clear the board";
    }

    // The program's window closed, as a player closes it.
    static void CloseProgram(TestGameApp& game)
    {
        MivoAppBase::WindowProc(game.mMainWindow, platform::WM_CLOSE, 0, 0);
        game.ProcessQueuedMessages(false);
        EXPECT_TRUE(game.mShutdown);
    }

    // The game started again on `folder`, from its title through Play into a board.
    Continued StartAgain(const std::filesystem::path& folder)
    {
        TestGameApp& game = StartOn(folder, false);
        if (!EnterBoard(game, L"Ann", [] {}))
            return {};
        const ProgressRecord& p = *UserManager::Instance().GetProgress();
        return {Board().mState, p.boardsPlayed, p.boardIndex, p.stageIndex, p.money, p.secretMapIndex,
                p.secretPartsFound, p.stageTotals, p.lifetimeTotals};
    }

    // The player's money when the winning move was made.
    int mMoneyBefore = 0;
};

// The session that is killed: the board won under the secret window on the folder in the
// environment, the mark written, then updates until the kill. Run only by the test below.
TEST_F(LevelWinQuitTest, KilledSessionOnTheGivenFolder)
{
    const char* folder = std::getenv(kWinFolderVariable);
    const char* mark = std::getenv(kWinMarkVariable);
    if (folder == nullptr || mark == nullptr)
        GTEST_SKIP() << "started by ABoardWonUnderTheSecretWindowStaysWonWhenTheProgramEndsThere";
    TestGameApp& game = StartOn(folder, true);
    ASSERT_FALSE(HasFailure());
    WinUnderTheSecretWindow(game);
    ASSERT_FALSE(HasFailure());
    std::ofstream(mark) << "won\n";
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (std::chrono::steady_clock::now() < limit)
        game.RunUpdates(1);
    ADD_FAILURE() << "never killed";
}

TEST_F(LevelWinQuitTest, ABoardWonUnderTheSecretWindowStaysWonWhenTheProgramEndsThere)
{
    const std::filesystem::path killedFolder = mFolder / "killed";
    const std::filesystem::path mark = mFolder / "won";
    std::filesystem::create_directories(killedFolder);
    ChildSession killed(kWinSessionTest, {Setting(kWinFolderVariable, killedFolder), Setting(kWinMarkVariable, mark)},
                        mFolder / "killed.log");
    ASSERT_TRUE(killed.Started());

    // The reference: the secret window closed first, then the level-complete window, which
    // shows the level's money, counted up to its end, then the program closed.
    TestGameApp& first = StartOn(mFolder / "reference", true);
    WinUnderTheSecretWindow(first);
    ASSERT_FALSE(HasFatalFailure());
    auto& secret = dynamic_cast<FlyWindow&>(*first.FindDialog(kSecretDialogId));
    ClickWidget(first, secret, "Ok");
    StageCompleteDialog* complete = nullptr;
    ASSERT_TRUE(RunUntil(first, [&] {
        complete = dynamic_cast<StageCompleteDialog*>(first.FindDialog(kLevelCompleteDialogId));
        return complete != nullptr && complete->mPhase == StageCompleteDialog::kDone;
    })) << "the level-complete window did not count the level's money up";
    const int earned = complete->mRatingMoney + complete->mTimeBonus;
    EXPECT_GT(earned, 0);
    CloseProgram(first);
    const Continued reference = StartAgain(mFolder / "reference");
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(reference.state, BOARD_APPEARING) << "the next board";
    EXPECT_EQ(reference.boardsPlayed, 1);
    EXPECT_EQ(reference.secretPartsFound, 1);
    EXPECT_EQ(reference.money, mMoneyBefore + earned) << "the level's money paid once";
    const std::array<float, NUM_CATEGORIES>& totals = reference.stageTotals;
    EXPECT_GT(totals[CATEGORY_DRINK] + totals[CATEGORY_EAT] + totals[CATEGORY_STUFF], 0.0f) << "the run scored";

    TestGameApp& second = StartOn(mFolder / "closed", true);
    WinUnderTheSecretWindow(second);
    ASSERT_FALSE(HasFatalFailure());
    CloseProgram(second);
    EXPECT_EQ(StartAgain(mFolder / "closed"), reference) << "closed under the secret window";

    const bool won = killed.AwaitFile(mark, std::chrono::minutes(3));
    ASSERT_TRUE(won) << "the killed session never won its board:\n" << ReadText(mFolder / "killed.log");
    killed.Kill();
    EXPECT_EQ(StartAgain(killedFolder), reference) << "killed under the secret window";
}

} // namespace
} // namespace Mivo::test
