// A bot plays ten thousand moves on the stand-in layouts in the board screen's place: it
// presses the cells of the next hint, collapses the field 30 ticks after every run, deals the
// chips anew when no move is left, and starts the next layout when a board is cleared. At
// every rest the move list must equal the oracle's and the stored block must load back to the
// same bytes; a second run from the same seed must play the same game.

#include "BoardTestSupport.h"

#include "platform/CRandom.h"

namespace Mivo {
namespace {

constexpr int kMoves = 10000;
constexpr int kMovesPerBoard = 500;
// Far more ticks than any move takes (a swap, 30 ticks, falls and cascades).
constexpr int kTicksPerMoveLimit = 5000;

class Bot : public FieldListener {
public:
    explicit Bot(const BoardLayouts& layouts) : mLayouts(layouts) { mField.Listener = this; }

    // Plays `moves` moves from `seed`; returns a digest of the stored block at every rest.
    uint64_t Play(unsigned seed, int moves)
    {
        platform::CSrand(seed);
        mField.SetOrigin(test::OX, test::OY);
        StartBoard();
        uint64_t digest = 1469598103934665603ull;
        while (mMoves < moves && !::testing::Test::HasFailure()) {
            if (!AdvanceToRest())
                return 0;
            const std::vector<uint8_t> block = CheckRest();
            for (uint8_t byte : block)
                digest = (digest ^ byte) * 1099511628211ull;
            MakeMove();
        }
        return digest;
    }

    int Reshuffles() const { return mReshuffles; }
    int Cleared() const { return mCleared; }
    int Cascades() const { return mCascades; }

private:
    void StartBoard()
    {
        mField.SetItemList(mBoard % 2 ? std::vector<int32_t>{0, 1, 6, 8, 10, 11} : std::vector<int32_t>{0, 1, 6, 8, 10});
        ASSERT_TRUE(mField.Setup(mLayouts.Get(mBoard), true));
        mBoardMoves = 0;
        mReshuffled = false;
    }

    // Ticks until the field waits for the player, acting on its reports as the board does.
    bool AdvanceToRest()
    {
        for (int tick = 0; tick < kTicksPerMoveLimit; ++tick) {
            if (AtRest())
                return true;
            mField.Update();
            mField.UpdateSmooth(1.0f);
            if (mCollapseIn > 0 && --mCollapseIn == 0)
                mField.Collapse();
            if (std::exchange(mNoMoves, false)) {
                ++mReshuffles;
                mField.Fill(true);
                mReshuffled = true;
                mField.CheckCascade();
                mField.State = FieldState::Idle;
            }
            if (std::exchange(mBoardCleared, false)) {
                ++mCleared;
                NextBoard();
            }
        }
        ADD_FAILURE() << "no rest after move " << mMoves;
        return false;
    }

    bool AtRest() const
    {
        if (mField.State != FieldState::Idle || !mField.IsSettled() || !mField.GetSwaps().empty() || mCollapseIn > 0)
            return false;
        for (int row = 0; row < kBoardRows; ++row) {
            for (int col = 0; col < kBoardCols; ++col) {
                if (mField.Cell(col, row).Active && mField.Cell(col, row).ItemId == kRemovedItem)
                    return false;
            }
        }
        return true;
    }

    // The list against the oracle (a reshuffle leaves it empty until the next fall), and the
    // stored block through a second field and back.
    std::vector<uint8_t> CheckRest()
    {
        if (!mReshuffled) {
            EXPECT_EQ(test::ListedSwaps(mField), test::OracleSwaps(mField)) << "move " << mMoves;
        }
        Buffer stored;
        mField.Save(stored);
        ChipField copy;
        copy.SetOrigin(test::OX, test::OY);
        EXPECT_TRUE(copy.Load(stored)) << "move " << mMoves;
        Buffer again;
        copy.Save(again);
        const std::vector<uint8_t> block = test::BytesOf(stored);
        EXPECT_EQ(test::BytesOf(again), block) << "move " << mMoves;
        EXPECT_EQ(test::ListedSwaps(copy), test::OracleSwaps(mField)) << "move " << mMoves;
        return block;
    }

    void NextBoard()
    {
        mBoard = (mBoard + 1) % mLayouts.Count();
        StartBoard();
    }

    void MakeMove()
    {
        if (mBoardMoves >= kMovesPerBoard) {
            NextBoard();
            return;
        }
        Point from, to;
        if (const PossibleMove* hint = mField.NextHint()) {
            from = Point(hint->X1, hint->Y1);
            to = Point(hint->X2, hint->Y2);
        } else {
            // Just after a reshuffle the list is empty although the chips offer a move.
            const std::set<test::Swap> oracle = test::OracleSwaps(mField);
            if (oracle.empty()) {
                NextBoard(); // a dead deal: the board would end when its time is up
                return;
            }
            const test::Swap swap = *oracle.begin();
            from = Point(test::CentreX(swap.first.first), test::CentreY(swap.first.second));
            to = Point(test::CentreX(swap.second.first), test::CentreY(swap.second.second));
        }
        const int before = mMoveReports;
        mField.MouseDown(from.mX, from.mY);
        mField.MouseUp();
        mField.MouseDown(to.mX, to.mY);
        mField.MouseUp();
        ASSERT_EQ(mMoveReports, before + 1) << "move " << mMoves;
        ++mMoves;
        ++mBoardMoves;
    }

    void OnMatches(bool afterPlayerMove) override
    {
        mCascades += afterPlayerMove ? 0 : 1;
        mCollapseIn = 30;
    }
    void OnWrongMove() override { ADD_FAILURE() << "a listed move made no run at move " << mMoves; }
    void OnSelect() override {}
    void OnMove() override { ++mMoveReports; }
    void OnNoMoreMoves() override { mNoMoves = true; }
    void OnBoardCleared(bool) override { mBoardCleared = true; }
    void OnSecretFound(float, float) override {}
    void OnFieldReady() override {}
    void OnDroppedOut() override {}
    void OnUnlock(ChipCell*) override {}
    void OnMovesChanged() override { mReshuffled = false; }

    const BoardLayouts& mLayouts;
    ChipField mField;
    int mBoard = 0;
    int mMoves = 0;
    int mBoardMoves = 0;
    int mMoveReports = 0;
    int mCollapseIn = 0;
    bool mNoMoves = false;
    bool mBoardCleared = false;
    bool mReshuffled = false;
    int mReshuffles = 0;
    int mCleared = 0;
    int mCascades = 0;
};

TEST(FieldBotTest, TenThousandMovesOnTheStandInLayoutsPlayTheSameTwice)
{
    test::InstallItems(12);
    BoardLayouts layouts;
    test::LoadStandInLayouts(layouts);
    ASSERT_GT(layouts.Count(), 0);

    Bot first(layouts);
    const uint64_t digest = first.Play(2024, kMoves);
    ASSERT_FALSE(::testing::Test::HasFailure());
    // The game went through cascades, dead ends and cleared boards.
    EXPECT_GT(first.Cascades(), 100);
    EXPECT_GT(first.Reshuffles(), 0);
    EXPECT_GT(first.Cleared(), 0);

    Bot second(layouts);
    EXPECT_EQ(second.Play(2024, kMoves), digest);
    ItemCatalog::Instance().Clear();
}

} // namespace
} // namespace Mivo
