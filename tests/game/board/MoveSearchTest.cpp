// The move search against a brute-force oracle that swaps every pair of neighbouring chips
// and looks for a line of three through a moved chip, on thousands of seeded random boards
// and layouts. The seed of a failing board is printed.

#include "BoardTestSupport.h"

#include "platform/CRandom.h"

namespace Mivo {
namespace {

class MoveSearchTest : public test::BoardTest {
protected:
    // A random layout filled with random chips without a run; some cells empty, and locks
    // when `locks` is set.
    void RandomBoard(unsigned seed, bool locks)
    {
        platform::CSrand(seed);
        const auto draw = [](int n) { return platform::CRand() % n; };
        const int kinds = 3 + draw(5);
        const int density = 50 + draw(51);
        field.ResetCells(kNoItem);
        field.SetOrigin(test::OX, test::OY);
        for (int row = 0; row < kBoardRows; ++row) {
            for (int col = 0; col < kBoardCols; ++col) {
                ChipCell& cell = field.Cell(col, row);
                cell.Active = draw(100) < density;
                if (!cell.Active)
                    continue;
                cell.Layers = 1 + draw(2);
                if (locks && draw(100) < 15)
                    cell.LockKind = 1 + draw(3);
                if (draw(100) < 5)
                    continue; // empty
                do
                    cell.ItemId = draw(kinds);
                while (EndsRun(col, row, -1, 0) || EndsRun(col, row, 0, -1));
            }
        }
        field.ComputeActiveBounds();
    }

    // Whether (col, row) and the two cells before it in direction (dc, dr) hold one item.
    bool EndsRun(int col, int row, int dc, int dr) const
    {
        for (int k = 1; k <= 2; ++k) {
            const int c = col + k * dc, r = row + k * dr;
            if (c < 0 || r < 0 || !field.Cell(c, r).Active || field.Cell(c, r).ItemId != field.Cell(col, row).ItemId)
                return false;
        }
        return true;
    }

    // Runs the search on `boards` random boards; returns the number of moves found in all.
    size_t CompareWithOracle(unsigned firstSeed, int boards, bool locks)
    {
        size_t moves = 0;
        for (unsigned seed = firstSeed; seed < firstSeed + unsigned(boards); ++seed) {
            RandomBoard(seed, locks);
            EXPECT_EQ(field.FindMatches(false, true, Point(0, 0), Point(0, 0)), 0) << "seed " << seed;
            field.FindPossibleMoves(false);
            const std::set<test::Swap> oracle = test::OracleSwaps(field);
            EXPECT_EQ(test::ListedSwaps(field), oracle) << "seed " << seed;
            EXPECT_EQ(field.HasPossibleMove(), !oracle.empty()) << "seed " << seed;
            for (const PossibleMove& move : field.PossibleMoves) {
                EXPECT_EQ(move.X1, test::CentreX(move.Col1));
                EXPECT_EQ(move.Y1, test::CentreY(move.Row1));
                EXPECT_EQ(move.X2, test::CentreX(move.Col2));
                EXPECT_EQ(move.Y2, test::CentreY(move.Row2));
                EXPECT_EQ(move.Weight, field.Cell(move.Col1, move.Row1).Layers + field.Cell(move.Col2, move.Row2).Layers);
            }
            moves += oracle.size();
            if (HasFailure())
                break;
        }
        return moves;
    }
};

TEST_F(MoveSearchTest, TheSearchFindsExactlyTheOraclesSwapsOnRandomBoards)
{
    EXPECT_GT(CompareWithOracle(1, 5000, false), 20000u);
}

TEST_F(MoveSearchTest, LockedChipsNeitherMoveNorCompleteARun)
{
    EXPECT_GT(CompareWithOracle(100001, 5000, true), 10000u);
}

TEST_F(MoveSearchTest, EachShapeOfTheTableIsFoundAtTheEdgeOfTheBounds)
{
    // Every pattern placed with its cells touching the grid's corners: the search neither
    // misses one nor reads outside the grid.
    for (size_t p = 0; p < MovePatterns.size(); ++p) {
        const MovePattern& pattern = MovePatterns[p];
        const int minRow = std::min({0, pattern.A.Row, pattern.B.Row, pattern.C.Row, pattern.D.Row});
        const int minCol = std::min({0, pattern.A.Col, pattern.B.Col, pattern.C.Col, pattern.D.Col});
        const int maxRow = std::max({0, pattern.A.Row, pattern.B.Row, pattern.C.Row, pattern.D.Row});
        const int maxCol = std::max({0, pattern.A.Col, pattern.B.Col, pattern.C.Col, pattern.D.Col});
        for (const auto& [originRow, originCol] :
             {std::pair(-minRow, -minCol), std::pair(kBoardRows - 1 - maxRow, kBoardCols - 1 - maxCol)}) {
            // A checkerboard of 5 and 6 (no run, no move), then the pattern's three chips of 1.
            field.ResetCells(kNoItem);
            field.SetOrigin(test::OX, test::OY);
            for (int row = 0; row < kBoardRows; ++row) {
                for (int col = 0; col < kBoardCols; ++col)
                    field.Cell(col, row).ItemId = 5 + (row + col) % 2;
            }
            const auto put = [&, row = originRow, col = originCol](MoveOffset at) {
                field.Cell(col + at.Col, row + at.Row).ItemId = 1;
            };
            put({0, 0});
            put(pattern.A);
            put(pattern.B);
            field.ComputeActiveBounds();
            field.FindPossibleMoves(false);
            const test::Swap expected = test::MakeSwap(originCol + pattern.C.Col, originRow + pattern.C.Row,
                                                       originCol + pattern.D.Col, originRow + pattern.D.Row);
            EXPECT_TRUE(test::ListedSwaps(field).count(expected)) << "pattern " << p;
            EXPECT_EQ(test::ListedSwaps(field), test::OracleSwaps(field)) << "pattern " << p;
        }
    }
}

} // namespace
} // namespace Mivo
