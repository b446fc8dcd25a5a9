/*
 * Finds the cells of a board that the player would not see whole. `Check` walks the active area,
 * `CellProblem` turns a cell and its frame pieces into screen rectangles, and `Hidden` tests each
 * against the screen and the covers. Covers must therefore be added before `Check` is called.
 */
#include "tools/contentcheck/BoardFit.h"

#include "tools/boards/BoardCheck.h"

#include <algorithm>

namespace Mivo::ContentCheck {

namespace {

constexpr int kCellSize = 50;

// Boxes that only touch have an intersection without width or height, which does not count.
bool Overlaps(const Rect& a, const Rect& b)
{
    const Rect overlap = a.Intersection(b);
    return overlap.mWidth > 0 && overlap.mHeight > 0;
}

std::string CellName(int row, int col) { return "row " + std::to_string(row) + " column " + std::to_string(col); }

} // namespace

BoardFit::BoardFit(int x, int y, const Rect& screen) : mX(x), mY(y), mScreen(screen) {}

void BoardFit::AddCover(const std::string& name, const Rect& box) { mCovers.push_back({name, box}); }

// An empty box draws nothing and so passes. The box must equal its own intersection with the
// screen, which means lying wholly inside it; among several covers the first one added is named.
std::string BoardFit::Hidden(const Rect& box) const
{
    if (box.mWidth <= 0 || box.mHeight <= 0)
        return "";
    if (!(box.Intersection(mScreen) == box))
        return "off the screen";
    for (const Cover& cover : mCovers)
        if (Overlaps(box, cover.box))
            return "under " + cover.name;
    return "";
}

std::vector<Rect> BoardFit::FramePieces(const BoardCell& cell, int row, int col, const BevelSet& set) const
{
    // With the origin at x 100, column 3 starts at 100 + 3 * 50 = 250. Piece offsets are added to
    // this corner.
    const int px = mX + col * kCellSize, py = mY + row * kCellSize;
    std::vector<Rect> pieces;
    auto add = [&](const std::vector<BevelPair>& pairs, bool outer) {
        for (const auto& [direction, variant] : pairs) {
            Rect rect;
            int dx = 0, dy = 0;
            // A piece the set does not have is left out, so it cannot cause a problem.
            bool found = outer ? set.GetOutPiece(direction, variant, rect, dx, dy)
                               : set.GetInPiece(direction, variant, rect, dx, dy);
            if (found)
                pieces.emplace_back(px + dx, py + dy, rect.mWidth, rect.mHeight);
        }
    };
    add(cell.OuterBevels, true);
    add(cell.InnerBevels, false);
    return pieces;
}

// Stops at the first problem, the cell before its frame. An inactive cell skips the first test but
// still has its frame pieces measured.
std::string BoardFit::CellProblem(const BoardCell& cell, int row, int col,
                                  const std::vector<BevelSet*>& bevelSets) const
{
    if (cell.Kind > 0)
        if (std::string hidden = Hidden(Rect(mX + col * kCellSize, mY + row * kCellSize, kCellSize, kCellSize));
            !hidden.empty())
            return "lies " + hidden;
    for (const BevelSet* set : bevelSets)
        for (const Rect& piece : FramePieces(cell, row, col, *set))
            if (std::string hidden = Hidden(piece); !hidden.empty())
                return "has its frame (" + set->mName + ") " + hidden;
    return "";
}

std::vector<std::string> BoardFit::Check(const BoardLayout& layout, const std::vector<BevelSet*>& bevelSets) const
{
    std::vector<std::string> problems;
    // The frame is built over the rows and columns of the active cells.
    const BoardsTool::ActiveCellBounds bounds = BoardsTool::ActiveBounds(layout);
    for (int row = 0; row < kBoardRows; ++row)
        for (int col = 0; col < kBoardCols; ++col) {
            // The frame draws the pieces of every cell of the active area, active or not.
            if (!bounds.Holds(row, col))
                continue;
            if (std::string problem = CellProblem(layout.At(row, col), row, col, bevelSets); !problem.empty())
                problems.push_back(CellName(row, col) + " " + problem);
        }
    return problems;
}

} // namespace Mivo::ContentCheck
